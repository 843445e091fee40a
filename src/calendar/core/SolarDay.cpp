/*
 * Turns date texts and yyyymmdd numbers into solar days that exist in the calendar, or into no
 * value. Stored text must have one exact form; typed text may vary and is rebuilt as a number, so
 * both end at the same day check. The factories do not apply the FirstYear to LastYear range;
 * callers test it separately.
 */
#include "calendar/core/SolarDay.h"

#include "calendar/core/SolarDate.h"
#include "common/TextFold.h"

#include <QRegularExpression>

namespace {

// The calendar's own rule for the last day of month 12 (29, or 30 in a leap year).
bool isRealDay(int year, int month, int day)
{
    // Must precede the month length lookup: for month 12 that calls JalCal, which throws from year
    // 3178 on.
    if (year < 1 || year > 3177 || month < 1 || month > 12 || day < 1)
        return false;
    // 1403/12/30 passes because 1403 is a leap year; 1404/12/30 fails.
    return day <= Date_DaysPerMonth(year, month, dbSolar);
}

} // namespace

std::optional<TSolarDay> TSolarDay::fromText(const QString &text)
{
    static const QRegularExpression stored(QStringLiteral("^([0-9]{4})/([0-9]{2})/([0-9]{2})$"));
    const QRegularExpressionMatch m = stored.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int y = m.captured(1).toInt(), mo = m.captured(2).toInt(), d = m.captured(3).toInt();
    if (!isRealDay(y, mo, d))
        return std::nullopt;
    return TSolarDay(y, mo, d);
}

std::optional<TSolarDay> TSolarDay::fromNumber(qint64 yyyymmdd)
{
    const int y = int(yyyymmdd / 10000), mo = int(yyyymmdd / 100 % 100), d = int(yyyymmdd % 100);
    if (yyyymmdd < 0 || !isRealDay(y, mo, d))
        return std::nullopt;
    return TSolarDay(y, mo, d);
}

QString TSolarDay::text() const
{
    return FormatDateText(m_year, m_month, m_day);
}

bool IsProgramDate(const QString &text)
{
    const std::optional<TSolarDay> day = TSolarDay::fromText(text);
    return day && day->year() >= TSolarDay::FirstYear && day->year() <= TSolarDay::LastYear;
}

TSolarDayRead ReadSolarDay(const QString &typed)
{
    // The back-reference demands the same separator twice, so 1403/1-5 does not match.
    static const QRegularExpression loose(QStringLiteral("^([0-9]{4})([/-])([0-9]{1,2})\\2([0-9]{1,2})$"));
    const QRegularExpressionMatch m = loose.match(LatinDigits(typed).trimmed());
    TSolarDayRead read;
    if (!m.hasMatch())
        return read;
    const int y = m.captured(1).toInt(), mo = m.captured(3).toInt(), d = m.captured(4).toInt();
    if (y < TSolarDay::FirstYear || y > TSolarDay::LastYear) {
        read.outcome = TSolarDayRead::OutOfRange;
        return read;
    }
    // Month and day have at most two digits, so the fields cannot overlap: 1403/1/5 becomes
    // 14030105.
    read.day = TSolarDay::fromNumber(qint64(y) * 10000 + mo * 100 + d);
    read.outcome = read.day ? TSolarDayRead::Ok : TSolarDayRead::NoSuchDay;
    return read;
}
