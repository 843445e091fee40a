/*
 * Provides two list windows, one for financial types and one for financial records, each with its
 * own entry window. A list puts the mode, the row ID and field values into its entry window before
 * showing it. The entry window's OK handler checks and saves the input, emits written with the
 * row's key and closes; that signal makes the list reopen its query. Database work in the entry
 * windows runs inside Guarded, and a false result from a save keeps the window open with what was
 * typed.
 */
#include "finance/ui/FinancialWindows.h"

#include "app/ui/DataGrid.h"
#include "app/ui/NumberBoxes.h"
#include "app/ui/Ports.h"
#include "app/ui/UGeneral.h"
#include "calendar/ui/SolarDateEdit.h"
#include "finance/core/FinancePrints.h"
#include "finance/core/FinanceTexts.h"
#include "finance/core/FinancialRecords.h"
#include "finance/ui/FinanceUi.h"
#include "common/NumberText.h"
#include "reports/engine/ui/PreviewPort.h"
#include "users/ui/AccessControl.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QShowEvent>

using namespace FinanceText;

namespace {

QFormLayout *newForm()
{
    auto *form = new QFormLayout;
    form->setHorizontalSpacing(14);
    form->setVerticalSpacing(10);
    return form;
}

QLineEdit *newEdit(QWidget *parent, const QString &name, int minWidth = 220)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMinimumWidth(minWidth);
    return e;
}

} // namespace

// ---- types list ------------------------------------------------------------------------------

TfrmFinancialType::TfrmFinancialType(TDM &dm, QWidget *parent)
    : TfrmListWindow(AccessFormId, parent)
    , qryList(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmFinancialType"));
    setWindowTitle(TypeListTitle);
    resize(620, 460);
    grid = new TDataGrid(QStringLiteral("dbgFinancialType"), Content);
    // The ID column is hidden but must be in the query, as it is the key given to attachList and
    // the value onEdit reads.
    grid->setColumns({TGridColumn::hidden(QStringLiteral("ID")),
                      {QStringLiteral("Title"), ColTypeTitle},
                      {QStringLiteral("Price"), ColPrice, TColumnKind::Money}});
    grid->bind(qryList);
    attachList(qryList, grid, QStringLiteral("ID"));
    ContentLayout->addWidget(grid, 1);
    // Activating a row goes through the edit button's click, so it does nothing while that button
    // is disabled.
    connect(grid, &TDataGrid::activated, this, [this] { btnEdit->click(); });

    // One entry window is created here and reused for each insert and edit, so it still holds the
    // previous values when it is shown again. The handlers below must therefore set the mode, the
    // ID and both boxes each time.
    entry = new TfrmFinancialTypeInsert(dm, this);
    connect(entry, &TfrmFinancialTypeInsert::written, this, &TfrmFinancialType::OpenList);
}

void TfrmFinancialType::onInsert()
{
    entry->FormMode = fmNew;
    entry->ID = 0;
    entry->edtTitle->clear();
    entry->edtPrice->clear();
    showEntry(entry);
    grid->view()->setFocus();
}

void TfrmFinancialType::onEdit()
{
    // With an empty grid there is no current row to read the fields from.
    if (grid->isEmpty())
        return;
    entry->FormMode = fmEdit;
    entry->ID = int(qryList.asInteger(QStringLiteral("ID")));
    entry->edtTitle->setText(qryList.asString(QStringLiteral("Title")));
    // The price is put in the money box in its formatted form, the same kind of text the box holds
    // when a user types an amount.
    entry->edtPrice->setText(FormatMoney(qryList.asInteger(QStringLiteral("Price"))));
    showEntry(entry);
    grid->view()->setFocus();
}

void TfrmFinancialType::openQuery(TQuery &list)
{
    OpenFinancialTypeList(list);
}

void TfrmFinancialType::deleteRecord(qint64 id)
{
    DeleteFinancialType(m_dm, int(id));
}

TfrmFinancialTypeInsert::TfrmFinancialTypeInsert(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmFinancialTypeInsert"));
    setWindowTitle(TypeEntryTitle);
    QFormLayout *form = newForm();
    edtTitle = newEdit(Content, FinancialTypeControls::Title, 280);
    edtPrice = newEdit(Content, FinancialTypeControls::Price);
    MakeNumberBox(edtPrice, TNumberBoxKind::Money);
    form->addRow(LblTypeTitle, edtTitle);
    form->addRow(LblTypePrice, edtPrice);
    ContentLayout->addLayout(form);
    ContentLayout->addStretch(1);
    setMinimumWidth(440);
}

void TfrmFinancialTypeInsert::onOk()
{
    TFinancialMaper maper;
    // The check fills maper with the parsed title and price, and the save below uses only that,
    // not the box texts.
    const TCheck check = ValidationFinancialType(edtTitle->text(), edtPrice->text(), &maper);
    if (!check.passed()) {
        ShowCheck(this, check);
        return;
    }
    // An edit keeps this key, while an insert replaces it with the new row's. Either way written
    // carries the key of the row just saved.
    int key = ID;
    const bool saved = Guarded([&] {
        if (FormMode == fmNew)
            key = InsertFinancialType(m_dm, maper);
        else
            EditFinancialType(m_dm, ID, maper);
    });
    if (!saved)
        return;
    ShowMessage(FormMode == fmNew ? MsgInserted : MsgTypeEdited, mtOk);
    Q_EMIT written(key);
    close();
}

// ---- records list ----------------------------------------------------------------------------

TfrmFinancialInfo::TfrmFinancialInfo(TDM &dm, QWidget *parent)
    : TfrmListWindow(AccessFormId, parent)
    , qryList(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmFinancialInfo"));
    setWindowTitle(RecordListTitle);
    resize(980, 540);
    grid = new TDataGrid(QStringLiteral("dbgFinancialInfo"), Content);
    // The name and type name columns use the FinancialInfoField constants, so these must match the
    // field names the list query delivers.
    grid->setColumns({TGridColumn::hidden(QStringLiteral("ID")),
                      {QStringLiteral("SheetNumber"), ColSheetNumber, TColumnKind::Integer},
                      {QStringLiteral("PersonalCode"), ColPersonalCode, TColumnKind::Integer},
                      {FinancialInfoField::Name, ColName},
                      {FinancialInfoField::LastName, ColLastName},
                      {FinancialInfoField::TypeName, ColTypeName},
                      {QStringLiteral("Price"), ColPrice, TColumnKind::Money},
                      {QStringLiteral("RegisterDate"), ColRegisterDate, TColumnKind::Date},
                      {QStringLiteral("Description"), ColDescription}});
    grid->bind(qryList);
    attachList(qryList, grid, QStringLiteral("ID"));
    ContentLayout->addWidget(grid, 1);
    connect(grid, &TDataGrid::activated, this, [this] { btnEdit->click(); });

    btnPrint = addBarButton(QStringLiteral("btnPrint"), BaseIcon(QStringLiteral("print")), TipPrint, BarSide::Start);
    // The print action is tied to the same button, so Ctrl+P and a mouse click both end in
    // onPrint.
    Print = addWindowAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), btnPrint);
    connect(btnPrint, &QToolButton::clicked, this, &TfrmFinancialInfo::onPrint);

    entry = new TfrmFinancialInfoInsert(dm, this);
    connect(entry, &TfrmFinancialInfoInsert::written, this, &TfrmFinancialInfo::OpenList);
}

void TfrmFinancialInfo::onInsert()
{
    qint64 next = 1;
    // The proposed sheet number comes from the database. If reading it fails, the entry window is
    // not opened, so the starting value of 1 is never offered by mistake.
    if (!Guarded([&] { next = NextSheetNumber(m_dm); }))
        return;
    entry->FormMode = fmNew;
    entry->ID = 0;
    // Only the sheet number is set here. For a new record the entry window's showEvent resets the
    // date, price, description and both choices itself.
    entry->EditPersonalCode = 0;
    entry->EditFinancialTypeID = 0;
    entry->edtSheetNumber->setText(QString::number(next));
    showEntry(entry);
    grid->view()->setFocus();
}

void TfrmFinancialInfo::onEdit()
{
    if (grid->isEmpty())
        return;
    entry->FormMode = fmEdit;
    entry->ID = int(qryList.asInteger(QStringLiteral("ID")));
    // The employee and type are passed as keys rather than selected directly, because showEvent
    // refills both combo boxes and would drop a selection made now. It selects these keys after
    // filling.
    entry->EditPersonalCode = int(qryList.asInteger(QStringLiteral("PersonalCode")));
    entry->EditFinancialTypeID = int(qryList.asInteger(QStringLiteral("FinancialTypeID")));
    entry->edtSheetNumber->setText(qryList.asString(QStringLiteral("SheetNumber")));
    entry->edtRegisterDate->setText(qryList.asString(QStringLiteral("RegisterDate")));
    entry->edtPrice->setText(FormatMoney(qryList.asInteger(QStringLiteral("Price"))));
    entry->edtDescription->setText(qryList.asString(QStringLiteral("Description")));
    showEntry(entry);
    grid->view()->setFocus();
}

void TfrmFinancialInfo::openQuery(TQuery &list)
{
    OpenFinancialInfoList(list);
}

void TfrmFinancialInfo::deleteRecord(qint64 id)
{
    DeleteFinancialInfo(m_dm, int(id));
}

void TfrmFinancialInfo::onPrint()
{
    // An empty list is refused with a message, so no report is built without rows.
    if (grid->isEmpty()) {
        ShowMessage(MsgNothingToPrint, mtWarning);
        return;
    }
    rpt::ShowReport(FinancePrints::RecordsReport(m_dm, qryList), this);
}

// ---- record entry ----------------------------------------------------------------------------

TfrmFinancialInfoInsert::TfrmFinancialInfoInsert(TDM &dm, QWidget *parent)
    : TfrmBaseInsert(parent)
    , m_dm(dm)
{
    using namespace FinancialInfoControls;
    setObjectName(QStringLiteral("frmFinancialInfoInsert"));
    setWindowTitle(RecordEntryTitle);
    QFormLayout *form = newForm();
    edtSheetNumber = newEdit(Content, SheetNumber, 140);
    MakeNumberBox(edtSheetNumber, TNumberBoxKind::Whole);
    edtRegisterDate = new SolarDateEdit(Content);
    edtRegisterDate->lineEdit()->setObjectName(RegisterDate);
    cmbPersonalName = FinanceUi::newPersonBox(Content, Person);
    btnSearch = FinanceUi::newSearchButton(Content);
    auto *person = new QHBoxLayout;
    person->addWidget(cmbPersonalName, 1);
    person->addWidget(btnSearch);
    cmbFinancialType = new QComboBox(Content);
    cmbFinancialType->setObjectName(Type);
    edtPrice = newEdit(Content, Price);
    MakeNumberBox(edtPrice, TNumberBoxKind::Money);
    edtDescription = newEdit(Content, QStringLiteral("edtDescription"), 300);

    form->addRow(ColSheetNumber, edtSheetNumber);
    form->addRow(ColRegisterDate, edtRegisterDate);
    form->addRow(LblPerson, person);
    form->addRow(LblFinancialType, cmbFinancialType);
    form->addRow(ColPrice, edtPrice);
    form->addRow(ColDescription, edtDescription);
    ContentLayout->addLayout(form);
    ContentLayout->addStretch(1);
    setMinimumWidth(520);

    // Qt emits activated only when the user picks an item, not when code changes the index. That
    // matters on edit: showEvent selects the saved type, and a signal reacting to that would
    // replace the record's own price with the type's standard one.
    connect(cmbFinancialType, qOverload<int>(&QComboBox::activated), this, &TfrmFinancialInfoInsert::onTypeChosen);
    FinanceUi::connectPicker(this, btnSearch, [this](int code) { setPerson(code); });
}

void TfrmFinancialInfoInsert::setPerson(int personalCode)
{
    FinanceUi::choosePerson(cmbPersonalName, personalCode);
}

void TfrmFinancialInfoInsert::showEvent(QShowEvent *event)
{
    // Only a show requested by the program prepares the fields. A spontaneous one, such as
    // restoring the minimised window, would otherwise wipe what the user has typed.
    if (!event->spontaneous()) {
        const QString today = TodaySolar();
        edtRegisterDate->hideCalendar();
        edtRegisterDate->calendar()->setSelectedDate(today);
        // Both lists must be filled before the choices below, since a key can be selected only
        // once its item exists. The result of Guarded is ignored, so the window still opens if
        // loading fails.
        Guarded([this] {
            FinanceUi::fillPersons(m_dm, cmbPersonalName);
            FinanceUi::fillTypes(m_dm, cmbFinancialType);
        });
        // A new record starts with price 0, today's date and no employee or type. An edit keeps
        // the texts onEdit has already set and only restores the two choices.
        if (FormMode == fmNew) {
            edtPrice->setText(QStringLiteral("0"));
            edtDescription->clear();
            FinanceUi::choosePerson(cmbPersonalName, 0);
            SetComboKey(cmbFinancialType, 0);
            edtRegisterDate->setText(today);
        } else {
            FinanceUi::choosePerson(cmbPersonalName, EditPersonalCode);
            SetComboKey(cmbFinancialType, EditFinancialTypeID);
        }
        edtSheetNumber->setFocus(Qt::OtherFocusReason);
    }
    TfrmBaseInsert::showEvent(event);
}

void TfrmFinancialInfoInsert::onTypeChosen()
{
    const int id = ComboKeyOrZero(cmbFinancialType);
    if (id <= 0)
        return;
    Guarded([&] {
        // Choosing a type copies its price into the box, replacing any amount already there; the
        // user can still change it before saving. If the type no longer exists, the price stays as
        // it was.
        if (const std::optional<TFinancialTypeRow> type = LoadFinancialType(m_dm, id))
            edtPrice->setText(FormatMoney(type->price));
    });
}

void TfrmFinancialInfoInsert::onOk()
{
    TFinancialInfoInput in;
    // The boxes are handed over as raw text, and SaveFinancialInfo does both the checking and the
    // writing.
    in.sheetNumber = edtSheetNumber->text();
    in.registerDate = edtRegisterDate->text();
    in.price = edtPrice->text();
    in.description = edtDescription->text();
    in.personalCode = FinanceUi::chosenPerson(cmbPersonalName);
    in.financialTypeId = ComboKeyOrZero(cmbFinancialType);
    TFinanceSave saved;
    // The ID passed on decides the kind of save: 0 for a new record, otherwise the row to rewrite.
    // A false result from Guarded ends here, before saved is looked at, because it may not have
    // been filled.
    if (!Guarded([&] { saved = SaveFinancialInfo(m_dm, FormMode == fmEdit ? ID : 0, in); }))
        return;
    // A failed check is a normal outcome of the call, not an error: ShowCheck reports it, and the
    // window stays open for correction.
    if (!saved.check.passed()) {
        ShowCheck(this, saved.check);
        return;
    }
    ShowMessage(FormMode == fmNew ? MsgInserted : MsgEditedDouble, mtOk);
    // The key comes from the save result because ID is still 0 for a new record.
    Q_EMIT written(saved.id);
    close();
}
