/*
 * Shows the list of warnings, prints it, and enters or edits one warning in a second window. The
 * list creates that entry once and reuses it, so onInsert and onEdit set its mode, id, person and
 * texts before each showing. The entry then fills its person box, checks and saves through
 * SaveWarning, and emits written, which makes the list reopen with the saved id.
 */
#include "finance/ui/WarningWindows.h"

#include "app/ui/PersonCombo.h"
#include "app/ui/DataGrid.h"
#include "app/ui/Ports.h"
#include "calendar/ui/SolarDateEdit.h"
#include "finance/core/FinancePrints.h"
#include "finance/core/FinanceTexts.h"
#include "finance/core/Warnings.h"
#include "finance/ui/FinanceUi.h"
#include "reports/engine/ui/PreviewPort.h"
#include "users/ui/AccessControl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShowEvent>

using namespace FinanceText;

TfrmWarning::TfrmWarning(TDM &dm, QWidget *parent)
    : TfrmListWindow(AccessFormId, parent)
    , qryList(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmWarning"));
    setWindowTitle(WarningListTitle);
    resize(820, 500);
    grid = new TDataGrid(QStringLiteral("dbgWarning"), Content);
    grid->setColumns({TGridColumn::hidden(QStringLiteral("ID")),
                      TGridColumn::hidden(QStringLiteral("PersonalCode")),
                      {QStringLiteral("PersonalName"), LblEmployee},
                      {QStringLiteral("Date"), ColDate, TColumnKind::Date},
                      {QStringLiteral("Desc"), ColDescription}});
    grid->bind(qryList);
    attachList(qryList, grid, QStringLiteral("ID"));
    ContentLayout->addWidget(grid, 1);
    // Goes through the button, so activating a row does nothing while Edit is disabled.
    connect(grid, &TDataGrid::activated, this, [this] { btnEdit->click(); });

    btnPrint = addBarButton(QStringLiteral("btnPrint"), BaseIcon(QStringLiteral("print")), TipPrint, BarSide::Start);
    Print = addWindowAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), btnPrint);
    connect(btnPrint, &QToolButton::clicked, this, &TfrmWarning::onPrint);

    entry = new TfrmWarningInsert(dm, this);
    connect(entry, &TfrmWarningInsert::written, this, &TfrmWarning::OpenList);
}

// Resets what the previous use left in the shared entry. The person box is missing here because
// the entry's showEvent sets it from FormMode.
void TfrmWarning::onInsert()
{
    entry->FormMode = fmNew;
    entry->ID = 0;
    entry->EditPersonalCode = 0;
    entry->edtPersonalCode->clear();
    entry->edtDesc->clear();
    entry->edtDate->setText(TodaySolar());
    showEntry(entry);
    grid->view()->setFocus();
}

// Copies the fields from the row qryList stands on, so an empty list has to be ruled out first.
void TfrmWarning::onEdit()
{
    if (grid->isEmpty())
        return;
    entry->FormMode = fmEdit;
    entry->ID = int(qryList.asInteger(QStringLiteral("ID")));
    entry->EditPersonalCode = int(qryList.asInteger(QStringLiteral("PersonalCode")));
    entry->edtDesc->setPlainText(qryList.asString(QStringLiteral("Desc")));
    entry->edtDate->setText(qryList.asString(QStringLiteral("Date")));
    showEntry(entry);
    grid->view()->setFocus();
}

void TfrmWarning::openQuery(TQuery &list)
{
    OpenWarningList(list);
}

void TfrmWarning::deleteRecord(qint64 id)
{
    DeleteWarning(m_dm, int(id));
}

void TfrmWarning::onPrint()
{
    if (grid->isEmpty()) {
        ShowMessage(MsgNothingToPrint, mtWarning);
        return;
    }
    rpt::ShowReport(FinancePrints::WarningsReport(m_dm, qryList), this);
}

// ---------------------------------------------------------------------------------------

TfrmWarningInsert::TfrmWarningInsert(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
{
    using namespace WarningControls;
    setObjectName(QStringLiteral("frmWarningInsert"));
    setWindowTitle(WarningEntryTitle);
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    edtDate = new SolarDateEdit(Content);
    edtDate->lineEdit()->setObjectName(Date);
    edtPersonalCode = new QLineEdit(Content);
    edtPersonalCode->setObjectName(QStringLiteral("edtPersonalCode"));
    edtPersonalCode->setReadOnly(true);
    edtPersonalCode->setMaximumWidth(90);
    cmbPersonalName = FinanceUi::newPersonBox(Content, Person);
    btnSearch = FinanceUi::newSearchButton(Content);
    auto *person = new QHBoxLayout;
    person->addWidget(cmbPersonalName, 1);
    person->addWidget(btnSearch);
    edtDesc = new QPlainTextEdit(Content);
    edtDesc->setObjectName(Text);
    // Without this, Tab would type a tab character into the text instead of moving to the next
    // control.
    edtDesc->setTabChangesFocus(true);
    edtDesc->setMinimumSize(340, 90);
    form->addRow(ColDate, edtDate);
    form->addRow(ColPersonalCode, edtPersonalCode);
    form->addRow(LblEmployee, person);
    form->addRow(LblWarningText, edtDesc);
    ContentLayout->addLayout(form);
    ContentLayout->addStretch(1);
    setMinimumWidth(500);

    connect(cmbPersonalName, qOverload<int>(&QComboBox::activated), this, &TfrmWarningInsert::showCode);
    FinanceUi::connectPicker(this, btnSearch, [this](int code) { setPerson(code); });
}

// Shows the chosen person's code, or nothing when no person is chosen (code 0 or below).
void TfrmWarningInsert::showCode()
{
    const int code = FinanceUi::chosenPerson(cmbPersonalName);
    edtPersonalCode->setText(code > 0 ? QString::number(code) : QString());
}

void TfrmWarningInsert::setPerson(int personalCode)
{
    FinanceUi::choosePerson(cmbPersonalName, personalCode);
    // Needed because setting the box from code does not raise activated, the signal that otherwise
    // calls showCode.
    showCode();
}

// The person can be chosen only after the box is filled, which is why the list hands over
// EditPersonalCode instead of setting the box. Shows that come from the window system are skipped,
// so restoring the window keeps what was typed.
void TfrmWarningInsert::showEvent(QShowEvent *event)
{
    if (!event->spontaneous()) {
        Guarded([this] { FinanceUi::fillPersons(m_dm, cmbPersonalName); });
        edtDate->hideCalendar();
        edtDate->calendar()->setSelectedDate(TodaySolar());
        setPerson(FormMode == fmEdit ? EditPersonalCode : 0);
        edtDesc->setFocus(Qt::OtherFocusReason);
    }
    TfrmBaseInsert::showEvent(event);
}

// Saves under ID for an edit and under 0 for a new warning. An error or a failed check returns
// early, leaving the window open with its text intact.
void TfrmWarningInsert::onOk()
{
    TWarningInput in;
    in.personalCode = FinanceUi::chosenPerson(cmbPersonalName);
    // The name is read only when a person is chosen, so stray text in the box is not passed on as
    // a name.
    in.personalName = in.personalCode > 0 ? ComboPersonName(cmbPersonalName) : QString();
    in.date = edtDate->text();
    in.text = edtDesc->toPlainText();
    TWarningSave saved;
    if (!Guarded([&] { saved = SaveWarning(m_dm, FormMode == fmEdit ? ID : 0, in); }))
        return;
    if (!saved.check.passed()) {
        ShowCheck(this, saved.check);
        return;
    }
    ShowMessage(FormMode == fmNew ? MsgInserted : MsgEditedSingle, mtOk);
    edtDesc->clear();
    // Emitted before close(), so the list is already reopened when the entry disappears.
    Q_EMIT written(saved.id);
    close();
}
