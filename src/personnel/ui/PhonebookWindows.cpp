/*
 * Runs the phone book as a list window and an entry window that share one query, qryPhoneBook. The
 * searches rewrite that query and reopen it, and the grid, the edit boxes and the printed report
 * then read their rows from it. The list sets the entry window's mode and contact ID before
 * showing it, because the entry window fills its boxes as it is shown. Once the entry window
 * returns, the list is reopened to pick up what was saved.
 */
#include "personnel/ui/PhonebookWindows.h"
#include "personnel/core/PhoneBookPrint.h"

#include "app/ui/DataGrid.h"
#include "app/ui/NumberBoxes.h"
#include "app/ui/Ports.h"
#include "calendar/core/SolarDate.h"
#include "personnel/core/PersonnelTexts.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/Report.h"
#include "reports/engine/ui/PreviewPort.h"
#include "users/ui/AccessControl.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QShowEvent>

using namespace PersonnelText;

namespace {
// The name under which the listed rows are handed to the report.
const QString ReportDataset = QStringLiteral("frxDBDataset1");
} // namespace

// ---------------------------------------------------------------------------------------------

TfrmPhoneBookInsert::TfrmPhoneBookInsert(TDM &dm, TfrmPhonebook *list)
    : TfrmBaseInsert(list)
    , m_dm(dm)
    , m_list(list)
{
    setObjectName(QStringLiteral("frmPhoneBookInsert"));
    setWindowTitle(PhoneBookEntryTitle);
    resize(620, 470);

    auto *form = new QFormLayout;
    form->setVerticalSpacing(10);
    // Takes the member pointer by reference, so one call creates the box, stores it in its field
    // and adds the labelled row.
    const auto add = [&](QLineEdit *&box, const QString &name, const QString &label) {
        box = new QLineEdit(Content);
        box->setObjectName(name);
        form->addRow(label, box);
    };
    add(edtTitle, QStringLiteral("edtTitle"), PhoneLabelTitle);
    add(edtCompanyName, QStringLiteral("edtCompanyName"), PhoneLabelCompanyName);
    add(edtTell, QStringLiteral("edtTell"), PhoneLabelTell);
    add(edtMobile, QStringLiteral("edtMobile"), PhoneLabelMobile);
    add(edtFax, QStringLiteral("edtFax"), PhoneLabelFax);
    add(edtAddress, QStringLiteral("edtAddress"), PhoneLabelAddress);
    add(edtWebsite, QStringLiteral("edtWebsite"), PhoneLabelWebsite);
    add(edtEmail, QStringLiteral("edtEmail"), PhoneLabelEmail);
    // Numbers are stored with Latin digits whatever the keyboard types, and sit at the right.
    for (QLineEdit *box : {edtTell, edtMobile, edtFax})
        MakeNumberBox(box, TNumberBoxKind::Code);
    for (QLineEdit *box : {edtWebsite, edtEmail})
        box->setLayoutDirection(Qt::LeftToRight);
    ContentLayout->addLayout(form);
    ContentLayout->addStretch(1);
}

// The boxes exist once the constructor has run; a new box must be added here too, or clearBoxes
// would carry its old text into the next contact.
QList<QLineEdit *> TfrmPhoneBookInsert::boxes() const
{
    return {edtTitle, edtCompanyName, edtTell, edtMobile, edtFax, edtAddress, edtWebsite, edtEmail};
}

void TfrmPhoneBookInsert::clearBoxes()
{
    for (QLineEdit *box : boxes())
        box->clear();
}

void TfrmPhoneBookInsert::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored; refilling then would overwrite what the user has typed. The values come from the
    // current row of the list's query, so that row must still be the one whose ID was put in
    // PhoneBookID. For a new contact nothing is loaded, since onInsert has already emptied the
    // boxes.
    if (!event->spontaneous() && FormMode == fmEdit) {
        const TQuery &row = m_list->qryPhoneBook;
        edtTitle->setText(row.asString(QStringLiteral("Title")));
        edtCompanyName->setText(row.asString(QStringLiteral("CompanyName")));
        edtTell->setText(row.asString(QStringLiteral("Tell")));
        edtMobile->setText(row.asString(QStringLiteral("Mobile")));
        edtFax->setText(row.asString(QStringLiteral("Fax")));
        edtAddress->setText(row.asString(QStringLiteral("Address")));
        edtWebsite->setText(row.asString(QStringLiteral("Website")));
        edtEmail->setText(row.asString(QStringLiteral("Email")));
    }
    if (!event->spontaneous())
        edtTitle->setFocus();
    TfrmBaseInsert::showEvent(event);
}

void TfrmPhoneBookInsert::onOk()
{
    // Only the phone number is validated. On failure the method returns before anything is written
    // or cleared, so the typed contact stays in the boxes.
    const TCheck check = PhoneBookValidation(edtTell->text());
    if (!check.passed()) {
        ShowCheck(this, check, {{PhoneBookFields::Tell, edtTell}});
        return;
    }
    // The values are matched by position, so their order must follow that of TPhoneBookMaper;
    // swapping two would save, say, the fax as the mobile without any error.
    PhoneBookMaper = {edtTitle->text(), edtCompanyName->text(), edtTell->text(), edtMobile->text(),
                      edtFax->text(), edtAddress->text(), edtWebsite->text(), edtEmail->text()};
    // The row is written first; success is reported only once it is in the table.
    const bool edit = FormMode == fmEdit;
    const bool written = Guarded([this, edit] {
        if (edit)
            EditPhoneBook(m_dm, PhoneBookID, PhoneBookMaper);
        else
            InsertPhoneBook(m_dm, PhoneBookMaper);
    });
    if (written)
        ShowMessage(edit ? MsgPhoneEdited : MsgPhoneInserted, mtOk);
    clearBoxes();
    // The boxes are empty now: the next save adds a new contact rather than rewriting the
    // edited one with whatever is typed next.
    if (written && edit)
        FormMode = fmNew;
    edtTitle->setFocus();
}

// ---------------------------------------------------------------------------------------------

TfrmPhonebook::TfrmPhonebook(TDM &dm, QWidget *parent)
    : TfrmBase(parent)
    , qryPhoneBook(dm)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("frmPhonebook"));
    setWindowTitle(PhonebookTitle);
    resize(1000, 600);

    auto *search = new QGridLayout;
    search->setHorizontalSpacing(10);
    edtSearchName = new QLineEdit(Content);
    edtSearchName->setObjectName(QStringLiteral("edtSearchName"));
    edtSearchName->setClearButtonEnabled(true);
    edtSearchTell = new QLineEdit(Content);
    edtSearchTell->setObjectName(QStringLiteral("edtSearchTell"));
    edtSearchTell->setClearButtonEnabled(true);
    search->addWidget(new QLabel(PhoneSearchName, Content), 0, 0);
    search->addWidget(edtSearchName, 0, 1);
    search->addWidget(new QLabel(PhoneSearchTell, Content), 0, 2);
    search->addWidget(edtSearchTell, 0, 3);
    search->setColumnStretch(1, 1);
    search->setColumnStretch(3, 1);
    ContentLayout->addLayout(search);

    dbMiss = new TDataGrid(QStringLiteral("dbMiss"), Content);
    // The ID column is carried hidden in front of the titled columns, which come from
    // PhonebookColumns in the order given there.
    TGridColumns columns{TGridColumn::hidden(QStringLiteral("PhoneBookID"))};
    for (const auto &[field, title] : PhonebookColumns)
        columns.push_back({field, title});
    dbMiss->setColumns(columns);
    dbMiss->bind(qryPhoneBook);
    ContentLayout->addWidget(dbMiss, 1);
    // Goes through the button rather than calling onEdit, because click() does nothing on a
    // disabled button; activating a row therefore can't open an edit that the button itself would
    // refuse.
    connect(dbMiss, &TDataGrid::activated, this, [this] { btnEdit->click(); });

    btnOk = addBarButton(QStringLiteral("btnOk"), BaseIcon(QStringLiteral("print")), TipPrint, BarSide::Start);
    Print = addWindowAction(QStringLiteral("Print"), QKeySequence(Qt::CTRL | Qt::Key_P), btnOk);
    connect(btnOk, &QToolButton::clicked, this, &TfrmPhonebook::onPrint);

    // textEdited fires for the user's typing but not for clear() or setText(), so emptying the
    // boxes from code in showEvent starts no search.
    connect(edtSearchName, &QLineEdit::textEdited, this, &TfrmPhonebook::searchByName);
    connect(edtSearchTell, &QLineEdit::textEdited, this, &TfrmPhonebook::searchByTell);

    frmPhoneBookInsert = new TfrmPhoneBookInsert(dm, this);
    connect(frmPhoneBookInsert, &QDialog::finished, this, [this] {
        if (isVisible())
            activateWindow();
    });
    // Gives the query its unfiltered form at once, so that OpenList has something to open even
    // before the first show.
    PreparePhoneBookList(qryPhoneBook);
    RegisterGovernedWindow(AccessFormId, this);
}

void TfrmPhonebook::showEvent(QShowEvent *event)
{
    // Each real show starts afresh: access rights are applied, both search boxes emptied and the
    // full list prepared before it is opened. Without the second prepare the list would still be
    // narrowed by the last search while the boxes looked empty.
    if (!event->spontaneous()) {
        ApplyUserAccess(this, AccessFormId);
        edtSearchName->clear();
        edtSearchTell->clear();
        PreparePhoneBookList(qryPhoneBook);
        OpenList();
    }
    TfrmBase::showEvent(event);
}

void TfrmPhonebook::OpenList()
{
    // Closing first makes the open run the query again, so saved and deleted rows show up; the
    // grid is refreshed last because it draws from the reopened query.
    qryPhoneBook.close();
    qryPhoneBook.open();
    dbMiss->refresh();
}

// Typing a name and then a phone number lists by the phone number alone, although the name still
// stands in its box.
void TfrmPhonebook::searchByName(const QString &text)
{
    // Each box replaces the list on its own.
    PreparePhoneBookSearchByName(qryPhoneBook, text);
    OpenList();
}

void TfrmPhonebook::searchByTell(const QString &text)
{
    PreparePhoneBookSearchByTell(qryPhoneBook, text);
    OpenList();
}

// The mode must be set before the window is shown, because its showEvent reads it. The boxes are
// cleared here since they may still hold a contact from an edit that was closed without saving.
void TfrmPhonebook::onInsert()
{
    frmPhoneBookInsert->FormMode = fmNew;
    frmPhoneBookInsert->PhoneBookID = 0;
    frmPhoneBookInsert->clearBoxes();
    showWindow(frmPhoneBookInsert);
    OpenList();
}

void TfrmPhonebook::onEdit()
{
    if (dbMiss->isEmpty())
        return;
    // The ID is taken from the same current row that the entry window's showEvent reads its texts
    // from; nothing may move or reopen the query between the two.
    frmPhoneBookInsert->FormMode = fmEdit;
    frmPhoneBookInsert->PhoneBookID = int(qryPhoneBook.asInteger(QStringLiteral("PhoneBookID")));
    showWindow(frmPhoneBookInsert);
    OpenList();
}

void TfrmPhonebook::onDelete()
{
    // The prompt is told whether the grid is empty, and the row is read only after it has agreed.
    if (!confirmDelete(dbMiss->isEmpty()))
        return;
    // The ID is copied before the delete and the reopening, after which the query may stand on
    // another row. The list is reopened whether or not the delete succeeded, so it shows what the
    // table holds.
    const int id = int(qryPhoneBook.asInteger(QStringLiteral("PhoneBookID")));
    Guarded([&] { DeletePhoneBook(m_dm, id); });
    OpenList();
}

rpt::Report TfrmPhonebook::buildReport()
{
    // The rows come from the list's own query, so a search narrows the printout too. The query
    // must be open, which onPrint checks before it calls this.
    rpt::Report report(PhoneBookPrint::Template());
    report.addDataset(rpt::datasetFromQuery(ReportDataset, qryPhoneBook));
    report.addDataset(rpt::settingsDataset(m_dm));
    // Fills the template's MemoDate with today's date in the solar calendar, taken when the report
    // is built.
    report.setField(QStringLiteral("MemoDate"), Date_CurrentDate(dbSolar));
    return report;
}

void TfrmPhonebook::onPrint()
{
    // A query that isn't open is treated like an empty one: the user gets a warning and no preview
    // opens.
    if (!qryPhoneBook.isOpen() || qryPhoneBook.isEmpty()) {
        ShowMessage(MsgNothingToPrint, mtWarning);
        return;
    }
    rpt::ShowReport(buildReport(), this);
}
