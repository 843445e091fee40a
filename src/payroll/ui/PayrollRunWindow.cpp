/*
 * Asks for period, shift, date range and allowed leave, then runs the payroll for the employees
 * they select. Run takes one snapshot of the fields through request(), validates it, makes sure
 * there is somebody to pay, and hands it to RunPayroll with a progress callback. A refusal, a
 * cancel or an error leaves the window open with its fields for another try. Success shows the
 * summary, emits finished with the result and closes.
 */
#include "payroll/ui/PayrollRunWindow.h"

#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarDateEdit.h"
#include "payroll/core/PayrollTexts.h"
#include "payroll/ui/PayrollFields.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "schedule/ui/PeriodShiftChooser.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressDialog>
#include <QShowEvent>

using namespace PayrollText;

// The names of the skipped employees follow the two counts, one per line; without skipped
// employees the text ends after the counts.
QString PayrollRunSummary(const TPayrollRunResult &result)
{
    QString text = RunSummary.arg(result.saved.size()).arg(result.skipped.size());
    if (!result.skipped.isEmpty()) {
        text += QLatin1Char('\n') + RunSkippedHead;
        for (const TPayrollRunEntry &e : result.skipped)
            text += QStringLiteral("\n%1  %2").arg(e.personalCode).arg(e.name);
    }
    return text;
}

TfrmPayrollRun::TfrmPayrollRun(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmPayrollRun"));
    setWindowTitle(RunTitle);
    btnOk->setToolTip(HintPayrollRun);

    auto *form = new QFormLayout;
    form->setHorizontalSpacing(12);
    form->setVerticalSpacing(10);
    cmbWorkingTime = new QComboBox(Content);
    cmbWorkingTime->setObjectName(QStringLiteral("cmbWorkingTime"));
    cmbWorkingShift = new QComboBox(Content);
    cmbWorkingShift->setObjectName(QStringLiteral("cmbWorkingShift"));
    auto *periodShift = new QHBoxLayout;
    periodShift->addWidget(cmbWorkingTime, 1);
    periodShift->addWidget(cmbWorkingShift, 1);
    form->addRow(LblPeriodShift, periodShift);

    edtStartDate = new SolarDateEdit(Content);
    edtStartDate->lineEdit()->setObjectName(QStringLiteral("edtStartDate"));
    edtFinishDate = new SolarDateEdit(Content);
    edtFinishDate->lineEdit()->setObjectName(QStringLiteral("edtFinishDate"));
    auto *range = new QHBoxLayout;
    range->setSpacing(10);
    range->addWidget(edtStartDate);
    range->addWidget(new QLabel(LblTo, Content));
    range->addWidget(edtFinishDate);
    range->addStretch(1);
    form->addRow(LblRangeFrom, range);

    edtLeaveDay = new TNumberEdit(QStringLiteral("edtLeaveDay"), Content);
    edtLeaveHour = new TDurationEdit(QStringLiteral("edtLeaveHour"), Content);
    auto *leave = new QHBoxLayout;
    leave->setSpacing(10);
    leave->addWidget(edtLeaveDay);
    leave->addWidget(new QLabel(Day, Content));
    leave->addWidget(edtLeaveHour);
    leave->addStretch(1);
    form->addRow(LineLeaveAllowed, leave);

    ContentLayout->addLayout(form);
    ContentLayout->addStretch(1);
    setMinimumWidth(560);
}

// Refills the lists of periods and shifts each time the program shows the window. A valid date
// from an earlier opening is kept, so the defaults go just into fields that hold none.
void TfrmPayrollRun::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        FillPeriodShiftCombos(m_dm, cmbWorkingTime, cmbWorkingShift);
        // The month so far: from its first day to today.
        const QString today = Date_CurrentDate(dbSolar);
        // The first eight characters carry year and month with their separators: 1403/05/17 gives
        // 1403/05/01.
        if (!IsSolarDate(edtStartDate->text()))
            edtStartDate->setText(today.left(8) + QStringLiteral("01"));
        if (!IsSolarDate(edtFinishDate->text()))
            edtFinishDate->setText(today);
    }
    TfrmBaseInsert::showEvent(event);
}

// Leave days go out as a number but leave hours as the text of the box, "HH:MM", not as minutes.
TPayrollRunRequest TfrmPayrollRun::request() const
{
    TPayrollRunRequest r;
    r.workingTimeId = ComboKeyOrZero(cmbWorkingTime);
    r.workingShiftId = ComboKeyOrZero(cmbWorkingShift);
    r.fromDate = edtStartDate->text();
    r.toDate = edtFinishDate->text();
    r.allowedLeaveDays = edtLeaveDay->value();
    r.allowedLeaveHours = edtLeaveHour->text();
    return r;
}

void TfrmPayrollRun::onOk()
{
    Run();
}

void TfrmPayrollRun::Run()
{
    const TPayrollRunRequest r = request();
    const QString problem = ValidationPayrollRun(m_dm, r);
    if (!problem.isEmpty()) {
        ShowMessage(problem, mtWarning);
        return;
    }
    // Checked ahead of the run, so a period and shift without employees gets its own message
    // instead of a summary of zeros.
    if (PayrollRunEmployees(m_dm, r.workingTimeId, r.workingShiftId, r.fromDate, r.toDate).isEmpty()) {
        ShowMessage(RunNobody, mtWarning);
        return;
    }
    std::unique_ptr<QProgressDialog> progress;
    if (showProgress) {
        progress = std::make_unique<QProgressDialog>(RunProgress, RunCancel, 0, 100, this);
        progress->setObjectName(QStringLiteral("prgPayrollRun"));
        // The callback below processes events during the run. Window modality keeps the user from
        // working in the windows behind the shown dialog at that time.
        progress->setWindowModality(Qt::WindowModal);
        // In milliseconds; a short run ends without the dialog flashing up.
        progress->setMinimumDuration(300);
    }
    TPayrollRunResult result;
    bool cancelled = false;
    QString tooLarge;
    // Engine and database errors go to the error box; the run kept nothing then.
    const bool ran = Guarded([&] {
        try {
            // Called as the run advances; the returned value tells it whether to go on. Without a
            // progress dialog the answer stays true, so such a run cannot be cancelled from here.
            result = RunPayroll(m_dm, r, [&](int done, int total) {
                if (!progress)
                    return true;
                progress->setMaximum(total);
                progress->setValue(done);
                // Lets the dialog repaint and take a click on its cancel button, which wasCanceled
                // then reports.
                QApplication::processEvents();
                return !progress->wasCanceled();
            });
        } catch (const ERunCancelled &) {
            cancelled = true;
        } catch (const EAmountTooLarge &e) {
            tooLarge = e.userMessage();
        }
    });
    if (!ran)
        return;
    if (cancelled || !tooLarge.isEmpty()) {
        ShowMessage(cancelled ? RunCancelled : tooLarge, mtWarning);
        return;
    }
    // Reaching the maximum resets and hides the dialog, so it does not stand in front of the
    // summary.
    if (progress)
        progress->setValue(progress->maximum());
    ShowMessage(PayrollRunSummary(result), mtOk);
    // Sent while the window is still open, and just after a completed run. The receiver gets the
    // full result, including the saved payslips it needs for an undo.
    Q_EMIT finished(result);
    close();
}
