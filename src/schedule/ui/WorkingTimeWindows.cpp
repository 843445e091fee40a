/*
 * Lists the working periods in a grid and lets the user add, edit or delete them. The list window
 * loads one shared entry window with blank boxes or the current record, sets its key and mode, and
 * then shows it. On OK the entry window checks the title and dates, writes the record and emits
 * its key, which the list window takes in OpenList. Because the entry window is reused, both ways
 * of opening it must set every box, the key and the mode, or values from the previous use would
 * remain.
 */
#include "schedule/ui/WorkingTimeWindows.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "calendar/ui/SolarCalendarWidget.h"
#include "calendar/ui/SolarDateEdit.h"
#include "schedule/core/ScheduleTexts.h"
#include "schedule/core/WorkingTime.h"
#include "users/ui/AccessControl.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShowEvent>

using namespace ScheduleText;

TfrmWorkingTime::TfrmWorkingTime(TDM &dm, QWidget *parent)
    : TfrmListWindow(AccessFormId, parent)
    , qryWorkingTime(dm)
{
    setObjectName(QStringLiteral("frmWorkingTime"));
    setWindowTitle(WorkingTimeListTitle);
    resize(760, 520);

    dbgWorkingTime = new TDataGrid(QStringLiteral("dbgWorkingTime"), Content);
    dbgWorkingTime->setColumns({
        TGridColumn::hidden(QStringLiteral("WorkingTimeID")),
        {QStringLiteral("Title"), ColTitle},
        {QStringLiteral("StartDate"), ColStartDate, TColumnKind::Date},
        {QStringLiteral("EndDate"), ColEndDate, TColumnKind::Date},
        {QStringLiteral("Description"), ColDescription},
    });
    dbgWorkingTime->bind(qryWorkingTime);
    attachList(qryWorkingTime, dbgWorkingTime, QStringLiteral("WorkingTimeID"));
    ContentLayout->addWidget(dbgWorkingTime, 1);
    // Activating a row clicks the edit button instead of calling onEdit, so both share one path
    // and a disabled button blocks both.
    connect(dbgWorkingTime, &TDataGrid::activated, this, [this] { btnEdit->click(); });

    frmWorkingTimeInsert = new TfrmWorkingTimeInsert(dm, this);
    connect(frmWorkingTimeInsert, &TfrmWorkingTimeInsert::written, this, &TfrmWorkingTime::OpenList);

}

// Back from the entry window: this window is the active one again (its shortcuts act on it
// even where no window manager hands the activation back) and its grid has the focus.
void TfrmWorkingTime::backFromEntry()
{
    if (isVisible())
        activateWindow();
    dbgWorkingTime->view()->setFocus();
}

void TfrmWorkingTime::onInsert()
{
    TfrmWorkingTimeInsert *entry = frmWorkingTimeInsert;
    entry->edtTitle->clear();
    entry->edtDescription->clear();
    // Start and end both begin at today, so a new period covers the same day until the user
    // changes them.
    entry->edtStartDate->setText(TodaySolar());
    entry->edtEndDate->setText(TodaySolar());
    entry->WorkingTimeID = 0;
    entry->FormMode = fmNew;
    showEntry(entry);
    backFromEntry();
}

void TfrmWorkingTime::onEdit()
{
    if (dbgWorkingTime->isEmpty())
        return;
    TfrmWorkingTimeInsert *entry = frmWorkingTimeInsert;
    // The boxes are filled from the list query's current record, not from a new read of the
    // database, so they show what the list last loaded.
    entry->WorkingTimeID = int(qryWorkingTime.asInteger(QStringLiteral("WorkingTimeID")));
    entry->edtTitle->setText(qryWorkingTime.asString(QStringLiteral("Title")));
    entry->edtDescription->setText(qryWorkingTime.asString(QStringLiteral("Description")));
    entry->edtStartDate->setText(qryWorkingTime.asString(QStringLiteral("StartDate")));
    entry->edtEndDate->setText(qryWorkingTime.asString(QStringLiteral("EndDate")));
    entry->FormMode = fmEdit;
    showEntry(entry);
    backFromEntry();
}

void TfrmWorkingTime::openQuery(TQuery &list)
{
    OpenWorkingTimeList(list);
}

void TfrmWorkingTime::deleteRecord(qint64 id)
{
    DeleteWorkingTime(qryWorkingTime.dm(), int(id));
}

// ---------------------------------------------------------------------------------------

TfrmWorkingTimeInsert::TfrmWorkingTimeInsert(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmWorkingTimeInsert"));
    setWindowTitle(WorkingTimeEntryTitle);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);

    edtTitle = new QLineEdit(Content);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    edtTitle->setMinimumWidth(320);
    form->addRow(ColTitle, edtTitle);

    edtStartDate = new SolarDateEdit(Content);
    edtStartDate->setObjectName(QStringLiteral("dtpStartDate"));
    // The date field and its inner line edit carry different object names, so a lookup by name can
    // tell them apart.
    edtStartDate->lineEdit()->setObjectName(QStringLiteral("edtStartDate"));
    form->addRow(ColStartDate, edtStartDate);

    edtEndDate = new SolarDateEdit(Content);
    edtEndDate->setObjectName(QStringLiteral("dtpEndDate"));
    edtEndDate->lineEdit()->setObjectName(QStringLiteral("edtEndDate"));
    form->addRow(ColEndDate, edtEndDate);

    edtDescription = new QLineEdit(Content);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    form->addRow(ColDescription, edtDescription);

    ContentLayout->addLayout(form);
    ContentLayout->addStretch(1);
    // A click on the panel closes an open calendar.
    Content->installEventFilter(this);
    setMinimumWidth(480);
}

void TfrmWorkingTimeInsert::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for instance when a minimized window is
    // restored; skipping them leaves the calendars and the focus as the user had them.
    if (!event->spontaneous()) {
        edtStartDate->calendar()->setSelectedDate(TodaySolar());
        edtEndDate->calendar()->setSelectedDate(TodaySolar());
        // A calendar left open when the window was last closed does not come back with it.
        edtStartDate->hideCalendar();
        edtEndDate->hideCalendar();
        // The end date is the lower of the two date fields, so height enough for its calendar also
        // covers the one above.
        MakeRoomForCalendar(this, edtEndDate);
        edtTitle->setFocus(Qt::OtherFocusReason);
    }
    TfrmBaseInsert::showEvent(event);
}

bool TfrmWorkingTimeInsert::eventFilter(QObject *watched, QEvent *event)
{
    // The press is only observed: it still goes to the base class, so closing the calendars does
    // not swallow the click.
    if (watched == Content && event->type() == QEvent::MouseButtonPress) {
        edtStartDate->hideCalendar();
        edtEndDate->hideCalendar();
    }
    return TfrmBaseInsert::eventFilter(watched, event);
}

void TfrmWorkingTimeInsert::onOk()
{
    // The dates are checked only once the title has passed, so the user sees one failure at a
    // time.
    TCheck check = ValidationWorkingTime(edtTitle->text());
    if (check.passed())
        check = CheckWorkingTimeDates(edtStartDate->dateText(), edtEndDate->dateText());
    if (!check.passed()) {
        ShowCheck(this, check,
                  {{WorkingTimeFields::Title, edtTitle},
                   {WorkingTimeFields::StartDate, edtStartDate->lineEdit()},
                   {WorkingTimeFields::EndDate, edtEndDate->lineEdit()}});
        return;
    }
    const TWorkingTimeMaper maper = MakeWorkingTimeMaper(edtTitle->text(), edtDescription->text(),
                                                         edtStartDate->dateText(), edtEndDate->dateText());
    // An edit of period 7 emits 7; an insert starts from the 0 set by onInsert and replaces it
    // with the new record's key, so the list receives the key of the record just written.
    int key = WorkingTimeID;
    // If the write fails, the method returns with the window still open and the typed values
    // intact, and the list is not told of a change.
    if (!Guarded([&] {
            if (FormMode == fmNew)
                key = InsertWorkingTime(m_dm, maper);
            else
                EditWorkingTime(m_dm, WorkingTimeID, maper);
        }))
        return;
    ShowMessage(FormMode == fmNew ? MsgWorkingTimeInserted : MsgEdited, mtOk);
    // The signal runs the list's slot directly, so OpenList has finished before this window closes
    // and the focus goes back to the grid.
    Q_EMIT written(key);
    close();
}
