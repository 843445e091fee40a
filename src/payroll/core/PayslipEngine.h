#pragma once
// The quantities of a payslip from the daily status engine: one person's range, or many
// people of one period and shift read together (the payroll run).
#include "app/core/DataModule.h"
#include "payroll/core/PayslipMath.h"

#include <QHash>
#include <QVector>
#include <functional>

// The engine's totals of one person over the range (raises the engine's errors).
TPayslipQuantities EvaluateRange(TDM &dm, qint64 personalCode, qint64 workingTimeId, qint64 workingShiftId,
                                 const QString &fromDate, const QString &toDate);

// The same for many people at once, by PersonalCode. `progress` hears (done, all).
QHash<qint64, TPayslipQuantities> EvaluateRangeMany(TDM &dm, const QVector<qint64> &personalCodes,
                                                    qint64 workingTimeId, qint64 workingShiftId,
                                                    const QString &fromDate, const QString &toDate,
                                                    const std::function<void(int, int)> &progress = {});
