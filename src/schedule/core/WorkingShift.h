#pragma once
// Work shifts (WorkingShift_tbl): the expected arrival and departure times of an ordinary and
// of a special day, with the length of each (TimeDiff, TimeDiffSpecific) computed on save by
// the interval rule of Durations.h. A shift belongs to one work period (0 when none).
#include "app/core/DataModule.h"
#include "app/core/InputRules.h"

#include <QString>
#include <QVector>
#include <optional>

struct TWorkingShiftMaper {
    QString Title;
    QString Description;
    QString EntryTime;          // "HH:MM" as typed
    QString ExitTime;
    QString EntryTimeSpecific;
    QString ExitTimeSpecific;
    QString TimeDiff;           // "HH:MM", computed
    QString TimeDiffSpecific;
    int WorkingTimeID = 0;
};

// The fields a validation may name (the record's columns).
namespace WorkingShiftFields {
inline const QString Title = QStringLiteral("Title");
inline const QString EntryTime = QStringLiteral("EntryTime");
inline const QString ExitTime = QStringLiteral("ExitTime");
inline const QString EntryTimeSpecific = QStringLiteral("EntryTimeSpecific");
inline const QString ExitTimeSpecific = QStringLiteral("ExitTimeSpecific");
} // namespace WorkingShiftFields

// The time a new shift starts with in all four boxes.
inline const QString EmptyShiftTime = QStringLiteral("00:00");

// Step one of a save: the four times converted to times of day and the two lengths computed
// into `maper`. A time that is no valid time of day (hour 00..23, minute 00..59) raises
// EConvertError before anything else is looked at.
void ComputeShiftLengths(TWorkingShiftMaper &maper);

// Step two: the title, then each of the four times as text — the hour (first two characters)
// must be above "0" and not above "24", the minutes (fourth and fifth) neither below "0" nor
// above "59". A one-digit hour leaves a blank in front and fails here.
// Each of the four times is a time of day (00:00 to 23:59); the first that is not gets the
// wrong-time message on its box.
TCheck CheckShiftTimesOfDay(const TWorkingShiftMaper &maper);

TCheck ValidationWorkingShift(const TWorkingShiftMaper &maper);
// The text test for one time box.
bool ShiftTimeTextAccepted(const QString &time);

// Appends a row with all nine values; returns its WorkingShiftID.
int InsertWorkingShift(TDM &dm, const TWorkingShiftMaper &maper);
// Rewrites title, description, the four times and the two lengths of `workingShiftId`. The
// shift keeps its period: rows recorded under the shift name it with that period.
void EditWorkingShift(TDM &dm, int workingShiftId, const TWorkingShiftMaper &maper);
// The shifts' list window's query: each shift with the title of its period (WorkingTimeTitle),
// so shifts of one name in several periods can be told apart; in ID order.
void OpenWorkingShiftList(TQuery &query);
// Deletes the shift; attendance, leave, mission and holiday rows of the shift stay.
void DeleteWorkingShift(TDM &dm, int workingShiftId);
// Whether a shift has the ID `workingShiftId`.
bool WorkingShiftExists(TDM &dm, int workingShiftId);

// The four times of a shift, for the windows that show them beside their own values.
struct TShiftTimes {
    QString Title;
    QString EntryTime;
    QString ExitTime;
    QString EntryTimeSpecific;
    QString ExitTimeSpecific;
};
// The shift `workingShiftId` when it belongs to the period `workingTimeId`.
std::optional<TShiftTimes> ShiftTimesOf(TDM &dm, int workingTimeId, int workingShiftId);

// How a shift's ordinary day lies, for the checks of the records kept under it.
struct TShiftSpan {
    bool found = false;
    bool crossesMidnight = false;   // its exit is earlier than its entry (a night shift)
    qint64 lengthMinutes = 0;       // TimeDiff; 0 when empty or unreadable
};
TShiftSpan ShiftSpanOf(TDM &dm, int workingShiftId);

// An interval that is more likely a slip of the keyboard than a real record (08:00 to 07:00
// saved as 23 hours): one that runs past midnight on a shift that does not, or one longer
// than `limitMinutes` (0: no limit). Returns the question to ask before it is saved, naming
// the computed length and what it exceeds (`limitName`); empty when nothing is unusual.
// `from` and `to` are times of day (raises EConvertError for one that is not).
QString UnusualIntervalQuestion(const QString &from, const QString &to, const TShiftSpan &shift,
                                qint64 limitMinutes, const QString &limitName);
// The question for a length alone (a day's total presence).
QString LongLengthQuestion(qint64 minutes, qint64 limitMinutes, const QString &limitName);

// One shift as the other subsystems see it: its times and lengths as stored ("HH:MM").
struct TWorkShift {
    int WorkingShiftID = 0;
    int WorkingTimeID = 0;
    QString Title;
    QString EntryTime;
    QString ExitTime;
    QString EntryTimeSpecific;
    QString ExitTimeSpecific;
    QString TimeDiff;
    QString TimeDiffSpecific;
};
// Every shift, in ID order (the order of the choosers).
QVector<TWorkShift> ListWorkShifts(TDM &dm);
// The shift `workingShiftId`, or nothing.
std::optional<TWorkShift> WorkShiftOf(TDM &dm, int workingShiftId);
// The shift `workingShiftId` when it belongs to the period `workingTimeId`, or nothing.
std::optional<TWorkShift> WorkShiftOf(TDM &dm, int workingTimeId, int workingShiftId);

// SQL text for the lists of other subsystems that show a shift's title beside their rows:
// " LEFT JOIN <shifts> <alias> ON <alias>.WorkingShiftID = <shiftColumn>".
QString JoinWorkShift(const QString &alias, const QString &shiftColumn);
