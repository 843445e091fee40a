/*
 * Answers from Attendance_tbl whether one person, or which people, have rows under a given period
 * and shift within an intDate range, by two read-only queries that keep no state between calls.
 */
#include "attendance/store/AttendanceDays.h"

bool AttendanceOnDays(TDM &dm, qint64 personalCode, qint64 workingTimeId, qint64 workingShiftId, qint64 from,
                      qint64 to)
{
    // COUNT(*) returns one row even when nothing matches, so no attendance reads as 0 and gives
    // false.
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance_tbl WHERE PersonalCode = ? AND WorkingTimeID = ? "
                                    "AND WorkingShiftID = ? AND intDate BETWEEN ? AND ?"),
                     {personalCode, workingTimeId, workingShiftId, from, to})
               .toLongLong()
        > 0;
}

QSet<qint64> PeopleWithAttendance(TDM &dm, qint64 workingTimeId, qint64 workingShiftId, qint64 from, qint64 to)
{
    QSet<qint64> people;
    dm.forEachRow(QStringLiteral("SELECT DISTINCT PersonalCode FROM Attendance_tbl WHERE WorkingTimeID = ? AND "
                                 "WorkingShiftID = ? AND intDate BETWEEN ? AND ?"),
                  {workingTimeId, workingShiftId, from, to},
                  [&](const TRow &row) { people.insert(row.asInteger(QStringLiteral("PersonalCode"))); });
    return people;
}
