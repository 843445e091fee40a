/*
 * Builds the SQL for the list of leave or mission records and opens a query with it.
 * AbsenceListSql() assembles the text from the column names in the description and collects the
 * values in the order of their question marks; OpenAbsenceList() binds them in that same order. A
 * condition and its values must therefore be added together.
 */
#include "leave/core/AbsenceList.h"

#include "app/core/Check.h"
#include "app/core/InputRules.h"
#include "personnel/core/People.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

using namespace AbsenceListField;

TAbsenceListSql AbsenceListSql(const TAbsenceKindInfo &info, const TAbsenceFilter &filter)
{
    const bool leave = info.hasReplacement;
    // The placeholder of a date that does not apply to the record's kind is shown empty.
    const auto shown = [](const QString &column) {
        // The alias keeps the column's own name, so readers of the list still ask for FromDate:
        // '1300/00/00' arrives as an empty text, other dates unchanged.
        return QStringLiteral("CASE WHEN A.%1 = '%2' THEN '' ELSE A.%1 END AS %1").arg(column, PlaceholderDate);
    };
    // The first arg() call fills %1 to %9 with its nine strings; the second fills the lowest
    // markers left, %10 to %12.
    QString sql = QStringLiteral(
                      "SELECT A.ID, A.PersonalCode, A.WorkingTimeID, A.WorkingShiftID, A.%1, A.%2, %3, A.%4, "
                      "%11, A.intFromDate, %12, A.intToDate, A.FromHour, A.ToHour, A.THour, A.TDay, "
                      "A.Description, P.Name AS %5, P.LastName AS %6, "
                      "TRIM(COALESCE(P.Name, '') || ' ' || COALESCE(P.LastName, '')) AS %7, "
                      "W.Title AS %8, S.Title AS %9, K.Title AS %10")
                      .arg(info.kindIdColumn, info.typeColumn, shown(info.dateColumn), info.intDateColumn, Name,
                           LastName, FullName, WorkingTimeTitle, WorkingShiftTitle)
                      .arg(KindTitle, shown(QStringLiteral("FromDate")), shown(QStringLiteral("ToDate")));
    if (leave)
        sql += QStringLiteral(", A.PersonalCode2, R.LastName AS %1").arg(ReplacementLastName);
    sql += QStringLiteral(" FROM %1 A").arg(info.table)
           + JoinPerson(QStringLiteral("P"), QStringLiteral("A.PersonalCode"))
           + JoinWorkPeriod(QStringLiteral("W"), QStringLiteral("A.WorkingTimeID"))
           + JoinWorkShift(QStringLiteral("S"), QStringLiteral("A.WorkingShiftID"))
           + QStringLiteral(" LEFT JOIN %1 K ON K.ID = A.%2").arg(info.kindTable, info.kindIdColumn);
    if (leave)
        sql += JoinPerson(QStringLiteral("R"), QStringLiteral("A.PersonalCode2"), QStringLiteral("A.PersonalCode2 <> 0"));

    QStringList conditions;
    QVariantList params;
    // A daily record overlaps the range when it starts by the range's end and ends no earlier than
    // its start, hence the order from, to, to, from. For 14040201 to 14040231, a record from
    // 14040130 to 14040202 is kept, since 14040130 <= 14040231 and 14040202 >= 14040201.
    if (filter.byDate) {
        const int from = DateTextToInt(filter.FromDate);
        const int to = DateTextToInt(filter.ToDate);
        conditions << QStringLiteral("((A.%1 = 1 AND A.%2 BETWEEN ? AND ?) OR "
                                     "(A.%1 = 2 AND A.intFromDate <= ? AND A.intToDate >= ?))")
                          .arg(info.typeColumn, info.intDateColumn);
        params << from << to << to << from;
    }
    if (filter.byPerson) {
        conditions << QStringLiteral("A.PersonalCode = ?");
        params << filter.PersonalCode;
    }
    if (filter.byPeriodShift) {
        conditions << QStringLiteral("A.WorkingTimeID = ? AND A.WorkingShiftID = ?");
        params << filter.WorkingTimeID << filter.WorkingShiftID;
    }
    if (!conditions.isEmpty())
        sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
    // The ID settles the order of records with equal dates, the daily ones among them.
    sql += QStringLiteral(" ORDER BY A.%1, A.ID").arg(info.intDateColumn);
    return {sql, params};
}

void OpenAbsenceList(TQuery &query, const TAbsenceKindInfo &info, const TAbsenceFilter &filter)
{
    const TAbsenceListSql list = AbsenceListSql(info, filter);
    query.setSql(list.sql);
    for (const QVariant &v : list.params)
        query.addBindValue(v);
    query.open();
}

