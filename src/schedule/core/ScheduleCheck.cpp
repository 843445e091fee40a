/*
 * Turns a date box's text into an integer, refusing what does not reduce to eight digits.
 */
#include "schedule/core/ScheduleCheck.h"

#include "calendar/core/SolarDate.h"
#include "common/Errors.h"

int DateTextToInt(const QString &date)
{
    const QString digits = date.size() == 10 && date[4] == u'/' && date[7] == u'/' ? intDate(date) : date;
    bool complete = digits.size() == 8;
    for (QChar c : digits)
        complete = complete && c >= u'0' && c <= u'9';
    if (!complete)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(digits));
    // Eight digits stay below 2^31, so toInt cannot overflow.
    return digits.toInt();
}
