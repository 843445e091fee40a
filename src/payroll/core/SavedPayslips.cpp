/*
 * Reads the payslips whose whole range lies inside the filter's dates, growing the SQL and its
 * list of values side by side and pairing each row's FiscalID with its mapped payslip.
 */
#include "payroll/core/SavedPayslips.h"

QVector<TSavedPayslip> SavedPayslipsIn(TDM &dm, const TSavedPayslipFilter &filter)
{
    TQuery q(dm);
    QString sql = QStringLiteral("SELECT * FROM Fasical_tbl WHERE intStartDate >= ? AND intFinishDate <= ?");
    QVariantList params{filter.fromInt, filter.toInt};
    if (filter.workingTimeId > 0) {
        sql += QStringLiteral(" AND WorkingTimeID = ?");
        params << filter.workingTimeId;
    }
    if (filter.workingShiftId > 0) {
        sql += QStringLiteral(" AND WorkingShiftID = ?");
        params << filter.workingShiftId;
    }
    sql += QStringLiteral(" ORDER BY PersonalCode, intStartDate, FiscalID");
    q.setSql(sql);
    // Values are bound in the order their question marks were added: from, to, period, shift.
    for (const QVariant &p : params)
        q.addBindValue(p);
    q.open();
    QVector<TSavedPayslip> result;
    result.reserve(q.recordCount());
    for (q.first(); !q.eof(); q.next())
        result.push_back({q.asInteger(QStringLiteral("FiscalID")), FasicalFromQuery(q)});
    return result;
}
