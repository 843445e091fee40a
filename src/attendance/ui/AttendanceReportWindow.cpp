/*
 * Lets the user narrow the attendance report by date, person, and period with shift, and shows the
 * result in a grid of its own. filter gathers the controls into one value, search checks it and
 * loads the rows into m_model, and printing takes its rows from that same model. The base window
 * supplies the search button and the print steps, which this class fills in through its overrides.
 */
#include "attendance/ui/AttendanceReportWindow.h"

#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "reports/ui/ReportFilters.h"
#include "reports/ui/ReportGridModel.h"
#include "reports/ui/ReportWindowTexts.h"
#include "schedule/ui/PeriodShiftChooser.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QTableView>

TfrmAttendanceReport::TfrmAttendanceReport(TDM &dm, QWidget *parent)
    : TfrmReportWindow(dm, {AttendanceReportData::ReportName, 22, true, QStringLiteral("Search")}, parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmAttendanceReport"));
    setWindowTitle(QStringLiteral("گزارش حضور و غیاب کارمندان"));
    setLayoutDirection(Qt::RightToLeft);
    btnSearch->setToolTip(QStringLiteral("جستجو"));

    auto *pnlFilter = new QWidget(Content);
    pnlFilter->setObjectName(QStringLiteral("pnlFilter"));
    auto *filters = new QVBoxLayout(pnlFilter);
    dates = new TDateFilter(QStringLiteral("تاریخ از"), QStringLiteral("تا"), pnlFilter);
    filters->addWidget(dates);

    auto *people = new QHBoxLayout;
    chbPersonalCode = new QCheckBox(pnlFilter);
    chbPersonalCode->setObjectName(QStringLiteral("chbPersonalCode"));
    picker = new TEmployeePicker(dm, pnlFilter);
    people->addWidget(chbPersonalCode);
    people->addWidget(picker, 1);
    filters->addLayout(people);

    auto *shifts = new QHBoxLayout;
    chbShift = new QCheckBox(QStringLiteral("عنوان دوره و شیفت جاری "), pnlFilter);
    chbShift->setObjectName(QStringLiteral("chbShift"));
    cmbWorkingTime = new QComboBox(pnlFilter);
    cmbWorkingTime->setObjectName(QStringLiteral("cmbWorkingTime"));
    cmbWorkingTime->setMinimumWidth(150);
    cmbWorkingShift = new QComboBox(pnlFilter);
    cmbWorkingShift->setObjectName(QStringLiteral("cmbWorkingShift"));
    cmbWorkingShift->setMinimumWidth(150);
    shifts->addWidget(chbShift);
    shifts->addWidget(cmbWorkingTime);
    shifts->addWidget(cmbWorkingShift);
    shifts->addStretch(1);
    filters->addLayout(shifts);
    lblDore = new QLabel(pnlFilter);
    lblDore->setObjectName(QStringLiteral("lblDore"));
    lblShift = new QLabel(pnlFilter);
    lblShift->setObjectName(QStringLiteral("lblShift"));
    filters->addWidget(lblDore);
    filters->addWidget(lblShift);
    // Position 0 puts the filters above what the base window has already placed in the layout.
    ContentLayout->insertWidget(0, pnlFilter);
    // Only a choice by the user sends activated, so the line is not updated when code changes the
    // index; showEvent clears it for that reason.
    connect(cmbWorkingTime, &QComboBox::activated, this,
            [this] { lblDore->setText(AttendancePeriodText(frame()->dm(), ComboKeyOrZero(cmbWorkingTime))); });
    connect(cmbWorkingShift, &QComboBox::activated, this,
            [this] { lblShift->setText(AttendanceShiftText(frame()->dm(), ComboKeyOrZero(cmbWorkingShift))); });

    // The inherited grid is hidden and this report's own grid, with its own columns, is added in
    // its place.
    DBGrid1->hide();
    m_model = new TReportGridModel(AttendanceReportColumns(), this);
    dbgAttendance = MakeReportGrid(Content, QStringLiteral("dbgAttendance"), m_model);
    ContentLayout->addWidget(dbgAttendance, 1);
    resize(1150, 620);
}

void TfrmAttendanceReport::showEvent(QShowEvent *event)
{
    TfrmReportWindow::showEvent(event);
    // A show sent by the window system, such as a restore after minimizing, must not reset the
    // filters the user has set.
    if (event->spontaneous())
        return;
    picker->reload();
    FillPeriodShiftCombos(m_dm, cmbWorkingTime, cmbWorkingShift);
    // Index -1 leaves the box without a chosen item, so each opening starts with no period or
    // shift selected.
    cmbWorkingTime->setCurrentIndex(-1);
    cmbWorkingShift->setCurrentIndex(-1);
    lblDore->clear();
    lblShift->clear();
}

// Copies the values of all the filters, ticked or not; byDate, byPerson and byPeriodShift tell
// which of them are to count.
TAttendanceReportFilter TfrmAttendanceReport::filter() const
{
    TAttendanceReportFilter f;
    f.byDate = dates->isActive();
    f.fromInt = dates->fromInt();
    f.toInt = dates->toInt();
    f.byPerson = chbPersonalCode->isChecked();
    f.personalCode = picker->personalCode();
    f.byPeriodShift = chbShift->isChecked();
    f.workingTimeId = ComboKeyOrZero(cmbWorkingTime);
    f.workingShiftId = ComboKeyOrZero(cmbWorkingShift);
    return f;
}

// Checks the active filters before querying. A refused filter ends the search early and leaves the
// grid's rows unchanged.
void TfrmAttendanceReport::search()
{
    const TAttendanceReportFilter f = filter();
    // A date number of 0 marks an end that is no usable date. Both ends are needed: a valid start
    // with an end of 0 is refused, but with the date filter off neither is looked at.
    if (f.byDate && (f.fromInt == 0 || f.toInt == 0)) {
        ShowMessage(QStringLiteral("تاریخ وارد شده معتبر نیست"), mtWarning);
        return;
    }
    if (f.byPerson && !picker->requireEmployee())
        return;
    m_model->setRows(AttendanceReport(frame()->dm(), f));
}

bool TfrmAttendanceReport::canPrint()
{
    // The print runs the current search again.
    search();
    // An empty list is reported here and the print does not go ahead.
    if (!m_model->hasRows()) {
        ShowMessage(ReportTexts::kMsgNothingToPrint, mtWarning);
        return false;
    }
    return true;
}

// Hands over the rows held by the grid's model, so the paper shows what the window shows.
QVector<rpt::DatasetPtr> TfrmAttendanceReport::reportDatasets()
{
    return {m_model->rows()};
}

// Supplies this report's own layout to the base window.
std::optional<rpt::ReportTemplate> TfrmAttendanceReport::ownTemplate() const
{
    return AttendanceReportTemplate();
}
