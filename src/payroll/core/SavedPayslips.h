#pragma once
// The saved payslips of a date range, for the subsystems that build on them (the monthly
// social-security list): read here, where Fasical_tbl is owned.
#include "app/core/DataModule.h"
#include "payroll/core/Fasical.h"

#include <QVector>

struct TSavedPayslip {
    qint64 fiscalId = 0;
    TFasicalMaper payslip;
};

struct TSavedPayslipFilter {
    qint64 fromInt = 0, toInt = 0;   // YYYYMMDD: the payslip's whole range lies between them
    qint64 workingTimeId = 0;        // 0: every period
    qint64 workingShiftId = 0;       // 0: every shift
};

// In order of PersonalCode, then start date.
QVector<TSavedPayslip> SavedPayslipsIn(TDM &dm, const TSavedPayslipFilter &filter);
