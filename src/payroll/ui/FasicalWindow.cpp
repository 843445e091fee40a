/*
 * Drives the payslip list window: it filters the list, opens the entry and run windows, deletes
 * rows, prints, and takes back the last payroll run. A search stores its conditions in m_filter
 * and OpenList builds qryFasical from them, so later reloads keep the last search. The grid, the
 * entry window, the delete and the print hooks share that one query and its current row. m_lastRun
 * holds what the last run saved; afterRun fills it, and a payslip written by hand, a delete or a
 * finished undo empties it. Each of these changes must be followed by updateRunButtons, or the
 * undo button stops matching what can be undone.
 */
#include "payroll/ui/FasicalWindow.h"

#include "app/ui/PersonCombo.h"
#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/core/SolarDate.h"
#include "calendar/ui/SolarDateEdit.h"
#include "payroll/core/PayrollTexts.h"
#include "payroll/ui/FasicalInsertWindow.h"
#include "payroll/ui/PayrollRunWindow.h"
#include "payroll/ui/PayrollUi.h"
#include "app/ui/Ports.h"
#include "personnel/core/People.h"
#include "reports/ui/ReportFrame.h"
#include "users/ui/AccessControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShowEvent>

using namespace PayrollText;
using PayslipPrints::Kind;

// What each of the four prints tells the report frame: the empty-list check, the rows it
// reads and the template built into the program.
class TfrmFasical::PrintHooks : public TReportHooks {
public:
    PrintHooks(TfrmFasical &window, Kind kind) : m_window(window), m_kind(kind) {}

    // Returning false stops the print after the warning. isOpen is tested first, so a query that
    // was not opened yet is not asked for its rows.
    bool canPrint() override
    {
        if (!m_window.qryFasical.isOpen() || m_window.qryFasical.isEmpty()) {
            ShowMessage(MsgNothingToPrint, mtWarning);
            return false;
        }
        return true;
    }
    QVector<rpt::DatasetPtr> reportDatasets() override
    {
        // The designer asks before the list was ever shown: the rows as last searched.
        TQuery &list = m_window.qryFasical;
        if (!list.isOpen()) {
            PrepareFasicalList(list, m_window.m_filter);
            list.open();
        }
        // The whole list goes along with its current record number, so the rows a print gets can
        // depend on where the user stands. An open list is therefore used as it is and not
        // searched again.
        return {PayslipPrints::ListDataset(m_kind, list, list.recNo())};
    }
    std::optional<rpt::ReportTemplate> ownTemplate() const override { return PayslipPrints::Template(m_kind); }

private:
    TfrmFasical &m_window;
    Kind m_kind;
};

namespace {

// This order is shared: the constructor creates the report frames in it, the design menu pairs its
// captions with it, and reportFrame finds a frame by the numeric value of its Kind. The entries
// must follow the values of the enum, starting from 0. With two of them swapped, a button would
// print the report of the other.
const Kind kKinds[] = {Kind::Mali, Kind::DastMozdList, Kind::Fish, Kind::GroupFish};

} // namespace

TfrmFasical::TfrmFasical(TDM &dm, QWidget *parent)
    : TfrmBase(parent)
    , qryFasical(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmFasical"));
    setWindowTitle(Title);
    resize(1100, 640);
    btnInsert->setToolTip(HintInsert);
    btnEdit->setToolTip(HintEdit);
    btnDelete->setToolTip(HintDelete);

    // Comes before the grid so that the filter panel sits above it in ContentLayout, and before
    // the shortcuts, which need btnSearch and btnShowAll to exist.
    buildFilters();

    dbgFasical = new TDataGrid(QStringLiteral("dbgFasical"), Content);
    const auto money = TColumnKind::Money;
    const auto text = TColumnKind::Text;
    const auto center = Qt::AlignCenter;
    // The first string of each column is a field name that the list query must deliver. FiscalID
    // is hidden but has to stay, because OpenList finds a payslip again by it.
    dbgFasical->setColumns({
        TGridColumn::hidden(QStringLiteral("FiscalID")),
        {QStringLiteral("PersonalCode"), ColPersonalCode, TColumnKind::Integer},
        {QStringLiteral("ShiftTitle"), ColShift},
        {QStringLiteral("PeriodTitle"), ColPeriod},
        {QStringLiteral("Name"), ColName},
        {QStringLiteral("LastName"), ColLastName},
        {QStringLiteral("StartDate"), ColStartDate, TColumnKind::Date},
        {QStringLiteral("FinishDate"), ColFinishDate, TColumnKind::Date},
        {QStringLiteral("BaseYears"), ColBaseYears, money},
        {QStringLiteral("BaseSallery"), ColBaseSallery, money},
        {QStringLiteral("ChildSallery"), LineChild, money},
        {QStringLiteral("HomeSallery"), LineHome, money},
        {QStringLiteral("BimeSallery"), LineBime, money},
        {QStringLiteral("Grocery"), ColGrocery, money},
        {QStringLiteral("RewardPrice"), LineReward, money},
        {QStringLiteral("MosaedeFraction"), LineMosaede, money},
        {QStringLiteral("OtherFraction"), LineOtherFraction, money},
        {QStringLiteral("OtherAdd"), LineOtherAdd, money},
        {QStringLiteral("LeaveDay"), ColLeaveDay, text, true, center},
        {QStringLiteral("LeaveHour"), ColLeaveHour, text, true, center},
        {QStringLiteral("MissionDay"), ColMissionDay, text, true, center},
        {QStringLiteral("MissionHour"), ColMissionHour, text, true, center},
        {QStringLiteral("PriceGhayBat"), LineGhayBat, money},
        {QStringLiteral("PriceEzafekar"), LineEzafekar, money},
        {QStringLiteral("PriceKasreKar"), LineKasreKar, money},
        {QStringLiteral("NegativePrice"), SideDeductions, money},
        {QStringLiteral("PositivePrice"), ColPositivePrice, money},
        {QStringLiteral("TotalPrice"), SideNet, money},
        {QStringLiteral("Vam"), LineVam, money},
        {QStringLiteral("LeaveHourMazad"), ColLeaveHourMazad, text, true, center},
        {QStringLiteral("LeaveDayMazad"), ColLeaveDayMazad, text, true, center},
        {QStringLiteral("TotalBimeSallery"), LineBime, money},
        {QStringLiteral("PriceEzafekarHoliday"), ColEzafekarHoliday, money},
        {QStringLiteral("UnderText"), LineUnderText},
    });
    dbgFasical->bind(qryFasical);
    dbgFasical->setExportName(Title);
    ContentLayout->addWidget(dbgFasical, 1);
    // Goes through the button instead of calling onEdit: click() does nothing on a disabled
    // button, so a user without the right to edit gets no further by activating a row.
    connect(dbgFasical, &TDataGrid::activated, this, [this] { btnEdit->click(); });

    // The four prints, the design button, the payroll run and its undo.
    btnMali = addBarButton(QStringLiteral("btnMali"), PayrollUi::Icon(QStringLiteral("summary")), HintPrintMali,
                           BarSide::Start);
    btnDastmozdList = addBarButton(QStringLiteral("btnDastmozdList"), PayrollUi::Icon(QStringLiteral("print-list")),
                                   HintPrintDastMozd, BarSide::Start);
    btnFish = addBarButton(QStringLiteral("btnFish"), PayrollUi::Icon(QStringLiteral("payslip")), HintPrintFish,
                           BarSide::Start);
    btnGroupFish = addBarButton(QStringLiteral("btnGroupFish"), PayrollUi::Icon(QStringLiteral("payslips")),
                                HintPrintGroupFish, BarSide::Start);
    btnDesignReport = addBarButton(QStringLiteral("btnDesignReport"), ReportIcon(QStringLiteral("design")), HintDesign,
                                   BarSide::Start);
    btnPayrollRun = addBarButton(QStringLiteral("btnPayrollRun"), PayrollUi::Icon(QStringLiteral("payroll-run")),
                                 HintPayrollRun, BarSide::Start);
    btnUndoRun = addBarButton(QStringLiteral("btnUndoRun"), PayrollUi::Icon(QStringLiteral("undo")), HintUndoRun,
                              BarSide::Start);
    // The hints name Ctrl+P and Ctrl+R: both keys work.
    Print = addWindowAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), btnMali);
    Print2 = addWindowAction(QStringLiteral("Print2"), QKeySequence(Qt::CTRL | Qt::Key_O), btnDastmozdList);
    Print3 = addWindowAction(QStringLiteral("Print3"), QKeySequence(Qt::CTRL | Qt::Key_I), btnFish);
    Print4 = addWindowAction(QStringLiteral("Print4"), QKeySequence(Qt::CTRL | Qt::Key_U), btnGroupFish);
    Search = addWindowAction(QStringLiteral("Search"), QKeySequence(Qt::CTRL | Qt::Key_R), btnSearch);
    ShowAll = addWindowAction(QStringLiteral("ShowAll"), QKeySequence(Qt::CTRL | Qt::Key_A), btnShowAll);

    for (Kind kind : kKinds) {
        // Each frame is handed a reference to its hooks. Holding the hooks by unique_ptr keeps
        // their addresses fixed while the vector grows; stored by value, they would move and leave
        // the earlier frames with dangling references.
        m_hooks.push_back(std::make_unique<PrintHooks>(*this, kind));
        TReportSetup setup;
        setup.reportName = PayslipPrints::ReportName(kind);
        m_frames.push_back(new TReportFrame(this, dm, *m_hooks.back(), setup));
    }
    connect(btnMali, &QToolButton::clicked, this, [this] { PrintReport(Kind::Mali); });
    connect(btnDastmozdList, &QToolButton::clicked, this, [this] { PrintReport(Kind::DastMozdList); });
    connect(btnFish, &QToolButton::clicked, this, [this] { PrintReport(Kind::Fish); });
    connect(btnGroupFish, &QToolButton::clicked, this, [this] { PrintReport(Kind::GroupFish); });

    mnuDesign = new QMenu(this);
    mnuDesign->setObjectName(QStringLiteral("mnuDesign"));
    // Captions are matched to kKinds by index, so a new kind needs an entry at the same place in
    // both arrays and a higher loop limit.
    const QString designItems[] = {MenuDesignMali, MenuDesignDastMozd, MenuDesignFish, MenuDesignGroupFish};
    for (int i = 0; i < 4; ++i) {
        // A copy made for each turn of the loop, which the lambda captures by value; the menu item
        // is chosen long after the loop has ended.
        const Kind kind = kKinds[i];
        mnuDesign->addAction(designItems[i], this, [this, kind] { DesignReport(kind); });
    }
    connect(btnDesignReport, &QToolButton::clicked, this, [this] { mnuDesign->popup(QCursor::pos()); });

    // The entry window gets the list query itself, which is why onEdit passes it no payslip id,
    // just the mode.
    frmFasicalInsert = new TfrmFasicalInsert(dm, qryFasical, this);
    // Handles a payslip saved by hand, new or edited. The last run is forgotten first, so its undo
    // is no longer offered, then the list is read again standing on the saved payslip.
    connect(frmFasicalInsert, &TfrmFasicalInsert::written, this, [this](qint64 id) {
        m_lastRun = {};
        OpenList(id);
        updateRunButtons();
    });
    frmPayrollRun = new TfrmPayrollRun(dm, this);
    // The run window emits finished before it closes, so the list is already reloaded when
    // showEntry returns below and the focus goes back to the grid.
    connect(frmPayrollRun, &TfrmPayrollRun::finished, this, &TfrmFasical::afterRun);
    connect(btnPayrollRun, &QToolButton::clicked, this, [this] {
        showEntry(frmPayrollRun);
        backFromEntry();
    });
    connect(btnUndoRun, &QToolButton::clicked, this, &TfrmFasical::UndoRun);

    RegisterGovernedWindow(AccessFormId, this);
    updateRunButtons();
}

TfrmFasical::~TfrmFasical() = default;


// Creates the panel and wires it. Ticking a box or changing a date does not touch the list by
// itself; the conditions are read when SearchList runs.
void TfrmFasical::buildFilters()
{
    auto *panel = new QFrame(Content);
    panel->setObjectName(QStringLiteral("pnlFilter"));
    panel->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(panel);
    row->setSpacing(6);

    chbPersonal = new QCheckBox(ChbPerson, panel);
    chbPersonal->setObjectName(QStringLiteral("chbPersonal"));
    edtPersonalCode = new QLineEdit(panel);
    edtPersonalCode->setObjectName(QStringLiteral("edtPersonalCode"));
    // Filled from the key of the combo box and not typed into, so code and name cannot name two
    // different people.
    edtPersonalCode->setReadOnly(true);
    edtPersonalCode->setMaximumWidth(80);
    edtPersonalCode->setAlignment(Qt::AlignCenter);
    cmbPersonalName = new QComboBox(panel);
    cmbPersonalName->setObjectName(QStringLiteral("cmbPersonalName"));
    cmbPersonalName->setMinimumWidth(160);
    btnSearchPersonal = new QToolButton(panel);
    btnSearchPersonal->setObjectName(QStringLiteral("btnSearchPersonal"));
    btnSearchPersonal->setIcon(PersonnelUi::Icon(QStringLiteral("search")));
    btnSearchPersonal->setAutoRaise(true);
    row->addWidget(chbPersonal);
    row->addWidget(edtPersonalCode);
    row->addWidget(cmbPersonalName);
    row->addWidget(btnSearchPersonal);
    row->addSpacing(16);

    chbDate = new QCheckBox(ChbDateFrom, panel);
    chbDate->setObjectName(QStringLiteral("chbDate"));
    edtFromDate = new SolarDateEdit(panel);
    edtFromDate->lineEdit()->setObjectName(QStringLiteral("edtFromDate"));
    edtToDate = new SolarDateEdit(panel);
    edtToDate->lineEdit()->setObjectName(QStringLiteral("edtToDate"));
    row->addWidget(chbDate);
    row->addWidget(edtFromDate);
    row->addWidget(new QLabel(LblTo, panel));
    row->addWidget(edtToDate);
    row->addStretch(1);

    btnSearch = new QToolButton(panel);
    btnSearch->setObjectName(QStringLiteral("btnSearch"));
    btnSearch->setIcon(PersonnelUi::Icon(QStringLiteral("search")));
    btnSearch->setIconSize(QSize(24, 24));
    btnSearch->setToolTip(HintSearch);
    btnSearch->setAutoRaise(true);
    btnShowAll = new QToolButton(panel);
    btnShowAll->setObjectName(QStringLiteral("btnShowAll"));
    btnShowAll->setIcon(PersonnelUi::Icon(QStringLiteral("show-all")));
    btnShowAll->setIconSize(QSize(24, 24));
    btnShowAll->setToolTip(HintShowAll);
    btnShowAll->setAutoRaise(true);
    row->addWidget(btnSearch);
    row->addWidget(btnShowAll);
    ContentLayout->addWidget(panel);

    // Shows the key of the chosen person, or an empty box when the key is 0. It is wired to two
    // signals because currentIndexChanged also reports changes made by code, while activated also
    // reports picking the entry that was already current. The second case matters after showEvent
    // has cleared the box with the combo box still on a person.
    auto fillCode = [this] {
        const int code = ComboKeyOrZero(cmbPersonalName);
        edtPersonalCode->setText(code > 0 ? QString::number(code) : QString());
    };
    connect(cmbPersonalName, &QComboBox::activated, this, fillCode);
    connect(cmbPersonalName, &QComboBox::currentIndexChanged, this, fillCode);
    connect(btnSearchPersonal, &QToolButton::clicked, this, [this] {
        // The picker may come back without a code; the person in the filter then stays as it was.
        if (const auto code = PickPerson(this))
            choosePerson(*code);
    });
    connect(btnSearch, &QToolButton::clicked, this, &TfrmFasical::SearchList);
    connect(btnShowAll, &QToolButton::clicked, this, &TfrmFasical::ShowAllList);
}

// Reads the key back from the combo box instead of showing personalCode directly, so the code box
// agrees with what is really selected. It also fills the box when the index did not change and no
// signal came.
void TfrmFasical::choosePerson(int personalCode)
{
    SetComboKey(cmbPersonalName, personalCode);
    const int chosen = ComboKeyOrZero(cmbPersonalName);
    edtPersonalCode->setText(chosen > 0 ? QString::number(chosen) : QString());
}

// Prepares the window when the program shows it. Spontaneous events come from the window system,
// for example on restoring a minimized window, and must not reset the dates or reload the list
// under the user.
void TfrmFasical::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        ApplyUserAccess(this, AccessFormId);
        FillPersonComboBox(cmbPersonalName, ListPeople(m_dm));
        // Has to follow the filling of the combo box, since a change of index during it would
        // write a code here through fillCode.
        edtPersonalCode->clear();
        OpenList();
        const QString today = Date_CurrentDate(dbSolar);
        edtFromDate->setText(today);
        edtToDate->setText(today);
        // The run buttons copy the state of btnInsert and btnDelete, which the access rights
        // applied above may have changed.
        updateRunButtons();
    }
    TfrmBase::showEvent(event);
}

// Builds the query from m_filter, opens it, and then lets the grid take over the new rows. The
// search for fiscalId comes last because it needs those rows; 0 means that no particular payslip
// is wanted.
void TfrmFasical::OpenList(qint64 fiscalId)
{
    PrepareFasicalList(qryFasical, m_filter);
    qryFasical.open();
    dbgFasical->refresh();
    if (fiscalId > 0)
        dbgFasical->locate(QStringLiteral("FiscalID"), fiscalId);
}

// Collects the conditions in a local filter and hands it to m_filter at the very end. A wrong date
// thus leaves both the list and the filter for later reloads as they were.
void TfrmFasical::SearchList()
{
    TFasicalFilter filter;
    if (chbPersonal->isChecked()) {
        filter.byPerson = true;
        filter.personalCode = ComboKeyOrZero(cmbPersonalName);
    }
    if (chbDate->isChecked()) {
        // The days in the two date fields (a day picked in a calendar is written there).
        const QString from = edtFromDate->text();
        const QString to = edtToDate->text();
        // The cursor goes to the field that is wrong. If both are, edtFromDate gets it, and
        // edtToDate has its turn at the next search.
        if (!IsSolarDate(from) || !IsSolarDate(to)) {
            ShowMessage(MsgWrongDate, mtWarning);
            (IsSolarDate(from) ? edtToDate : edtFromDate)->lineEdit()->setFocus();
            return;
        }
        filter.byDate = true;
        filter.fromInt = intDate(from).toLongLong();
        filter.toInt = intDate(to).toLongLong();
    }
    m_filter = filter;
    OpenList();
}

// A default filter has neither condition set. The check boxes keep their ticks, so the next search
// applies them again.
void TfrmFasical::ShowAllList()
{
    m_filter = TFasicalFilter{};
    OpenList();
}

// Returns the keyboard to the rows after an entry window. The window is activated just when
// visible, so calling this on a hidden one does not try to bring it forward.
void TfrmFasical::backFromEntry()
{
    if (isVisible())
        activateWindow();
    dbgFasical->view()->setFocus();
}

// The mode must be set before the entry window is shown. The steps after showEntry count on it
// returning once the entry is over.
void TfrmFasical::onInsert()
{
    frmFasicalInsert->FormMode = fmNew;
    showEntry(frmFasicalInsert);
    // Reloads even when nothing was written. The id is read before OpenList prepares the query
    // anew, so the list comes back on the row it was on; with no rows, 0 is passed.
    OpenList(qryFasical.isOpen() && !qryFasical.isEmpty() ? qryFasical.asInteger(QStringLiteral("FiscalID")) : 0);
    backFromEntry();
}

// Does nothing without a row, in the query or in the grid. No reload is needed here, because a
// saved edit already reloads the list through the written signal.
void TfrmFasical::onEdit()
{
    if (!qryFasical.isOpen() || qryFasical.isEmpty() || dbgFasical->isEmpty())
        return;
    frmFasicalInsert->FormMode = fmEdit;
    showEntry(frmFasicalInsert);
    backFromEntry();
}

void TfrmFasical::onDelete()
{
    if (!qryFasical.isOpen() || qryFasical.isEmpty()) {
        ShowMessage(MsgNothingToDelete, mtWarning);
        return;
    }
    // The last run is forgotten just when a row was really deleted. After a false result its
    // payslips are unchanged and the undo stays available.
    if (deleteCurrentRow(qryFasical, QStringLiteral("Fasical_tbl"), QStringLiteral("FiscalID"),
                         dbgFasical->view())) {
        m_lastRun = {};
        updateRunButtons();
    }
    dbgFasical->refresh();
    dbgFasical->view()->setFocus();
}

TReportFrame *TfrmFasical::reportFrame(Kind kind) const
{
    // Uses the number of the kind as the index, which ties it to the order of kKinds. A kind
    // without a frame makes at() throw std::out_of_range.
    return m_frames.at(size_t(kind));
}

void TfrmFasical::PrintReport(Kind kind)
{
    // Needs no check for an empty list: canPrint in the hooks makes it and shows the warning.
    // DesignReport tests for itself and returns without a message.
    reportFrame(kind)->print();
}

void TfrmFasical::DesignReport(Kind kind)
{
    if (!qryFasical.isOpen() || qryFasical.isEmpty())
        return;
    reportFrame(kind)->design();
}

// ---- payroll run --------------------------------------------------------------------------

void TfrmFasical::afterRun(const TPayrollRunResult &result)
{
    // Replaces the previous run even if this one saved nothing, so just the latest run can be
    // undone.
    m_lastRun = result;
    // Stands on the first payslip saved. The test for an empty list is needed because first() must
    // not be called on one.
    OpenList(m_lastRun.saved.isEmpty() ? 0 : m_lastRun.saved.first().fiscalId);
    updateRunButtons();
}

namespace {

// Gives one line with code and name per employee, without a line break at the end. The name is
// filled in last, so a percent sign in it is not taken for a place marker.
QString entryLines(const QVector<TPayrollRunEntry> &entries)
{
    QStringList lines;
    for (const TPayrollRunEntry &e : entries)
        lines << QStringLiteral("%1  %2").arg(e.personalCode).arg(e.name);
    return lines.join(u'\n');
}

} // namespace

// Works in two steps: PlanUndoPayrollRun tells which payslips would go and which were edited, and
// after a yes UndoPayrollRun removes them. If either step fails, m_lastRun is kept and the undo
// can be tried again.
void TfrmFasical::UndoRun()
{
    if (m_lastRun.saved.isEmpty())
        return;
    // Ask first, naming how many go and which range; an edited payslip is never taken back.
    TRunUndo plan;
    if (!Guarded([&] { plan = PlanUndoPayrollRun(m_dm, m_lastRun); }))
        return;
    QString keptNote;
    if (!plan.edited.isEmpty())
        keptNote = QStringLiteral("\n\n") + RunUndoEditedKept + u'\n' + entryLines(plan.edited);
    // With nothing left to take back, the run is forgotten, which also disables the button; asking
    // would be pointless.
    if (plan.unchanged.isEmpty()) {
        ShowMessage(RunUndoNothing + keptNote, mtWarning);
        m_lastRun = {};
        updateRunButtons();
        return;
    }
    // The number asked about leaves the edited payslips out. With 12 payslips found, 2 of them
    // edited, the question says 10 and the note below it lists the 2 employees that stay.
    if (!AskYesNo(RunUndoQuestion.arg(plan.unchanged.size()).arg(m_lastRun.fromDate, m_lastRun.toDate) + keptNote))
        return;
    TRunUndo done;
    if (!Guarded([&] { done = UndoPayrollRun(m_dm, m_lastRun); }))
        return;
    m_lastRun = {};
    // Built from what the undo itself returned, not from the plan: a payslip may have been edited
    // while the question was open.
    QString report = RunUndone + QStringLiteral(" (") + RunUndoneCount.arg(done.unchanged.size()) + u')';
    if (!done.edited.isEmpty())
        report += QStringLiteral("\n\n") + RunUndoEditedKept + u'\n' + entryLines(done.edited);
    ShowMessage(report, mtOk);
    OpenList();
    updateRunButtons();
}

// Works from the current state of btnInsert, btnDelete and m_lastRun, so it has to be called after
// a change to one of them. With the right to delete but no saved run, the undo button stays off.
void TfrmFasical::updateRunButtons()
{
    // A run writes payslips (the right to add them); its undo deletes them.
    setButtonEnabled(btnPayrollRun, btnInsert->isEnabled());
    setButtonEnabled(btnUndoRun, btnDelete->isEnabled() && !m_lastRun.saved.isEmpty());
}
