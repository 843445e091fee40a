#include "payroll/core/PayrollRun.h"

#include "calendar/core/SolarDate.h"
#include "common/CrashPoint.h"
#include "payroll/core/PayrollTexts.h"
#include "payroll/core/PayslipEngine.h"

#include <QSet>

using namespace PayrollText;

QVector<qint64> TPayrollRunResult::fiscalIds() const
{
    QVector<qint64> ids;
    for (const TPayrollRunEntry &e : saved)
        ids << e.fiscalId;
    return ids;
}

ERunCancelled::ERunCancelled()
    : RostivalError(RunCancelled)
{
}

QString ValidationPayrollRun(const TPayrollRunRequest &r)
{
    if (r.workingTimeId <= 0)
        return MsgChoosePeriod;
    if (r.workingShiftId <= 0)
        return MsgChooseShift;
    if (!IsSolarDate(r.fromDate) || !IsSolarDate(r.toDate))
        return MsgWrongDate;
    if (intDate(r.fromDate).toLongLong() > intDate(r.toDate).toLongLong())
        return MsgFromAfterTo;
    if (!PayslipMath::AllowedLeaveHoursAccepted(r.allowedLeaveHours))
        return MsgWrongHour;
    return {};
}

QVector<TRunEmployee> PayrollRunEmployees(TDM &dm, qint64 workingTimeId, qint64 workingShiftId,
                                          const QString &fromDate, const QString &toDate)
{
    const qint64 from = intDate(fromDate).toLongLong();
    const qint64 to = intDate(toDate).toLongLong();
    // Keys are the program's own integers; the dates are bound.
    const QString keys = QStringLiteral("WorkingTimeID = %1 AND WorkingShiftID = %2").arg(workingTimeId).arg(workingShiftId);
    TQuery q(dm);
    q.setSql(QStringLiteral(
                 "SELECT p.PersonalCode, p.Name, p.LastName FROM PersonalInfo_tbl p WHERE p.PersonalCode IN ("
                 " SELECT PersonalCode FROM Attendance_tbl WHERE %1 AND intDate BETWEEN :f1 AND :t1"
                 " UNION SELECT PersonalCode FROM Leave_tbl WHERE %1 AND ((intLeaveDate BETWEEN :f2 AND :t2)"
                 "   OR (intFromDate <= :t3 AND intToDate >= :f3))"
                 " UNION SELECT PersonalCode FROM Mission_tbl WHERE %1 AND ((intMissionDate BETWEEN :f4 AND :t4)"
                 "   OR (intFromDate <= :t5 AND intToDate >= :f5))"
                 " UNION SELECT PersonalCode FROM PersonalInfo_tbl WHERE %1)"
                 " ORDER BY p.PersonalCode")
                 .arg(keys));
    for (int i = 1; i <= 5; ++i) {
        q.bindValue(QStringLiteral(":f%1").arg(i), from);
        q.bindValue(QStringLiteral(":t%1").arg(i), to);
    }
    q.open();
    QVector<TRunEmployee> out;
    for (; !q.eof(); q.next())
        out.push_back({q.asInteger(QStringLiteral("PersonalCode")),
                       (q.asString(QStringLiteral("Name")) + QLatin1Char(' ') + q.asString(QStringLiteral("LastName"))).trimmed()});
    return out;
}

TPayrollRunResult RunPayroll(TDM &dm, const TPayrollRunRequest &r, const TRunProgress &progress)
{
    const QVector<TRunEmployee> employees =
        PayrollRunEmployees(dm, r.workingTimeId, r.workingShiftId, r.fromDate, r.toDate);
    const qint64 from = intDate(r.fromDate).toLongLong();
    const qint64 to = intDate(r.toDate).toLongLong();

    TPayrollRunResult result;
    dm.transaction([&] {
        // Two runs at once take turns from here to their commit, so the second sees the
        // first's payslips and skips those people (the unique index on person, period, shift
        // and range refuses a double payslip whatever path it comes by).
        dm.lockForTransaction(QStringLiteral("payroll run"));
        // Who already has a payslip for exactly this range (under any period or shift).
        QSet<qint64> paid;
        {
            TQuery q(dm);
            q.setSql(QStringLiteral("SELECT DISTINCT PersonalCode FROM Fasical_tbl WHERE intStartDate = :f AND intFinishDate = :t"));
            q.bindValue(QStringLiteral(":f"), from);
            q.bindValue(QStringLiteral(":t"), to);
            q.open();
            for (; !q.eof(); q.next())
                paid.insert(q.asInteger(QStringLiteral("PersonalCode")));
        }
        QVector<qint64> toPay;
        for (const TRunEmployee &e : employees)
            if (!paid.contains(e.personalCode))
                toPay << e.personalCode;

        // Everyone's days in one read of the period's records.
        const QHash<qint64, TPayslipQuantities> quantities =
            EvaluateRangeMany(dm, toPay, r.workingTimeId, r.workingShiftId, r.fromDate, r.toDate);
        const QHash<qint64, TPayFigures> figures = LoadPayFiguresOf(dm, toPay);
        TFasicalWriter writer(dm);
        int done = 0;
        for (const TRunEmployee &e : employees) {
            if (paid.contains(e.personalCode)) {
                result.skipped.push_back({e.personalCode, e.name, 0, 0});
            } else {
                TPayslipRequest request;
                request.personalCode = e.personalCode;
                request.workingTimeId = r.workingTimeId;
                request.workingShiftId = r.workingShiftId;
                request.fromDate = r.fromDate;
                request.toDate = r.toDate;
                request.allowedLeaveDays = r.allowedLeaveDays;
                request.allowedLeaveHours = r.allowedLeaveHours;
                const TFasicalMaper m =
                    ComputePayslip(request, figures.value(e.personalCode), quantities.value(e.personalCode));
                const qint64 id = writer.append(m);
                result.saved.push_back({e.personalCode, e.name, id, m.TotalPrice});
                if (result.saved.size() == 2)
                    CrashPoint("payroll:run-half-written");
            }
            ++done;
            if (progress && !progress(done, int(employees.size())))
                throw ERunCancelled();
        }
    });
    return result;
}

int UndoPayrollRun(TDM &dm, const QVector<qint64> &fiscalIds)
{
    int deleted = 0;
    dm.transaction([&] {
        for (qint64 id : fiscalIds)
            deleted += dm.exec(QStringLiteral("DELETE FROM Fasical_tbl WHERE FiscalID = ?"), {id});
    });
    return deleted;
}
