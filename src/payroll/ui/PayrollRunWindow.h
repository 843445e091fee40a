#pragma once
// frmPayrollRun: the payslips of every employee of one work period and shift for one date
// range in one step. The window asks for the period, shift, range and leave allowance, runs
// with a progress bar (cancel keeps nothing) and reports who was paid and who was skipped.
#include "app/ui/BaseWindows.h"
#include "payroll/core/PayrollRun.h"

#include <functional>

class QComboBox;
class SolarDateEdit;
class TDurationEdit;
class TNumberEdit;

class TfrmPayrollRun : public TfrmBaseInsert {
    Q_OBJECT
public:
    TfrmPayrollRun(TDM &dm, QWidget *parent = nullptr);

    QComboBox *cmbWorkingTime = nullptr;
    QComboBox *cmbWorkingShift = nullptr;
    SolarDateEdit *edtStartDate = nullptr;
    SolarDateEdit *edtFinishDate = nullptr;
    TNumberEdit *edtLeaveDay = nullptr;
    TDurationEdit *edtLeaveHour = nullptr;

    // The request the window's fields make.
    TPayrollRunRequest request() const;
    // Runs; the summary goes to the message dialog. Shows a progress bar unless told not to.
    void Run();
    bool showProgress = true;

Q_SIGNALS:
    void finished(const TPayrollRunResult &result);

protected:
    void showEvent(QShowEvent *event) override;
    void onOk() override;

private:
    TDM &m_dm;
};

// The summary of a run as the message shows it: how many were saved and skipped, and the
// names of the skipped.
QString PayrollRunSummary(const TPayrollRunResult &result);
