/*
 * Builds the filtered attendance query for its caller to open. Each ticked filter adds a condition
 * and its values side by side, and the values are bound only after the text is set, in the order
 * of the placeholders.
 */
#include "attendance/core/AttendanceList.h"

#include "attendance/core/AttendanceTexts.h"
#include "app/core/Check.h"
#include "app/core/InputRules.h"
#include "personnel/core/People.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

#include <QStringList>

void SetAttendanceListSql(TQuery &query, const TAttendanceFilter &filter)
{
    QStringList where;
    QVariantList params;
    if (filter.byDate) {
        where << QStringLiteral("A.intDate BETWEEN ? AND ?");
        // Converted before the query is touched, so a bad date leaves its earlier text and
        // parameters as they were.
        params << DateTextToInt(filter.fromDate) << DateTextToInt(filter.toDate);
    }
    if (filter.byPerson) {
        where << QStringLiteral("A.PersonalCode = ?");
        params << filter.personalCode;
    }
    if (filter.byPeriodShift) {
        where << QStringLiteral("A.WorkingTimeID = ? AND A.WorkingShiftID = ?");
        // A period and a shift are matched together; there is no filter on one alone.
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
                                "FROM Attendance_tbl A")
                 + JoinPerson(QStringLiteral("P"), QStringLiteral("A.PersonalCode"))
                 + JoinWorkPeriod(QStringLiteral("T"), QStringLiteral("A.WorkingTimeID"))
                 + JoinWorkShift(QStringLiteral("S"), QStringLiteral("A.WorkingShiftID"))
                 + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
                 + QStringLiteral(" ORDER BY A.intDate, A.ID"));
    // These three come first because their placeholders stand in the SELECT part, ahead of WHERE.
    // With person and status ticked, five values are bound: three names, the personnel code, the
    // status.
    query.addBindValue(AttendanceText::StatusNormal);
    query.addBindValue(AttendanceText::StatusSpecial);
    query.addBindValue(AttendanceText::StatusHolidayWorked);
    for (const QVariant &p : params)
        query.addBindValue(p);
}
