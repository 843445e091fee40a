/*
 * Builds the filter panel and grid of the report window and drives the computation behind them.
 * Each real showing resets the stored rows and the filters; a search gathers the filters into one
 * input, checks it, runs the report and then reloads the grid. Grid and print share no copy of the
 * rows: both read them through OverallReportRows, so what was last stored is what either one gets.
 */
#include "reports/windows/ReportKoliWindow.h"

#include "app/core/InputRules.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarDateEdit.h"
#include "common/Errors.h"
#include "reports/ui/ReportFilters.h"
#include "reports/ui/ReportGridModel.h"
#include "schedule/ui/PeriodShiftChooser.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QTableView>

TfrmReportKoli::TfrmReportKoli(TDM &dm, QWidget *parent)
    : TfrmReportWindow(dm, {OverallReportData::ReportName, 23, false, QStringLiteral("Search")}, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmReportKoli"));
    setWindowTitle(QStringLiteral("گزارش کلی کارمندان"));
    setLayoutDirection(Qt::RightToLeft);
    btnOk->setToolTip(QStringLiteral("چاپ Ctrl + P"));

    auto *pnlFilter = new QWidget(Content);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto *filters = new QVBoxLayout(pnlFilter);
    picker = new TEmployeePicker(dm, pnlFilter);
    picker->cmbPersonalName->setObjectName(QStringLiteral("cmbPersonal"));
    filters->addWidget(picker);

    auto *periods = new QHBoxLayout;
    auto *lblPeriod = new QLabel(QStringLiteral("عنوان دوره و شیفت جاری "), pnlFilter);
    cmbWorkingTime = new QComboBox(pnlFilter);
    cmbWorkingTime->setObjectName(QStringLiteral("cmbWorkingTime"));
    cmbWorkingTime->setMinimumWidth(160);
    cmbWorkingShift = new QComboBox(pnlFilter);
    cmbWorkingShift->setObjectName(QStringLiteral("cmbWorkingShift"));
    cmbWorkingShift->setMinimumWidth(160);
    periods->addWidget(lblPeriod);
    periods->addWidget(cmbWorkingTime);
    periods->addWidget(cmbWorkingShift);
    periods->addStretch(1);
    filters->addLayout(periods);

    auto *dateRow = new QHBoxLayout;
    edtDateFrom = new SolarDateEdit(pnlFilter);
    edtDateFrom->setObjectName(QStringLiteral("edtDateFromPicker"));
    // The line edit inside the date box carries the plain name and the box itself the "Picker"
    // suffix, so a lookup by object name reaches the text field directly.
    edtDateFrom->lineEdit()->setObjectName(QStringLiteral("edtDateFrom"));
    edtDateTo = new SolarDateEdit(pnlFilter);
    edtDateTo->setObjectName(QStringLiteral("edtDateToPicker"));
    edtDateTo->lineEdit()->setObjectName(QStringLiteral("edtDateTo"));
    dateRow->addWidget(new QLabel(QStringLiteral("تاریخ از"), pnlFilter));
    dateRow->addWidget(edtDateFrom);
    dateRow->addWidget(new QLabel(QStringLiteral("تا"), pnlFilter));
    dateRow->addWidget(edtDateTo);
    dateRow->addStretch(1);
    filters->addLayout(dateRow);
    // Index 0 puts the filters above whatever the base window has already placed in the content
    // layout.
    ContentLayout->insertWidget(0, pnlFilter);

    // The rows are this session's tempRptKol, shown through a grid of the window's own.
    DBGrid1->hide();
    m_model = new TReportGridModel(OverallReportColumns(), this);
    dbgKoli = MakeReportGrid(Content, QStringLiteral("dbgKoli"), m_model);
    ContentLayout->addWidget(dbgKoli, 1);
    resize(1100, 420);
}

void TfrmReportKoli::showEvent(QShowEvent *event)
{
    TfrmReportWindow::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. Returning here keeps the filters and the results the user already has.
    if (event->spontaneous())
        return;
    // Clearing must precede the read below, or the grid would open with the rows of an earlier
    // search.
    ClearOverallReport(frame()->dm());
    m_model->setRows(OverallReportRows(frame()->dm()));
    FillPeriodShiftCombos(m_dm, cmbWorkingTime, cmbWorkingShift);
    picker->reload();
    const QString today = Date_CurrentDate(dbSolar);
    edtDateFrom->setText(today);
    edtDateTo->setText(today);
    // The combos are deselected after they are filled, so a period and a shift have to be picked
    // deliberately before searching.
    cmbWorkingTime->setCurrentIndex(-1);
    cmbWorkingShift->setCurrentIndex(-1);
}

void TfrmReportKoli::search()
{
    TOverallReportInput in;
    in.personalCode = picker->hasEmployee() ? picker->personalCode() : 0;
    in.workingTimeId = ComboKeyOrZero(cmbWorkingTime);
    in.workingShiftId = ComboKeyOrZero(cmbWorkingShift);
    const TCheck check = ValidationOverallReport(in);
    if (!check.passed()) {
        ShowMessage(check.message, mtWarning);
        // The failed field's name selects the box to focus; a name that is neither of the two
        // tested falls to the shift combo. The casts give the branches one common pointer type.
        QWidget *box = check.field == u"PersonalCode" ? static_cast<QWidget *>(picker->cmbPersonalName)
                       : check.field == u"WorkingTimeID" ? static_cast<QWidget *>(cmbWorkingTime)
                                                         : static_cast<QWidget *>(cmbWorkingShift);
        box->setFocus();
        return;
    }
    // Both texts are checked before either is converted below, and the first bad one gets the
    // focus.
    for (SolarDateEdit *edit : {edtDateFrom, edtDateTo}) {
        if (!Date_IsValidDate(edit->text(), dbSolar)) {
            ShowMessage(QStringLiteral("تاریخ وارد شده معتبر نیست"), mtWarning);
            edit->lineEdit()->setFocus();
            return;
        }
    }
    in.fromInt = DateTextToInt(edtDateFrom->text());
    in.toInt = DateTextToInt(edtDateTo->text());
    try {
        RunOverallReport(frame()->dm(), in);
    } catch (const RostivalError &e) {
        Ports::errors().showError(e.message());
    }
    // Reached after a reported error too, so the grid shows what the table holds then, not the
    // rows of the previous search.
    m_model->setRows(OverallReportRows(frame()->dm()));
}

QVector<rpt::DatasetPtr> TfrmReportKoli::reportDatasets()
{
    // Read again at print time, not taken from the grid's model.
    return {OverallReportRows(frame()->dm())};
}

std::optional<rpt::ReportTemplate> TfrmReportKoli::ownTemplate() const
{
    return OverallReportTemplate();
}
