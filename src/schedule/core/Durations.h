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
QString GetHour(int minutes);
// Minutes of a duration text "H…H:MM" (hours × 60 + minutes; seconds of "HH:MM:SS" are
// dropped). Hours may have any number of digits; raises for anything that is no duration.
int GetMinute(const QString &text);
