#pragma once
// The payroll run: the payslips of every employee of one work period and shift for one date
// range, computed and saved in one transaction. An employee who already has a payslip for
// exactly that range is skipped and named; the run can be undone as a whole.
#include "app/core/DataModule.h"
#include "payroll/core/Fasical.h"

#include <QString>
#include <QVector>
#include <functional>

struct TPayrollRunRequest {
    qint64 workingTimeId = 0;
    qint64 workingShiftId = 0;
    QString fromDate, toDate;                  // "YYYY/MM/DD"
    qint64 allowedLeaveDays = 0;
    QString allowedLeaveHours = QStringLiteral("00:00");
};

struct TPayrollRunEntry {
    qint64 personalCode = 0;
    QString name;                               // Name and LastName
    qint64 fiscalId = 0;                        // 0 for a skipped employee
    qint64 net = 0;
    TFasicalMaper payslip;                      // as the run saved it
};

struct TPayrollRunResult {
    QString fromDate, toDate;                   // the run's range
    QVector<TPayrollRunEntry> saved;
    QVector<TPayrollRunEntry> skipped;
    QVector<qint64> fiscalIds() const;
};

// The totals of the day evaluation of one employee over the range (EvaluateRange of
// PayslipEngine.h, the daily status engine).
using TQuantitiesSource = std::function<TPayslipQuantities(qint64 personalCode, qint64 workingTimeId,
                                                           qint64 workingShiftId, const QString &fromDate,
                                                           const QString &toDate)>;
// Told after each employee; returning false cancels the run (nothing is kept).
using TRunProgress = std::function<bool(int done, int total)>;

// Raised by RunPayroll when the progress callback cancels it; nothing was written.
class ERunCancelled : public RostivalError {
public:
    ERunCancelled();
};

// Checks a run before it starts: period and shift chosen, both dates valid, the from date not
// after the to date, the allowed leave days not negative, the allowed leave hours well formed.
// Empty when it may run.
QString ValidationPayrollRun(const TPayrollRunRequest &request);
// The same, and the period and the shift exist (a number typed on the command line may name
// none: a run under it would pay nobody and look done).
QString ValidationPayrollRun(TDM &dm, const TPayrollRunRequest &request);
// The period and shift of a payslip or run exist; the message naming the missing one, else empty.
QString PeriodShiftProblem(TDM &dm, qint64 workingTimeId, qint64 workingShiftId);

// The employees of the period and shift in the range: everyone with an attendance, leave or
// mission record under that period and shift between the two dates, and everyone whose
// personnel record names that period and shift; in code order. Persons without a personnel
// record are left out.
struct TRunEmployee { qint64 personalCode = 0; QString name; };
QVector<TRunEmployee> PayrollRunEmployees(TDM &dm, qint64 workingTimeId, qint64 workingShiftId,
                                          const QString &fromDate, const QString &toDate);

// Evaluates the days of every employee to pay (all of them read together), then computes and
// saves their payslips in one transaction (all or nothing). Raises EAmountTooLarge, the
// engine's or a database error after rolling back, ERunCancelled when cancelled.
TPayrollRunResult RunPayroll(TDM &dm, const TPayrollRunRequest &request, const TRunProgress &progress = {});

// Deletes the given payslips, in one transaction; returns how many were deleted.
int UndoPayrollRun(TDM &dm, const QVector<qint64> &fiscalIds);

// Taking a run back touches only what the run made: a payslip edited since (any written
// column differs from what the run saved) is kept, one deleted meanwhile is left alone.
struct TRunUndo {
    QVector<TPayrollRunEntry> unchanged;        // taken back (or to be)
    QVector<TPayrollRunEntry> edited;           // kept
    QVector<TPayrollRunEntry> gone;             // no longer stored
};
// What an undo would do now (reads only), for the question before it.
TRunUndo PlanUndoPayrollRun(TDM &dm, const TPayrollRunResult &run);
// Deletes the run's payslips still as the run saved them, in one transaction (the check is
// made again inside it); returns what was deleted and what was kept.
TRunUndo UndoPayrollRun(TDM &dm, const TPayrollRunResult &run);
// True when two payslips hold the same value in every written column.
bool SamePayslip(const TFasicalMaper &a, const TFasicalMaper &b);
