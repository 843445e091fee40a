/*
 * Makes payslips for everyone concerned by a period, shift and date range, and takes such a run
 * back. RunPayroll gathers the employees, leaves out those already paid for the range, then
 * computes and appends the rest in one transaction. Its result keeps a copy of each saved payslip,
 * which the undo later compares with the stored rows so that edited ones are kept. Requests should
 * pass ValidationPayrollRun first, since RunPayroll does not call it.
 */
#include "payroll/core/PayrollRun.h"

#include "attendance/store/AttendanceDays.h"
#include "calendar/core/SolarDate.h"
#include "common/CrashPoint.h"
#include "leave/core/AbsenceRows.h"
#include "payroll/core/PayrollTexts.h"
#include "payroll/core/PayslipEngine.h"
#include "personnel/core/People.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

#include <QHash>
#include <QSet>
#include <QStringList>

using namespace PayrollText;

// Covers saved payslips only; skipped people carry a key of 0 in the result and do not belong in a
// list of rows to delete.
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

// Checks the request alone, without the database, and returns the first problem or an empty text.
QString ValidationPayrollRun(const TPayrollRunRequest &r)
{
    if (r.workingTimeId <= 0)
        return MsgChoosePeriod;
    if (r.workingShiftId <= 0)
        return MsgChooseShift;
    if (!IsSolarDate(r.fromDate) || !IsSolarDate(r.toDate))
        return MsgWrongDate;
    // Comes after the format check because the conversion needs well-formed dates. Equal dates
    // pass, so a range of one day is allowed.
    if (intDate(r.fromDate).toLongLong() > intDate(r.toDate).toLongLong())
        return MsgFromAfterTo;
    if (r.allowedLeaveDays < 0)
        return MsgNegativeLeaveDays;
    if (!PayslipMath::AllowedLeaveHoursAccepted(r.allowedLeaveHours))
        return MsgWrongHour;
    return {};
}

QString PeriodShiftProblem(TDM &dm, qint64 workingTimeId, qint64 workingShiftId)
{
    if (!WorkingTimeExists(dm, int(workingTimeId)))
        return MsgNoSuchPeriod.arg(workingTimeId);
    if (!WorkingShiftExists(dm, int(workingShiftId)))
        return MsgNoSuchShift.arg(workingShiftId);
    return {};
}

// The cheap checks run first, and the database is asked only when they find nothing.
QString ValidationPayrollRun(TDM &dm, const TPayrollRunRequest &r)
{
    const QString values = ValidationPayrollRun(r);
    if (!values.isEmpty())
        return values;
    return PeriodShiftProblem(dm, r.workingTimeId, r.workingShiftId);
}

QVector<TRunEmployee> PayrollRunEmployees(TDM &dm, qint64 workingTimeId, qint64 workingShiftId,
                                          const QString &fromDate, const QString &toDate)
{
    const qint64 from = intDate(fromDate).toLongLong();
    const qint64 to = intDate(toDate).toLongLong();
    // Everyone with attendance, leave or a mission under the period and shift in the range, and
    // everyone whose record names them.
    QSet<qint64> codes = PeopleWithAttendance(dm, workingTimeId, workingShiftId, from, to);
    // The sources overlap, and the set keeps a person found in several of them from being paid
    // twice.
    codes.unite(PeopleWithAbsences(dm, TAbsenceSubject::Leave, workingTimeId, workingShiftId, from, to));
    codes.unite(PeopleWithAbsences(dm, TAbsenceSubject::Mission, workingTimeId, workingShiftId, from, to));
    codes.unite(PeopleAssignedTo(dm, workingTimeId, workingShiftId));
    QVector<TRunEmployee> out;
    // Walking the people list gives the result its order and names, and drops codes that no longer
    // have a person. Trimming removes the stray blank when one half of the name is empty.
    for (const TPerson &p : ListPeople(dm))
        if (codes.contains(p.PersonalCode))
            out.push_back({p.PersonalCode, (p.Name + QLatin1Char(' ') + p.LastName).trimmed()});
    return out;
}

TPayrollRunResult RunPayroll(TDM &dm, const TPayrollRunRequest &r, const TRunProgress &progress)
{
    const QVector<TRunEmployee> employees =
        PayrollRunEmployees(dm, r.workingTimeId, r.workingShiftId, r.fromDate, r.toDate);
    const qint64 from = intDate(r.fromDate).toLongLong();
    const qint64 to = intDate(r.toDate).toLongLong();

    TPayrollRunResult result;
    result.fromDate = r.fromDate;
    result.toDate = r.toDate;
    // Everything from the search for paid people to the last append shares one transaction, so an
    // exception on the way ends the run before its commit.
    dm.transaction([&] {
        // Two runs at once take turns from here to their commit, so the second sees the
        // first's payslips and skips those people (the unique index on person, period, shift
        // and range refuses a double payslip whatever path it comes by).
        dm.lockForTransaction(QStringLiteral("payroll run"));
        // Who already has a payslip for exactly this range (under any period or shift).
        QSet<qint64> paid;
        {
            // Only an identical range counts: a payslip for the first half of a month does not
            // stop one for the whole month.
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
        // Figures, like the quantities, are loaded for all at once instead of person by person. In
        // the loop, value() gives default figures or quantities for a code missing from either
        // table.
        const QHash<qint64, TPayFigures> figures = LoadPayFiguresOf(dm, toPay);
        TFasicalWriter writer(dm);
        int done = 0;
        for (const TRunEmployee &e : employees) {
            if (paid.contains(e.personalCode)) {
                result.skipped.push_back({e.personalCode, e.name, 0, 0, {}});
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
                // The record is kept with its key so that PlanUndoPayrollRun can later tell
                // whether the stored row is still as the run wrote it.
                result.saved.push_back({e.personalCode, e.name, id, m.TotalPrice, m});
                if (result.saved.size() == 2)
                    CrashPoint("payroll:run-half-written");
            }
            ++done;
            // Called after each employee, skipped ones included, so the count reaches the total. A
            // false return throws inside the transaction, which drops the payslips appended so
            // far.
            if (progress && !progress(done, int(employees.size())))
                throw ERunCancelled();
        }
    });
    return result;
}

// Deletes by key without looking at the contents, edited payslips included. Keys whose rows are
// already gone add nothing to the count.
int UndoPayrollRun(TDM &dm, const QVector<qint64> &fiscalIds)
{
    int deleted = 0;
    dm.transaction([&] {
        for (qint64 id : fiscalIds)
            deleted += dm.exec(QStringLiteral("DELETE FROM Fasical_tbl WHERE FiscalID = ?"), {id});
    });
    return deleted;
}

// Compares through the column lists, so a newly listed column takes part at once. Texts are
// trimmed first, so blanks at either end do not make a payslip count as edited.
bool SamePayslip(const TFasicalMaper &a, const TFasicalMaper &b)
{
    for (const TFasicalNumberColumn &c : FasicalNumberColumns())
        if (a.*c.member != b.*c.member)
            return false;
    for (const TFasicalTextColumn &c : FasicalTextColumns())
        if ((a.*c.member).trimmed() != (b.*c.member).trimmed())
            return false;
    return true;
}

// Sorts the run's payslips into gone, unchanged and edited, and deletes nothing, so it can also
// serve to show what an undo would do.
TRunUndo PlanUndoPayrollRun(TDM &dm, const TPayrollRunResult &run)
{
    TRunUndo plan;
    // Leaves early because an empty key list would make "IN ()", which is not valid in standard
    // SQL.
    if (run.saved.isEmpty())
        return plan;
    // The keys are integers the program holds.
    QStringList ids;
    for (const TPayrollRunEntry &e : run.saved)
        ids << QString::number(e.fiscalId);
    QHash<qint64, TFasicalMaper> stored;
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT * FROM Fasical_tbl WHERE FiscalID IN (%1)").arg(ids.join(u',')));
    q.open();
    for (; !q.eof(); q.next())
        stored.insert(q.asInteger(QStringLiteral("FiscalID")), FasicalFromQuery(q));
    for (const TPayrollRunEntry &e : run.saved) {
        const auto it = stored.constFind(e.fiscalId);
        if (it == stored.constEnd())
            plan.gone << e;
        else if (SamePayslip(*it, e.payslip))
            plan.unchanged << e;
        else
            plan.edited << e;
    }
    return plan;
}

TRunUndo UndoPayrollRun(TDM &dm, const TPayrollRunResult &run)
{
    TRunUndo done;
    dm.transaction([&] {
        // The plan is made again inside the transaction that deletes, not taken from an earlier
        // call, so edits made since then are seen. Only unchanged rows are removed; the returned
        // plan tells the caller what was kept.
        done = PlanUndoPayrollRun(dm, run);
        for (const TPayrollRunEntry &e : done.unchanged)
            dm.exec(QStringLiteral("DELETE FROM Fasical_tbl WHERE FiscalID = ?"), {e.fiscalId});
    });
    return done;
}
