/*
 * Turns typed dates and numbers into integers, or into a failed TCheck that carries the box's
 * caption and control. Dates pass through completeDate, numbers through a TNumberRead that
 * checkNumber turns into a check. On failure the caller's value is left untouched, so it may be
 * used only after the check has passed.
 */
#include "app/core/InputRules.h"

#include "calendar/core/SolarDate.h"
#include "calendar/core/SolarDay.h"
#include "common/Errors.h"
#include "common/NumberText.h"
#include "common/TextFold.h"

namespace {

// The date in Latin digits when it has the shape "DDDD/DD/DD", else an empty text.
QString completeDate(const QString &date)
{
    const QString latin = LatinDigits(date).trimmed();
    // "۱۴۰۲/۰۵/۰۷" becomes "1402/05/07" and goes on; "1402/5/7" has 8 characters and is refused,
    // so month and day need their leading zero.
    if (latin.size() != 10 || latin[4] != u'/' || latin[7] != u'/')
        return {};
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (latin[i] < u'0' || latin[i] > u'9')
            return {};
    return latin;
}

TCheck checkNumber(const TNumberRead &read, const QString &caption, const QString &control, qint64 *value,
                   bool required)
{
    switch (read.outcome) {
    case TNumberRead::Ok:
        break;
    case TNumberRead::Empty:
        if (required)
            return TCheck::fail(InputText::required(caption), control);
        // An empty box that is not required goes on to the store below, as a number does.
        break;
    case TNumberRead::NotANumber:
        return TCheck::fail(InputText::notANumber(caption), control);
    case TNumberRead::TooLarge:
        return TCheck::fail(InputText::tooLarge(caption), control);
    }
    if (value)
        *value = read.value;
    return TCheck::pass();
}

} // namespace

namespace InputText {
QString badDate(const QString &caption)
{
    return QStringLiteral("تاریخ وارد شده در «%1» معتبر نیست").arg(caption);
}
QString notANumber(const QString &caption)
{
    return QStringLiteral("در «%1» فقط عدد وارد نمایید").arg(caption);
}
QString tooLarge(const QString &caption)
{
    return QStringLiteral("عدد وارد شده در «%1» بیش از اندازه بزرگ است").arg(caption);
}
QString required(const QString &caption)
{
    return QStringLiteral("لطفا «%1» را وارد نمایید").arg(caption);
}
} // namespace InputText

int DateTextToInt(const QString &date)
{
    const QString latin = completeDate(date);
    if (latin.isEmpty())
        throw EConvertError(QStringLiteral("تاریخ «%1» کامل نیست").arg(date));
    return intDate(latin).toInt();
}

TCheck CheckDateBox(const QString &date, const QString &caption, const QString &control, int *value)
{
    const QString latin = completeDate(date);
    // The shape is tested first; IsProgramDate then refuses days the calendar lacks, such as
    // "1402/13/01", which has the right shape for completeDate.
    if (latin.isEmpty() || !IsProgramDate(latin))
        return TCheck::fail(InputText::badDate(caption), control);
    if (value)
        *value = intDate(latin).toInt();
    return TCheck::pass();
}

TCheck CheckWholeNumberBox(const QString &text, const QString &caption, const QString &control, qint64 *value,
                           bool required, qint64 largest)
{
    return checkNumber(ReadWholeNumber(text, largest), caption, control, value, required);
}

TCheck CheckMoneyBox(const QString &text, const QString &caption, const QString &control, qint64 *value,
                     qint64 largest)
{
    // The last false is checkNumber's required flag, so an empty amount passes.
    return checkNumber(ReadMoney(text, false, largest), caption, control, value, false);
}
