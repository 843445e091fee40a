// Financial types and records, loans with their payments, and warnings through the core
// routines on a real database: sheet numbers, the save checks with their messages, the loan
// arithmetic, the payment history and the names warnings keep.
#include "app/core/DataModule.h"
#include "finance/FinanceFixture.h"
#include "finance/core/FinancialRecords.h"
#include "finance/core/Loans.h"
#include "finance/core/Warnings.h"
#include "support/TestHome.h"

#include <QtTest>

using namespace finance_test;

namespace {

// Numbers travel as text because SaveLoan takes them in that form, which lets a test pass "0" or
// an empty string. The brace list fills TLoanInput by position, so the order here must match the
// order of its fields. Tests that leave the date out rely on the default, such as the one
// expecting intDate 14030115.
TLoanInput loanInput(int person, const QString &amount, const QString &instalments, const QString &percent,
                     const QString &date = QStringLiteral("1403/01/15"))
{
    return TLoanInput{person, amount, instalments, percent, date};
}

// Id 0 makes SaveLoan create a new loan. A refusal is only logged, since QVERIFY leaves through a
// bare return and cannot be used in a function that returns a value; the caller's own checks then
// have to fail.
int grant(TDM &dm, int person, qint64 amount, int instalments, int percent)
{
    const TLoanResult r = SaveLoan(dm, 0, loanInput(person, QString::number(amount), QString::number(instalments),
                                                     QString::number(percent)));
    if (!r.check.passed())
        qWarning("loan refused: %s", qPrintable(r.check.message));
    return r.id;
}

// A failed QVERIFY2 marks the running test as failed but returns only from this helper, so the
// calling test goes on to its next line.
void pay(TDM &dm, int loan, qint64 amount, const QString &date = QStringLiteral("1403/02/01"))
{
    const TLoanResult r = PayInstalment(dm, loan, date, QString::number(amount));
    QVERIFY2(r.check.passed(), qPrintable(r.check.message));
}

// Opens a query of its own on every call, so the count reflects the tables as they are now and not
// a result the test opened before a delete.
int listCount(TDM &dm)
{
    TQuery q(dm);
    OpenFinancialInfoList(q);
    return q.recordCount();
}

} // namespace

class TestFinanceCore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The expected rule is the largest stored number plus one, with 1 for an empty table.
    void sheetNumbersFollowTheLargest()
    {
        TestHome t;
        TDM &dm = t.dm();
        QCOMPARE(NextSheetNumber(dm), 1);
        addPerson(dm, 101, "علی", "رضایی");
        const int type = addType(dm, "پاداش", 500000);
        QVERIFY(addRecord(dm, 1, 101, type) > 0);
        QCOMPARE(NextSheetNumber(dm), 2);
        QVERIFY(addRecord(dm, 7, 101, type) > 0);
        // Free numbers below the largest are not offered.
        QCOMPARE(NextSheetNumber(dm), 8);
        // Number 3 is stored after 7, so the 8 that follows shows that the largest number counts
        // and not the one added last.
        QVERIFY(addRecord(dm, 3, 101, type) > 0);
        QCOMPARE(NextSheetNumber(dm), 8);
    }

    // Covers the same rule at two levels: SaveFinancialInfo reports a taken number through its
    // check, while a direct insert runs into the database and throws.
    void sheetNumberTakenIsRefusedOnNewAndOnEdit()
    {
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        const int type = addType(dm, "پاداش", 500000);
        const int first = addRecord(dm, 1, 101, type);
        const int second = addRecord(dm, 2, 101, type);
        QVERIFY(first > 0 && second > 0);

        // Number "1" already belongs to the first record. The same input serves the new record and
        // then the edit, with only the number changed in between.
        TFinancialInfoInput in{"1", "1403/03/01", "2500", "تکراری", 101, type};
        TFinanceSave saved = SaveFinancialInfo(dm, 0, in);
        QCOMPARE(saved.check.message, QStringLiteral("شماره برگه تکراری میباشد"));
        QCOMPARE(saved.check.control, QStringLiteral("edtSheetNumber"));
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM FinancialInfo_tbl").toInt(), 2);

        // Editing the second record onto the first one's number is refused ...
        saved = SaveFinancialInfo(dm, second, in);
        QCOMPARE(saved.check.message, QStringLiteral("شماره برگه تکراری میباشد"));
        // The refused edit must leave the stored row untouched, so the second record still carries
        // 2.
        QCOMPARE(LoadFinancialInfo(dm, second)->SheetNumber, 2);
        // ... keeping its own number is accepted, and the other values are written.
        in.sheetNumber = "2";
        // Number 2 is in the table already, but on the record being edited; the duplicate check
        // has to leave that record out or no record could be saved again under its own number.
        saved = SaveFinancialInfo(dm, second, in);
        QVERIFY2(saved.check.passed(), qPrintable(saved.check.message));
        const TFinancialInfoMaper edited = *LoadFinancialInfo(dm, second);
        QCOMPARE(edited.SheetNumber, 2);
        QCOMPARE(edited.Price, 2500);
        QCOMPARE(edited.RegisterDate, QStringLiteral("1403/03/01"));
        // The integer date is the text date without its slashes, so 1403/03/01 becomes 14030301.
        QCOMPARE(edited.intRegisterDate, 14030301);
        QCOMPARE(edited.Description, QStringLiteral("تکراری"));

        // A second row of the same number written past the check is refused by the database
        // with the same message.
        TFinancialInfoMaper raw = edited;
        raw.SheetNumber = 1;
        // InsertFinancialInfo is called directly to get past the check in SaveFinancialInfo. If
        // nothing is thrown, QFAIL ends the test as failed.
        try {
            InsertFinancialInfo(dm, raw);
            QFAIL("a duplicate sheet number was stored");
        } catch (const EDuplicateRow &e) {
            QCOMPARE(e.message(), QStringLiteral("شماره برگه تکراری میباشد"));
        }
    }

    // Each row leaves a later field wrong as well where it can, which pins the order of the
    // checks. The first row lacks number, employee and type, yet only the number is reported; the
    // second lacks employee and type, and the employee is reported.
    void recordChecksInOrder_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("person");
        QTest::addColumn<bool>("withType");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("control");
        QTest::newRow("no sheet number") << "" << 0 << false << "لطفا عنوان  مورد نظر را وارد کنید" << "edtSheetNumber";
        QTest::newRow("no employee") << "5" << 0 << false << "لطفا نام کارمند  مورد نظر را وارد کنید" << "cmbPersonalName";
        // Only employee 101 is stored, so code 999 must be refused like no choice at all. A type
        // is given here, which leaves the employee as the only possible cause.
        QTest::newRow("unknown employee") << "5" << 999 << true << "لطفا نام کارمند  مورد نظر را وارد کنید"
                                          << "cmbPersonalName";
        QTest::newRow("no type") << "5" << 101 << false << "لطفا نوع کارکرد مالی را مشخص نمایید" << "cmbFinancialType";
    }

    void recordChecksInOrder()
    {
        QFETCH(QString, sheet);
        QFETCH(int, person);
        QFETCH(bool, withType);
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        const int type = addType(dm, "پاداش", 500000);
        // Id 0 asks for a new record, and type 0 stands for no type chosen. Each data row runs on
        // its own TestHome, so the count of 0 below proves that the refused save wrote nothing.
        const TFinanceSave saved =
            SaveFinancialInfo(dm, 0, TFinancialInfoInput{sheet, "1403/03/01", "10", "", person, withType ? type : 0});
        QTEST(saved.check.message, "message");
        QTEST(saved.check.control, "control");
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM FinancialInfo_tbl").toInt(), 0);
    }

    // ValidationFinancialType both checks the texts and fills m, and that filled record is what
    // InsertFinancialType stores. The first call is meant to fail, so m is only used after the
    // second one has passed.
    void typeChecksAndAmounts()
    {
        TFinancialMaper m;
        TCheck c = ValidationFinancialType("", "100", &m);
        QCOMPARE(c.message, QStringLiteral("لطفا عنوان کارکرد مالی را انتخاب کنید"));
        QCOMPARE(c.control, QStringLiteral("edtTitle"));
        // Amounts are 64-bit: a type worth 5 000 000 000 keeps every digit.
        TestHome t;
        // The grouping commas must be accepted and dropped. The value is above 2 147 483 647, so a
        // 32-bit step anywhere between the text and the loaded record would show up as a wrong
        // price.
        QVERIFY(ValidationFinancialType("وام ضروری", "5,000,000,000", &m).passed());
        const int id = InsertFinancialType(t.dm(), m);
        QCOMPARE(LoadFinancialType(t.dm(), id)->price, Q_INT64_C(5000000000));
        EditFinancialType(t.dm(), id, TFinancialMaper{"وام", 7});
        QCOMPARE(LoadFinancialType(t.dm(), id)->title, QStringLiteral("وام"));
        QCOMPARE(LoadFinancialType(t.dm(), id)->price, 7);
    }

    // The list shows a record only while both its employee and its type exist. Deleting the bonus
    // type hides sheets 1 and 3 and leaves sheet 2; deleting employee 102 then hides that one too,
    // while all three rows stay in FinancialInfo_tbl.
    void listJoinsEmployeesAndTypes()
    {
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        addPerson(dm, 102, "مریم", "احمدی");
        const int bonus = addType(dm, "پاداش", 500000);
        const int fine = addType(dm, "جریمه", 20000);
        addRecord(dm, 1, 101, bonus, 500000);
        addRecord(dm, 2, 102, fine, 20000);
        addRecord(dm, 3, 102, bonus, 250000);

        TQuery q(dm);
        OpenFinancialInfoList(q);
        QCOMPARE(q.recordCount(), 3);
        // The fields are read from the row the query stands on after opening, which must be sheet
        // 1, so this also depends on the order of the list.
        QCOMPARE(q.asString("LastName"), QStringLiteral("رضایی"));
        QCOMPARE(q.asString("Name"), QStringLiteral("علی"));
        QCOMPARE(q.asString("FinancialTypeName"), QStringLiteral("پاداش"));
        QCOMPARE(q.asInteger("Price"), 500000);

        // Deleting a type leaves its records in the table but hides them from the list.
        DeleteFinancialType(dm, bonus);
        QCOMPARE(listCount(dm), 1);
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM FinancialInfo_tbl").toInt(), 3);
        // The query still holds the result from before the delete and has to be opened again
        // before its fields are read.
        OpenFinancialInfoList(q);
        QCOMPARE(q.asString("FinancialTypeName"), QStringLiteral("جریمه"));
        // A record whose employee is gone is hidden the same way.
        DeletePersonal(dm, 102);
        QCOMPARE(listCount(dm), 0);
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM FinancialInfo_tbl").toInt(), 3);
    }

    // The expected instalment is the loan divided by the count, plus the fee on that share, with
    // both divisions cut to whole numbers. For the first row 10 000 000 div 12 = 833 333, its fee
    // at 4% is 33 333, and together they make 866 666. The final amount is worked out from the
    // whole loan instead, 10 000 000 + 400 000, so 12 instalments of 866 666 give 10 399 992 and
    // not 10 400 000.
    void loanFigures_data()
    {
        QTest::addColumn<qint64>("loan");
        QTest::addColumn<qint64>("instalments");
        QTest::addColumn<qint64>("percent");
        QTest::addColumn<qint64>("instalment");
        QTest::addColumn<qint64>("final");
        QTest::newRow("10 000 000 in 12 at 4%") << Q_INT64_C(10000000) << Q_INT64_C(12) << Q_INT64_C(4)
                                                << Q_INT64_C(866666) << Q_INT64_C(10400000);
        QTest::newRow("1 000 000 in 3 at 0%") << Q_INT64_C(1000000) << Q_INT64_C(3) << Q_INT64_C(0)
                                              << Q_INT64_C(333333) << Q_INT64_C(1000000);
        QTest::newRow("5 000 000 000 in 10 at 5%") << Q_INT64_C(5000000000) << Q_INT64_C(10) << Q_INT64_C(5)
                                                   << Q_INT64_C(525000000) << Q_INT64_C(5250000000);
        // The fee of each instalment truncates on its own: 333 333 × 7 div 100 = 23 333.
        QTest::newRow("truncating fee") << Q_INT64_C(1000000) << Q_INT64_C(3) << Q_INT64_C(7)
                                        << Q_INT64_C(356666) << Q_INT64_C(1070000);
        // Zero would otherwise be a divisor. Counted as one instalment, 900 plus its 10% fee of 90
        // gives 990 for both the instalment and the final amount.
        QTest::newRow("0 instalments count as 1") << Q_INT64_C(900) << Q_INT64_C(0) << Q_INT64_C(10)
                                                  << Q_INT64_C(990) << Q_INT64_C(990);
    }

    void loanFigures()
    {
        QFETCH(qint64, loan);
        QFETCH(qint64, instalments);
        QFETCH(qint64, percent);
        // The result is optional and has to be tested before it is dereferenced. Every row of the
        // table expects figures.
        const std::optional<TLoanFigures> f = LoanFigures(loan, instalments, percent);
        QVERIFY(f.has_value());
        QTEST(f->instalment, "instalment");
        QTEST(f->finalAmount, "final");
    }

    void emptiedBoxesTakeTheirDefaults()
    {
        QCOMPARE(NormalisedInstalmentsText("0"), QStringLiteral("1"));
        QCOMPARE(NormalisedInstalmentsText(""), QStringLiteral("1"));
        QCOMPARE(NormalisedInstalmentsText("12"), QStringLiteral("12"));
        QCOMPARE(NormalisedAmountText(""), QStringLiteral("0"));
        QCOMPARE(NormalisedAmountText("250"), QStringLiteral("250"));

        TestHome t;
        addPerson(t.dm(), 101, "علی", "رضایی");
        // The raw texts go straight to SaveLoan, which must apply the defaults itself: "0"
        // instalments become 1 and the empty percent becomes 0, so the single instalment is the
        // full 600 000.
        const TLoanResult r = SaveLoan(t.dm(), 0, loanInput(101, "600000", "0", ""));
        QVERIFY2(r.check.passed(), qPrintable(r.check.message));
        const TLoanState s = *LoadLoan(t.dm(), r.id);
        QCOMPARE(s.loan.Ghest, 1);
        QCOMPARE(s.loan.RemainGhest, 1);
        QCOMPARE(s.loan.Persent, 0);
        QCOMPARE(s.figures.instalment, 600000);
    }

    void loanChecks()
    {
        TestHome t;
        addPerson(t.dm(), 101, "علی", "رضایی");
        TLoanResult r = SaveLoan(t.dm(), 0, loanInput(0, "1000", "2", "0"));
        QCOMPARE(r.check.message, QStringLiteral("لطفا کارمند مورد نظر را انتخاب نمایید"));
        // Code 555 is not stored, and it gets the same message as no choice at all.
        r = SaveLoan(t.dm(), 0, loanInput(555, "1000", "2", "0"));
        QCOMPARE(r.check.message, QStringLiteral("لطفا کارمند مورد نظر را انتخاب نمایید"));
        // A final amount beyond what the program keeps is refused, not wrapped.
        r = SaveLoan(t.dm(), 0, loanInput(101, "900000000000000", "10", "500"));
        QVERIFY(!r.check.passed());
        QCOMPARE(r.check.control, QStringLiteral("edtLoan"));
        QCOMPARE(t.dm().scalar("SELECT COUNT(*) FROM Loan_tbl").toInt(), 0);
    }

    // What is still owed starts at the amount lent and leaves the fee out: Remain is 10 000 000
    // although the final amount at 4% is 10 400 000. The payment tests below build on this
    // starting value.
    void newLoanOwesEverything()
    {
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        const int id = grant(dm, 101, 10000000, 12, 4);
        const TLoanState s = *LoadLoan(dm, id);
        QCOMPARE(s.loan.Recived, 0);
        QCOMPARE(s.loan.Remain, 10000000);
        QCOMPARE(s.loan.RemainGhest, 12);
        QCOMPARE(s.loan.Date, QStringLiteral("1403/01/15"));
        QCOMPARE(s.loan.intDate, 14030115);
        QVERIFY(s.lastPaymentDate.isEmpty());
        QVERIFY(!s.settled());
        QCOMPARE(LoanCountsOf(dm, 101).loans, 1);
        QCOMPARE(LoanCountsOf(dm, 101).unsettled, 1);
    }

    // Three payments of 333 333 add up to 999 999, so 1 remains after the last instalment. The
    // loan then counts as unsettled although RemainGhest is 0, which shows that settled() does not
    // go by the number of instalments left.
    void roundingLeavesOneRialOwed()
    {
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        const int id = grant(dm, 101, 1000000, 3, 0);
        // i + 2 gives the months 02, 03 and 04, hence the last payment date 1403/04/01. The fixed
        // 0 before %1 only suits months below ten.
        for (int i = 0; i < 3; ++i)
            pay(dm, id, 333333, QStringLiteral("1403/0%1/01").arg(i + 2));
        const TLoanState s = *LoadLoan(dm, id);
        QCOMPARE(s.loan.Recived, 999999);
        QCOMPARE(s.loan.Remain, 1);
        QCOMPARE(s.loan.RemainGhest, 0);
        QVERIFY(!s.settled());
        QCOMPARE(s.lastPaymentDate, QStringLiteral("1403/04/01"));
        QCOMPARE(s.payments.size(), 3);
        QCOMPARE(LoanCountsOf(dm, 101).unsettled, 1);
    }

    // One instalment is 500 000 plus a 10% fee of 50 000. Two of them bring in 1 100 000, but
    // Remain started at 1 000 000 without the fee and so ends at -100 000. A negative remainder
    // must count as settled, not only an exact zero.
    void feeDrivesTheRemainderBelowZero()
    {
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        const int id = grant(dm, 101, 1000000, 2, 10);
        const qint64 instalment = LoadLoan(dm, id)->figures.instalment;
        QCOMPARE(instalment, 550000);
        pay(dm, id, instalment);
        pay(dm, id, instalment);
        const TLoanState s = *LoadLoan(dm, id);
        QCOMPARE(s.loan.Recived, 1100000);
        QCOMPARE(s.loan.Remain, -100000);
        QVERIFY(s.settled());
        QCOMPARE(LoanCountsOf(dm, 101).unsettled, 0);
    }

    // All the amounts except the payment are beyond 32 bits, and the remainder must come out to
    // the last digit: 5 000 000 000 - 525 000 000 = 4 475 000 000.
    void largeLoanIsExact()
    {
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        const int id = grant(dm, 101, Q_INT64_C(5000000000), 10, 5);
        pay(dm, id, Q_INT64_C(525000000));
        const TLoanState s = *LoadLoan(dm, id);
        QCOMPARE(s.loan.Loan, Q_INT64_C(5000000000));
        QCOMPARE(s.figures.finalAmount, Q_INT64_C(5250000000));
        QCOMPARE(s.loan.Remain, Q_INT64_C(4475000000));
        QCOMPARE(s.loan.RemainGhest, 9);
    }

    // The loan has a single instalment, which pay() uses up on its default date 1403/02/01. The
    // refused second payment must change nothing, so the history, the sum received and the last
    // payment date are all checked again.
    void paymentWithNoInstalmentLeftIsRefused()
    {
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        const int id = grant(dm, 101, 500000, 1, 0);
        pay(dm, id, 500000);
        const TLoanResult r = PayInstalment(dm, id, QStringLiteral("1403/03/01"), QStringLiteral("500000"));
        QCOMPARE(r.check.message, QStringLiteral("قسطی از این وام برای پرداخت باقی نمانده است"));
        const TLoanState s = *LoadLoan(dm, id);
        QCOMPARE(s.payments.size(), 1);
        QCOMPARE(s.loan.RemainGhest, 0);
        QCOMPARE(s.loan.Recived, 500000);
        QCOMPARE(s.lastPaymentDate, QStringLiteral("1403/02/01"));
    }

    // An edit replaces the terms and even the employee, while the two payments stay and the totals
    // are worked out again from them: 2 400 000 - 200 000 = 2 200 000 still owed, and 6 - 2 = 4
    // instalments left.
    void editedLoanKeepsItsPayments()
    {
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        addPerson(dm, 102, "مریم", "احمدی");
        const int id = grant(dm, 101, 1200000, 12, 0);
        pay(dm, id, 100000, QStringLiteral("1403/02/01"));
        pay(dm, id, 100000, QStringLiteral("1403/03/01"));
        const TLoanResult r = SaveLoan(dm, id, loanInput(102, "2400000", "6", "2", QStringLiteral("1403/01/20")));
        QVERIFY2(r.check.passed(), qPrintable(r.check.message));
        // The id must stay the same, as the payments belong to it; the count of 1 at the end shows
        // that the edit did not add a second loan.
        QCOMPARE(r.id, id);
        const TLoanState s = *LoadLoan(dm, id);
        QCOMPARE(s.loan.PersonalCode, 102);
        QCOMPARE(s.loan.Loan, 2400000);
        QCOMPARE(s.loan.Ghest, 6);
        QCOMPARE(s.loan.Persent, 2);
        QCOMPARE(s.loan.Date, QStringLiteral("1403/01/20"));
        QCOMPARE(s.payments.size(), 2);
        QCOMPARE(s.loan.Recived, 200000);
        QCOMPARE(s.loan.Remain, 2200000);
        QCOMPARE(s.loan.RemainGhest, 4);
        QCOMPARE(s.lastPaymentDate, QStringLiteral("1403/03/01"));
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM Loan_tbl").toInt(), 1);
    }

    void lastPaymentCanBeTakenBack()
    {
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        const int id = grant(dm, 101, 1000000, 4, 0);
        // Taking back from an empty history is refused with a message.
        TLoanResult r = TakeBackLastPayment(dm, id);
        QCOMPARE(r.check.message, QStringLiteral("برای این وام قسطی پرداخت نشده است"));
        pay(dm, id, 250000, QStringLiteral("1403/02/01"));
        // This amount differs from the first payment on purpose of the checks: 250 000 left in the
        // history and 750 000 owed can only come out if the second payment, with its real amount,
        // is the one removed.
        pay(dm, id, 260000, QStringLiteral("1403/03/01"));
        r = TakeBackLastPayment(dm, id);
        QVERIFY2(r.check.passed(), qPrintable(r.check.message));
        TLoanState s = *LoadLoan(dm, id);
        QCOMPARE(s.payments.size(), 1);
        QCOMPARE(s.payments.first().amount, 250000);
        QCOMPARE(s.loan.Recived, 250000);
        QCOMPARE(s.loan.Remain, 750000);
        QCOMPARE(s.loan.RemainGhest, 3);
        QCOMPARE(s.lastPaymentDate, QStringLiteral("1403/02/01"));
        // The query has no WHERE clause and relies on this being the only loan in the table. It
        // reads the stored integer date, which has to step back together with the text date.
        QCOMPARE(dm.scalar("SELECT intDateGhest FROM Loan_tbl").toInt(), 14030201);
        // Removing the only payment left must return the loan to its initial state, including an
        // empty last payment date.
        r = TakeBackLastPayment(dm, id);
        QVERIFY(r.check.passed());
        s = *LoadLoan(dm, id);
        QCOMPARE(s.loan.Recived, 0);
        QCOMPARE(s.loan.RemainGhest, 4);
        QVERIFY(s.lastPaymentDate.isEmpty());
    }

    // Both loans belong to the same employee, so a delete that went by employee instead of by loan
    // would be caught.
    void deletedLoanTakesItsPayments()
    {
        TestHome t;
        TDM &dm = t.dm();
        addPerson(dm, 101, "علی", "رضایی");
        const int gone = grant(dm, 101, 1000000, 4, 0);
        const int kept = grant(dm, 101, 2000000, 4, 0);
        pay(dm, gone, 250000);
        pay(dm, kept, 500000);
        DeleteLoan(dm, gone);
        QVERIFY(!LoadLoan(dm, gone));
        QCOMPARE(Loans(dm).size(), 1);
        QCOMPARE(LoadLoan(dm, kept)->payments.size(), 1);
        // The table is counted directly because payments left behind by the deleted loan could not
        // be seen through LoadLoan, which finds no such loan any more.
        QCOMPARE(dm.scalar("SELECT COUNT(*) FROM LoanPayment_tbl").toInt(), 1);
    }

    // A warning keeps its own copy of the name. After the rename a name looked up through code 101
    // would be the new one, so finding the old one proves that the stored copy is read.
    void warningKeepsTheNameItWasSavedWith()
    {
        TestHome t;
        TDM &dm = t.dm();
        // The returned row is what renamePerson needs to find the employee; it is not the personal
        // code 101.
        const int row = addPerson(dm, 101, "علی", "رضایی");
        const TWarningSave saved = SaveWarning(dm, 0, TWarningInput{101, "رضایی", "1403/05/01", "تاخیر مکرر"});
        QVERIFY2(saved.check.passed(), qPrintable(saved.check.message));
        renamePerson(dm, row, "رضایی‌نژاد");
        const TWarningRow w = *LoadWarning(dm, saved.id);
        QCOMPARE(w.warning.PersonalName, QStringLiteral("رضایی"));
        QCOMPARE(w.warning.PersonalCode, 101);
        QCOMPARE(w.warning.Date, QStringLiteral("1403/05/01"));
        QCOMPARE(w.warning.intDate, 14030501);
        QCOMPARE(w.warning.Warning, QStringLiteral("تاخیر مکرر"));
        // Saving it again unchanged rewrites the same values.
        const TWarningSave again = SaveWarning(dm, saved.id, TWarningInput{101, "رضایی", "1403/05/01", "تاخیر مکرر"});
        QVERIFY(again.check.passed());
        QCOMPARE(LoadWarning(dm, saved.id)->warning.PersonalName, QStringLiteral("رضایی"));
        QCOMPARE(Warnings(dm).size(), 1);
    }

    // Text made only of spaces must be refused like empty text. The last row gives a proper text,
    // so only the missing employee can cause its message.
    void warningChecks_data()
    {
        QTest::addColumn<int>("person");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("control");
        QTest::newRow("empty text") << 101 << "" << "لطفا شرح اخطار را وارد کنید" << "edtDesc";
        QTest::newRow("blank text") << 101 << "   " << "لطفا شرح اخطار را وارد کنید" << "edtDesc";
        QTest::newRow("no employee") << 0 << "غیبت" << "لطفا نام کارمند را انتخاب نمایید" << "cmbPersonalName";
    }

    void warningChecks()
    {
        QFETCH(int, person);
        QFETCH(QString, text);
        TestHome t;
        addPerson(t.dm(), 101, "علی", "رضایی");
        const TWarningSave saved = SaveWarning(t.dm(), 0, TWarningInput{person, "رضایی", "1403/05/01", text});
        QTEST(saved.check.message, "message");
        QTEST(saved.check.control, "control");
        // A refused warning must not reach the table.
        QCOMPARE(Warnings(t.dm()).size(), 0);
    }
};

// Supplies a main() with a QCoreApplication only, so the tests need no display. The moc include
// after it is required because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestFinanceCore)
#include "tst_finance_core.moc"
