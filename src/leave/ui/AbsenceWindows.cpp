/*
 * Builds a filtered list of absence records and the form that adds or edits one, and runs both for
 * leave or for missions from a TAbsenceWindowSpec holding the table info, captions and object
 * names. The list turns its filter boxes into m_filter, loads qryList through OpenList and shows
 * it in the grid. It creates one entry form and reuses it, so FormMode and EditID must be set
 * before the form is shown, because its showEvent fills the boxes from them. On OK the form
 * gathers its boxes with Input(), hands them to SaveAbsence and emits written, on which the list
 * reloads. Printing a request first refreshes the two total labels and then reads the print values
 * from them, so that order matters.
 */
#include "leave/ui/AbsenceWindows.h"

#include "common/Errors.h"

#include "app/ui/PersonCombo.h"
#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/core/SolarDate.h"
#include "calendar/core/SolarDay.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "leave/core/LeaveTexts.h"
#include "personnel/ui/PersonnelUi.h"
#include "app/ui/UGeneral.h"
#include "app/ui/WindowHelpers.h"
#include "app/ui/Ports.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/ui/PreviewPort.h"
#include "users/ui/AccessControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QCursor>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>

using namespace LeaveText;

namespace {

const QString kSearchTip = QStringLiteral("جستجو");
const QString kPickTip = QStringLiteral("انتخاب کارمند");

// The icon argument is the bare name of an SVG resource: "search" becomes
// :/icons/reports/search.svg. The parent widget owns the button, so callers must not delete it.
QToolButton *smallButton(QWidget *parent, const QString &name, const QString &icon, const QString &tip)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon(QStringLiteral(":/icons/reports/%1.svg").arg(icon)));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// The box comes back empty. The windows fill their boxes in showEvent, so a key can be selected
// only after that.
QComboBox *lookupBox(QWidget *parent, const QString &name)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setMinimumWidth(170);
    return c;
}

// Refilling a combo loses its selection, so the key is read first and set again afterwards. With
// nothing selected the key is 0, and 0 is what gets set back.
void fillPersons(TQuery &q, QComboBox *box)
{
    const int key = ComboKeyOrZero(box);
    FillPersonComboBox(q, box);
    SetComboKey(box, key);
}

// Code 0 means no person chosen and shows as an empty box instead of a "0": 125 gives "125", while
// 0 and negative codes give an empty string.
QString codeText(int code)
{
    return code > 0 ? QString::number(code) : QString();
}

} // namespace

// The spec is a function-local static, built on the first call, and later calls return the same
// object. Its values are matched to the struct by position, so a field added or moved there needs
// the same change here and in MissionWindowSpec, or captions and object names land in the wrong
// place.
const TAbsenceWindowSpec &LeaveWindowSpec()
{
    static const TAbsenceWindowSpec spec{&LeaveKindInfo(),
                                         QStringLiteral("frmLeave"),
                                         QStringLiteral("frmLeaveInsert"),
                                         QStringLiteral("dbLeave"),
                                         LeaveListTitle,
                                         LeaveEntryTitle,
                                         15,
                                         ColLeaveKind,
                                         QStringLiteral("cmbLeaveType"),
                                         QStringLiteral("rdbHourLeave"),
                                         RdbHourLeave,
                                         QStringLiteral("rdbDayLeave"),
                                         RptLeaveDaily,
                                         ColLeaveDate,
                                         ColLeaveFromDate,
                                         ColLeaveToDate,
                                         LblEmployee,
                                         QStringLiteral("edtLeaveDate"),
                                         QStringLiteral("edtToDate")};
    return spec;
}

// Mirrors LeaveWindowSpec value for value. What the shared window code does differently for
// missions comes from here or from the kind info it points to, such as hasReplacement and subject,
// so a new difference belongs in one of the two and not in the windows.
const TAbsenceWindowSpec &MissionWindowSpec()
{
    static const TAbsenceWindowSpec spec{&MissionKindInfo(),
                                         QStringLiteral("frmMission"),
                                         QStringLiteral("frmMissionInsert"),
                                         QStringLiteral("dbMiss"),
                                         MissionListTitle,
                                         MissionEntryTitle,
                                         14,
                                         ColMissionKind,
                                         QStringLiteral("cmbMissionType"),
                                         QStringLiteral("rdbHourMission"),
                                         RdbHourMission,
                                         QStringLiteral("rdbDayMission"),
                                         RptMissionDaily,
                                         ColMissionDate,
                                         ColMissionFromDate,
                                         ColMissionToDate,
                                         LblEmployee,
                                         QStringLiteral("edtMissionDate"),
                                         QStringLiteral("edtDateTo")};
    return spec;
}

// -- the list ------------------------------------------------------------------------------

TfrmAbsenceList::TfrmAbsenceList(TDM &dm, const TAbsenceWindowSpec &spec, QWidget *parent)
    : TfrmBase(parent)
    , qryList(dm)
    , qryPersonal(dm)
    , m_dm(dm)
    , m_spec(spec)
{
    setObjectName(spec.listName);
    setWindowTitle(spec.listTitle);
    resize(1200, 680);
    // The window opens maximized; the size set just before is what it falls back to when the user
    // restores it.
    setWindowState(windowState() | Qt::WindowMaximized);

    // Filters.
    auto *filters = new QWidget(Content);
    filters->setObjectName(QStringLiteral("pnlFilter"));
    auto *row = new QHBoxLayout(filters);
    row->setContentsMargins(0, 0, 0, 0);
    chbPersonalCode = new QCheckBox(ChbPersonalCode, filters);
    chbPersonalCode->setObjectName(QStringLiteral("chbPersonalCode"));
    edtPersonalCode = new QLineEdit(filters);
    edtPersonalCode->setObjectName(QStringLiteral("edtPersonalCode"));
    edtPersonalCode->setReadOnly(true);
    edtPersonalCode->setFixedWidth(70);
    cmbPersonalName = lookupBox(filters, QStringLiteral("cmbPersonalName"));
    btnSearchPersonal = smallButton(filters, QStringLiteral("btnSearchPersonal"), QStringLiteral("person-search"), kPickTip);
    chbDate = new QCheckBox(ChbDate, filters);
    chbDate->setObjectName(QStringLiteral("chbDate"));
    edtDateFrom = new SolarDateEdit(filters);
    edtDateFrom->lineEdit()->setObjectName(QStringLiteral("edtDateFrom"));
    // section() with a space as separator and field 0 keeps the first word of the caption, since
    // the short label between the two date boxes has no room for the full text.
    auto *to = new QLabel(LblToDate.section(QLatin1Char(' '), 0, 0), filters);
    edtDateTo = new SolarDateEdit(filters);
    edtDateTo->lineEdit()->setObjectName(QStringLiteral("edtDateTo"));
    btnSearch = smallButton(filters, QStringLiteral("btnSearch"), QStringLiteral("search"), kSearchTip);
    btnShowAll = new QToolButton(filters);
    btnShowAll->setObjectName(QStringLiteral("btnShowAll"));
    btnShowAll->setText(TipShowAll);
    btnShowAll->setToolTip(TipShowAll);
    // The list type is spelled out because the elements are pointers to different widget classes,
    // from which the loop could not deduce a common type.
    for (QWidget *w : std::initializer_list<QWidget *>{chbPersonalCode, edtPersonalCode, cmbPersonalName,
                                                        btnSearchPersonal})
        row->addWidget(w);
    row->addSpacing(18);
    for (QWidget *w : std::initializer_list<QWidget *>{chbDate, edtDateFrom, to, edtDateTo})
        row->addWidget(w);
    row->addSpacing(18);
    row->addWidget(btnSearch);
    row->addWidget(btnShowAll);
    row->addStretch(1);
    ContentLayout->addWidget(filters);

    grid = new TDataGrid(spec.gridName, Content);
    const TAbsenceKindInfo &info = *spec.info;
    // The ID column is hidden but must stay: OpenList looks rows up by it, and editing and
    // deleting identify the record by the same field.
    TGridColumns columns{
        TGridColumn::hidden(QStringLiteral("ID")),
        {QStringLiteral("PersonalCode"), ColPersonalCode, TColumnKind::Integer},
        {AbsenceListField::Name, ColName},
        {AbsenceListField::LastName, ColLastName},
        {AbsenceListField::WorkingTimeTitle, ColWorkingTime},
        {AbsenceListField::WorkingShiftTitle, ColWorkingShift},
    };
    // Appended in the middle of the build so that the replacement stands between the shift and the
    // kind. For a subject without replacements the later columns simply move up by one.
    if (info.hasReplacement)
        columns.append({AbsenceListField::ReplacementLastName, ColReplacement});
    columns.append({AbsenceListField::KindTitle, spec.kindCaption});
    columns.append({info.dateColumn, spec.colDate, TColumnKind::Date});
    columns.append({QStringLiteral("FromHour"), ColFromHour});
    columns.append({QStringLiteral("ToHour"), ColToHour});
    columns.append({QStringLiteral("FromDate"), spec.colFromDate, TColumnKind::Date});
    columns.append({QStringLiteral("ToDate"), spec.colToDate, TColumnKind::Date});
    columns.append({QStringLiteral("Description"), ColDescription});
    grid->setColumns(columns);
    // The grid displays qryList, and onEdit and onDelete read the record from that query's current
    // row and not from the grid. Binding the grid to another query would make them act on the
    // wrong record.
    grid->bind(qryList);
    ContentLayout->addWidget(grid, 1);
    // Goes through the button instead of calling onEdit directly: click() does nothing on a
    // disabled button, so opening a row obeys the same enabled state as the button itself.
    connect(grid, &TDataGrid::activated, this, [this] { btnEdit->click(); });

    sImage2 = addBarButton(QStringLiteral("sImage2"), BaseIcon(QStringLiteral("print")), TipPrint, BarSide::Start);
    Print = addWindowAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), sImage2);
    connect(sImage2, &QToolButton::clicked, this, &TfrmAbsenceList::onPrint);

    // activated is emitted when the user picks an entry, not when code changes the index. That is
    // why FillData has to set the code box and the tick by itself.
    connect(cmbPersonalName, qOverload<int>(&QComboBox::activated), this, [this] {
        if (cmbPersonalName->count() == 0) {
            cmbPersonalName->setCurrentIndex(-1);
            return;
        }
        edtPersonalCode->setText(codeText(ComboKeyOrZero(cmbPersonalName)));
        chbPersonalCode->setChecked(true);
    });
    // Unticking clears the person, whether the user or the code did it, because toggled fires in
    // both cases. Ticking alone changes nothing.
    connect(chbPersonalCode, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            edtPersonalCode->clear();
            cmbPersonalName->setCurrentIndex(-1);
        }
    });
    connect(chbDate, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            edtDateFrom->setText(TodaySolar());
            edtDateTo->setText(TodaySolar());
        }
    });
    // Picking a day from either calendar switches the date filter on, so the user need not tick
    // the box as well. Unticking it puts both boxes back to today.
    for (SolarDateEdit *d : {edtDateFrom, edtDateTo})
        connect(d, &SolarDateEdit::datePicked, this, [this] { chbDate->setChecked(true); });
    connect(btnSearch, &QToolButton::clicked, this, &TfrmAbsenceList::Search);
    connect(btnShowAll, &QToolButton::clicked, this, &TfrmAbsenceList::ShowAll);
    // PickPerson gives no value when nobody was chosen; the filter then stays as it was.
    connect(btnSearchPersonal, &QToolButton::clicked, this, [this] {
        if (const auto code = PickPerson(this))
            FillData(*code);
    });
    Content->installEventFilter(this);

    // One entry form serves all additions and edits and is owned by this window as its child. It
    // carries the state of its last use, which its showEvent has to replace.
    entry = new TfrmAbsenceInsert(dm, spec, this);
    connect(entry, &TfrmAbsenceInsert::written, this, [this] { OpenList(); });
    RegisterGovernedWindow(spec.accessFormId, this);
}


void TfrmAbsenceList::OpenList()
{
    // The ID is taken before the query is reopened, since reopening moves to another row. The
    // empty check comes first because there is no current record to read in an empty list. If
    // record 42 was current, the grid is asked for 42 after the reload; on the first load current
    // is 0 and no lookup is made.
    const int current = grid->isEmpty() ? 0 : int(qryList.asInteger(QStringLiteral("ID")));
    OpenAbsenceList(qryList, *m_spec.info, m_filter);
    grid->refresh();
    if (current > 0)
        grid->locate(QStringLiteral("ID"), current);
}

void TfrmAbsenceList::Search()
{
    // The filter is built in a local and copied to m_filter once it has proved usable. If the
    // check below raises, the last good filter remains and later reloads, such as the one after a
    // save, still work with it.
    TAbsenceFilter f;
    if (chbDate->isChecked()) {
        f.byDate = true;
        f.FromDate = edtDateFrom->dateText();
        f.ToDate = edtDateTo->dateText();
    }
    if (chbPersonalCode->isChecked()) {
        f.byPerson = true;
        f.PersonalCode = ComboKeyOrZero(cmbPersonalName);
    }
    // An incomplete date raises before the filters change.
    AbsenceListSql(*m_spec.info, f);
    m_filter = f;
    OpenList();
}

void TfrmAbsenceList::ShowAll()
{
    // A default filter has neither byDate nor byPerson set. The check boxes and their values are
    // left alone, so pressing search afterwards applies them again.
    m_filter = TAbsenceFilter();
    OpenList();
}

void TfrmAbsenceList::FillData(int personalCode)
{
    // The key is read back from the combo after it is set, so the code box shows what the combo
    // really holds, not what was asked for. The filter is ticked only if that key is above 0.
    SetComboKey(cmbPersonalName, personalCode);
    edtPersonalCode->setText(codeText(ComboKeyOrZero(cmbPersonalName)));
    if (ComboKeyOrZero(cmbPersonalName) > 0)
        chbPersonalCode->setChecked(true);
}

void TfrmAbsenceList::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Skipping them keeps the user's filters and row; the set-up runs when the program
    // itself shows the window.
    if (!event->spontaneous()) {
        ApplyUserAccess(this, m_spec.accessFormId);
        edtDateFrom->calendar()->setSelectedDate(TodaySolar());
        edtDateTo->calendar()->setSelectedDate(TodaySolar());
        edtDateFrom->hideCalendar();
        edtDateTo->hideCalendar();
        // OpenList works from m_filter and not from the boxes, so it can run before they are set.
        OpenList();
        edtDateFrom->setText(TodaySolar());
        edtDateTo->setText(TodaySolar());
        fillPersons(qryPersonal, cmbPersonalName);
        // fillPersons restores the earlier selection, so the combo has to be emptied after it for
        // the window to start without a person.
        cmbPersonalName->setCurrentIndex(-1);
        edtPersonalCode->clear();
    }
    TfrmBase::showEvent(event);
}

bool TfrmAbsenceList::eventFilter(QObject *watched, QEvent *event)
{
    // Watches presses on the content area to fold the open calendars away. The event is still
    // passed on to the base class, so the click itself is not swallowed here.
    if (watched == Content && event->type() == QEvent::MouseButtonPress) {
        edtDateFrom->hideCalendar();
        edtDateTo->hideCalendar();
    }
    return TfrmBase::eventFilter(watched, event);
}

// Returns the keyboard to the grid after the entry form, so the user can go on with the arrow
// keys. The window is activated only while visible.
void TfrmAbsenceList::backFromEntry()
{
    if (isVisible())
        activateWindow();
    grid->view()->setFocus();
}

void TfrmAbsenceList::onInsert()
{
    // Mode and ID must be set before showEntry, because the form reads FormMode in its showEvent
    // and would otherwise open in the mode of its last use.
    entry->FormMode = fmNew;
    entry->EditID = 0;
    showEntry(entry);
    // Reloads whether or not something was saved. onEdit has no such call and relies on the form's
    // written signal instead.
    OpenList();
    backFromEntry();
}

void TfrmAbsenceList::onEdit()
{
    if (grid->isEmpty())
        return;
    // The ID is taken from the query's current record, which exists because an empty grid has
    // already returned. showEvent later loads the record by this ID.
    entry->EditID = int(qryList.asInteger(QStringLiteral("ID")));
    entry->FormMode = fmEdit;
    showEntry(entry);
    backFromEntry();
}

void TfrmAbsenceList::onDelete()
{
    if (grid->isEmpty())
        return;
    // The table name comes from the kind info, so the same code deletes leaves or missions.
    // Afterwards the grid is refreshed but the query is not reopened through OpenList.
    deleteCurrentRow(qryList, m_spec.info->table, QStringLiteral("ID"));
    grid->refresh();
    grid->view()->setFocus();
}

void TfrmAbsenceList::onPrint()
{
    if (grid->isEmpty()) {
        ShowMessage(MsgNothingToPrint, mtWarning);
        return;
    }
    // The report gets qryList as OpenList last filled it. Filter boxes changed since then have no
    // effect until the user searches.
    rpt::ShowReport(LeavePrints::ListReport(m_dm, *m_spec.info, qryList), this);
}

// -- the entry window ----------------------------------------------------------------------

TfrmAbsenceInsert::TfrmAbsenceInsert(TDM &dm, const TAbsenceWindowSpec &spec, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
    , m_spec(spec)
    , m_qryLookup(dm)
{
    const TAbsenceKindInfo &info = *spec.info;
    setObjectName(spec.entryName);
    setWindowTitle(spec.entryTitle);
    // The placeholder photo is looked up from the program's own folder, not from the current
    // directory, which depends on how the program was started.
    PlaceholderPath = PlaceholderPhotoPath(QCoreApplication::applicationDirPath());

    // Period and shift.
    auto *pnlShift = new QGroupBox(PnlPeriodShift, Content);
    pnlShift->setObjectName(QStringLiteral("pnlWorkingTime"));
    auto *shiftRow = new QHBoxLayout(pnlShift);
    cmbWorkingTime = lookupBox(pnlShift, QStringLiteral("cmbWorkingTime"));
    cmbWorkingShift = lookupBox(pnlShift, QStringLiteral("cmbWorkingShift"));
    shiftRow->addWidget(new QLabel(ColWorkingTime, pnlShift));
    shiftRow->addWidget(cmbWorkingTime, 1);
    shiftRow->addWidget(new QLabel(ColWorkingShift, pnlShift));
    shiftRow->addWidget(cmbWorkingShift, 1);
    ContentLayout->addWidget(pnlShift);

    // Employee (and replacement) boxes.
    auto *people = new QWidget(Content);
    auto *peopleGrid = new QGridLayout(people);
    peopleGrid->setContentsMargins(0, 0, 0, 0);
    edtPersonalCode = new QLineEdit(people);
    edtPersonalCode->setObjectName(QStringLiteral("edtPersonalCode"));
    edtPersonalCode->setReadOnly(true);
    edtPersonalCode->setFixedWidth(80);
    cmbPersonalName = lookupBox(people, QStringLiteral("cmbPersonalName"));
    btnSearchPersonal = smallButton(people, QStringLiteral("btnSearchPersonal"), QStringLiteral("person-search"), kPickTip);
    peopleGrid->addWidget(new QLabel(spec.employeeCaption, people), 0, 0);
    peopleGrid->addWidget(edtPersonalCode, 0, 1);
    peopleGrid->addWidget(cmbPersonalName, 0, 2);
    peopleGrid->addWidget(btnSearchPersonal, 0, 3);
    // For a subject without replacements these three widgets are not created. Code that uses them
    // must first test cmbPersonalName2, as the other methods here do. In spite of its name,
    // edtPersonal2Name shows the replacement's code.
    if (info.hasReplacement) {
        edtPersonal2Name = new QLineEdit(people);
        edtPersonal2Name->setObjectName(QStringLiteral("edtPersonal2Name"));
        edtPersonal2Name->setReadOnly(true);
        edtPersonal2Name->setFixedWidth(80);
        cmbPersonalName2 = lookupBox(people, QStringLiteral("cmbPersonalName2"));
        btnSearchPersonal2 = smallButton(people, QStringLiteral("btnSearchPersonal2"), QStringLiteral("person-search"), kPickTip);
        peopleGrid->addWidget(new QLabel(LblReplacement, people), 1, 0);
        peopleGrid->addWidget(edtPersonal2Name, 1, 1);
        peopleGrid->addWidget(cmbPersonalName2, 1, 2);
        peopleGrid->addWidget(btnSearchPersonal2, 1, 3);
    }
    peopleGrid->setColumnStretch(2, 1);
    ContentLayout->addWidget(people);

    // The employee's card.
    grpEmployee = new QGroupBox(GrpEmployee, Content);
    grpEmployee->setObjectName(QStringLiteral("grpEmployee"));
    auto *card = new QHBoxLayout(grpEmployee);
    imgPersonal = new TPictureBox(grpEmployee);
    imgPersonal->setObjectName(QStringLiteral("imgPersonal"));
    imgPersonal->setFixedSize(84, 105);
    imgPersonal->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    card->addWidget(imgPersonal);
    auto *facts = new QFormLayout;
    auto value = [&](const QString &name) {
        auto *l = new QLabel(grpEmployee);
        l->setObjectName(name);
        l->setMinimumWidth(120);
        // Every value starts beside its caption: a value of digits alone (a national code, a
        // date) would otherwise read as left-to-right text and sit at the far side.
        l->setAlignment(Qt::AlignAbsolute | Qt::AlignVCenter
                        | (grpEmployee->isRightToLeft() ? Qt::AlignRight : Qt::AlignLeft));
        return l;
    };
    lblNationalCode = value(QStringLiteral("lblNationalCode"));
    lblUnit = value(QStringLiteral("lblUnit"));
    lblHireDate = value(QStringLiteral("lblHireDate"));
    lblPost = value(QStringLiteral("lblPost"));
    facts->addRow(LblNationalCode, lblNationalCode);
    facts->addRow(LblUnit, lblUnit);
    facts->addRow(LblHireDate, lblHireDate);
    facts->addRow(LblPost, lblPost);
    card->addLayout(facts, 1);
    ContentLayout->addWidget(grpEmployee);

    // Kind and description.
    auto *kindRow = new QHBoxLayout;
    cmbKind = lookupBox(Content, spec.kindComboName);
    edtDescription = new QLineEdit(Content);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    kindRow->addWidget(new QLabel(spec.kindCaption, Content));
    kindRow->addWidget(cmbKind, 1);
    kindRow->addWidget(new QLabel(ColDescription, Content));
    kindRow->addWidget(edtDescription, 2);
    ContentLayout->addLayout(kindRow);

    // Hourly.
    auto *hourHead = new QHBoxLayout;
    // Both radio buttons have Content as parent, which is what makes them exclude each other:
    // checking one unchecks the other. Moving one into its panel would break that, and would also
    // disable it together with the panel.
    rdbHour = new QRadioButton(spec.hourCaption, Content);
    rdbHour->setObjectName(spec.hourRadioName);
    lblSumHour = new QLabel(ZeroHour, Content);
    lblSumHour->setObjectName(QStringLiteral("lblSumHour"));
    hourHead->addWidget(rdbHour);
    hourHead->addStretch(1);
    hourHead->addWidget(lblSumHour);
    ContentLayout->addLayout(hourHead);
    pnlHour = new QWidget(Content);
    pnlHour->setObjectName(QStringLiteral("pnlHour"));
    auto *hourRow = new QHBoxLayout(pnlHour);
    hourRow->setContentsMargins(24, 0, 0, 0);
    edtDate = new SolarDateEdit(pnlHour);
    edtDate->lineEdit()->setObjectName(spec.dateBoxName);
    // The mask fixes the shape, digits around a colon, but not the range: 99:99 fits it too. That
    // is why AbsenceTimeAccepted is asked before hours are summed. Left-to-right direction keeps
    // the hours before the minutes in a right-to-left window.
    auto timeBox = [&](const QString &name) {
        auto *e = new QLineEdit(pnlHour);
        e->setObjectName(name);
        e->setInputMask(QStringLiteral("90:00"));
        e->setText(ZeroHour);
        e->setFixedWidth(64);
        e->setLayoutDirection(Qt::LeftToRight);
        return e;
    };
    edtFromHour = timeBox(QStringLiteral("edtFromHour"));
    edtToHour = timeBox(QStringLiteral("edtToHour"));
    hourRow->addWidget(new QLabel(LblDate, pnlHour));
    hourRow->addWidget(edtDate);
    hourRow->addSpacing(12);
    hourRow->addWidget(new QLabel(LblFromHour, pnlHour));
    hourRow->addWidget(edtFromHour);
    hourRow->addWidget(new QLabel(ColToHour, pnlHour));
    hourRow->addWidget(edtToHour);
    hourRow->addStretch(1);
    ContentLayout->addWidget(pnlHour);

    // Daily.
    auto *dayHead = new QHBoxLayout;
    rdbDay = new QRadioButton(spec.dayCaption, Content);
    rdbDay->setObjectName(spec.dayRadioName);
    lblSumDay = new QLabel(QStringLiteral("0"), Content);
    lblSumDay->setObjectName(QStringLiteral("lblSumDay"));
    dayHead->addWidget(rdbDay);
    dayHead->addStretch(1);
    dayHead->addWidget(lblSumDay);
    ContentLayout->addLayout(dayHead);
    pnlDay = new QWidget(Content);
    pnlDay->setObjectName(QStringLiteral("pnlDay"));
    auto *dayRow = new QHBoxLayout(pnlDay);
    dayRow->setContentsMargins(24, 0, 0, 0);
    edtFromDate = new SolarDateEdit(pnlDay);
    edtFromDate->lineEdit()->setObjectName(QStringLiteral("edtFromDate"));
    edtToDate = new SolarDateEdit(pnlDay);
    edtToDate->lineEdit()->setObjectName(spec.toDateBoxName);
    dayRow->addWidget(new QLabel(LblFromDate, pnlDay));
    dayRow->addWidget(edtFromDate);
    dayRow->addSpacing(12);
    dayRow->addWidget(new QLabel(LblToDate, pnlDay));
    dayRow->addWidget(edtToDate);
    dayRow->addStretch(1);
    ContentLayout->addWidget(pnlDay);
    ContentLayout->addStretch(1);
    // The boxes start empty, so a new entry cannot carry a date that the user did not enter.
    for (SolarDateEdit *d : {edtDate, edtFromDate, edtToDate})
        d->clear();

    // Bar: OK, print, back.
    sImage2 = addBarButton(QStringLiteral("sImage2"), BaseIcon(QStringLiteral("print")), TipPrint, BarSide::Start);
    Print = addWindowAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), sImage2);
    connect(sImage2, &QToolButton::clicked, this, &TfrmAbsenceInsert::onPrintButton);
    // The menu exists for leave alone, and onPrintButton uses its presence to decide between the
    // three layouts and the single mission order.
    if (info.subject == TAbsenceSubject::Leave) {
        PopupMenu1 = new QMenu(this);
        PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
        const QString captions[] = {MenuLayout1, MenuLayout2, MenuLayout3};
        for (int layout = 1; layout <= 3; ++layout) {
            QAction *a = PopupMenu1->addAction(captions[layout - 1]);
            a->setObjectName(QStringLiteral("mnuPrint%1").arg(layout));
            // layout is captured by value; a reference to the loop variable would no longer be
            // valid when the action is triggered. Item 1 shows captions[0] and calls
            // PrintRequest(1).
            connect(a, &QAction::triggered, this, [this, layout] { PrintRequest(layout); });
        }
    }

    // clicked reacts to the user alone, unlike toggled. The setChecked calls in showEvent
    // therefore do not run KindChanged, and showEvent has to update the panels itself.
    connect(rdbHour, &QRadioButton::clicked, this, &TfrmAbsenceInsert::KindChanged);
    connect(rdbDay, &QRadioButton::clicked, this, &TfrmAbsenceInsert::KindChanged);
    connect(cmbPersonalName, qOverload<int>(&QComboBox::activated), this, [this] {
        if (cmbPersonalName->count() > 0)
            showEmployee(ComboKeyOrZero(cmbPersonalName));
    });
    connect(btnSearchPersonal, &QToolButton::clicked, this, [this] {
        if (const auto code = PickPerson(this))
            setEmployee(*code);
    });
    if (cmbPersonalName2) {
        connect(cmbPersonalName2, qOverload<int>(&QComboBox::activated), this, [this] {
            if (cmbPersonalName2->count() > 0)
                edtPersonal2Name->setText(codeText(ComboKeyOrZero(cmbPersonalName2)));
        });
        connect(btnSearchPersonal2, &QToolButton::clicked, this, [this] {
            if (const auto code = PickPerson(this))
                setReplacement(*code);
        });
    }
    // The two panels are watched besides Content so that a press on their free area also closes
    // the calendars.
    for (QWidget *panel : {Content, pnlHour, pnlDay})
        panel->installEventFilter(this);
    setMinimumWidth(640);
}


// Runs on each show, before keys are set, so that entries added to the tables since the last use
// can be selected. One query object serves all the boxes in turn.
void TfrmAbsenceInsert::fillLookups()
{
    FillDualComboBox(m_qryLookup, cmbWorkingTime, QStringLiteral("WorkingTime_tbl"), QStringLiteral("Title"),
                     QStringLiteral("WorkingTimeID"));
    FillDualComboBox(m_qryLookup, cmbWorkingShift, QStringLiteral("WorkingShift_tbl"), QStringLiteral("Title"),
                     QStringLiteral("WorkingShiftID"));
    fillPersons(m_qryLookup, cmbPersonalName);
    if (cmbPersonalName2)
        fillPersons(m_qryLookup, cmbPersonalName2);
    FillDualComboBox(m_qryLookup, cmbKind, m_spec.info->kindTable, QStringLiteral("Title"), QStringLiteral("ID"));
}

// Shows the card of the person the combo ends up holding, so the card and the name cannot disagree
// when the code is not in the list.
void TfrmAbsenceInsert::setEmployee(int code)
{
    SetComboKey(cmbPersonalName, code);
    showEmployee(ComboKeyOrZero(cmbPersonalName));
}

void TfrmAbsenceInsert::setReplacement(int code)
{
    // Lets callers pass a replacement code for either subject; for missions it is ignored.
    if (!cmbPersonalName2)
        return;
    SetComboKey(cmbPersonalName2, code);
    edtPersonal2Name->setText(codeText(ComboKeyOrZero(cmbPersonalName2)));
}

void TfrmAbsenceInsert::clearEmployee()
{
    // If the placeholder file cannot be loaded, the picture is emptied, so the photo of the person
    // shown before does not remain.
    if (!imgPersonal->loadJpegFile(PlaceholderPath))
        imgPersonal->clearPicture();
    for (QLabel *l : {lblNationalCode, lblUnit, lblHireDate, lblPost})
        l->clear();
}

void TfrmAbsenceInsert::showEmployee(int code)
{
    const TEmployeeCard card = EmployeeCard(m_dm, code);
    // The code is shown only when the card was found, so an unknown code leaves the box empty
    // along with the rest of the card.
    edtPersonalCode->setText(codeText(card.found ? code : 0));
    if (!card.found) {
        clearEmployee();
        return;
    }
    // No stored picture (or bytes that are none): the placeholder.
    if (card.Image.isEmpty() || !imgPersonal->setJpeg(card.Image)) {
        if (!imgPersonal->loadJpegFile(PlaceholderPath))
            imgPersonal->clearPicture();
    }
    lblNationalCode->setText(card.NationalCode);
    lblUnit->setText(card.Unit);
    lblHireDate->setText(card.HireDate);
    lblPost->setText(card.Post);
}

void TfrmAbsenceInsert::enablePanels()
{
    // Switching disables the other panel but keeps its contents, and Input() still reads them. The
    // Type field tells which half counts.
    const bool hourly = rdbHour->isChecked();
    pnlHour->setEnabled(hourly);
    pnlDay->setEnabled(!hourly);
}

void TfrmAbsenceInsert::KindChanged()
{
    // While a stored record is edited the values stay, so the user can switch kinds and back
    // without losing them.
    if (FormMode == fmNew) {
        // A new entry starts the kind it switches to from nothing.
        // An empty date shows empty (the stored placeholder is never a date to look at).
        for (SolarDateEdit *d : {edtFromDate, edtToDate, edtDate})
            d->clear();
        edtFromHour->setText(ZeroHour);
        edtToHour->setText(ZeroHour);
    }
    enablePanels();
}

void TfrmAbsenceInsert::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        for (SolarDateEdit *d : {edtDate, edtFromDate, edtToDate}) {
            d->calendar()->setSelectedDate(TodaySolar());
            d->hideCalendar();
        }
        // Must come before keys are set below, since a combo can only select an entry it already
        // holds.
        fillLookups();
        if (FormMode == fmNew) {
            if (!rdbHour->isChecked()) {
                rdbHour->setChecked(true);
                KindChanged();
            }
            enablePanels();
            // Key 0 stands for no choice, the same convention in which ComboKeyOrZero reads the
            // boxes back.
            for (QComboBox *c : {cmbPersonalName, cmbWorkingTime, cmbWorkingShift, cmbKind})
                SetComboKey(c, 0);
            edtPersonalCode->clear();
            if (cmbPersonalName2) {
                SetComboKey(cmbPersonalName2, 0);
                edtPersonal2Name->clear();
            }
            edtDescription->clear();
            edtFromHour->setText(ZeroHour);
            edtToHour->setText(ZeroHour);
            // The labels count the entry shown, not the last one printed.
            lblSumHour->setText(ZeroHour);
            lblSumDay->setText(QStringLiteral("0"));
            clearEmployee();
        } else {
            TAbsenceInput in;
            if (LoadAbsenceInput(m_dm, *m_spec.info, EditID, &in)) {
                SetComboKey(cmbWorkingTime, in.WorkingTimeID);
                SetComboKey(cmbWorkingShift, in.WorkingShiftID);
                SetComboKey(cmbKind, in.KindID);
                // setEmployee also loads the employee's card, while setReplacement does nothing
                // when the window has no replacement box.
                setEmployee(in.PersonalCode);
                setReplacement(in.PersonalCode2);
                edtDescription->setText(in.Description);
                edtFromHour->setText(in.FromHour);
                edtToHour->setText(in.ToHour);
                for (auto [box, date] : {std::pair{edtDate, in.Date}, std::pair{edtFromDate, in.FromDate},
                                         std::pair{edtToDate, in.ToDate}}) {
                    // The placeholder is stored where a record has no date for a box. It is shown
                    // as an empty box, since it is not a date the user could have meant.
                    if (date == PlaceholderDate)
                        box->clear();
                    else
                        box->setText(date);
                }
                (in.Type == atDaily ? rdbDay : rdbHour)->setChecked(true);
                // Needed because setChecked does not emit clicked, so KindChanged has not run.
                enablePanels();
                // The labels count the record loaded, never the entry shown before it.
                const bool hoursRead = AbsenceTimeAccepted(in.FromHour) && AbsenceTimeAccepted(in.ToHour);
                lblSumHour->setText(in.Type == atHourly && hoursRead ? AbsenceHours(in.FromHour, in.ToHour)
                                                                      : ZeroHour);
                const bool daysRead = in.Type == atDaily && IsProgramDate(in.FromDate) && IsProgramDate(in.ToDate);
                lblSumDay->setText(daysRead ? QString::number(AbsenceDays(in.FromDate, in.ToDate))
                                            : QStringLiteral("0"));
            }
        }
    }
    TfrmBaseInsert::showEvent(event);
}

bool TfrmAbsenceInsert::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress && (watched == Content || watched == pnlHour || watched == pnlDay))
        for (SolarDateEdit *d : {edtDate, edtFromDate, edtToDate})
            d->hideCalendar();
    return TfrmBaseInsert::eventFilter(watched, event);
}

TAbsenceInput TfrmAbsenceInsert::Input() const
{
    TAbsenceInput in;
    in.PersonalCode = ComboKeyOrZero(cmbPersonalName);
    in.WorkingTimeID = ComboKeyOrZero(cmbWorkingTime);
    in.WorkingShiftID = ComboKeyOrZero(cmbWorkingShift);
    in.KindID = ComboKeyOrZero(cmbKind);
    // Without a replacement box the code is 0, the same value as an empty choice.
    in.PersonalCode2 = cmbPersonalName2 ? ComboKeyOrZero(cmbPersonalName2) : 0;
    // Daily must be checked explicitly; in any other state the entry counts as hourly.
    in.Type = rdbDay->isChecked() ? atDaily : atHourly;
    in.Date = edtDate->dateText();
    in.FromDate = edtFromDate->dateText();
    in.ToDate = edtToDate->dateText();
    // displayText keeps the colon and the blanks of the mask, while text() drops the blanks. With
    // one hour digit typed the box gives "8 :30", so the positions of the characters stay fixed.
    in.FromHour = edtFromHour->displayText();
    in.ToHour = edtToHour->displayText();
    in.Description = edtDescription->text();
    return in;
}

void TfrmAbsenceInsert::onOk()
{
    const bool editing = FormMode == fmEdit;
    // An ID of 0 tells SaveAbsence to insert. The callback lets the saving code put a question to
    // the user without depending on a dialog itself.
    const TAbsenceSave saved = SaveAbsence(m_dm, *m_spec.info, Input(), editing ? EditID : 0,
                                           [](const QString &question) { return AskYesNo(question); });
    if (saved.declined)
        return; // the window stays open to correct the hours
    if (!saved.check.passed()) {
        ShowMessage(saved.check.message, mtWarning);
        // Links the field name reported by the check to the control that holds it, so the cursor
        // lands on the value to correct. The date is keyed by dateColumn because its column name
        // differs between leave and mission. A new checked field needs an entry here.
        const FieldControls fields{{AbsenceFields::Employee, cmbPersonalName},
                                   {AbsenceFields::WorkingTime, cmbWorkingTime},
                                   {AbsenceFields::WorkingShift, cmbWorkingShift},
                                   {AbsenceFields::FromHour, edtFromHour},
                                   {AbsenceFields::ToHour, edtToHour},
                                   {m_spec.info->dateColumn, edtDate->lineEdit()},
                                   {AbsenceFields::FromDate, edtFromDate->lineEdit()},
                                   {AbsenceFields::ToDate, edtToDate->lineEdit()}};
        FocusField(this, fields, saved.check.field);
        return;
    }
    ShowMessage(editing ? m_spec.info->msgEdited : m_spec.info->msgInserted, mtOk);
    // Emitted after a successful save and before the form closes, so the list is reloaded by the
    // time the form is gone.
    Q_EMIT written(saved.id);
    close();
}

void TfrmAbsenceInsert::RefreshLabels()
{
    // For leave both totals are refreshed whichever kind is checked; for a mission just the total
    // of the checked kind. PrintRequest calls this before PrintValues, which takes the totals from
    // the labels.
    const TAbsenceInput in = Input();
    const bool leave = m_spec.info->subject == TAbsenceSubject::Leave;
    // The hours: both time boxes checked in turn; a wrong one says so and keeps the label.
    if (leave || in.Type == atHourly) {
        // The first wrong box ends the check, so the user sees one message and the cursor goes to
        // that box. If both are wrong, the from box is reported.
        if (!AbsenceTimeAccepted(in.FromHour)) {
            ShowMessage(MsgWrongTime, mtWarning);
            edtFromHour->setFocus();
        } else if (!AbsenceTimeAccepted(in.ToHour)) {
            ShowMessage(MsgWrongTime, mtWarning);
            edtToHour->setFocus();
        } else {
            lblSumHour->setText(AbsenceHours(in.FromHour, in.ToHour));
        }
    }
    // The days as stored: first through last day, both counted.
    // A box left empty holds blanks, which are no date (and no digits to read).
    auto isDate = [](const QString &text) {
        // The date check raises on text it cannot read, such as an empty box. Here that means "no
        // date" and not an error, so it becomes false; other exceptions pass through.
        try {
            return Date_IsValidDate(text, dbSolar);
        } catch (const RostivalError &) {
            return false;
        }
    };
    // Both ends must be dates before the days are counted; otherwise the label keeps its text.
    if ((leave || in.Type == atDaily) && isDate(in.FromDate) && isDate(in.ToDate))
        lblSumDay->setText(QString::number(AbsenceDays(in.FromDate, in.ToDate)));
}

LeavePrints::TPrintValues TfrmAbsenceInsert::PrintValues() const
{
    using namespace LeavePrints;
    TPrintValues v;
    const int code = ComboKeyOrZero(cmbPersonalName);
    // The card is read from the database again, since the form keeps no copy and does not show the
    // father's name, which the print needs.
    const TEmployeeCard card = EmployeeCard(m_dm, code);
    v[Key::Date] = Date_CurrentDate(dbSolar);
    v[Key::EmployeeName] = ComboPersonName(cmbPersonalName);
    v[Key::EmployeeCode] = codeText(code);
    v[Key::FatherName] = card.FatherName;
    v[Key::Unit] = card.Unit;
    // Without a replacement box these keys are not set at all, as opposed to being set to empty
    // text.
    if (cmbPersonalName2) {
        const int code2 = ComboKeyOrZero(cmbPersonalName2);
        const TEmployeeCard card2 = EmployeeCard(m_dm, code2);
        v[Key::ReplacementName] = ComboPersonName(cmbPersonalName2);
        v[Key::ReplacementCode] = codeText(code2);
        v[Key::ReplacementFatherName] = card2.FatherName;
        v[Key::ReplacementUnit] = card2.Unit;
    }
    v[Key::FromHour] = edtFromHour->displayText();
    v[Key::ToHour] = edtToHour->displayText();
    // A date box without a date prints nothing ("در تاریخ 1300/00/00" was printed).
    auto date = [](const SolarDateEdit *box) {
        const QString text = box->dateText();
        // Slashes are removed from a copy and the rest trimmed: an empty box leaves nothing and
        // prints nothing, while 1403/05/12 leaves 14030512 and is printed with its slashes as
        // typed. The placeholder has digits and would pass that test, so it is compared
        // separately.
        return QString(text).remove(u'/').trimmed().isEmpty() || text == PlaceholderDate ? QString() : text;
    };
    v[Key::HourlyDate] = date(edtDate);
    v[Key::Hours] = lblSumHour->text();
    v[Key::FromDate] = date(edtFromDate);
    v[Key::ToDate] = date(edtToDate);
    v[Key::Days] = lblSumDay->text();
    v[Key::Kind] = cmbKind->currentText();
    v[Key::Description] = edtDescription->text();
    // Hourly and daily values are both collected above, whichever radio is checked. The choice by
    // kind is left to OnlyValuesOf, which gets the same test of rdbDay as Input().
    return OnlyValuesOf(v, rdbDay->isChecked() ? atDaily : atHourly);
}

void TfrmAbsenceInsert::PrintRequest(int layout)
{
    // Has to come first: the totals printed are the texts of the labels, which otherwise show the
    // state at opening or at the previous print and not the boxes as they stand now.
    RefreshLabels();
    // Layout 0 is the mission order, whose template depends on whether daily is checked; 1 to 3
    // are the leave request layouts from the menu.
    rpt::Report report(layout == 0 ? LeavePrints::MissionOrderTemplate(rdbDay->isChecked())
                                   : LeavePrints::RequestTemplate(layout));
    report.addDataset(rpt::settingsDataset(m_dm));
    LeavePrints::FillValues(report, PrintValues());
    rpt::ShowReport(report, this);
}

void TfrmAbsenceInsert::onPrintButton()
{
    // popup() returns at once, and printing starts later from the chosen action's triggered
    // signal. Closing the menu without a choice prints nothing.
    if (PopupMenu1)
        PopupMenu1->popup(QCursor::pos());
    else
        PrintRequest(0);
}
