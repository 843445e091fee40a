/*
 * Holds the captions, tooltips, messages and report labels of the schedule windows as constants,
 * so the window and check code refers to a text by name. The constants are inline, so every source
 * file that includes this header shares one object for each text. Some are templates with %1, %2
 * and %3, which the code that shows them fills in; the numbers have to keep their meaning when a
 * text is reworded.
 */
#pragma once
// Texts of the work-schedule windows and messages, exactly as the program shows them
// (double spaces included).
#include <QString>

namespace ScheduleText {

// Work periods
inline const QString WorkingTimeListTitle = QStringLiteral("اطلاعات دوره");
inline const QString WorkingTimeEntryTitle = QStringLiteral("تعریف دوره");
inline const QString ColTitle = QStringLiteral("عنوان");
inline const QString ColStartDate = QStringLiteral("تاریخ شروع");
inline const QString ColEndDate = QStringLiteral("تاریخ پایان");
inline const QString ColDescription = QStringLiteral("توضیحات");
inline const QString MsgTitleRequired = QStringLiteral("لطفا عنوان  مورد نظر را وارد کنید");
inline const QString MsgWorkingTimeInserted = QStringLiteral("اطلاعات  با موفقیت ثبت شد");
inline const QString MsgEdited = QStringLiteral("اطلاعات  با موفقیت تغییر داده شد");

// Work shifts
inline const QString WorkingShiftListTitle = QStringLiteral("اطلاعات شیفت کاری");
inline const QString WorkingShiftEntryTitle = QStringLiteral("شیفت کاری");
inline const QString ColShiftTitle = QStringLiteral("عنوان شیفت");
inline const QString ColEntryTime = QStringLiteral("زمان ورود");
inline const QString ColExitTime = QStringLiteral("زمان خروج");
inline const QString ColEntryTimeSpecific = QStringLiteral("زمان ورود روز خاص");
inline const QString ColExitTimeSpecific = QStringLiteral("زمان خروج روز خاص");
inline const QString LblWorkingTime = QStringLiteral("دوره کاری");
inline const QString MsgWrongTime = QStringLiteral("ساعت وارد شده اشتباه است");
// Differs from MsgWorkingTimeInserted only in the doubled space before the last word, so merging
// the two would change what is shown.
inline const QString MsgInserted = QStringLiteral("اطلاعات  با موفقیت ثبت  شد");

// Holiday calendar
inline const QString HolyDayTitle = QStringLiteral("تقویم روز های تعطیل");
// The colon is part of the text: this form labels a box, while LblWorkingTime is the same caption
// without it.
inline const QString LblWorkingTimeColon = QStringLiteral("دوره کاری :");
inline const QString LblWorkingShiftColon = QStringLiteral("شیفت کاری :");
inline const QString LblNormal = QStringLiteral("عادی :");
inline const QString LblTo = QStringLiteral("تا");
inline const QString LblSpecial = QStringLiteral("خاص :");
inline const QString ColDateHoliday = QStringLiteral("تاریخ تعطیل");
inline const QString LblDateHoliday = QStringLiteral("تاریخ تعطیل :");
inline const QString LblDescriptionColon = QStringLiteral("توضیحات :");
// The key named in a tooltip is plain text. The shortcut itself is bound in the window code, so
// changing a key means changing both places.
inline const QString TipNew = QStringLiteral("افزودن F1");
inline const QString TipSave = QStringLiteral("ویرایش F2");
inline const QString TipDelete = QStringLiteral("حذف Ctrl+Del");
inline const QString TipCopy = QStringLiteral("انتقال روزهای تعطیل به سایر دوره و شیفت ها");
inline const QString TipPrint = QStringLiteral("چاپ Ctrl+P");
inline const QString TipBack = QStringLiteral("بازگشت Esc");
inline const QString BtnCopyOk = QStringLiteral("ثبت");
inline const QString BtnCopyBack = QStringLiteral("بازگشت");
// Shown when either of the two is missing, before a delete and before the copy panel opens.
inline const QString MsgChooseWorkingTimeAndShift = QStringLiteral("انتخاب دوره و شیفت الزامی میباشد");
inline const QString MsgDuplicateDate = QStringLiteral("تاریخ تکراری میباشد");
inline const QString MsgNothingToCopy = QStringLiteral("اطلاعاتی برای ثبت وجود ندارد");
// Speaks of the target pair of a copy, where MsgDuplicateDate speaks of a single date.
inline const QString MsgCopyDuplicate = QStringLiteral("در این دوره و شیفت تاریخ تکراری وجود دارد");
inline const QString MsgNothingToPrint = QStringLiteral("اطلاعاتی برای چاپ وجود ندارد");
inline const QString RptTitle = QStringLiteral("((تقویم روزهای تعطیل))");
inline const QString RptLogoField = QStringLiteral("آرم");
inline const QString RptShiftTitle = QStringLiteral("عنوان شیفت :");
inline const QString RptFromHour = QStringLiteral("از ساعت :");
inline const QString RptToHour = QStringLiteral("تا ساعت :");
// Spelled with the Arabic yeh, unlike RptDate, so a text search for one spelling does not find the
// other.
inline const QString RptPrintDate = QStringLiteral("تاريخ چاپ :");
inline const QString RptPrintTime = QStringLiteral("ساعت چاپ :");
inline const QString RptPageNumber = QStringLiteral("شماره صفحه :");
inline const QString RptRowNumber = QStringLiteral("ردیف");
inline const QString RptDate = QStringLiteral("تاریخ");
inline const QString RptDescription = QStringLiteral("توضیحات");
inline const QString RptFooterField = QStringLiteral("متن پایین چاپ ها");

// The questions before an unusual interval is saved. %1 from, %2 to, %3 the computed length.
inline const QString QuestionPastMidnight = QStringLiteral(
    "زمان «از ساعت %1 تا ساعت %2» از نیمه شب می گذرد و مدت آن %3 ساعت حساب می شود، "
    "در حالی که شیفت کاری از نیمه شب نمی گذرد. آیا مطمئن هستید؟");
// %1 the computed length, %2 what it exceeds.
inline const QString QuestionTooLong =
    QStringLiteral("مدت محاسبه شده %1 ساعت است که از %2 بیشتر است. آیا مطمئن هستید؟");
// What a length is measured against: the shift's length (%1), or the longest working day.
inline const QString LimitShiftLength = QStringLiteral("مدت شیفت کاری (%1 ساعت)");
// The 16 is only text. LongLengthQuestion takes the limit in minutes as a separate argument, so a
// caller that names this limit has to pass 960 (16 * 60) with it, and both have to change
// together.
inline const QString LimitWorkingDay = QStringLiteral("16 ساعت");

} // namespace ScheduleText
