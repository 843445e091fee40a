#pragma once
// Leave and missions are one kind of record, an absence: one employee away for part of one
// day (hourly, type 1) or for a run of whole days (daily, type 2) within one work period and
// shift. What differs between the two is data, gathered here: the tables and columns, the
// messages, the names of the entry window's controls. Everything else (checks, stored values,
// list queries, prints) is written once against this description.
#include <QString>

enum class TAbsenceSubject { Leave, Mission };

// Hourly or daily: the value of Leave_tbl.LeaveType / Mission_tbl.MissionType.
enum TAbsenceType { atHourly = 1, atDaily = 2 };

// The placeholder of a date that does not apply to the record's type, and its integer.
inline const QString PlaceholderDate = QStringLiteral("1300/00/00");
constexpr int PlaceholderIntDate = 13000000;
inline const QString ZeroHour = QStringLiteral("00:00");

struct TAbsenceKindInfo {
    TAbsenceSubject subject;
    QString table;            // Leave_tbl / Mission_tbl
    QString otherTable;       // the twin's table (its daily rows refuse our daily rows)
    QString dateColumn;       // LeaveDate / MissionDate (hourly records)
    QString intDateColumn;    // intLeaveDate / intMissionDate
    QString typeColumn;       // LeaveType / MissionType (1 hourly, 2 daily)
    QString otherTypeColumn;
    QString kindIdColumn;     // LeaveTypeID / MissionTypeID
    QString kindTable;        // LeaveType_tbl / MissionType_tbl
    bool hasReplacement;      // PersonalCode2 (leave only)
    bool dayCountIsText;      // TDay is a numeric text in Mission_tbl, an integer in Leave_tbl

    // Messages of the checks.
    QString msgEmployeeRequired;
    QString msgOtherDaily;    // our daily record over a day of the twin's daily record
    QString msgOwnDaily;      // our hourly (or daily) record on a day of our daily record
    QString msgOwnHourly;     // our daily record over our hourly record (or two hourly overlap)
    QString msgInserted;
    QString msgEdited;
};

// The fields a check may name (the records' columns; the single day of an hourly record is
// the table's date column, TAbsenceKindInfo::dateColumn).
namespace AbsenceFields {
inline const QString Employee = QStringLiteral("PersonalCode");
inline const QString WorkingTime = QStringLiteral("WorkingTimeID");
inline const QString WorkingShift = QStringLiteral("WorkingShiftID");
inline const QString FromHour = QStringLiteral("FromHour");
inline const QString ToHour = QStringLiteral("ToHour");
inline const QString FromDate = QStringLiteral("FromDate");
inline const QString ToDate = QStringLiteral("ToDate");
} // namespace AbsenceFields

const TAbsenceKindInfo &LeaveKindInfo();
const TAbsenceKindInfo &MissionKindInfo();
const TAbsenceKindInfo &AbsenceKindInfo(TAbsenceSubject subject);
