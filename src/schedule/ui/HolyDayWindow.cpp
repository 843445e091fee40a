/*
 * Builds and runs the window that keeps the holidays of a work period and shift. The two combos at
 * the top choose the pair; a choice runs the list query again, and a row picked up by m_record
 * fills the entry boxes. onEdit saves both new and loaded holidays: it checks, builds the record,
 * writes it and lists again. m_record knows which row the boxes came from, so code that starts a
 * new entry calls forget() before it lists. The copy panel takes the pair at the top as its source
 * and has its own two combos for the target.
 */
#include "schedule/ui/HolyDayWindow.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "app/ui/SvgIcon.h"
#include "app/ui/UGeneral.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "schedule/core/HolyDay.h"
#include "schedule/core/ScheduleTexts.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/HolyDayPrint.h"
#include "reports/engine/ui/PreviewPort.h"
#include "schedule/ui/PeriodShiftChooser.h"
#include "users/ui/AccessControl.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableView>

using namespace ScheduleText;

namespace {

QIcon scheduleIcon(const QString &name)
{
    return SvgIcon(QStringLiteral(":/icons/schedule/%1.svg").arg(name));
}

QFrame *newPanel(const QString &name, QWidget *parent)
{
    auto *panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    return panel;
}

// A box that only displays a time: it cannot be edited and is skipped by Tab and by clicks.
QLineEdit *newTimeLine(const QString &name, QWidget *parent)
{
    auto *line = new QLineEdit(parent);
    line->setObjectName(name);
    line->setReadOnly(true);
    line->setFocusPolicy(Qt::NoFocus);
    // Keeps the time reading from left to right whatever the direction of the window around it.
    line->setLayoutDirection(Qt::LeftToRight);
    line->setAlignment(Qt::AlignCenter);
    // Measured in the box's own font, two characters wider than "HH:MM", with some pixels added
    // around the text.
    line->setFixedWidth(line->fontMetrics().horizontalAdvance(QStringLiteral("000:000")) + 18);
    return line;
}

QComboBox *newCombo(const QString &name, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->setMinimumWidth(200);
    return combo;
}

} // namespace

TfrmHolyDay::TfrmHolyDay(TDM &dm, QWidget *parent)
    : TfrmBase(parent)
    , qryHolyDay(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmHolyDay"));
    setWindowTitle(HolyDayTitle);
    resize(820, 640);

    // Top panel.
    pnlTop = newPanel(QStringLiteral("pnlTop"), Content);
    auto *top = new QGridLayout(pnlTop);
    top->setHorizontalSpacing(10);
    cmbWorkingTime = newCombo(QStringLiteral("cmbWorkingTime"), pnlTop);
    cmbWorkingShift = newCombo(QStringLiteral("cmbWorkingShift"), pnlTop);
    edtEntryTime = newTimeLine(QStringLiteral("edtEntryTime"), pnlTop);
    edtExitTime = newTimeLine(QStringLiteral("edtExitTime"), pnlTop);
    edtEntryTimeSpecific = newTimeLine(QStringLiteral("edtEntryTimeSpecific"), pnlTop);
    edtExitTimeSpecific = newTimeLine(QStringLiteral("edtExitTimeSpecific"), pnlTop);
    top->addWidget(new QLabel(LblWorkingTimeColon, pnlTop), 0, 0);
    top->addWidget(cmbWorkingTime, 0, 1);
    top->addWidget(new QLabel(LblWorkingShiftColon, pnlTop), 1, 0);
    top->addWidget(cmbWorkingShift, 1, 1);
    // Puts one "from - to" pair into column 3 of the grid. Column 2 is an empty gap and column 4
    // takes the spare width, so the combos and times stay together at one side.
    auto timeLine = [&](int row, const QString &caption, QLineEdit *from, QLineEdit *to) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        line->addWidget(new QLabel(caption, pnlTop));
        line->addWidget(from);
        line->addWidget(new QLabel(LblTo, pnlTop));
        line->addWidget(to);
        line->addStretch(1);
        top->addLayout(line, row, 3);
    };
    top->setColumnMinimumWidth(2, 24);
    timeLine(0, LblNormal, edtEntryTime, edtExitTime);
    timeLine(1, LblSpecial, edtEntryTimeSpecific, edtExitTimeSpecific);
    top->setColumnStretch(4, 1);
    ContentLayout->addWidget(pnlTop);

    // Grid of the chosen period and shift.
    DBGridEh1 = new TDataGrid(QStringLiteral("DBGridEh1"), Content);
    // The ID columns are hidden but still needed: HoliDayID is the key by which ListHolidays finds
    // a row again and m_record recognises the loaded one.
    DBGridEh1->setColumns({
        TGridColumn::hidden(QStringLiteral("HoliDayID")),
        TGridColumn::hidden(QStringLiteral("WorkingTimeID")),
        TGridColumn::hidden(QStringLiteral("WorkingShiftID")),
        {QStringLiteral("DateHoliday"), ColDateHoliday, TColumnKind::Date},
        {QStringLiteral("Description"), ColDescription},
    });
    DBGridEh1->bind(qryHolyDay);
    ContentLayout->addWidget(DBGridEh1, 1);
    m_record = new TLoadedRecord(DBGridEh1, QStringLiteral("HoliDayID"), this);
    connect(m_record, &TLoadedRecord::loadRequested, this, &TfrmHolyDay::loadHoliday);

    // Entry panel.
    pnlEntry = newPanel(QStringLiteral("pnlEntry"), Content);
    auto *entry = new QHBoxLayout(pnlEntry);
    entry->setSpacing(10);
    edtDateHoliday = new SolarDateEdit(pnlEntry);
    edtDateHoliday->setObjectName(QStringLiteral("dtpDateHoliday"));
    // The inner line edit has its own name because it, not the surrounding date control, takes the
    // focus after a failed check.
    edtDateHoliday->lineEdit()->setObjectName(QStringLiteral("edtDateHoliday"));
    edtDescription = new QLineEdit(pnlEntry);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    entry->addWidget(new QLabel(LblDateHoliday, pnlEntry));
    entry->addWidget(edtDateHoliday);
    entry->addSpacing(16);
    entry->addWidget(new QLabel(LblDescriptionColon, pnlEntry));
    entry->addWidget(edtDescription, 1);
    ContentLayout->addWidget(pnlEntry);

    // Copy panel.
    pnlCopy = newPanel(QStringLiteral("pnlCopy"), Content);
    auto *copy = new QHBoxLayout(pnlCopy);
    copy->setSpacing(8);
    cmbTargetWorkingTime = newCombo(QStringLiteral("cmbTargetWorkingTime"), pnlCopy);
    cmbTargetWorkingShift = newCombo(QStringLiteral("cmbTargetWorkingShift"), pnlCopy);
    AdvMetroButton1 = new QPushButton(BtnCopyOk, pnlCopy);
    AdvMetroButton1->setObjectName(QStringLiteral("AdvMetroButton1"));
    // In a dialog, Enter would otherwise press this button while the focus is in another box.
    AdvMetroButton1->setAutoDefault(false);
    btnCopyBack = new QPushButton(BtnCopyBack, pnlCopy);
    btnCopyBack->setObjectName(QStringLiteral("btnCopyBack"));
    btnCopyBack->setAutoDefault(false);
    copy->addWidget(new QLabel(LblWorkingTimeColon, pnlCopy));
    copy->addWidget(cmbTargetWorkingTime);
    copy->addSpacing(10);
    copy->addWidget(new QLabel(LblWorkingShiftColon, pnlCopy));
    copy->addWidget(cmbTargetWorkingShift);
    copy->addStretch(1);
    copy->addWidget(AdvMetroButton1);
    copy->addWidget(btnCopyBack);
    // Hidden until onCopy shows it.
    pnlCopy->hide();
    ContentLayout->addWidget(pnlCopy);

    // Bar: the list window's new / save / delete, then copy and print.
    btnEdit->setToolTip(TipSave);
    AdvMetroButton3 = addBarButton(QStringLiteral("AdvMetroButton3"), scheduleIcon(QStringLiteral("copy-holidays")),
                                   TipCopy, BarSide::Start);
    sImage2 = addBarButton(QStringLiteral("sImage2"), BaseIcon(QStringLiteral("print")), TipPrint, BarSide::Start);
    Print = addWindowAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), sImage2);

    connect(cmbWorkingTime, &QComboBox::currentIndexChanged, this, &TfrmHolyDay::onWorkingTimeChosen);
    connect(cmbWorkingShift, &QComboBox::currentIndexChanged, this, &TfrmHolyDay::onWorkingShiftChosen);
    connect(AdvMetroButton3, &QToolButton::clicked, this, &TfrmHolyDay::onCopy);
    connect(sImage2, &QToolButton::clicked, this, &TfrmHolyDay::onPrint);
    connect(AdvMetroButton1, &QPushButton::clicked, this, &TfrmHolyDay::onCopyOk);
    connect(btnCopyBack, &QPushButton::clicked, this, &TfrmHolyDay::onCopyBack);

    // A click on any panel closes an open calendar.
    for (QWidget *panel : {static_cast<QWidget *>(pnlTop), static_cast<QWidget *>(pnlEntry),
                           static_cast<QWidget *>(pnlCopy), Content})
        panel->installEventFilter(this);

    RegisterGovernedWindow(AccessFormId, this);
}

// 0 stands for "nothing chosen"; the handlers test for it before they act.
int TfrmHolyDay::workingTimeKey() const { return ComboKeyOrZero(cmbWorkingTime); }
int TfrmHolyDay::workingShiftKey() const { return ComboKeyOrZero(cmbWorkingShift); }

void TfrmHolyDay::fillLists(QComboBox *period, QComboBox *shift)
{
    FillPeriodShiftCombos(m_dm, period, shift);
}

void TfrmHolyDay::clearTimeLines()
{
    for (QLineEdit *line : {edtEntryTime, edtExitTime, edtEntryTimeSpecific, edtExitTimeSpecific})
        line->clear();
}

// Always lists by what the two combos hold now, so they must be set before the call. The row to
// stand on is looked up after the refresh, once the grid shows the new rows; with an ID of 0 the
// search is left out.
void TfrmHolyDay::ListHolidays(int standOnHoliDayId)
{
    qryHolyDay.setSql(HolyDayListSql(workingTimeKey(), workingShiftKey()));
    qryHolyDay.open();
    DBGridEh1->refresh();
    if (standOnHoliDayId > 0)
        DBGridEh1->locate(QStringLiteral("HoliDayID"), standOnHoliDayId);
}

void TfrmHolyDay::showEvent(QShowEvent *event)
{
    // A spontaneous show comes from the window system, such as restoring a minimised window.
    // Resetting then would throw away what the user has typed.
    if (!event->spontaneous()) {
        ApplyUserAccess(this, AccessFormId);
        {
            // Filling a combo changes its current index, which would run the handlers while the
            // lists are half filled. The list is read once further down instead.
            const QSignalBlocker blockPeriod(cmbWorkingTime);
            const QSignalBlocker blockShift(cmbWorkingShift);
            fillLists(cmbWorkingTime, cmbWorkingShift);
            SetComboKey(cmbWorkingTime, 0);
            SetComboKey(cmbWorkingShift, 0);
        }
        clearTimeLines();
        edtDateHoliday->setText(TodaySolar());
        edtDateHoliday->hideCalendar();
        edtDateHoliday->calendar()->setSelectedDate(TodaySolar());
        closeCopyPanel();
        FormMode = fmNew;
        // Before ListHolidays, so that listing does not load a row into the boxes just reset.
        m_record->forget();
        ListHolidays();
        RepeatDate = 0;
    }
    TfrmBase::showEvent(event);
    if (!event->spontaneous())
        cmbWorkingTime->setFocus(Qt::OtherFocusReason);
}

bool TfrmHolyDay::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress
        && (watched == pnlTop || watched == pnlEntry || watched == pnlCopy || watched == Content))
        edtDateHoliday->hideCalendar();
    // The click is passed on, not swallowed: closing the calendar is only a side effect of it.
    return TfrmBase::eventFilter(watched, event);
}

void TfrmHolyDay::onWorkingTimeChosen()
{
    // Clearing the combo does not list again; the code that clears it does so itself where needed.
    if (workingTimeKey() == 0)
        return;
    ListHolidays();
    // The time lines follow the period too, so they never show a shift of another period.
    if (workingShiftKey() != 0)
        showShiftTimes();
}

// Lists again and shows the shift's times. The period may still be unchosen here; the times then
// stay blank unless the shift is stored with period 0.
void TfrmHolyDay::onWorkingShiftChosen()
{
    if (workingShiftKey() == 0)
        return;
    ListHolidays();
    showShiftTimes();
}

void TfrmHolyDay::showShiftTimes()
{
    // The shift's times only when it belongs to the chosen period.
    const auto times = ShiftTimesOf(m_dm, workingTimeKey(), workingShiftKey());
    // Without a match all four boxes are emptied, so the times of the shift shown before do not
    // remain.
    edtEntryTime->setText(times ? times->EntryTime : QString());
    edtExitTime->setText(times ? times->ExitTime : QString());
    edtEntryTimeSpecific->setText(times ? times->EntryTimeSpecific : QString());
    edtExitTimeSpecific->setText(times ? times->ExitTimeSpecific : QString());
}

void TfrmHolyDay::loadHoliday()
{
    // The query is moved to the grid's current row before any value is read; with no current row,
    // or when the move fails, the boxes keep what they hold.
    const int recNo = DBGridEh1->currentRecNo();
    if (recNo <= 0 || !qryHolyDay.moveTo(recNo))
        return;
    FormMode = fmEdit;
    RepeatDate = int(qryHolyDay.asInteger(QStringLiteral("intDateHoliday")));
    edtDateHoliday->setText(qryHolyDay.asString(QStringLiteral("DateHoliday")));
    edtDescription->setText(qryHolyDay.asString(QStringLiteral("Description")));
    // The row belongs to the chosen period and shift already: nothing to relist.
    const QSignalBlocker blockPeriod(cmbWorkingTime);
    const QSignalBlocker blockShift(cmbWorkingShift);
    SetComboKey(cmbWorkingTime, int(qryHolyDay.asInteger(QStringLiteral("WorkingTimeID"))));
    SetComboKey(cmbWorkingShift, int(qryHolyDay.asInteger(QStringLiteral("WorkingShiftID"))));
}

void TfrmHolyDay::onInsert()
{
    // The boxes hold a new holiday from here on: re-listing does not load a row into them.
    FormMode = fmNew;
    m_record->forget();
    clearTimeLines();
    {
        const QSignalBlocker blockPeriod(cmbWorkingTime);
        const QSignalBlocker blockShift(cmbWorkingShift);
        SetComboKey(cmbWorkingTime, 0);
        SetComboKey(cmbWorkingShift, 0);
    }
    edtDescription->clear();
    edtDateHoliday->setText(TodaySolar());
    ListHolidays();
}

// Maps the field names that a check returns to the controls that get the focus. It serves both the
// save and the copy, hence the target combo among them.
FieldControls TfrmHolyDay::fieldControls() const
{
    return {{HolyDayFields::WorkingTime, cmbWorkingTime},
            {HolyDayFields::DateHoliday, edtDateHoliday->lineEdit()},
            {HolyDayFields::TargetWorkingTime, cmbTargetWorkingTime}};
}

// Whether this adds or changes is decided by m_record->loaded(), not by FormMode. The key of the
// loaded row goes into the check along with the mode.
void TfrmHolyDay::onEdit()
{
    const int period = workingTimeKey();
    const int shift = workingShiftKey();
    const QString date = edtDateHoliday->dateText();
    // An incomplete date raises while the duplicates are counted: the error box reports it.
    const TCheck check = ValidationHolyDay(m_dm, m_record->loaded() ? fmEdit : fmNew, period, shift, date,
                                          m_record->key());
    if (!check.passed()) {
        ShowCheck(this, check, fieldControls());
        return;
    }

    const THolyDayMaper maper = MakeHolyDayMaper(m_dm, period, shift, date, edtDescription->text());
    HoliDay = maper.HoliDayID;
    // For a new holiday the ID is already in the record before the insert, which lets the list
    // stand on the new row afterwards.
    int written = HoliDay;
    // The holiday saved is the one loaded into the boxes, whatever row the grid stands on.
    const bool edit = m_record->loaded();
    if (edit)
        written = m_record->key();
    // When the write fails, the method ends here: no success message appears and the boxes keep
    // their values for another try.
    if (!Guarded([&] {
            if (edit)
                EditHolyDay(m_dm, written, maper);
            else
                InsertHolyDay(m_dm, maper);
        }))
        return;
    ShowMessage(edit ? MsgEdited : MsgInserted, mtOk);

    FormMode = fmNew;
    // Forgotten before the list is read, so standing on the saved row does not load it back into
    // the boxes. The period and shift stay chosen, ready for the next holiday of the same pair.
    m_record->forget();
    ListHolidays(written);
    edtDescription->clear();
    edtDateHoliday->setText(TodaySolar());
}

void TfrmHolyDay::onDelete()
{
    if (workingTimeKey() == 0 || workingShiftKey() == 0) {
        ShowMessage(MsgChooseWorkingTimeAndShift, mtWarning);
        cmbWorkingTime->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (DBGridEh1->isEmpty())
        return;
    // Read before the delete, while the query still stands on the row.
    const int deleted = int(qryHolyDay.asInteger(QStringLiteral("HoliDayID")));
    // The list is read again after the delete: that loads no other row into the boxes.
    m_record->setFollowing(false);
    if (deleteCurrentRow(qryHolyDay, QStringLiteral("AHoliDay"), QStringLiteral("HoliDayID"))) {
        DBGridEh1->refresh();
        // The picked row is gone: a save adds again.
        if (deleted == m_record->key()) {
            FormMode = fmNew;
            m_record->forget();
        }
    }
    // Reached whether or not a row was deleted; the early returns above come before following is
    // switched off.
    m_record->setFollowing(true);
}

void TfrmHolyDay::onCopy()
{
    if (workingTimeKey() == 0 || workingShiftKey() == 0) {
        ShowMessage(MsgChooseWorkingTimeAndShift, mtWarning);
        cmbWorkingTime->setFocus(Qt::OtherFocusReason);
        return;
    }
    edtDateHoliday->hideCalendar();
    pnlCopy->show();
    // The chosen pair is the source of the copy, so it is locked while the panel is open; onCopyOk
    // reads it from these combos.
    pnlTop->setEnabled(false);
    pnlEntry->setEnabled(false);
    fillLists(cmbTargetWorkingTime, cmbTargetWorkingShift);
    SetComboKey(cmbTargetWorkingTime, 0);
    SetComboKey(cmbTargetWorkingShift, 0);
    cmbTargetWorkingTime->setFocus(Qt::OtherFocusReason);
}

void TfrmHolyDay::onCopyOk()
{
    const THolyDayCopyResult result = Reapet(m_dm, workingTimeKey(), workingShiftKey(),
                                             ComboKeyOrZero(cmbTargetWorkingTime),
                                             ComboKeyOrZero(cmbTargetWorkingShift));
    // On a failed check the panel stays open with its choices, so another target can be picked.
    if (!result.check.passed()) {
        ShowCheck(this, result.check, fieldControls());
        return;
    }
    ShowMessage(MsgInserted, mtOk);
    closeCopyPanel();
}

void TfrmHolyDay::onCopyBack()
{
    SetComboKey(cmbTargetWorkingTime, 0);
    SetComboKey(cmbTargetWorkingShift, 0);
    closeCopyPanel();
}

// Undoes what onCopy locked. showEvent calls it too, so a window closed with the panel open does
// not come back with its boxes disabled.
void TfrmHolyDay::closeCopyPanel()
{
    pnlCopy->hide();
    pnlTop->setEnabled(true);
    pnlEntry->setEnabled(true);
}

void TfrmHolyDay::onPrint()
{
    // Tests the rows listed for the current pair, so a pair without holidays gives the message and
    // no report is built.
    if (DBGridEh1->isEmpty()) {
        ShowMessage(MsgNothingToPrint, mtWarning);
        return;
    }
    // The shift as the window shows it: its title, and its hours when it is of the period.
    rpt::ShowReport(HolyDayPrint::MakeReport(m_dm, qryHolyDay, cmbWorkingShift->currentText(), edtEntryTime->text(),
                                             edtExitTime->text()),
                    this);
}
