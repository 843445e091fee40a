// rostival-cli's loan, finance and warning commands run as a separate program: the windows'
// checks and messages, the loan figures and payments, and the JSON lists.
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "finance/FinanceFixture.h"
#include "support/CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

using namespace finance_test;

namespace {

// A home made by the program itself, with two employees.
struct Home {
    // Removed together with the Home, so each Home has a database of its own and nothing carries
    // over to the next test.
    QTemporaryDir dir;
    // The program creates the home, then this process opens the same database to add the
    // employees. Both home and dm are locals, gone before a test runs its first command. The tests
    // rely on the codes 101 and 102.
    Home()
    {
        const CliRun init = RunCli({"--home", dir.path(), "init"});
        // qFatal ends the whole test program; a QVERIFY would merely return from the constructor
        // and let the test go on without a usable home.
        if (init.code != 0)
            qFatal("init failed: %s", qPrintable(init.err));
        const AppHome home(dir.path());
        TDM dm(home.databaseSettings());
        if (!dm.DataModuleCreate())
            qFatal("cannot open the home's database");
        addPerson(dm, 101, "علی", "رضایی");
        addPerson(dm, 102, "مریم", "احمدی");
    }
    CliRun run(const QStringList &args) const { return RunCli(QStringList{"--home", dir.path()} + args); }
    // Runs a command that must succeed; its standard output.
    QString ok(const QStringList &args) const
    {
        const CliRun r = run(args);
        // Text on the error output of a successful command is reported, but the output is still
        // returned. After a failure the result is a null string, which toInt() reads as 0, so a
        // test for an ID above 0 fails.
        if (r.code != 0 || !r.err.isEmpty())
            qWarning("%s: exit %d, %s", qPrintable(args.join(' ')), r.code, qPrintable(r.err));
        return r.code == 0 ? r.out : QString();
    }
    QJsonArray json(const QStringList &args) const
    {
        // Output that is not a JSON array, including the empty output of a failed command, becomes
        // an empty array.
        return QJsonDocument::fromJson(ok(args + QStringList{"--json"}).toUtf8()).array();
    }
};

} // namespace

// Each test, and each row of refusals, builds its own Home and drives the program through it.
// Commands that add something print its ID, which the tests trim and hand on to later commands;
// results are read back through the lists, mostly as JSON, not from the database.
class TestFinanceCli : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Follows one loan through grant, payments, an undone payment, an edit, settlement and
    // deletion. Each figure builds on the steps before it, so a step cannot be moved or dropped
    // without recalculating the later ones.
    void loanFromGrantToSettlement()
    {
        Home h;
        // The date is given with hyphens here and with slashes in the payments below.
        const QString id = h.ok({"loan", "add", "--person", "101", "--amount", "5000000000", "--instalments", "10",
                                 "--percent", "5", "--date", "1403-01-15"})
                               .trimmed();
        QVERIFY(id.toInt() > 0);

        QJsonArray loans = h.json({"loan", "list"});
        QCOMPARE(loans.size(), 1);
        QJsonObject loan = loans.first().toObject();
        QCOMPARE(loan.value("id").toInt(), id.toInt());
        QCOMPARE(loan.value("person").toInt(), 101);
        // The amounts are beyond the range of int, so they are read with toInteger() and written
        // as 64-bit constants.
        QCOMPARE(loan.value("amount").toInteger(), Q_INT64_C(5000000000));
        QCOMPARE(loan.value("instalments").toInteger(), 10);
        QCOMPARE(loan.value("percent").toInteger(), 5);
        // Five percent of 5,000,000,000 is 250,000,000; the final sum of 5,250,000,000 over 10
        // instalments gives 525,000,000 each.
        QCOMPARE(loan.value("instalment").toInteger(), Q_INT64_C(525000000));
        QCOMPARE(loan.value("final").toInteger(), Q_INT64_C(5250000000));
        QCOMPARE(loan.value("received").toInteger(), 0);
        // What remains is counted from the amount lent, without the percentage, so it is not the
        // final sum.
        QCOMPARE(loan.value("remaining").toInteger(), Q_INT64_C(5000000000));
        QCOMPARE(loan.value("instalmentsLeft").toInteger(), 10);
        QCOMPARE(loan.value("settled"), QJsonValue(false));
        QVERIFY(loan.value("lastPaymentDate").isNull());
        QCOMPARE(loan.value("payments").toArray().size(), 0);

        // Pay the instalment (the default amount) twice, take the second back.
        QVERIFY(h.ok({"loan", "pay", id, "--date", "1403/02/01"}).isEmpty());
        QVERIFY(h.ok({"loan", "pay", id, "--date", "1403/03/01", "--amount", "500000000"}).isEmpty());
        loan = h.json({"loan", "list", "--person", "101"}).first().toObject();
        // 525,000,000 by default plus the 500,000,000 given.
        QCOMPARE(loan.value("received").toInteger(), Q_INT64_C(1025000000));
        // Instalments are counted by payments, not by money: two payments leave 8 of 10, though
        // the second was smaller than an instalment.
        QCOMPARE(loan.value("instalmentsLeft").toInteger(), 8);
        QCOMPARE(loan.value("lastPaymentDate").toString(), QStringLiteral("1403/03/01"));
        const QJsonArray payments = loan.value("payments").toArray();
        QCOMPARE(payments.size(), 2);
        QCOMPARE(payments.at(0).toObject().value("date").toString(), QStringLiteral("1403/02/01"));
        QCOMPARE(payments.at(0).toObject().value("amount").toInteger(), Q_INT64_C(525000000));
        QVERIFY(h.ok({"loan", "undo-payment", id}).isEmpty());
        loan = h.json({"loan", "list"}).first().toObject();
        // The latest payment is the one taken back: 525,000,000 stays received, 4,475,000,000 of
        // the 5,000,000,000 remains, and the last payment date returns to that of the first.
        QCOMPARE(loan.value("received").toInteger(), Q_INT64_C(525000000));
        QCOMPARE(loan.value("remaining").toInteger(), Q_INT64_C(4475000000));
        QCOMPARE(loan.value("lastPaymentDate").toString(), QStringLiteral("1403/02/01"));

        // An edit keeps the payment.
        QCOMPARE(h.ok({"loan", "edit", id, "--instalments", "2", "--percent", "0"}).trimmed(), id);
        loan = h.json({"loan", "list"}).first().toObject();
        // Two instalments less the one payment already made leave 1. Without a percentage each
        // instalment is 5,000,000,000 / 2 = 2,500,000,000, while the payment keeps the amount it
        // was made with.
        QCOMPARE(loan.value("instalmentsLeft").toInteger(), 1);
        QCOMPARE(loan.value("received").toInteger(), Q_INT64_C(525000000));
        QCOMPARE(loan.value("instalment").toInteger(), Q_INT64_C(2500000000));
        // The whole remainder is paid in the last instalment; the default of 2,500,000,000 would
        // not have covered it.
        QVERIFY(h.ok({"loan", "pay", id, "--amount", "4475000000"}).isEmpty());
        loan = h.json({"loan", "list"}).first().toObject();
        QCOMPARE(loan.value("settled"), QJsonValue(true));
        QCOMPARE(loan.value("remaining").toInteger(), 0);

        // No instalment left: refused with the message, nothing written.
        CliRun r = h.run({"loan", "pay", id});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed(), QStringLiteral("قسطی از این وام برای پرداخت باقی نمانده است"));
        // The two are the first payment and the settling one.
        QCOMPARE(h.json({"loan", "list"}).first().toObject().value("payments").toArray().size(), 2);

        QVERIFY(h.ok({"loan", "delete", id}).isEmpty());
        QCOMPARE(h.json({"loan", "list"}).size(), 0);
        r = h.run({"loan", "pay", id});
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.trimmed(), QStringLiteral("No loan has the ID %1").arg(id));
    }

    // A missing option and an unknown value are separate cases with separate messages: no --person
    // asks for an employee, while --person 999 names the code that was not found.
    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("loan without employee")
            << QStringList{"loan", "add", "--amount", "1000", "--instalments", "2"} << 1
            << "لطفا کارمند مورد نظر را انتخاب نمایید";
        QTest::newRow("loan of an unknown employee")
            << QStringList{"loan", "add", "--person", "999", "--amount", "1000", "--instalments", "2"} << 1
            << "No employee has the code 999";
        QTest::newRow("type without title") << QStringList{"finance", "type", "add", "--price", "10"} << 1
                                            << "لطفا عنوان کارکرد مالی را انتخاب کنید";
        // The message has two blanks in the middle. The comparison trims the ends alone, so they
        // must stay as they are.
        QTest::newRow("record without employee") << QStringList{"finance", "add", "--type", "1"} << 1
                                                 << "لطفا نام کارمند  مورد نظر را وارد کنید";
        QTest::newRow("record without type") << QStringList{"finance", "add", "--person", "101"} << 1
                                             << "لطفا نوع کارکرد مالی را مشخص نمایید";
        QTest::newRow("record of an unknown type") << QStringList{"finance", "add", "--person", "101", "--type", "77"}
                                                   << 1 << "No financial type has the ID 77";
        QTest::newRow("warning without text") << QStringList{"warning", "add", "--person", "101"} << 1
                                              << "لطفا شرح اخطار را وارد کنید";
        QTest::newRow("warning without employee") << QStringList{"warning", "add", "--text", "تاخیر"} << 1
                                                  << "لطفا نام کارمند را انتخاب نمایید";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        Home h;
        // Gives the record rows a financial type to work with, so that a refusal does not come
        // from an empty list of types.
        h.ok({"finance", "type", "add", "--title", "پاداش", "--price", "1000"});
        const CliRun r = h.run(args);
        // QTEST compares with the named column of the current row, so code and message need no
        // QFETCH.
        QTEST(r.code, "code");
        QTEST(r.err.trimmed(), "message");
        // A refused command leaves the standard output empty, so a caller cannot take anything
        // there for a new ID.
        QVERIFY(r.out.isEmpty());
    }

    // Adds records with and without the optional values, then checks which defaults were filled
    // in. The sheet numbers and IDs expected at the end depend on the earlier additions, the
    // refused one included.
    void financialRecordsAndWarnings()
    {
        Home h;
        const QString type = h.ok({"finance", "type", "add", "--title", "پاداش", "--price", "500000"}).trimmed();
        QCOMPARE(h.json({"finance", "type", "list"}).first().toObject().value("price").toInteger(), 500000);
        // The next sheet number, the type's amount and today's date unless given.
        const QString first = h.ok({"finance", "add", "--person", "101", "--type", type}).trimmed();
        QVERIFY(first.toInt() > 0);
        // Sheet 9 leaves a gap after sheet 1, which the last record below uses to show how the
        // next number is chosen.
        h.ok({"finance", "add", "--person", "102", "--type", type, "--sheet", "9", "--price", "750000", "--date",
              "1403/02/10", "--description", "نوروز"});
        const CliRun dup = h.run({"finance", "add", "--person", "102", "--type", type, "--sheet", "9"});
        QCOMPARE(dup.code, 1);
        QCOMPARE(dup.err.trimmed(), QStringLiteral("شماره برگه تکراری میباشد"));
        const QJsonArray records = h.json({"finance", "list"});
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(0).toObject().value("sheet").toInteger(), 1);
        // No price was given, so this is the 500000 of the type; the second record's own 750000
        // takes precedence over it.
        QCOMPARE(records.at(0).toObject().value("price").toInteger(), 500000);
        QCOMPARE(records.at(0).toObject().value("lastName").toString(), QStringLiteral("رضایی"));
        QCOMPARE(records.at(1).toObject().value("sheet").toInteger(), 9);
        QCOMPARE(records.at(1).toObject().value("price").toInteger(), 750000);
        QCOMPARE(records.at(1).toObject().value("date").toString(), QStringLiteral("1403/02/10"));
        QCOMPARE(h.json({"finance", "list", "--person", "102"}).size(), 1);
        // The IDs run first, first + 1 for sheet 9, then first + 2: the refused duplicate used
        // none up.
        QCOMPARE(h.ok({"finance", "add", "--person", "101", "--type", type}).trimmed().toInt(), first.toInt() + 2);
        // The next sheet number is the highest plus one, 9 + 1 = 10; it neither fills the gap at 2
        // nor counts the records.
        QCOMPARE(h.json({"finance", "list"}).last().toObject().value("sheet").toInteger(), 10);

        h.ok({"warning", "add", "--person", "102", "--text", "تاخیر مکرر", "--date", "1403/05/01"});
        const QJsonArray warnings = h.json({"warning", "list"});
        QCOMPARE(warnings.size(), 1);
        // The name in this list is the last name alone, without the first name given in Home.
        QCOMPARE(warnings.first().toObject().value("name").toString(), QStringLiteral("احمدی"));
        QCOMPARE(warnings.first().toObject().value("text").toString(), QStringLiteral("تاخیر مکرر"));
        QCOMPARE(warnings.first().toObject().value("date").toString(), QStringLiteral("1403/05/01"));
        // Tab-separated lists carry a header line.
        QVERIFY(h.ok({"warning", "list"}).startsWith("ID\tPersonalCode\tPersonalName"));
    }
};

// Runs on a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFinanceCli)
#include "tst_finance_cli.moc"
