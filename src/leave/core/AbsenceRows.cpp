/*
 * Reads leave or mission records with SQL built for the given subject, whose kind description
 * supplies the table and column names, while the period, shift and dates are bound as values. The
 * functions that return runs of days share one row converter and one overlap test: a record meets
 * the range when it starts no later than the range ends and ends no earlier than the range starts.
 * Dates are yyyymmdd integers, so comparing them as numbers follows the calendar.
 */
#include "leave/core/AbsenceRows.h"

#include "app/core/SqlText.h"

namespace {

// Fields are read by name from the current row, so a query passed here must select all eight
// columns and be standing on a row. Dates are narrowed to int, which has room for values such as
// 20241231.
TAbsenceRange rangeOfRow(const TQuery &q)
{
    TAbsenceRange r;
    r.ID = q.asInteger(QStringLiteral("ID"));
    r.PersonalCode = q.asInteger(QStringLiteral("PersonalCode"));
    r.WorkingTimeID = int(q.asInteger(QStringLiteral("WorkingTimeID")));
    r.WorkingShiftID = int(q.asInteger(QStringLiteral("WorkingShiftID")));
    r.FromDate = q.asString(QStringLiteral("FromDate"));
    r.ToDate = q.asString(QStringLiteral("ToDate"));
    r.intFromDate = int(q.asInteger(QStringLiteral("intFromDate")));
    r.intToDate = int(q.asInteger(QStringLiteral("intToDate")));
    return r;
}

} // namespace

QVector<THourlyAbsence> HourlyAbsencesOf(TDM &dm, TAbsenceSubject subject, const QVector<qint64> &people,
                                         int workingTimeId, int workingShiftId, int from, int to)
{
    const TAbsenceKindInfo &info = AbsenceKindInfo(subject);
    QVector<THourlyAbsence> rows;
    TQuery q(dm);
    // One arg call fills every %2, here the selected date and both bounds. The list of people is
    // appended after the substitution to complete the condition left open at PersonalCode, so it
    // has to come before ORDER BY.
    q.setSql(QStringLiteral("SELECT ID, PersonalCode, %2, THour FROM %1 WHERE WorkingTimeID = ? AND "
                            "WorkingShiftID = ? AND %2 >= ? AND %2 <= ? AND PersonalCode")
                 .arg(info.table, info.intDateColumn)
             + InIntegers(people) + QStringLiteral(" ORDER BY ID"));
    q.addBindValue(workingTimeId);
    q.addBindValue(workingShiftId);
    q.addBindValue(from);
    q.addBindValue(to);
    q.open();
    for (; !q.eof(); q.next())
        rows.push_back({q.asInteger(QStringLiteral("ID")), q.asInteger(QStringLiteral("PersonalCode")),
                        int(q.asInteger(info.intDateColumn)), q.asString(QStringLiteral("THour"))});
    return rows;
}

QVector<TAbsenceRange> AbsenceRangesOf(TDM &dm, TAbsenceSubject subject, const QVector<qint64> &people,
                                       int workingTimeId, int workingShiftId, int from, int to)
{
    const TAbsenceKindInfo &info = AbsenceKindInfo(subject);
    QVector<TAbsenceRange> rows;
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT ID, PersonalCode, WorkingTimeID, WorkingShiftID, FromDate, ToDate, intFromDate, "
                            "intToDate FROM %1 WHERE WorkingTimeID = ? AND WorkingShiftID = ? AND intFromDate <= ? "
                            "AND intToDate >= ? AND PersonalCode")
                 .arg(info.table)
             + InIntegers(people) + QStringLiteral(" ORDER BY ID"));
    q.addBindValue(workingTimeId);
    q.addBindValue(workingShiftId);
    // The end of the range is bound first because its placeholder belongs to intFromDate. For
    // 20240305 to 20240310, a record of 20240301 to 20240305 is kept, as the two share the 5th.
    // With the binds swapped, only records spanning the whole range would match.
    q.addBindValue(to);
    q.addBindValue(from);
    q.open();
    for (; !q.eof(); q.next())
        rows.push_back(rangeOfRow(q));
    return rows;
}

QVector<TAbsenceRange> DailyAbsencesBetween(TDM &dm, TAbsenceSubject subject, int from, int to)
{
    const TAbsenceKindInfo &info = AbsenceKindInfo(subject);
    QVector<TAbsenceRange> rows;
    TQuery q(dm);
    // The query sets no order, so callers must not rely on one.
    q.setSql(QStringLiteral("SELECT ID, PersonalCode, WorkingTimeID, WorkingShiftID, FromDate, ToDate, intFromDate, "
                            "intToDate FROM %1 WHERE %2 = %3 AND intFromDate <= ? AND intToDate >= ?")
                 .arg(info.table, info.typeColumn)
                 .arg(int(atDaily)));
    q.addBindValue(to);
    q.addBindValue(from);
    q.open();
    for (q.first(); !q.eof(); q.next())
        rows.push_back(rangeOfRow(q));
    return rows;
}

bool DailyAbsenceCovers(TDM &dm, TAbsenceSubject subject, qint64 personalCode, int intDate, int workingTimeId,
                        int workingShiftId)
{
    const TAbsenceKindInfo &info = AbsenceKindInfo(subject);
    // A single day is a range with equal ends, so the day is bound to both comparisons. Both are
    // inclusive, so the first and last days of a record count as covered.
    const QVariant found = dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = %3 AND PersonalCode = ? "
                                                    "AND WorkingTimeID = ? AND WorkingShiftID = ? "
                                                    "AND intFromDate <= ? AND intToDate >= ?")
                                         .arg(info.table, info.typeColumn)
                                         .arg(int(atDaily)),
                                     {personalCode, workingTimeId, workingShiftId, intDate, intDate});
    return found.toInt() > 0;
}

QSet<qint64> PeopleWithAbsences(TDM &dm, TAbsenceSubject subject, qint64 workingTimeId, qint64 workingShiftId,
                                qint64 from, qint64 to)
{
    const TAbsenceKindInfo &info = AbsenceKindInfo(subject);
    QSet<qint64> people;
    // There is no type condition: a record counts when either its single date or its run of days
    // meets the range. The two tests take their bounds in opposite order, hence from, to, to,
    // from.
    dm.forEachRow(QStringLiteral("SELECT DISTINCT PersonalCode FROM %1 WHERE WorkingTimeID = ? AND WorkingShiftID = ? "
                                 "AND ((%2 BETWEEN ? AND ?) OR (intFromDate <= ? AND intToDate >= ?))")
                      .arg(info.table, info.intDateColumn),
                  {workingTimeId, workingShiftId, from, to, to, from},
                  [&](const TRow &row) { people.insert(row.asInteger(QStringLiteral("PersonalCode"))); });
    return people;
}
