#pragma once
// Leave (Leave_tbl) and mission (Mission_tbl) records: the values an entry window (or the
// command line) gathers, the checks before a save, the stored values and the writes.
//
// The simplest way in, for scripts and other subsystems (demo data, tests):
//
//   TAbsenceInput in;                        // what the entry window's boxes hold
//   in.PersonalCode = 1001; in.WorkingTimeID = 1; in.WorkingShiftID = 1;
//   in.Type = atDaily; in.FromDate = "1403/02/01"; in.ToDate = "1403/02/05";
//   TAbsenceSave saved = AddLeave(dm, in);   // or AddMission
//   if (!saved.check.passed()) ... saved.check.message is the window's message
//   else ... saved.id is the new row's ID
//
// Stored values. Hourly: the date and its integer, both day dates "1300/00/00" / 13000000,
// FromHour and ToHour as given, THour the interval from FromHour to ToHour (past midnight when
// the start is not earlier: 22:00 to 02:00 is 04:00, equal times 00:00), TDay 1. Daily: the two
// day dates and their integers, the hourly date "1300/00/00" / 13000000, FromHour, ToHour and
// THour "00:00", TDay the days FromDate through ToDate counted inclusively by the solar
// calendar (1403/01/30 to 1403/02/02 is 4). Mission_tbl keeps TDay as decimal text.
#include "app/core/DataModule.h"
#include "leave/core/AbsenceKinds.h"
#include "app/core/Check.h"
#include "app/core/InputRules.h"

#include <QString>

// The values of the entry window's boxes (keys 0 for a box without choice).
struct TAbsenceInput {
    int PersonalCode = 0;
    int WorkingTimeID = 0;
    int WorkingShiftID = 0;
    int KindID = 0;             // LeaveTypeID / MissionTypeID
    int PersonalCode2 = 0;      // replacement (leave only; ignored for missions)
    TAbsenceType Type = atHourly;
    QString Date = PlaceholderDate;      // hourly: the day
    QString FromDate = PlaceholderDate;  // daily: first day
    QString ToDate = PlaceholderDate;    // daily: last day
    QString FromHour = ZeroHour;         // hourly: "HH:MM"
    QString ToHour = ZeroHour;
    QString Description;
};

// One record as it is stored, in the words of either table.
struct TLeaveMaper {
    QString LeaveDate, Description, FromDate, ToDate, FromHour, ToHour, THour, TDay;
    int WorkingTimeID = 0, WorkingShiftID = 0, LeaveTypeID = 0, PersonalCode = 0, PersonalCode2 = 0;
    int intFromDate = PlaceholderIntDate, intToDate = PlaceholderIntDate, intLeaveDate = PlaceholderIntDate;
    int LeaveType = atHourly;
};

struct TMissionMaper {
    QString MissionDate, Description, FromDate, ToDate, FromHour, ToHour, THour, TDay;
    int WorkingTimeID = 0, WorkingShiftID = 0, MissionTypeID = 0, PersonalCode = 0;
    int intMissionDate = PlaceholderIntDate, intFromDate = PlaceholderIntDate, intToDate = PlaceholderIntDate;
    int MissionType = atHourly;
};

// -- the rules ------------------------------------------------------------------------------

// The field check of a time box: the hour (characters 1-2) and the minutes (4-5) compared as
// text, hour above "0" and not above "24", minutes "00" to "59"; and it must be a time of day,
// so "24:00" is refused as well.
bool AbsenceTimeAccepted(const QString &time);
// THour: the interval from `fromHour` to `toHour` as "HH:MM" (raises for a text that is no time).
QString AbsenceHours(const QString &fromHour, const QString &toHour);
// TDay of a daily record: solar days from `fromDate` to `toDate` plus one.
int AbsenceDays(const QString &fromDate, const QString &toDate);

// The checks before a save, in order; the first failure gives its message and the control to
// focus (none for the conflicts with other records). `editedId` is the row being edited (0 for
// a new one): a record never collides with itself.
//  1. no employee (or one that does not exist)  2. no period  3. no shift
//  4. the start time, then the end time (AbsenceTimeAccepted)
//  5. the date(s) of the chosen type: missing ("1300/00/00", empty), no solar date, or a first
//     day after the last day
//  6. daily: attendance of the employee in that period and shift on any of the days
//  7. daily: a daily record of the twin table (mission for a leave, leave for a mission) on any
//     of the days
//  8. hourly: a daily record of our own table covering the day
//  9. daily: an hourly record of our own table on any of the days
// 10. daily: another daily record of our own table sharing a day
// 11. hourly: another hourly record of our own table on the day with overlapping hours
// Everything is looked for only in the same employee, period and shift.
TCheck ValidationAbsence(TDM &dm, const TAbsenceKindInfo &info, const TAbsenceInput &input, int editedId = 0);
inline TCheck ValidationLeave(TDM &dm, const TAbsenceInput &input, int editedId = 0)
{
    return ValidationAbsence(dm, LeaveKindInfo(), input, editedId);
}
inline TCheck ValidationMission(TDM &dm, const TAbsenceInput &input, int editedId = 0)
{
    return ValidationAbsence(dm, MissionKindInfo(), input, editedId);
}

// The stored values of checked input (see the top of this file). Raises EConvertError for a
// time or date that is not one (ValidationAbsence refuses those first).
TLeaveMaper MakeLeaveMaper(const TAbsenceInput &input);
TMissionMaper MakeMissionMaper(const TAbsenceInput &input);

// -- writes ------------------------------------------------------------------------------------

// Appends one row; returns its ID.
int InsertLeave(TDM &dm, const TLeaveMaper &maper);
int InsertMission(TDM &dm, const TMissionMaper &maper);
// Rewrites the row `id` (raises EDatabaseError when there is none).
void EditLeave(TDM &dm, int id, const TLeaveMaper &maper);
void EditMission(TDM &dm, int id, const TMissionMaper &maper);
// Deletes the row `id` only.
void DeleteAbsence(TDM &dm, const TAbsenceKindInfo &info, int id);

// Check and write in one: nothing is written when the check fails.
struct TAbsenceSave {
    TCheck check;
    int id = 0;      // the new (or edited) row's ID when the check passed
};
// The check and the write are one transaction holding the person's days (TDM::lockPersonDays).
TAbsenceSave SaveAbsence(TDM &dm, const TAbsenceKindInfo &info, const TAbsenceInput &input, int editedId = 0);
inline TAbsenceSave AddLeave(TDM &dm, const TAbsenceInput &input) { return SaveAbsence(dm, LeaveKindInfo(), input); }
inline TAbsenceSave AddMission(TDM &dm, const TAbsenceInput &input) { return SaveAbsence(dm, MissionKindInfo(), input); }

// The stored row `id` read back as entry-window input (for editing); false when there is none.
bool LoadAbsenceInput(TDM &dm, const TAbsenceKindInfo &info, int id, TAbsenceInput *input);
