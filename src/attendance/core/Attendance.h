#pragma once
// Attendance rows (Attendance_tbl): one person's working day under one work period and shift,
// with up to three arrival / departure pairs and the figures computed from them when the row is
// saved. The entry window and the device import both go through ComputeAttendance,
// ValidationAttendance, StatusResult and MakeAttendanceMaper, so both write identical rows.
#include "app/core/DataModule.h"
#include "app/core/FormModes.h"

#include <QString>
#include <array>
#include <functional>

// The record the entry window fills and InsertAttendance / EditAttendance write.
struct TAttendanceMaper {
    QString ArrivalTime1, ExitTime1, ArrivalTime2, ExitTime2, ArrivalTime3, ExitTime3;
    QString Date;               // "YYYY/MM/DD"
    QString TimeDiff1, TimeDiff2, TimeDiff3;
    QString TimeAttendance;
    QString EzafeKar;           // written to TotalEzafeKar
    QString KasreKar;           // written to TotalKasrKar
    QString WeekDay;
    int WorkingTimeID = 0;
    int WorkingShiftID = 0;
    int PersonalNameID = 0;     // the person's PersonalCode
    int intDate = 0;
    int Status = 0;
};

// The values of a day as the entry window (or the import) holds them before a save.
struct TAttendanceInput {
    int PersonalCode = 0;       // 0: no person chosen
    int WorkingTimeID = 0;      // 0: no period chosen
    int WorkingShiftID = 0;     // 0: no shift chosen
    QString Date;               // "YYYY/MM/DD"
    std::array<QString, 3> Arrival{QStringLiteral("00:00"), QStringLiteral("00:00"), QStringLiteral("00:00")};
    std::array<QString, 3> Exit{QStringLiteral("00:00"), QStringLiteral("00:00"), QStringLiteral("00:00")};
    std::array<bool, 3> PairTicked{false, false, false};
    bool SpecialDay = false;    // StatusSpecificTime
    QString strTime;            // the shift's TimeDiff
    QString strTimeKhas;        // the shift's TimeDiffSpecific
};

// Steps 1 to 5 of a save: the six times as times of day, each pair's length, the total, and
// the overtime or shortfall against the shift's length (strTimeKhas on a special day).
struct TAttendanceFigures {
    std::array<QString, 3> TimeDiff;
    QString TimeAttendance;
    QString EzafeKar;
    QString KasreKar;
    QString strTime;            // as used (the total when the shift had no length)
};

// The fields a validation may name (the columns; PairN: whether pair N is in use).
namespace AttendanceFields {
inline const QString Person = QStringLiteral("PersonalCode");
inline const QString WorkingTime = QStringLiteral("WorkingTimeID");
inline const QString WorkingShift = QStringLiteral("WorkingShiftID");
inline const QString Date = QStringLiteral("Date");
inline const std::array<QString, 3> Arrival{QStringLiteral("ArrivalTime1"), QStringLiteral("ArrivalTime2"),
                                            QStringLiteral("ArrivalTime3")};
inline const std::array<QString, 3> Exit{QStringLiteral("ExitTime1"), QStringLiteral("ExitTime2"),
                                         QStringLiteral("ExitTime3")};
inline const std::array<QString, 3> Pair{QStringLiteral("Pair1"), QStringLiteral("Pair2"), QStringLiteral("Pair3")};
inline const QString SpecialDay = QStringLiteral("StatusSpecificTime");
} // namespace AttendanceFields

// What a validation returns: the message and the field that failed; empty message: passed.
struct TAttendanceCheck {
    QString message;
    QString field;   // AttendanceFields
    bool passed() const { return message.isEmpty(); }
};

// The time of a pair that is not in use.
inline const QString EmptyAttendanceTime = QStringLiteral("00:00");

// The shift's two lengths (TimeDiff, TimeDiffSpecific); empty texts when there is no such shift.
struct TShiftLengths {
    QString TimeDiff;
    QString TimeDiffSpecific;
    QString EntryTime;
    QString ExitTime;
};
TShiftLengths ShiftLengthsOf(TDM &dm, int workingShiftId);

// Steps 1 to 5. A time or date that holds no valid value raises EConvertError, and so does a
// special day on a shift whose special-day length is empty.
TAttendanceFigures ComputeAttendance(const TAttendanceInput &input);

// The checks of a save, in order, the first failure returned: person, period, shift chosen;
// the six times as text (hour above "0" and not above "24", minutes "00".."59"); equal times
// in a ticked pair; the first pair ticked; another row of the same person, day, period and
// shift (`editedId` is the row being edited and never counts against itself; 0 for a new
// row); a daily leave; a daily mission. Values reach the queries as bound parameters.
TAttendanceCheck ValidationAttendance(TDM &dm, TFormMode mode, const TAttendanceInput &input, int editedId = 0);
// Before anything else: the date box holds a day of the solar calendar and each time box a
// time of day ("8:00" and " 8:00" are read as 08:00 and written back so in `input`); a
// special day needs the shift's special length. A failure names the box and the form.
TAttendanceCheck CheckAttendanceBoxes(TAttendanceInput &input);
// Steps 1 to 6 of the checks (the values of the window alone, no look-up).
TAttendanceCheck ValidationAttendanceValues(const TAttendanceInput &input);
// The text test of one time box.
bool AttendanceTimeTextAccepted(const QString &time);

// The three look-ups of the validation, also used by the import's preview.
bool DayRecorded(TDM &dm, int personalCode, int intDate, int workingTimeId, int workingShiftId, int exceptId = 0);
bool DailyLeaveCovers(TDM &dm, int personalCode, int intDate, int workingTimeId, int workingShiftId);
bool DailyMissionCovers(TDM &dm, int personalCode, int intDate, int workingTimeId, int workingShiftId);

// The kind of day: 1 with the special-day box ticked, else 2 on a holiday of the period and
// shift, else 0.
int StatusResult(TDM &dm, int workingTimeId, int workingShiftId, int intDate, bool specialDay);
// The same rule once the holiday look-up is done.
int StatusOfDay(bool specialDay, bool holiday);

// The record from the input, its figures and the kind of day. On a holiday of the period and
// shift the shortfall is "00:00": coming in on a day off is never charged.
TAttendanceMaper MakeAttendanceMaper(const TAttendanceInput &input, const TAttendanceFigures &figures, int status,
                                     bool holiday = false);

// Appends a row with every column but ID and TotalGheybat; returns its ID.
int InsertAttendance(TDM &dm, const TAttendanceMaper &maper, bool specialDay);
// Rewrites the same columns of row `id`; raises EDatabaseError when there is no such row.
void EditAttendance(TDM &dm, int id, const TAttendanceMaper &maper, bool specialDay);

// The whole save of the entry window in its order (steps 1 to 9 without the messages):
// the boxes (CheckAttendanceBoxes), figures, validation, kind of day, record, insert or edit. The check is returned when it
// fails; nothing is written then. `id` receives the row's ID.
struct TAttendanceSave {
    TAttendanceCheck check;
    int id = 0;
    bool declined = false;      // the unusual-length question was answered no: nothing written
};
// Asked before an unusual day is written (AttendanceLengthQuestion); true goes on.
using TConfirm = std::function<bool(const QString &question)>;
// Without `confirm` an unusual day is refused (declined) as a "no" would.
TAttendanceSave SaveAttendance(TDM &dm, TFormMode mode, const TAttendanceInput &input, int editedId = 0,
                               const TConfirm &confirm = {});

// The longest day of presence that is saved without a question.
constexpr qint64 LongestWorkingDayMinutes = 16 * 60;
// The question before a day that is probably a typing slip: a ticked pair that runs past
// midnight on a shift that does not (08:00 to 07:00 is 23 hours), or a day longer than
// LongestWorkingDayMinutes; empty when the day looks right. Raises for a time that is none.
QString AttendanceLengthQuestion(TDM &dm, const TAttendanceInput &input);

// The tick rule of the entry window for a pair read back from a row: ticked when either of its
// times is not "00:00" (a pair that starts at midnight keeps its tick). The first pair is
// also ticked when the second pair's arrival is used.
std::array<bool, 3> PairTicksOf(const std::array<QString, 3> &arrival, const std::array<QString, 3> &exit);

// The kind of day as the list shows it: 0 "عادی", 1 "خاص", 2 "تعطیل با کارکرد", else empty.
QString StatusName(int status);
