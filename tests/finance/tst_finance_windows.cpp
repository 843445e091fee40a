// The financial types and records, loans and warnings windows driven by keys and clicks: the
// saves with their messages, the next sheet number, the type's amount, the loan figures and
// payments, the warnings' names, the prints and the access rights.
#include "app/ui/DataGrid.h"
#include "app/ui/RostivalApplication.h"
#include "calendar/ui/SolarDateEdit.h"
#include "finance/FinanceFixture.h"
#include "finance/core/FinancialRecords.h"
#include "finance/core/Loans.h"
#include "finance/core/Warnings.h"
#include "finance/ui/FinanceUi.h"
#include "finance/ui/FinancialWindows.h"
#include "finance/ui/LoanWindow.h"
#include "finance/ui/WarningWindows.h"
#include "reports/engine/ui/PreviewPort.h"
#include "support/PortDoubles.h"
#include "support/TestHome.h"
#include "support/Typing.h"
#include "users/core/Session.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

using namespace finance_test;

namespace {

// Key clicks and hasFocus() checks depend on the window being active. Activation arrives through
// the event loop, hence the wait; it gives false on a timeout, so callers wrap the call in
// QVERIFY.
bool showActive(QWidget *w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

// Sends real key events, so handlers that react to editing run after every character, as they
// would for a user. Deleting the selection first means that an empty text still clears the field.
void retype(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Chooses the item carrying `key` with the keyboard, as a user stepping through the box.
void choose(QComboBox *combo, int key)
{
    // findData gives -1 for a key that is not in the box. A failed check leaves only this helper:
    // the failure is recorded, but the calling test carries on with its next line.
    const int target = combo->findData(key);
    QVERIFY2(target >= 0, qPrintable(QStringLiteral("no item %1 in %2").arg(key).arg(combo->objectName())));
    combo->setFocus();
    if (combo->isEditable()) { // a person box: the code typed, then Enter
        typeChoice(combo, key);
        QCOMPARE(combo->currentIndex(), target);
        return;
    }
    // Home goes to the first item, then one Down per step reaches the target: index 2 takes two
    // presses. The items in between become current on the way, so their change handlers run too.
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < target; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentIndex(), target);
}

// Clicks row `row` of a grid, on its first shown column.
void clickRow(TDataGrid *grid, int row)
{
    // A hidden column has no visible rectangle to click, so the first shown one is looked up.
    // visualRect works in viewport coordinates, which is why the click goes to the viewport and
    // not to the view.
    QTableView *view = grid->view();
    int column = 0;
    while (view->isColumnHidden(column))
        ++column;
    const QRect cell = view->visualRect(view->model()->index(row, column));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, cell.center());
}

// Reads the display text, so amounts come back formatted, such as 5,000,000,000, and not as the
// stored number. It asks the model by field name, so column order and hidden columns do not
// matter.
QString cell(TDataGrid *grid, int row, const QString &field)
{
    const int column = grid->model()->columnOf(field);
    return grid->model()->data(grid->model()->index(row, column)).toString();
}

} // namespace

// Each test creates its own Fixture before its windows. Locals are destroyed in reverse order, so
// the windows go first, while the database and the recording doubles still exist.
class TestFinanceWindows : public QObject {
    Q_OBJECT

    struct Fixture {
        // The home comes first because the constructor body already writes two persons through it;
        // as the first member it is also destroyed last. The windows receive only the database,
        // and the tests read from the other members what was shown, asked or previewed.
        TestHome home;
        RecordingMessages messages;
        RecordingErrors errors;
        AnsweringDelete answers;
        rpt::RecordingPreview preview;
        TDM &dm() { return home.dm(); }
        Fixture()
        {
            addPerson(dm(), 101, "علی", "رضایی");
            addPerson(dm(), 102, "مریم", "احمدی");
        }
        // A table name cannot be a bound parameter, so it is pasted into the statement; callers
        // pass literals.
        int count(const char *table) { return dm().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(); }
    };

private Q_SLOTS:
    // QTest runs this after every test function and every data row, even when a check has ended
    // the test early. The user that advancedRights signs in therefore never carries over to the
    // next test.
    void cleanup() { SetLoggedInUserID(0); }

    void financialTypesAddEditAndRefuse()
    {
        Fixture f;
        TfrmFinancialType list(f.dm());
        // show() returns at once, so the test can go on typing into the entry window. A modal
        // exec() would block here until the dialog closed.
        list.showEntry = [](QDialog *d) { d->show(); };
        QCOMPARE(list.windowTitle(), QStringLiteral("لیست انواع کارکرد مالی"));
        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_F1);
        // The pointer is used for the whole test: the list opens this same entry again for
        // editing, so closing it must only hide it.
        TfrmFinancialTypeInsert *entry = list.entry;
        QVERIFY(showActive(entry));
        QCOMPARE(entry->windowTitle(), QStringLiteral("کارکرد مالی"));
        // F2 depends on the active window: in the entry it saves, in the list it opens the
        // selected row for editing. That is why showActive() comes before each change of window.
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("لطفا عنوان کارکرد مالی را انتخاب کنید"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QVERIFY(entry->edtTitle->hasFocus());

        typeText(entry->edtTitle, QStringLiteral("پاداش"));
        // 5,000,000,000 is above the 32-bit limit of 2,147,483,647, so the amount has to stay 64
        // bits wide from the field through the table to the grid.
        retype(entry->edtPrice, "5000000000");
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        QCOMPARE(f.messages.lastIcon(), mtOk);
        // A successful save closes the entry, while the refusal above left it open with the cursor
        // in the field to correct.
        QVERIFY(!entry->isVisible());
        QCOMPARE(f.dm().scalar("SELECT Price FROM FinancialType_tbl").toLongLong(), Q_INT64_C(5000000000));
        // The test has not reloaded the list, so the save must have done it.
        QCOMPARE(cell(list.grid, 0, "Price"), QStringLiteral("5,000,000,000"));

        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_F2);
        QVERIFY(showActive(entry));
        QCOMPARE(entry->edtTitle->text(), QStringLiteral("پاداش"));
        retype(entry->edtPrice, "750000");
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ویرایش شد"));
        QCOMPARE(f.dm().scalar("SELECT Price FROM FinancialType_tbl").toLongLong(), 750000);
        // Still one row: the second save changed the record and did not add another.
        QCOMPARE(f.count("FinancialType_tbl"), 1);

        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_Delete, Qt::ControlModifier);
        // The double answers the question, so no dialog waits for a click. The text asked is
        // checked as well as the deletion.
        QCOMPARE(f.answers.asked.last(), kDeleteQuestion);
        QCOMPARE(f.count("FinancialType_tbl"), 0);
    }

    void financialRecordThroughTheWindow()
    {
        Fixture f;
        // The two types have different amounts, so that changing the choice later shows in the
        // price field.
        const int bonus = addType(f.dm(), "پاداش", 500000);
        const int fine = addType(f.dm(), "جریمه", 20000);
        TfrmFinancialInfo list(f.dm());
        list.showEntry = [](QDialog *d) { d->show(); };
        QCOMPARE(list.windowTitle(), QStringLiteral("لیست کارکرد مالی"));
        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_F1);
        TfrmFinancialInfoInsert *entry = list.entry;
        QVERIFY(showActive(entry));
        // The first sheet of an empty table is 1; a new record starts at 0, today, nothing chosen.
        QCOMPARE(entry->edtSheetNumber->text(), QStringLiteral("1"));
        QCOMPARE(entry->edtPrice->text(), QStringLiteral("0"));
        QCOMPARE(entry->edtRegisterDate->text(), TodaySolar());
        QCOMPARE(entry->cmbPersonalName->currentIndex(), -1);
        QCOMPARE(entry->cmbFinancialType->currentIndex(), -1);

        // The entry reports one problem at a time, the person first and then the type. The second
        // F2 gets past the first check only because a person was chosen in between.
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("لطفا نام کارمند  مورد نظر را وارد کنید"));
        choose(entry->cmbPersonalName, 102);
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("لطفا نوع کارکرد مالی را مشخص نمایید"));
        QVERIFY(entry->cmbFinancialType->hasFocus());

        // Choosing a type copies its amount; the amount can then be changed.
        choose(entry->cmbFinancialType, fine);
        QCOMPARE(entry->edtPrice->text(), QStringLiteral("20,000"));
        choose(entry->cmbFinancialType, bonus);
        QCOMPARE(entry->edtPrice->text(), QStringLiteral("500,000"));
        retype(entry->edtPrice, "650000");
        // A fixed date replaces today's, so the value can be compared when the record is opened
        // again further down.
        entry->edtRegisterDate->setText("1403/02/10");
        typeText(entry->edtDescription, QStringLiteral("پاداش نوروز"));
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        QVERIFY(!entry->isVisible());
        // The typed 650,000 is stored, not the type's 500,000: the type only proposes an amount.
        QCOMPARE(f.dm().scalar("SELECT Price FROM FinancialInfo_tbl").toLongLong(), 650000);
        QCOMPARE(list.grid->model()->rowCount(), 1);
        QCOMPARE(cell(list.grid, 0, "LastName"), QStringLiteral("احمدی"));
        QCOMPARE(cell(list.grid, 0, "FinancialTypeName"), QStringLiteral("پاداش"));

        // The next sheet follows the largest.
        addRecord(f.dm(), 9, 101, fine);
        // The record was written directly to the database, behind the window's back, so the list
        // has to be reloaded by hand. With sheets 1 and 9 present the next number is 10; counting
        // the rows would have given 3.
        list.OpenList();
        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_F1);
        QVERIFY(showActive(entry));
        QCOMPARE(entry->edtSheetNumber->text(), QStringLiteral("10"));
        // Taking a number in use is refused.
        retype(entry->edtSheetNumber, "9");
        choose(entry->cmbPersonalName, 101);
        choose(entry->cmbFinancialType, fine);
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("شماره برگه تکراری میباشد"));
        QVERIFY(entry->edtSheetNumber->hasFocus());
        // The refused entry is dropped without saving; the row count at the end of the test
        // confirms that nothing of it was stored.
        entry->close();

        // Edit the first record keeping its number.
        QVERIFY(list.grid->selectRecNo(1));
        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_F2);
        QVERIFY(showActive(entry));
        QCOMPARE(entry->edtSheetNumber->text(), QStringLiteral("1"));
        QCOMPARE(FinanceUi::chosenPerson(entry->cmbPersonalName), 102);
        QCOMPARE(entry->cmbFinancialType->currentData().toInt(), bonus);
        QCOMPARE(entry->edtPrice->text(), QStringLiteral("650,000"));
        QCOMPARE(entry->edtRegisterDate->text(), QStringLiteral("1403/02/10"));
        retype(entry->edtPrice, "700000");
        // Sheet number 1 is already in the table as this record's own, so the duplicate check must
        // not count the record being edited.
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت تغییر داده شد"));
        QCOMPARE(f.dm().scalar("SELECT Price FROM FinancialInfo_tbl WHERE SheetNumber = 1").toLongLong(), 700000);
        // Two rows are sheet 1 and the added sheet 9; neither the refused entry nor the edit added
        // a third.
        QCOMPARE(f.count("FinancialInfo_tbl"), 2);
    }

    void printsOfEmptyAndFilledLists()
    {
        Fixture f;
        TfrmFinancialInfo records(f.dm());
        TfrmWarning warnings(f.dm());
        // The list needs one element type, so both windows are cast to their common base.
        for (QDialog *w : {static_cast<QDialog *>(&records), static_cast<QDialog *>(&warnings)}) {
            QVERIFY(showActive(w));
            QTest::keyClick(w, Qt::Key_P, Qt::ControlModifier);
            QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعاتی برای چاپ وجود ندارد"));
            QCOMPARE(f.messages.lastIcon(), mtWarning);
            w->close();
        }
        // An empty list stops at the warning, before any preview is opened.
        QCOMPARE(f.preview.count(), 0);

        addRecord(f.dm(), 1, 101, addType(f.dm(), "پاداش", 1000));
        QVERIFY(SaveWarning(f.dm(), 0, TWarningInput{101, "رضایی", "1403/05/01", "تاخیر"}).check.passed());
        // The rows were added after both windows had been opened and closed, and the test calls no
        // reload. The windows themselves must pick up the new rows, at the latest when they print.
        QVERIFY(showActive(&records));
        QTest::keyClick(&records, Qt::Key_P, Qt::ControlModifier);
        QVERIFY(showActive(&warnings));
        QTest::keyClick(&warnings, Qt::Key_P, Qt::ControlModifier);
        // Previews are kept in the order they were printed: index 0 is the records list, index 1
        // the warnings.
        QCOMPARE(f.preview.count(), 2);
        QVERIFY(f.preview.shown.at(0).texts(0).contains("(( لیست کارکرد مالی ))"));
        QVERIFY(f.preview.shown.at(1).texts(0).contains("(( لیست اخطار ها ))"));
        QVERIFY(f.preview.shown.at(1).texts(0).contains("تاخیر"));
    }

    void loanGrantedPaidAndTakenBack()
    {
        Fixture f;
        TfrmLoan loan(f.dm());
        QCOMPARE(loan.windowTitle(), QStringLiteral("اعطای وام کارمندان"));
        QVERIFY(showActive(&loan));
        QCOMPARE(loan.edtDate->text(), TodaySolar());
        QCOMPARE(loan.edtDateGhest->text(), TodaySolar());

        // Without a person the save stops before it writes, as the row count shows.
        QTest::keyClick(&loan, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("لطفا کارمند مورد نظر را انتخاب نمایید"));
        QCOMPARE(f.count("Loan_tbl"), 0);

        choose(loan.cmbPersonalName, 101);
        QCOMPARE(loan.edtPersonalCode->text(), QStringLiteral("101"));
        retype(loan.edtLoan, "10000000");
        retype(loan.edtGhest, "12");
        retype(loan.edtPersent, "4");
        // 10,000,000 plus 4 percent is 10,400,000; divided by 12 that is 866,666.67, and the
        // fraction is dropped. Twelve such instalments make 10,399,992, so they do not add up
        // exactly to the total.
        QCOMPARE(loan.lblGhestPrice->text(), QStringLiteral("866,666 ریال"));
        QCOMPARE(loan.lblFinal->text(), QStringLiteral("10,400,000 ریال"));
        // "0" instalments turn into 1; an emptied percentage into 0.
        retype(loan.edtGhest, "0");
        // The correction happens while typing, without leaving the field. The total is divided by
        // this count, so zero cannot stand; with one instalment the whole 10,400,000 falls due at
        // once.
        QCOMPARE(loan.edtGhest->text(), QStringLiteral("1"));
        QCOMPARE(loan.lblGhestPrice->text(), QStringLiteral("10,400,000 ریال"));
        retype(loan.edtGhest, "12");
        retype(loan.edtPersent, "");
        QCOMPARE(loan.edtPersent->text(), QStringLiteral("0"));
        retype(loan.edtPersent, "4");
        QTest::keyClick(&loan, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        QCOMPARE(f.count("Loan_tbl"), 1);
        // Saving clears the form, and the grid already lists the new loan with all 12 instalments
        // open.
        QCOMPARE(loan.cmbPersonalName->currentIndex(), -1);
        QCOMPARE(loan.dbgLoan->model()->rowCount(), 1);
        QCOMPARE(cell(loan.dbgLoan, 0, "RemainGhest"), QStringLiteral("12"));

        // Click the loan: its figures, state and the instalment as the payment.
        clickRow(loan.dbgLoan, 0);
        // The click loads the loan, and what follows goes by this loaded ID: payments, taking one
        // back, and whether F2 edits or adds.
        QCOMPARE(loan.loadedLoan(), f.dm().scalar("SELECT ID FROM Loan_tbl").toInt());
        QCOMPARE(loan.lblLoanCount->text(), QStringLiteral("1"));
        QCOMPARE(loan.lblUnsettled->text(), QStringLiteral("1"));
        QCOMPARE(loan.lblState->text(), QStringLiteral("تسویه نشده"));
        QCOMPARE(loan.lblRemainGhest->text(), QStringLiteral("12"));
        QCOMPARE(loan.edtGhestPrice->text(), QStringLiteral("866,666"));
        QCOMPARE(FinanceUi::chosenPerson(loan.cmbPersonalName2), 101);

        // Two instalments.
        loan.edtDateGhest->setText("1403/02/01");
        // The amount was filled in by the click on the loan, so the first payment needs only a
        // date.
        loan.btnPay->click();
        QCOMPARE(f.messages.lastText(), QStringLiteral("قسط پرداخت شد"));
        QCOMPARE(loan.edtGhestPrice->text(), QString());
        QCOMPARE(loan.cmbPersonalName2->currentIndex(), -1);
        // A payment empties the amount and the person box, so the amount is typed again. The loan
        // itself stays loaded, and the second payment reaches it without another click.
        retype(loan.edtGhestPrice, "866666");
        loan.edtDateGhest->setText("1403/03/01");
        loan.btnPay->click();
        QCOMPARE(f.messages.lastText(), QStringLiteral("قسط پرداخت شد"));
        QCOMPARE(loan.dbgPayments->model()->rowCount(), 2);
        // Two payments of 866,666 make 1,733,332, and 12 instalments less 2 leave 10.
        QCOMPARE(loan.lblRecived->text(), QStringLiteral("1,733,332 ریال"));
        QCOMPARE(loan.lblRemainGhest->text(), QStringLiteral("10"));
        QCOMPARE(loan.lblLastDate->text(), QStringLiteral("1403/03/01"));

        // Take the second back.
        loan.btnUndoPayment->click();
        QCOMPARE(f.messages.lastText(), QStringLiteral("آخرین قسط پرداخت شده پس گرفته شد"));
        QCOMPARE(loan.dbgPayments->model()->rowCount(), 1);
        QCOMPARE(loan.lblRecived->text(), QStringLiteral("866,666 ریال"));
        // The remainder counts down from the amount lent, without the percentage: 10,000,000 -
        // 866,666 = 9,133,334. The last date falls back to that of the payment still there.
        QCOMPARE(loan.lblRemain->text(), QStringLiteral("9,133,334 ریال"));
        QCOMPARE(loan.lblLastDate->text(), QStringLiteral("1403/02/01"));
        QCOMPARE(cell(loan.dbgLoan, 0, "RemainGhest"), QStringLiteral("11"));

        // Saving the loaded loan edits it and keeps its payment.
        retype(loan.edtLoan, "12000000");
        QTest::keyClick(&loan, Qt::Key_F2);
        // The different message shows that the save took the edit path, because the loan was still
        // loaded.
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات  با موفقیت تغییر داده شد"));
        QCOMPARE(f.count("Loan_tbl"), 1);
        // The remainder is worked out anew from the changed amount less what was already paid:
        // 12,000,000 - 866,666 = 11,133,334.
        QCOMPARE(f.dm().scalar("SELECT Remain FROM Loan_tbl").toLongLong(), 12000000 - 866666);
        QCOMPARE(f.count("LoanPayment_tbl"), 1);

        // Delete asks in the loan kind and takes the payments along.
        clickRow(loan.dbgLoan, 0);
        QTest::keyClick(&loan, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.answers.asked.last(), kDeleteQuestion);
        QCOMPARE(f.count("Loan_tbl"), 0);
        QCOMPARE(f.count("LoanPayment_tbl"), 0);
        // Zero means that no loan is loaded; the deleted ID must not linger for a later save or
        // payment.
        QCOMPARE(loan.loadedLoan(), 0);
    }

    void settledStateAndRefusedPayment()
    {
        Fixture f;
        // ID 0 makes a new loan. 1,000,000 with 10 percent is 1,100,000, which in two instalments
        // gives the 550,000 expected below.
        QVERIFY(SaveLoan(f.dm(), 0, TLoanInput{102, "1000000", "2", "10", "1403/01/01"}).check.passed());
        TfrmLoan loan(f.dm());
        QVERIFY(showActive(&loan));
        clickRow(loan.dbgLoan, 0);
        QCOMPARE(loan.edtGhestPrice->text(), QStringLiteral("550,000"));
        loan.btnPay->click();
        retype(loan.edtGhestPrice, "550000");
        loan.btnPay->click();
        QCOMPARE(loan.lblState->text(), QStringLiteral("تسویه شده"));
        // The remainder is taken from the amount lent, so paying both instalments in full goes
        // below zero: 1,000,000 - 2 x 550,000 = -100,000.
        QCOMPARE(loan.lblRemain->text(), QStringLiteral("-100,000 ریال"));
        QVERIFY(loan.lblState->styleSheet().contains("#1e8c3a"));
        retype(loan.edtGhestPrice, "550000");
        // The third payment has a valid amount and is refused only because both instalments are
        // paid; the table keeps its two rows.
        loan.btnPay->click();
        QCOMPARE(f.messages.lastText(), QStringLiteral("قسطی از این وام برای پرداخت باقی نمانده است"));
        QCOMPARE(f.messages.lastIcon(), mtWarning);
        QCOMPARE(f.count("LoanPayment_tbl"), 2);
    }

    void warningsKeepTheNameShown()
    {
        Fixture f;
        TfrmWarning list(f.dm());
        list.showEntry = [](QDialog *d) { d->show(); };
        QCOMPARE(list.windowTitle(), QStringLiteral("لیست اخطار"));
        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_F1);
        TfrmWarningInsert *entry = list.entry;
        QVERIFY(showActive(entry));
        QCOMPARE(entry->windowTitle(), QStringLiteral("ثبت اخطار"));
        QCOMPARE(entry->edtDate->text(), TodaySolar());
        // Here the description is checked before the person, the reverse of a typical form with
        // the person on top, so the messages come in this order.
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("لطفا شرح اخطار را وارد کنید"));
        QVERIFY(entry->edtDesc->hasFocus());
        typeText(entry->edtDesc, QStringLiteral("تاخیر مکرر"));
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("لطفا نام کارمند را انتخاب نمایید"));
        QCOMPARE(f.count("Warning_tbl"), 0);

        // The picker's choice sets the person and the code.
        AnsweringPersons picker;
        // The double supplies the picked code, so the search button opens no window that would
        // wait for input. It is not handed to the entry; it only has to exist while the button is
        // clicked.
        picker.answer = 102;
        QTest::mouseClick(entry->btnSearch, Qt::LeftButton);
        QCOMPARE(entry->edtPersonalCode->text(), QStringLiteral("102"));
        QCOMPARE(entry->cmbPersonalName->currentText(), QStringLiteral("102 - مریم احمدی"));
        // A choice in the box after the picker's replaces it, and the code field follows. The
        // warning saved below must therefore carry person 101, not 102.
        choose(entry->cmbPersonalName, 101);
        QCOMPARE(entry->edtPersonalCode->text(), QStringLiteral("101"));
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت ثبت شد"));
        // The warning names the person by first and last name.
        QCOMPARE(f.dm().scalar("SELECT PersonalName FROM Warning_tbl").toString(), QStringLiteral("علی رضایی"));
        QCOMPARE(cell(list.grid, 0, "PersonalName"), QStringLiteral("علی رضایی"));

        // Edit without a change rewrites the same values.
        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_F2);
        QVERIFY(showActive(entry));
        QCOMPARE(entry->edtPersonalCode->text(), QStringLiteral("101"));
        QCOMPARE(entry->edtDesc->toPlainText(), QStringLiteral("تاخیر مکرر"));
        // Saving an untouched entry must be harmless: the same row, the same text, and the edit
        // message instead of the one for a new warning.
        QTest::keyClick(entry, Qt::Key_F2);
        QCOMPARE(f.messages.lastText(), QStringLiteral("اطلاعات با موفقیت تغییر داده شد"));
        QCOMPARE(f.count("Warning_tbl"), 1);
        QCOMPARE(f.dm().scalar("SELECT Desc FROM Warning_tbl").toString(), QStringLiteral("تاخیر مکرر"));
    }

    void recordPickerSetsThePersonOnly()
    {
        Fixture f;
        TfrmFinancialInfo list(f.dm());
        list.showEntry = [](QDialog *d) { d->show(); };
        QVERIFY(showActive(&list));
        QTest::keyClick(&list, Qt::Key_F1);
        AnsweringPersons picker;
        picker.answer = 102;
        QTest::mouseClick(list.entry->btnSearch, Qt::LeftButton);
        QCOMPARE(FinanceUi::chosenPerson(list.entry->cmbPersonalName), 102);
        TfrmLoan loan(f.dm());
        QVERIFY(showActive(&loan));
        // The loan window has two search buttons with a person box each: the first serves the
        // loan, the second the payment. The answer changes between the clicks, so a button filling
        // the wrong box would show.
        picker.answer = 101;
        QTest::mouseClick(loan.btnSearch, Qt::LeftButton);
        QCOMPARE(loan.edtPersonalCode->text(), QStringLiteral("101"));
        picker.answer = 102;
        QTest::mouseClick(loan.btnSearch2, Qt::LeftButton);
        QCOMPARE(FinanceUi::chosenPerson(loan.cmbPersonalName2), 102);
    }

    // Under advanced access each window follows its own number: add allowed, edit and delete
    // not, with their keys.
    void advancedRights_data()
    {
        // The numbers are the FormID values under which the rights are stored. advancedRights()
        // maps them to windows in its switch, so a new row needs its own case there, or the
        // default opens the loan window.
        QTest::addColumn<int>("formId");
        QTest::newRow("financial types") << 11;
        QTest::newRow("warnings") << 12;
        QTest::newRow("financial records") << 13;
        QTest::newRow("loans") << 17;
    }

    void advancedRights()
    {
        QFETCH(int, formId);
        Fixture f;
        // Apart from AccessType only AccessNew is granted, so of the three buttons checked below
        // only btnInsert may be enabled.
        f.dm().exec("INSERT INTO UserAccess (UsersID, FormID, AccessType, AccessNew, AccessInsert, AccessDelete, "
                    "AccessPrint, AccessOther) VALUES (7, ?, 1, 1, 0, 0, 0, 0)",
                    {formId});
        // The user is signed in before the window is built, so the rights apply whether a window
        // reads them on construction or when shown.
        SetLoggedInUserID(7);
        // The base pointer lets one set of checks serve all four windows. It is declared after the
        // fixture, so the window is destroyed before the database.
        std::unique_ptr<TfrmBase> window;
        switch (formId) {
        case 11: window = std::make_unique<TfrmFinancialType>(f.dm()); break;
        case 12: window = std::make_unique<TfrmWarning>(f.dm()); break;
        case 13: window = std::make_unique<TfrmFinancialInfo>(f.dm()); break;
        default: window = std::make_unique<TfrmLoan>(f.dm()); break;
        }
        QVERIFY(showActive(window.get()));
        QVERIFY(window->btnInsert->isEnabled());
        QVERIFY(!window->btnEdit->isEnabled());
        QVERIFY(!window->btnDelete->isEnabled());
        // Only the loan window has payments to take back and a form that F2 saves directly. The
        // form is filled in first, so that a save stopped for want of a person would not pass for
        // one stopped by the rights.
        if (auto *loan = qobject_cast<TfrmLoan *>(window.get())) {
            QVERIFY(!loan->btnUndoPayment->isEnabled());
            // F2 (save) does nothing either.
            choose(loan->cmbPersonalName, 101);
            retype(loan->edtLoan, "1000");
            QTest::keyClick(loan, Qt::Key_F2);
            QCOMPARE(f.count("Loan_tbl"), 0);
        }
    }
};

// A main of its own is needed because the windows run under RostivalApplication, which must exist
// before any widget. qExec returns the number of failed tests, which becomes the exit code.
int main(int argc, char *argv[])
{
    RostivalApplication app(argc, argv);
    TestFinanceWindows test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_finance_windows.moc"
