#include "schedule/ui/WorkingShiftWindows.h"

#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "common/TextFold.h"
#include "schedule/core/ScheduleTexts.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/ui/PeriodShiftChooser.h"
#include "users/ui/AccessControl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QShowEvent>

using namespace ScheduleText;

QLineEdit *NewTimeBox(const QString &objectName, QWidget *parent)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(objectName);
    // "HH:MM" with the first hour digit optional; a one-digit hour leaves a blank before it.
    box->setInputMask(QStringLiteral("09:99; "));
    // Digits read left to right even in a right-to-left window.
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignCenter);
    box->setFixedWidth(box->fontMetrics().horizontalAdvance(QStringLiteral("000:000")) + 18);
    return box;
}

QString TimeBoxText(const QLineEdit *box)
{
    // text() drops the blanks of a mask; the shown text keeps them in place. A Persian keyboard
    // types Persian digits: they are read as the digits they are.
    QString text = LatinDigits(box->displayText());
    // The edit fills the mask from the left, so a one-digit hour shows as "8 :00". It is the
    // optional first digit that was left out: read it as " 8:00", blank in front.
    if (text.size() == 5 && text[0] != u' ' && text[1] == u' ')
        text = QStringLiteral(" ") + text[0] + text.mid(2);
    return text;
}

TfrmWorkingShift::TfrmWorkingShift(TDM &dm, QWidget *parent)
    : TfrmListWindow(AccessFormId, parent)
    , qryWorkingShift(dm)
{
    setObjectName(QStringLiteral("frmWorkingShift"));
    setWindowTitle(WorkingShiftListTitle);
    resize(900, 520);

    dbgWorkingShift = new TDataGrid(QStringLiteral("dbgWorkingShift"), Content);
    dbgWorkingShift->setColumns({
        TGridColumn::hidden(QStringLiteral("WorkingShiftID")),
        TGridColumn::hidden(QStringLiteral("WorkingTimeID")),
        {QStringLiteral("Title"), ColShiftTitle},
        {QStringLiteral("WorkingTimeTitle"), LblWorkingTime},
        {QStringLiteral("EntryTime"), ColEntryTime, TColumnKind::Text, true, Qt::AlignCenter},
        {QStringLiteral("ExitTime"), ColExitTime, TColumnKind::Text, true, Qt::AlignCenter},
        {QStringLiteral("EntryTimeSpecific"), ColEntryTimeSpecific, TColumnKind::Text, true, Qt::AlignCenter},
        {QStringLiteral("ExitTimeSpecific"), ColExitTimeSpecific, TColumnKind::Text, true, Qt::AlignCenter},
        {QStringLiteral("Description"), ColDescription},
    });
    dbgWorkingShift->bind(qryWorkingShift);
    attachList(qryWorkingShift, dbgWorkingShift, QStringLiteral("WorkingShiftID"));
    ContentLayout->addWidget(dbgWorkingShift, 1);
    connect(dbgWorkingShift, &TDataGrid::activated, this, [this] { btnEdit->click(); });

    frmWorkingShiftInsert = new TfrmWorkingShiftInsert(dm, qryWorkingShift, this);
    connect(frmWorkingShiftInsert, &TfrmWorkingShiftInsert::written, this, &TfrmWorkingShift::OpenList);

}

// Back from the entry window: this window is the active one again (its shortcuts act on it
// even where no window manager hands the activation back) and its grid has the focus.
void TfrmWorkingShift::backFromEntry()
{
    if (isVisible())
        activateWindow();
    dbgWorkingShift->view()->setFocus();
}

void TfrmWorkingShift::onInsert()
{
    frmWorkingShiftInsert->FormMode = fmNew;
    frmWorkingShiftInsert->WorkingShiftID = 0;
    frmWorkingShiftInsert->intWorkingTimeID = 0;
    showEntry(frmWorkingShiftInsert);
    backFromEntry();
}

void TfrmWorkingShift::onEdit()
{
    if (dbgWorkingShift->isEmpty())
        return;
    frmWorkingShiftInsert->intWorkingTimeID = int(qryWorkingShift.asInteger(QStringLiteral("WorkingTimeID")));
    frmWorkingShiftInsert->WorkingShiftID = int(qryWorkingShift.asInteger(QStringLiteral("WorkingShiftID")));
    frmWorkingShiftInsert->FormMode = fmEdit;
    showEntry(frmWorkingShiftInsert);
    backFromEntry();
}

void TfrmWorkingShift::openQuery(TQuery &list)
{
    OpenWorkingShiftList(list);
}

void TfrmWorkingShift::deleteRecord(qint64 id)
{
    DeleteWorkingShift(qryWorkingShift.dm(), int(id));
}

// ---------------------------------------------------------------------------------------

TfrmWorkingShiftInsert::TfrmWorkingShiftInsert(TDM &dm, TQuery &listQuery, QWidget *parent)
    : TfrmBaseInsert(parent)
    , qryWorkingTime(dm)
    , m_dm(dm)
    , m_list(listQuery)
{
    setObjectName(QStringLiteral("frmWorkingShiftInsert"));
    setWindowTitle(WorkingShiftEntryTitle);

    auto *form = new QFormLayout;
    form->setLabelAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);

    edtTitle = new QLineEdit(Content);
    edtTitle->setObjectName(QStringLiteral("edtTitle"));
    edtTitle->setMinimumWidth(320);
    form->addRow(ColShiftTitle, edtTitle);

    cmbWorkingTime = new QComboBox(Content);
    cmbWorkingTime->setObjectName(QStringLiteral("cmbWorkingTime"));
    cmbWorkingTime->setMinimumWidth(240);
    form->addRow(LblWorkingTime, cmbWorkingTime);

    edtEntryTime = NewTimeBox(QStringLiteral("edtEntryTime"), Content);
    edtExitTime = NewTimeBox(QStringLiteral("edtExitTime"), Content);
    edtEntryTimeSpecific = NewTimeBox(QStringLiteral("edtEntryTimeSpecific"), Content);
    edtExitTimeSpecific = NewTimeBox(QStringLiteral("edtExitTimeSpecific"), Content);
    form->addRow(ColEntryTime, edtEntryTime);
    form->addRow(ColExitTime, edtExitTime);
    form->addRow(ColEntryTimeSpecific, edtEntryTimeSpecific);
    form->addRow(ColExitTimeSpecific, edtExitTimeSpecific);

    edtDescription = new QLineEdit(Content);
    edtDescription->setObjectName(QStringLiteral("edtDescription"));
    form->addRow(ColDescription, edtDescription);

    ContentLayout->addLayout(form);
    ContentLayout->addStretch(1);
    setMinimumWidth(500);
}

void TfrmWorkingShiftInsert::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        FillWorkPeriodCombo(qryWorkingTime.dm(), cmbWorkingTime);
        Load();
        edtTitle->setFocus(Qt::OtherFocusReason);
    }
    TfrmBaseInsert::showEvent(event);
}

void TfrmWorkingShiftInsert::Load()
{
    if (FormMode == fmEdit) {
        edtTitle->setText(m_list.asString(QStringLiteral("Title")));
        edtDescription->setText(m_list.asString(QStringLiteral("Description")));
        edtEntryTime->setText(m_list.asString(QStringLiteral("EntryTime")));
        edtExitTime->setText(m_list.asString(QStringLiteral("ExitTime")));
        edtEntryTimeSpecific->setText(m_list.asString(QStringLiteral("EntryTimeSpecific")));
        edtExitTimeSpecific->setText(m_list.asString(QStringLiteral("ExitTimeSpecific")));
        SetComboKey(cmbWorkingTime, int(m_list.asInteger(QStringLiteral("WorkingTimeID"))));
    } else {
        SetComboKey(cmbWorkingTime, 0);
        edtTitle->clear();
        edtDescription->clear();
        for (QLineEdit *box : {edtEntryTime, edtExitTime, edtEntryTimeSpecific, edtExitTimeSpecific})
            box->setText(EmptyShiftTime);
    }
    // The period is chosen when the shift is made; an edit keeps it (see the class comment).
    cmbWorkingTime->setEnabled(FormMode != fmEdit);
}

void TfrmWorkingShiftInsert::onOk()
{
    TWorkingShiftMaper maper;
    maper.Title = edtTitle->text();
    maper.Description = edtDescription->text();
    maper.EntryTime = TimeBoxText(edtEntryTime);
    maper.ExitTime = TimeBoxText(edtExitTime);
    maper.EntryTimeSpecific = TimeBoxText(edtEntryTimeSpecific);
    maper.ExitTimeSpecific = TimeBoxText(edtExitTimeSpecific);
    maper.WorkingTimeID = ComboKeyOrZero(cmbWorkingTime);

    // The boxes' own check first, so a wrong hour gets its message naming the box; a time that
    // still is no time of day (24:00) is refused in Persian too, never as a conversion error.
    TCheck check = ValidationWorkingShift(maper);
    if (check.passed())
        check = CheckShiftTimesOfDay(maper);
    if (!check.passed()) {
        ShowCheck(this, check,
                  {{WorkingShiftFields::Title, edtTitle},
                   {WorkingShiftFields::EntryTime, edtEntryTime},
                   {WorkingShiftFields::ExitTime, edtExitTime},
                   {WorkingShiftFields::EntryTimeSpecific, edtEntryTimeSpecific},
                   {WorkingShiftFields::ExitTimeSpecific, edtExitTimeSpecific}});
        return;
    }
    ComputeShiftLengths(maper);

    int key = WorkingShiftID;
    if (!Guarded([&] {
            if (FormMode == fmNew)
                key = InsertWorkingShift(m_dm, maper);
            else
                EditWorkingShift(m_dm, WorkingShiftID, maper);
        }))
        return;
    ShowMessage(FormMode == fmNew ? MsgInserted : MsgEdited, mtOk);
    Q_EMIT written(key);
    close();
}
