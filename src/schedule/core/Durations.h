#pragma once
// Times of day and durations as the program keeps them: "HH:MM" texts.
//
// One rule for every interval the program measures (a shift's length, an attendance pair,
// an hourly leave): from A to B is B − A, and when A is not earlier than B the interval runs
// past midnight and is 24 hours − (A − B), taken as a time of day, so equal times give 00:00.
// Durations that are totals (sums over many days) are whole minutes shown without wrapping
// at 24 hours (GetHour / GetMinute).
//
// Everything here raises EConvertError (common/Errors.h) for text that is not a time, the way
// the program reports any failed conversion.
#include "common/Errors.h"

#include <QString>
#include <QTime>

constexpr int MinutesPerDay = 24 * 60;

// Minutes after midnight of a time of day typed as "HH:MM" (also "H:MM", " H:MM" as a mask
// leaves a one-digit hour, and "HH:MM:SS" whose seconds are dropped). Blanks around each
// number are allowed; hour 0..23 and minute 0..59 are required. Anything else raises.
int TimeOfDayMinutes(const QString &text);
QTime TimeOfDay(const QString &text);

// The interval from `from` to `to` in minutes, 0 .. 23:59: `to` − `from`, or across midnight
// when `from` is not earlier than `to` (equal times give 0).
int MinutesBetween(int fromMinutes, int toMinutes);
int MinutesBetween(const QTime &from, const QTime &to);
int MinutesBetween(const QString &from, const QString &to); // raises for a text that is no time

// A number of minutes as a time of day "HH:MM": wraps at 24 hours (25:30 -> 01:30, negative
// values count back from midnight).
QString TimeOfDayText(int minutes);

// The interval from `from` to `to` as "HH:MM".
QString IntervalText(const QString &from, const QString &to);

// A total in whole minutes as hours ":" minutes, each at least two digits, hours not wrapped
// (1950 -> "32:30"); a negative total gets a leading "-".
QString GetHour(qint64 minutes);

// The longest duration one record or one box may hold. No real day, leave, mission or
// payslip line comes near it; a text beyond it is a typing or data fault, and refusing it
// keeps every sum of such durations far inside 64 bits.
constexpr qint64 MaxDurationHours = 10000;
constexpr qint64 MaxDurationMinutes = MaxDurationHours * 60;

// Raised for a well-formed duration beyond MaxDurationHours.
class EDurationTooLong : public EConvertError {
public:
    // `what` names the box or the record that held `text` (may be empty).
    explicit EDurationTooLong(const QString &text, const QString &what = QString());
};

// Minutes of a duration text "H…H:MM" (hours × 60 + minutes; seconds of "HH:MM:SS" are
// dropped), counted in 64 bits. Hours may have any number of digits up to the bound; raises
// EDurationTooLong beyond it and EConvertError for anything that is no duration.
qint64 GetMinute(const QString &text);

// The messages of the duration rule, in the program's language. %1 is the box or the record.
namespace DurationMessages {
QString notADuration(const QString &what, const QString &text);
QString tooLong(const QString &what, const QString &text);
} // namespace DurationMessages
