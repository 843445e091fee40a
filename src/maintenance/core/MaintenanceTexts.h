/*
 * Holds the Persian wording of the backup, restore and delete-all windows as shared string
 * constants, so that a label or message is changed in one place.
 */
#pragma once
// The texts of the backup, restore and delete-all windows and commands, as the program shows them.
#include <QString>

namespace MaintenanceText {
// Being inline, each constant is a single object however many sources include the header. They are
// initialised at program start, so another global's initialiser must not read them: they may not
// be built yet.
inline const QString BackupWindowTitle = QStringLiteral("تهیه و بازیابی فایل پشتیبان");
inline const QString BackupSection = QStringLiteral("پشتیبان گیری :");
inline const QString BackupInstruction = QStringLiteral("آدرس ذخیره فایل پشتیبان را تعیین نمایید");
inline const QString RestoreSection = QStringLiteral("بازیابی اطلاعات :");
inline const QString RestoreInstruction = QStringLiteral("فایل پشتیبان را انتخاب نمایید");
inline const QString MsgBackupDone = QStringLiteral("تهییه پشتیبان با موفقیت انجام شد");
inline const QString MsgBackupFailed = QStringLiteral("پشتیبان گیری با خطا مواجه شد");
inline const QString MsgRestoreDone = QStringLiteral("بازیابی اطلاعات با موفقیت انجام شد");
inline const QString MsgRestoreFailed = QStringLiteral("عملیات بازیابی با خطا مواجه شده است");
inline const QString DeleteAllPasswordLabel = QStringLiteral("رمز عبور مدیر :");
inline const QString DeleteAllConfirm = QStringLiteral("تایید");
inline const QString MsgWrongPassword = QStringLiteral("رمز عبور صحیح نمیباشد");
inline const QString MsgDeleteAllDone = QStringLiteral("بازیابی پیشفرض با موفقیت انجام شد");
} // namespace MaintenanceText
