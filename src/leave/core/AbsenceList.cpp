#include "leave/core/AbsenceList.h"

#include "app/core/Check.h"
#include "app/core/InputRules.h"

using namespace AbsenceListField;

TAbsenceListSql AbsenceListSql(const TAbsenceKindInfo &info, const TAbsenceFilter &filter)
{
    const bool leave = info.hasReplacement;
    // The placeholder of a date that does not apply to the record's kind is shown empty.
    const auto shown = [](const QString &column) {
        return QStringLiteral("CASE WHEN A.%1 = '%2' THEN '' ELSE A.%1 END AS %1").arg(column, PlaceholderDate);
    };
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
    sql += QStringLiteral(" FROM %1 A"
                          " LEFT JOIN PersonalInfo_tbl P ON P.PersonalCode = A.PersonalCode"
                          " LEFT JOIN WorkingTime_tbl W ON W.WorkingTimeID = A.WorkingTimeID"
                          " LEFT JOIN WorkingShift_tbl S ON S.WorkingShiftID = A.WorkingShiftID"
                          " LEFT JOIN %2 K ON K.ID = A.%3")
               .arg(info.table, info.kindTable, info.kindIdColumn);
    if (leave)
        sql += QStringLiteral(" LEFT JOIN PersonalInfo_tbl R ON R.PersonalCode = A.PersonalCode2 AND A.PersonalCode2 <> 0");

    QStringList conditions;
    QVariantList params;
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

TEmployeeCard EmployeeCard(TDM &dm, int personalCode)
{
    TEmployeeCard card;
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT LastName, FatherName, NationalCode, Unit, DatePickerStart, Post, Image "
                            "FROM PersonalInfo_tbl WHERE PersonalCode = ?"));
    q.addBindValue(personalCode);
    q.open();
    if (q.isEmpty() || personalCode == 0)
        return card;
    card.found = true;
    card.LastName = q.asString(QStringLiteral("LastName"));
    card.FatherName = q.asString(QStringLiteral("FatherName"));
    card.NationalCode = q.asString(QStringLiteral("NationalCode"));
    card.Unit = q.asString(QStringLiteral("Unit"));
    card.HireDate = q.asString(QStringLiteral("DatePickerStart"));
    card.Post = q.asString(QStringLiteral("Post"));
    card.Image = q.asBytes(QStringLiteral("Image"));
    return card;
}
