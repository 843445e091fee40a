/*
 * Turns the daily status engine's totals into payslip quantities, for one person or for many in
 * one call. Both paths pass the totals through QuantitiesOf, so a payslip made alone and one made
 * in a run get their figures by the same mapping.
 */
#include "payroll/core/PayslipEngine.h"

#include "attendance/core/DailyStatusEngine.h"

TPayslipQuantities EvaluateRange(TDM &dm, qint64 personalCode, qint64 workingTimeId, qint64 workingShiftId,
                                 const QString &fromDate, const QString &toDate)
{
    TDailyStatusEngine engine(dm);
    DailyRunParams params;
    params.personalCode = personalCode;
    params.workingTimeId = int(workingTimeId);
    params.workingShiftId = int(workingShiftId);
    params.fromDate = fromDate;
    params.toDate = toDate;
    return QuantitiesOf(engine.Run(params).totals);
}

QHash<qint64, TPayslipQuantities> EvaluateRangeMany(TDM &dm, const QVector<qint64> &personalCodes,
                                                    qint64 workingTimeId, qint64 workingShiftId,
                                                    const QString &fromDate, const QString &toDate,
                                                    const std::function<void(int, int)> &progress)
{
    TDailyStatusEngine engine(dm);
    const QVector<DailyStatusRun> runs =
        engine.RunMany(personalCodes, int(workingTimeId), int(workingShiftId), fromDate, toDate, progress);
    QHash<qint64, TPayslipQuantities> out;
    // Runs are matched to people by position, so run i must belong to code i. A repeated code
    // keeps its last run, and a code without a run is absent from the hash.
    for (int i = 0; i < runs.size() && i < personalCodes.size(); ++i)
        out.insert(personalCodes.at(i), QuantitiesOf(runs.at(i).totals));
    return out;
}
