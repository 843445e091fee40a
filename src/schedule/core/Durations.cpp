#include "schedule/core/Durations.h"

#include "common/Errors.h"

#include <QStringList>

#include <algorithm>

namespace {

// A field of a time text: blanks around it allowed, at least one digit, nothing else.
// -1 when it is no number. Values are capped just above anything the bound lets through, so
// a long run of digits can never wrap.
constexpr qint64 kFieldCap = MaxDurationHours * 1000;

qint64 fieldValue(const QString &field, int maxDigits)
{
    const QString t = field.trimmed();
    if (t.isEmpty() || (maxDigits > 0 && t.size() > maxDigits))
        return -1;
    qint64 value = 0;
    for (QChar c : t) {
        if (c < u'0' || c > u'9')
            return -1;
        value = std::min(value * 10 + (c.unicode() - u'0'), kFieldCap);
    }
    return value;
}

[[noreturn]] void notATime(const QString &text)
{
    throw EConvertError(QStringLiteral("'%1' is not a valid time").arg(text),
                        QStringLiteral("ساعت «%1» معتبر نیست؛ ساعت به شکل ساعت:دقیقه از 00:00 تا 23:59 نوشته می شود، "
                                       "مانند 08:30").arg(text));
}

// Splits "H:MM" or "H:MM:SS" into hours and minutes; seconds must be a number 0..59 and are
// dropped. `hourDigits` 0 allows any number of hour digits.
bool splitTime(const QString &text, int hourDigits, qint64 &hours, qint64 &minutes)
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 2 && parts.size() != 3)
        return false;
    hours = fieldValue(parts[0], hourDigits);
    minutes = fieldValue(parts[1], 2);
    if (hours < 0 || minutes < 0 || minutes > 59)
        return false;
    if (parts.size() == 3) {
        const qint64 seconds = fieldValue(parts[2], 2);
        if (seconds < 0 || seconds > 59)
            return false;
    }
    return true;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

int TimeOfDayMinutes(const QString &text)
{
    qint64 hours = 0, minutes = 0;
    if (!splitTime(text, 2, hours, minutes) || hours > 23)
        notATime(text);
    return int(hours * 60 + minutes);
}

QTime TimeOfDay(const QString &text)
{
    const int minutes = TimeOfDayMinutes(text);
    return QTime(minutes / 60, minutes % 60);
}

int MinutesBetween(int fromMinutes, int toMinutes)
{
    if (fromMinutes < toMinutes)
        return toMinutes - fromMinutes;
    // Past midnight, or equal: a whole day less the distance back, as a time of day.
    return (MinutesPerDay - (fromMinutes - toMinutes)) % MinutesPerDay;
}

int MinutesBetween(const QTime &from, const QTime &to)
{
    return MinutesBetween(from.hour() * 60 + from.minute(), to.hour() * 60 + to.minute());
}

int MinutesBetween(const QString &from, const QString &to)
{
    return MinutesBetween(TimeOfDayMinutes(from), TimeOfDayMinutes(to));
}

QString TimeOfDayText(int minutes)
{
    int m = minutes % MinutesPerDay;
    if (m < 0)
        m += MinutesPerDay;
    return twoDigits(m / 60) + u':' + twoDigits(m % 60);
}

QString IntervalText(const QString &from, const QString &to)
{
    return TimeOfDayText(MinutesBetween(from, to));
}

QString GetHour(qint64 minutes)
{
    const qint64 total = minutes;
    const qint64 magnitude = total < 0 ? -total : total;
    return (total < 0 ? QStringLiteral("-") : QString())
        + QStringLiteral("%1").arg(magnitude / 60, 2, 10, QLatin1Char('0')) + u':'
        + twoDigits(int(magnitude % 60));
}

EDurationTooLong::EDurationTooLong(const QString &text, const QString &what)
    : EConvertError(DurationMessages::tooLong(what, text))
{
}

qint64 GetMinute(const QString &text)
{
    qint64 hours = 0, minutes = 0;
    if (!splitTime(text, 0, hours, minutes))
        throw EConvertError(DurationMessages::notADuration(QString(), text));
    const qint64 total = hours * 60 + minutes;
    if (total > MaxDurationMinutes)
        throw EDurationTooLong(text);
    return total;
}

namespace DurationMessages {

QString notADuration(const QString &what, const QString &text)
{
    const QString value = QStringLiteral("«%1» مدت زمان معتبری به شکل ساعت:دقیقه نیست").arg(text);
    return what.isEmpty() ? value : what + QStringLiteral(": ") + value;
}

QString tooLong(const QString &what, const QString &text)
{
    const QString value = QStringLiteral("مدت «%1» بیش از %2 ساعت است و پذیرفته نمی شود")
                              .arg(text)
                              .arg(MaxDurationHours);
    return what.isEmpty() ? value : what + QStringLiteral(": ") + value;
}

} // namespace DurationMessages
