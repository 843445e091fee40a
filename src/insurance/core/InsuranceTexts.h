/*
 * Puts together the Persian texts of the insurance list as constants and small builders that
 * format their arguments without checking or storing anything. person() turns a name and a code
 * into one phrase, and the builders with a `who` parameter insert whatever phrase they are given,
 * so the caller joins the two. Being inline, the constants and functions can be included from
 * several source files without clashing definitions.
 */
#pragma once
// What the social-security list says: refusals name the person and the field, so the office
// knows what to mend in the personnel record or the settings.
#include <QString>
#include <QStringList>

namespace InsuranceText {

inline const QString WindowTitle = QStringLiteral("لیست بیمه تامین اجتماعی");
inline const QString TabTitle = QStringLiteral("بیمه");
inline const QString JobCodeLabel = QStringLiteral("کد شغل");
inline const QString NationalityLabel = QStringLiteral("ملیت");
inline const QString DefaultNationality = QStringLiteral("ایرانی");
inline const QString Male = QStringLiteral("مرد");
inline const QString Female = QStringLiteral("زن");

inline QString person(const QString &name, qint64 code)
{
    // A blank name gets a placeholder, so the message still points at someone through the code.
    return QStringLiteral("«%1» (کد %2)").arg(name.trimmed().isEmpty() ? QStringLiteral("بی‌نام") : name.trimmed())
        .arg(code);
}

inline QString noCeiling(int year)
{
    return QStringLiteral("سقف دستمزد روزانه بیمه برای سال %1 ثبت نشده است؛ آن را در تنظیمات برنامه، برگه «بیمه»، وارد کنید.")
        .arg(year);
}
inline const QString NoWorkshopCode =
    QStringLiteral("کد کارگاه ثبت نشده است؛ آن را در تنظیمات برنامه، برگه «بیمه»، وارد کنید.");
inline QString noPayslips(int year, int month)
{
    // The month is padded to two digits, so year 1402 and month 5 read 1402/05.
    return QStringLiteral("برای ماه %1/%2 هیچ فیش حقوقی ذخیره‌شده‌ای نیست؛ نخست حقوق آن ماه را محاسبه و ذخیره کنید.")
        .arg(year).arg(month, 2, 10, QLatin1Char('0'));
}
inline QString missing(const QString &who, const QStringList &what)
{
    // All missing fields go into one sentence, joined with the Persian comma.
    return QStringLiteral("%1: %2 ثبت نشده است.").arg(who, what.join(QStringLiteral("، ")));
}
inline QString noRecord(qint64 code)
{
    return QStringLiteral("کارمند با کد %1 فیش حقوقی دارد اما پرونده پرسنلی ندارد.").arg(code);
}
inline QString twoPayslips(const QString &who)
{
    return QStringLiteral("%1 در این ماه بیش از یک فیش حقوقی دارد؛ دوره کاری و شیفت را مشخص کنید یا فیش اضافه را حذف کنید.")
        .arg(who);
}
inline QString tooLong(const QString &who, const QString &field, const QString &label, int length, int width)
{
    // The three texts fill %1 to %3 in one pass; each later arg() takes the lowest marker left, so
    // length must come before width.
    return QStringLiteral("%1: مقدار %2 (%3) %4 نویسه است و در %5 نویسه جا نمی‌شود.")
        .arg(who, field, label).arg(length).arg(width);
}
inline QString unwritable(const QString &who, const QString &field, const QString &label, const QString &chars)
{
    return QStringLiteral("%1: مقدار %2 (%3) نویسه‌هایی دارد که در فایل بیمه نوشته نمی‌شوند: %4")
        .arg(who, field, label, chars);
}
inline QString notDigits(const QString &who, const QString &label)
{
    return QStringLiteral("%1: %2 باید فقط رقم باشد.").arg(who, label);
}
inline QString wageMismatch(const QString &who)
{
    return QStringLiteral("%1: مبلغ پایه و سنوات فیش با (دستمزد روزانه + پایه سنوات روزانه) × روزهای کارکرد برابر نیست؛ فیش را دوباره محاسبه کنید.")
        .arg(who);
}
inline QString leftOut(const QString &who)
{
    return QStringLiteral("%1 از لیست کنار گذاشته شد.").arg(who);
}
inline QString shareRefused(const QString &key)
{
    // Both ends are allowed: 0 and 100 are valid shares.
    return QStringLiteral("%1: سهم باید عددی صحیح از 0 تا 100 باشد.").arg(key);
}
inline QString ceilingRefused(int year)
{
    // Zero is refused here, unlike for a share.
    return QStringLiteral("سقف دستمزد روزانه سال %1 باید عددی صحیح و بزرگ‌تر از صفر باشد.").arg(year);
}
inline QString unknownKey(const QString &key)
{
    return QStringLiteral("تنظیمی با نام %1 وجود ندارد.").arg(key);
}
// The 8 is typed into the text and does not follow a change of the field's width.
inline const QString LongInsuranceNumber =
    QStringLiteral("شماره بیمه در لیست بیمه تامین اجتماعی 8 رقم است؛ شماره واردشده بلندتر است و لیست با آن نوشته نمی‌شود.");

} // namespace InsuranceText
