#include "attendance/core/AttendanceList.h"

#include "attendance/core/AttendanceTexts.h"
#include "schedule/core/ScheduleCheck.h"

#include <QStringList>

void SetAttendanceListSql(TQuery &query, const TAttendanceFilter &filter)
{
    QStringList where;
    QVariantList params;
    if (filter.byDate) {
        where << QStringLiteral("A.intDate BETWEEN ? AND ?");
        params << DateTextToInt(filter.fromDate) << DateTextToInt(filter.toDate);
    }
    if (filter.byPerson) {
        where << QStringLiteral("A.PersonalCode = ?");
        params << filter.personalCode;
    }
    if (filter.byPeriodShift) {
        where << QStringLiteral("A.WorkingTimeID = ? AND A.WorkingShiftID = ?");
        params << filter.workingTimeId << filter.workingShiftId;
    }
    if (filter.byStatus) {
        where << QStringLiteral("A.Status = ?");
        params << filter.status;
    }
    // The names of the kinds are the program's own texts, bound like any value.
    query.setSql(QStringLiteral("SELECT A.*, P.Name AS Name, P.LastName AS LastName, T.Title AS WorkingTime, "
                                "S.Title AS WorkingShift, "
                                "CASE A.Status WHEN 0 THEN ? WHEN 1 THEN ? WHEN 2 THEN ? ELSE '' END AS StatusName "
                                "FROM Attendance_tbl A "
                                "LEFT JOIN PersonalInfo_tbl P ON P.PersonalCode = A.PersonalCode "
                                "LEFT JOIN WorkingTime_tbl T ON T.WorkingTimeID = A.WorkingTimeID "
                                "LEFT JOIN WorkingShift_tbl S ON S.WorkingShiftID = A.WorkingShiftID")
                 + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
                 + QStringLiteral(" ORDER BY A.intDate, A.ID"));
    query.addBindValue(AttendanceText::StatusNormal);
    query.addBindValue(AttendanceText::StatusSpecial);
    query.addBindValue(AttendanceText::StatusHolidayWorked);
    for (const QVariant &p : params)
        query.addBindValue(p);
}
