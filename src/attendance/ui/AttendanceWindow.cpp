#include "attendance/ui/AttendanceWindow.h"

#include "app/ui/PersonCombo.h"
#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "attendance/core/Attendance.h"
#include "attendance/core/AttendanceList.h"
#include "attendance/core/AttendanceTexts.h"
#include "attendance/ui/AttendanceImportWindow.h"
#include "attendance/ui/AttendanceInsertWindow.h"
#include "attendance/core/AttendancePrint.h"
#include "attendance/ui/AttendanceUi.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "app/ui/Ports.h"
#include "personnel/core/People.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "schedule/ui/PeriodShiftChooser.h"
#include "users/ui/AccessControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>
#include <QSignalBlocker>

using namespace AttendanceText;

TfrmAttendance::TfrmAttendance(TDM &dm, QWidget *parent)
    : TfrmBase(parent)
    , qryAttendance(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmAttendance"));
    setWindowTitle(ListTitle);
    resize(1180, 680);

    // -- filter panel -----------------------------------------------------------------------
    auto *pnlFilter = NewAttendancePanel(QStringLiteral("pnlFilter"), Content);
    auto *grid = new QGridLayout(pnlFilter);
    grid->setHorizontalSpacing(8);

    chbDate = new QCheckBox(ChbDateFrom, pnlFilter);
    chbDate->setObjectName(QStringLiteral("chbDate"));
    edtFromDate = new SolarDateEdit(pnlFilter);
    edtFromDate->setObjectName(QStringLiteral("dtpFromDate"));
    edtFromDate->lineEdit()->setObjectName(QStringLiteral("edtFromDate"));
    edtToDate = new SolarDateEdit(pnlFilter);
    edtToDate->setObjectName(QStringLiteral("dtpToDate"));
    edtToDate->lineEdit()->setObjectName(QStringLiteral("edtToDate"));
    auto *dates = new QHBoxLayout;
    dates->addWidget(edtFromDate);
    dates->addWidget(new QLabel(LblTo, pnlFilter));
    dates->addWidget(edtToDate);
    dates->addStretch(1);
    grid->addWidget(chbDate, 0, 0);
    grid->addLayout(dates, 0, 1);

    chbPerson = new QCheckBox(ChbPerson, pnlFilter);
    chbPerson->setObjectName(QStringLiteral("chbPerson"));
    edtPersonalCode = new QLineEdit(pnlFilter);
    edtPersonalCode->setObjectName(QStringLiteral("edtPersonalCode"));
    edtPersonalCode->setReadOnly(true);
    edtPersonalCode->setFixedWidth(80);
    cmbPersonalName = new QComboBox(pnlFilter);
    cmbPersonalName->setObjectName(QStringLiteral("cmbPersonalName"));
    cmbPersonalName->setMinimumWidth(180);
    btnSearchPersonal = NewAttendanceToolButton(QStringLiteral("btnSearchPersonal"),
                                                QStringLiteral(":/icons/reports/person-search.svg"), QString(),
                                                pnlFilter);
    auto *person = new QHBoxLayout;
    person->addWidget(edtPersonalCode);
    person->addWidget(cmbPersonalName, 1);
    person->addWidget(btnSearchPersonal);
    grid->addWidget(chbPerson, 0, 2);
    grid->addLayout(person, 0, 3);

    chbPeriodShift = new QCheckBox(ChbPeriodShift, pnlFilter);
    chbPeriodShift->setObjectName(QStringLiteral("chbPeriodShift"));
    cmbWorkingTime = new QComboBox(pnlFilter);
    cmbWorkingTime->setObjectName(QStringLiteral("cmbWorkingTime"));
    cmbWorkingShift = new QComboBox(pnlFilter);
    cmbWorkingShift->setObjectName(QStringLiteral("cmbWorkingShift"));
    auto *periodShift = new QHBoxLayout;
    periodShift->addWidget(cmbWorkingTime, 1);
    periodShift->addWidget(cmbWorkingShift, 1);
    grid->addWidget(chbPeriodShift, 1, 0);
    grid->addLayout(periodShift, 1, 1);

    chbStatus = new QCheckBox(ChbStatus, pnlFilter);
    chbStatus->setObjectName(QStringLiteral("chbStatus"));
    cmbStatus = new QComboBox(pnlFilter);
    cmbStatus->setObjectName(QStringLiteral("cmbStatus"));
    cmbStatus->addItems({StatusNormal, StatusSpecial, StatusHolidayWorked});
    btnSearch = NewAttendanceToolButton(QStringLiteral("btnSearch"), QStringLiteral(":/icons/personnel/search.svg"),
                                        TipSearch, pnlFilter);
    btnShowAll = NewAttendanceToolButton(QStringLiteral("btnShowAll"), QStringLiteral(":/icons/personnel/show-all.svg"),
                                         TipShowAll, pnlFilter);
    auto *status = new QHBoxLayout;
    status->addWidget(cmbStatus, 1);
    status->addWidget(btnSearch);
    status->addWidget(btnShowAll);
    grid->addWidget(chbStatus, 1, 2);
    grid->addLayout(status, 1, 3);

    auto *lblImport = new QLabel(LblImport, pnlFilter);
    lblImport->setObjectName(QStringLiteral("lblImport"));
    btnImport = NewAttendanceToolButton(QStringLiteral("btnImport"), QStringLiteral(":/icons/attendance/import.svg"),
                                        LblImport, pnlFilter);
    auto *import = new QHBoxLayout;
    import->addStretch(1);
    import->addWidget(lblImport);
    import->addWidget(btnImport);
    grid->addLayout(import, 2, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    ContentLayout->addWidget(pnlFilter);
    HideCalendarOnClick(pnlFilter, edtFromDate, edtToDate);

    // -- grid ------------------------------------------------------------------------------
    auto centred = [](const char *field, const QString &title) {
        return TGridColumn{QLatin1String(field), title, TColumnKind::Text, true, Qt::AlignCenter};
    };
    dbgAttendance = new TDataGrid(QStringLiteral("dbgAttendance"), Content);
    dbgAttendance->setColumns({
        TGridColumn::hidden(QStringLiteral("ID")),
        {QStringLiteral("WorkingTime"), ColWorkingTime},
        {QStringLiteral("WorkingShift"), ColWorkingShift},
        centred("Date", ColDate),
        TGridColumn{QStringLiteral("WeekDay"), ColWeekDay, TColumnKind::Text, false},
        centred("StatusName", ColStatus),
        {QStringLiteral("PersonalCode"), ColPersonalCode, TColumnKind::Integer},
        {QStringLiteral("Name"), ColName},
        {QStringLiteral("LastName"), ColLastName},
        centred("ArrivalTime1", ColArrival1),
        centred("ExitTime1", ColExit1),
        centred("TimeDiff1", ColDiff1),
        centred("ArrivalTime2", ColArrival2),
        centred("ExitTime2", ColExit2),
        centred("TimeDiff2", ColDiff2),
        centred("ArrivalTime3", ColArrival3),
        centred("ExitTime3", ColExit3),
        centred("TimeDiff3", ColDiff3),
        centred("TimeAttendance", ColTimeAttendance),
        centred("TotalEzafeKar", ColEzafeKar),
        centred("TotalKasrKar", ColKasrKar),
    });
    dbgAttendance->setExportName(ListTitle);
    dbgAttendance->bind(qryAttendance);
    ContentLayout->addWidget(dbgAttendance, 1);
    connect(dbgAttendance, &TDataGrid::activated, this, [this] { btnEdit->click(); });
    connect(dbgAttendance, &TDataGrid::currentRowChanged, this, [this](int recNo) {
        if (recNo > 0)
            intAttendanceID = int(qryAttendance.asInteger(QStringLiteral("ID")));
    });

    // -- bar: print and its design ----------------------------------------------------------
    btnPrint = addBarButton(QStringLiteral("btnPrint"), BaseIcon(QStringLiteral("print")), TipPrint, BarSide::Start);
    Print = addWindowAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), btnPrint);
    btnDesign = addBarButton(QStringLiteral("btnDesign"), AttendanceSvgIcon(QStringLiteral(":/icons/reports/design.svg")),
                             QString(), BarSide::Start);
    connect(btnPrint, &QToolButton::clicked, this, &TfrmAttendance::onPrint);

    TReportSetup setup;
    setup.reportName = AttendancePrint::ReportName;
    setup.accessOnShow = false;
    m_frame = new TReportFrame(this, dm, *this, setup);
    btnDesign->setToolTip(m_frame->designAction()->text());
    connect(btnDesign, &QToolButton::clicked, m_frame, &TReportFrame::popupDesignMenu);

    // -- the entry and import windows ------------------------------------------------------
    frmAttendanceInsert = new TfrmAttendanceInsert(dm, this);
    connect(frmAttendanceInsert, &TfrmAttendanceInsert::written, this, [this](int id) {
        Search(id);
    });
    frmAttendanceImport = new TfrmAttendanceImport(dm, this);
    connect(frmAttendanceImport, &TfrmAttendanceImport::written, this, [this] { Search(); });
    connect(btnImport, &QToolButton::clicked, this, [this] {
        showEntry(frmAttendanceImport);
        backFromEntry();
    });

    // -- filters that tick themselves ---------------------------------------------------------
    connect(btnSearch, &QToolButton::clicked, this, [this] { Search(); });
    connect(btnShowAll, &QToolButton::clicked, this, &TfrmAttendance::ShowAll);
    connect(cmbPersonalName, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this] {
        if (!m_resetting)
            FillData();
    });
    connect(btnSearchPersonal, &QToolButton::clicked, this, [this] {
        if (const auto code = PickPerson(this)) {
            SetComboKey(cmbPersonalName, *code);
            FillData();
        }
    });
    for (QComboBox *box : {cmbWorkingTime, cmbWorkingShift})
        connect(box, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this, box] {
            if (m_resetting)
                return;
            if (box->count() == 0 || box->currentIndex() < 0) {
                SetComboKey(box, 0);
                return;
            }
            if (ComboKeyOrZero(box) != 0)
                chbPeriodShift->setChecked(true);
        });
    connect(cmbStatus, QOverload<int>::of(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (!m_resetting && index >= 0)
            chbStatus->setChecked(true);
    });
    for (SolarDateEdit *date : {edtFromDate, edtToDate}) {
        connect(date, &SolarDateEdit::datePicked, this, [this] { chbDate->setChecked(true); });
        connect(date->lineEdit(), &QLineEdit::textEdited, this, [this] { chbDate->setChecked(true); });
    }
    connect(chbDate, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            edtFromDate->setText(TodaySolar());
            edtToDate->setText(TodaySolar());
        }
    });
    connect(chbPerson, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            return;
        m_resetting = true;
        edtPersonalCode->clear();
        SetComboKey(cmbPersonalName, 0);
        m_resetting = false;
    });
    connect(chbPeriodShift, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            return;
        m_resetting = true;
        SetComboKey(cmbWorkingTime, 0);
        SetComboKey(cmbWorkingShift, 0);
        m_resetting = false;
    });

    RegisterGovernedWindow(AccessFormId, this);
}


void TfrmAttendance::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        ApplyUserAccess(this, AccessFormId);
        ShowAll();
        m_resetting = true;
        FillPeriodShiftCombos(m_dm, cmbWorkingTime, cmbWorkingShift);
        FillPersonComboBox(cmbPersonalName, ListPeople(m_dm));
        edtFromDate->setText(TodaySolar());
        edtToDate->setText(TodaySolar());
        for (SolarDateEdit *d : {edtFromDate, edtToDate}) {
            d->hideCalendar();
            d->calendar()->setSelectedDate(TodaySolar());
        }
        SetComboKey(cmbWorkingTime, 0);
        SetComboKey(cmbWorkingShift, 0);
        SetComboKey(cmbPersonalName, 0);
        edtPersonalCode->clear();
        cmbStatus->setCurrentIndex(-1);
        for (QCheckBox *c : {chbDate, chbPerson, chbPeriodShift, chbStatus})
            c->setChecked(false);
        m_resetting = false;
    }
    TfrmBase::showEvent(event);
}

void TfrmAttendance::FillData()
{
    if (cmbPersonalName->count() == 0 || cmbPersonalName->currentIndex() < 0) {
        m_resetting = true;
        SetComboKey(cmbPersonalName, 0);
        m_resetting = false;
        return;
    }
    const int code = ComboKeyOrZero(cmbPersonalName);
    edtPersonalCode->setText(QString::number(code));
    chbPerson->setChecked(true);
}

void TfrmAttendance::Search(int id)
{
    TAttendanceFilter f;
    f.byDate = chbDate->isChecked();
    f.fromDate = edtFromDate->text();
    f.toDate = edtToDate->text();
    f.byPerson = chbPerson->isChecked();
    f.personalCode = ComboKeyOrZero(cmbPersonalName);
    f.byPeriodShift = chbPeriodShift->isChecked();
    f.workingTimeId = ComboKeyOrZero(cmbWorkingTime);
    f.workingShiftId = ComboKeyOrZero(cmbWorkingShift);
    f.byStatus = chbStatus->isChecked() && cmbStatus->currentIndex() >= 0;
    f.status = cmbStatus->currentIndex();
    SetAttendanceListSql(qryAttendance, f);
    qryAttendance.open();
    dbgAttendance->refresh();
    if (id > 0)
        dbgAttendance->locate(QStringLiteral("ID"), id);
}

void TfrmAttendance::ShowAll()
{
    SetAttendanceListSql(qryAttendance, {});
    qryAttendance.open();
    dbgAttendance->refresh();
}

void TfrmAttendance::backFromEntry()
{
    if (isVisible())
        activateWindow();
    dbgAttendance->view()->setFocus();
}

void TfrmAttendance::onInsert()
{
    frmAttendanceInsert->FormMode = fmNew;
    frmAttendanceInsert->intAttendanceID = 0;
    showEntry(frmAttendanceInsert);
    backFromEntry();
}

void TfrmAttendance::onEdit()
{
    if (dbgAttendance->isEmpty())
        return;
    TfrmAttendanceInsert *e = frmAttendanceInsert;
    const TQuery &q = qryAttendance;
    intAttendanceID = int(q.asInteger(QStringLiteral("ID")));
    e->intAttendanceID = intAttendanceID;
    e->intPersonalCode = int(q.asInteger(QStringLiteral("PersonalCode")));
    e->intWorkingTimeID = int(q.asInteger(QStringLiteral("WorkingTimeID")));
    e->intWorkingShiftID = int(q.asInteger(QStringLiteral("WorkingShiftID")));
    e->edtDate->setText(q.asString(QStringLiteral("Date")));
    std::array<QString, 3> arrival, exit;
    for (int k = 0; k < 3; ++k) {
        arrival[k] = q.asString(QStringLiteral("ArrivalTime%1").arg(k + 1));
        exit[k] = q.asString(QStringLiteral("ExitTime%1").arg(k + 1));
        e->edtArrivalTime[k]->setText(arrival[k]);
        e->edtExitTime[k]->setText(exit[k]);
    }
    e->chbSpecificTime->setChecked(q.asBoolean(QStringLiteral("StatusSpecificTime")));
    const std::array<bool, 3> ticks = PairTicksOf(arrival, exit);
    for (int k = 0; k < 3; ++k) {
        // Quietly: the entry window's own handlers run when it is shown.
        const QSignalBlocker block(e->chbPair[k]);
        e->chbPair[k]->setChecked(ticks[k]);
    }
    e->FormMode = fmEdit;
    showEntry(e);
    backFromEntry();
}

void TfrmAttendance::onDelete()
{
    if (dbgAttendance->isEmpty())
        return;
    deleteCurrentRow(qryAttendance, QStringLiteral("Attendance_tbl"), QStringLiteral("ID"));
    dbgAttendance->refresh();
    dbgAttendance->view()->setFocus();
}

void TfrmAttendance::onPrint()
{
    m_frame->print();
}

bool TfrmAttendance::canPrint()
{
    // An empty list prints nothing and says nothing.
    return !dbgAttendance->isEmpty();
}

QVector<rpt::DatasetPtr> TfrmAttendance::reportDatasets()
{
    // The rows as listed, in the listed order.
    return {rpt::datasetFromQuery(AttendancePrint::Dataset, qryAttendance)};
}

std::optional<rpt::ReportTemplate> TfrmAttendance::ownTemplate() const
{
    return AttendancePrint::Template();
}
