// rostival-cli payslip: compute (printed and saved), run with a skipped employee, list,
// delete and print, on a demonstration company in a temporary home.
#include "payroll/PayrollFixture.h"
#include "payroll/PdfText.h"
#include "support/TestHome.h"
#include "support/CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

using namespace payroll_test;

namespace {

using Result = CliRun;

// Drives the payslip commands from their arguments to their effects: cli puts --home in front of
// the arguments and hands back exit code, output and error text. Each test prepares a temporary
// home, through the fixture or through init and demo, runs commands on it and then checks what was
// printed and what Fasical_tbl holds. Commands pass state to each other through the database in
// that home, so their order within a test matters: a later print or delete works on what an
// earlier run saved.
Result cli(const QString &home, const QStringList &args)
{
    return RunCli(QStringList{QStringLiteral("--home"), home} + args);
}

} // namespace

// The exit codes expected here are 0 for work done, 1 for a request refused on its content, such
// as an unknown person, and 2 for a --person that is absent or not a number.
class TestPayslipCli : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void computePrintsEveryColumnAndSaves();
    void computeRefusesWhatItCannotDo_data();
    void computeRefusesWhatItCannotDo();
    void runListDeleteAndPrint();
    void runRefusesWhatNamesNothing();
    void demonstrationCompanyPrintsEveryPrint();
};

// The same arguments are used twice, first with --json and then with --save, so the difference in
// the table comes from --save alone.
void TestPayslipCli::computePrintsEveryColumnAndSaves()
{
    TestHome home;
    const DemoCompany d = seedDemoCompany(home.dm());
    const QStringList args = {QStringLiteral("payslip"), QStringLiteral("compute"), QStringLiteral("--person"),
                              QStringLiteral("101"), QStringLiteral("--period"), QString::number(d.period),
                              QStringLiteral("--shift"), QString::number(d.shift), QStringLiteral("--from"), d.from,
                              QStringLiteral("--to"), d.to, QStringLiteral("--allowed-leave-days"), QStringLiteral("2"),
                              QStringLiteral("--allowed-leave-hours"), QStringLiteral("08:00")};
    // Without --save the payslip is only worked out and printed: the row count further down is
    // still 0, and the JSON has no FiscalID because nothing was stored to get one.
    Result r = cli(home.dir(), args + QStringList{QStringLiteral("--json")});
    QCOMPARE(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // Every written column, amounts as numbers, durations and dates as texts.
    QCOMPARE(o.size(), FasicalNumberColumns().size() + FasicalTextColumns().size());
    QCOMPARE(o.value(QStringLiteral("TotalDay")).toInteger(), 9);
    // 9 days worked at 3500000 a day.
    QCOMPARE(o.value(QStringLiteral("TotalBaseSalary")).toInteger(), 31500000);
    QCOMPARE(o.value(QStringLiteral("Ezafekar")).toString(), QStringLiteral("04:15"));
    QCOMPARE(o.value(QStringLiteral("StartDate")).toString(), d.from);
    QCOMPARE(o.value(QStringLiteral("LeaveHour")).toString(), QStringLiteral("08:00"));
    QCOMPARE(o.value(QStringLiteral("DayLeaveMande")).toInteger(), 2);
    QCOMPARE(o.value(QStringLiteral("TotalPrice")).toInteger(), 52500000);
    QVERIFY(!o.contains(QStringLiteral("FiscalID")));
    QCOMPARE(count(home.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);

    r = cli(home.dir(), args + QStringList{QStringLiteral("--save")});
    QCOMPARE(r.code, 0);
    // The line breaks on both sides make this match the whole line; a longer number that merely
    // begins with 52500000 would fail.
    QVERIFY2(r.out.contains(QStringLiteral("\nTotalPrice: 52500000\n")), qPrintable(r.out));
    QVERIFY(r.out.startsWith(QStringLiteral("FiscalID: ")));
    // The query needs no WHERE, since the table was empty before this save and holds one row now.
    QCOMPARE(home.dm().scalar(QStringLiteral("SELECT TotalPrice FROM Fasical_tbl")).toLongLong(), qint64(52500000));
}

// The error column holds a fragment to look for in the error text, not the whole message, so the
// option name or the number at fault is enough.
void TestPayslipCli::computeRefusesWhatItCannotDo_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("error");
    QTest::newRow("allowed hours 10:75") << QStringList{"--person", "101", "--allowed-leave-hours", "10:75"} << 1
                                         << "ساعت وارد شده اشتباه است";
    QTest::newRow("unknown person") << QStringList{"--person", "999"} << 1 << "999";
    QTest::newRow("no person") << QStringList{} << 2 << "--person";
    // The value has to be a number as a whole; it is refused, not read as 1 up to the semicolon.
    QTest::newRow("person not a number") << QStringList{"--person", "1; DROP TABLE Fasical_tbl"} << 2 << "--person";
}

void TestPayslipCli::computeRefusesWhatItCannotDo()
{
    QFETCH(QStringList, extra);
    TestHome home;
    const DemoCompany d = seedDemoCompany(home.dm());
    // --save is passed in every row, so the empty table at the end shows that a refused request
    // stores nothing, not merely that saving was never asked for.
    const Result r = cli(home.dir(), QStringList{"payslip", "compute", "--period", QString::number(d.period), "--shift",
                                                 QString::number(d.shift), "--from", d.from, "--to", d.to, "--save"}
                                         + extra);
    QTEST(r.code, "code");
    QFETCH(QString, error);
    QVERIFY2(r.err.contains(error), qPrintable(r.err));
    QCOMPARE(count(home.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);
}

// A run under a period or shift that does not exist saved nothing and exited 0; a negative
// allowance was taken; "1:30" was stored as typed.
void TestPayslipCli::runRefusesWhatNamesNothing()
{
    TestHome home;
    const DemoCompany d = seedDemoCompany(home.dm());
    // Shared by all the runs below, so that only the period, the shift or the allowance differs
    // between them.
    const QStringList range = {"--from", d.from, "--to", d.to};
    Result r = cli(home.dir(), QStringList{"payslip", "run", "--period", "77", "--shift", QString::number(d.shift)} + range);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("77"), qPrintable(r.err));
    r = cli(home.dir(), QStringList{"payslip", "run", "--period", QString::number(d.period), "--shift", "78"} + range);
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("78"), qPrintable(r.err));
    r = cli(home.dir(), QStringList{"payslip", "run", "--period", QString::number(d.period), "--shift",
                                    QString::number(d.shift), "--allowed-leave-days", "-1"} + range);
    // Any failing exit code will do here; what counts is that the error names the option.
    QVERIFY(r.code != 0);
    QVERIFY2(r.err.contains("--allowed-leave-days"), qPrintable(r.err));
    QCOMPARE(count(home.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);

    // The same home, with a valid period and shift, now lets the run through, so the refusals
    // above were due to the values changed and not to the data.
    r = cli(home.dir(), QStringList{"payslip", "run", "--period", QString::number(d.period), "--shift",
                                    QString::number(d.shift), "--allowed-leave-hours", "1:30"} + range);
    QCOMPARE(r.code, 0);
    // Equal counts mean that every saved payslip has the padded form. The check after it is needed
    // because 0 would equal 0 if the run had saved nothing.
    QCOMPARE(count(home.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl WHERE LeaveHour = '01:30'")),
             count(home.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")));
    QVERIFY(count(home.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")) > 0);
}

// Goes through the life of a run's payslips: saved, found again by a second run, listed, printed,
// deleted. The FiscalID values in the first run's JSON are what the delete uses at the end.
void TestPayslipCli::runListDeleteAndPrint()
{
    TestHome home;
    const DemoCompany d = seedDemoCompany(home.dm());
    // Paid beforehand for exactly the range of the run, so 103 is the one skipped and the one
    // whose payslip must outlive the delete.
    const qint64 paid = addPayslip(home.dm(), 103, d.period, d.shift, d.from, d.to, 1000, 9);
    const QStringList range = {"--period", QString::number(d.period), "--shift", QString::number(d.shift), "--from",
                               d.from, "--to", d.to};
    Result r = cli(home.dir(), QStringList{"payslip", "run"} + range + QStringList{"--json"});
    QCOMPARE(r.code, 0);
    const QJsonObject run = QJsonDocument::fromJson(r.out.toUtf8()).object();
    const QJsonArray saved = run.value(QStringLiteral("saved")).toArray();
    QCOMPARE(saved.size(), 2);
    QCOMPARE(run.value(QStringLiteral("skipped")).toArray().size(), 1);
    QCOMPARE(run.value(QStringLiteral("skipped")).toArray().at(0).toObject().value(QStringLiteral("Name")).toString(),
             QStringLiteral("حسین کریمی"));

    r = cli(home.dir(), QStringList{"payslip", "run"} + range);
    QCOMPARE(r.code, 0);
    // The two paid by the first run and 103, who had been paid before it.
    QVERIFY2(r.out.startsWith(QStringLiteral("Saved 0 payslips, skipped 3.")), qPrintable(r.out));

    r = cli(home.dir(), {"payslip", "list", "--person", "101", "--json"});
    QCOMPARE(r.code, 0);
    QCOMPARE(QJsonDocument::fromJson(r.out.toUtf8()).array().size(), 1);

    QTemporaryDir dir;
    // Prints without a filter, so this has to come before the delete, while there are payslips to
    // print.
    for (const QString &kind : {"mali", "wage-list", "payslip", "run"}) {
        const QString pdf = dir.filePath(kind + QStringLiteral(".pdf"));
        r = cli(home.dir(), {"payslip", "print", "--kind", kind, "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // QFileInfo gives size 0 for a file that does not exist, so this catches a PDF never
        // written as well as one with next to nothing in it.
        QVERIFY(QFileInfo(pdf).size() > 1000);
    }

    // Deleting the run's payslips leaves the one that was there before.
    QStringList del = {"payslip", "delete"};
    // --id is repeated once for each payslip, so a single command deletes them all.
    for (const QJsonValue &v : saved)
        del << QStringLiteral("--id") << QString::number(v.toObject().value(QStringLiteral("FiscalID")).toInteger());
    r = cli(home.dir(), del);
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out.trimmed(), QStringLiteral("Deleted 2 payslips."));
    QCOMPARE(count(home.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 1);
    QCOMPARE(count(home.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl WHERE FiscalID = %1").arg(paid)), 1);

    // Nothing listed: nothing printed.
    r = cli(home.dir(), {"payslip", "print", "--kind", "mali", "--pdf", dir.filePath("none.pdf"), "--person", "101"});
    QCOMPARE(r.code, 1);
    QVERIFY(r.err.contains(QStringLiteral("اطلاعاتی برای چاپ وجود ندارد")));
    QVERIFY(!QFileInfo::exists(dir.filePath("none.pdf")));
}

// Uses a bare QTemporaryDir instead of TestHome because init has to set up the home itself. The
// period, shift and dates are read back from the generated records, since they depend on the day
// the test is run.
void TestPayslipCli::demonstrationCompanyPrintsEveryPrint()
{
    // The demonstration company of the command line (this month up to today), its first shift
    // paid over the days it has records.
    QTemporaryDir home;
    QCOMPARE(cli(home.path(), {"init"}).code, 0);
    Result r = cli(home.path(), {"demo", "--people", "6", "--months", "1"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    QString period, shift, from, to;
    {
        // The block ends this TDM before the next command works on the same home; the four values
        // are declared outside it because the run needs them.
        TDM dm(AppHome(home.path()).databaseSettings());
        QVERIFY(dm.DataModuleCreate());
        shift = dm.scalar(QStringLiteral("SELECT MIN(WorkingShiftID) FROM Attendance_tbl")).toString();
        // Looked up among the records of the chosen shift, so the period and the shift are a pair
        // that really occurs together. A minimum over all records could belong to another shift.
        period = dm.scalar(QStringLiteral("SELECT MIN(WorkingTimeID) FROM Attendance_tbl WHERE WorkingShiftID = ?"),
                           {shift}).toString();
        from = dm.scalar(QStringLiteral("SELECT MIN(Date) FROM Attendance_tbl WHERE WorkingShiftID = ?"), {shift}).toString();
        to = dm.scalar(QStringLiteral("SELECT MAX(Date) FROM Attendance_tbl WHERE WorkingShiftID = ?"), {shift}).toString();
    }
    r = cli(home.path(), {"payslip", "run", "--period", period, "--shift", shift, "--from", from, "--to", to, "--json"});
    QVERIFY2(r.code == 0, qPrintable(r.err));
    const int paid = QJsonDocument::fromJson(r.out.toUtf8()).object().value(QStringLiteral("saved")).toArray().size();
    // With nobody paid there would be nothing to print, and the failure would show up only later,
    // in the print commands.
    QVERIFY(paid > 0);

    QTemporaryDir out;
    // For each kind of print, texts that must be found in its PDF, such as titles and headings.
    // The kind also names the file, which is why the page count below reads run.pdf.
    const struct { const char *kind; QStringList texts; } prints[] = {
        {"mali", {"((گزارش اطلاعات مالی))", "جمع حقوق و مزایا", ": جمع کل", "(تومان)", "شماره صفحه :"}},
        {"wage-list", {"((لیست حقوق و دستمزد کارکنان))", "حقوق و مزایا", "کسورات", "بیمه", "غیبت"}},
        {"payslip", {"((فیش حقوقی))", "مشخصات پرسنلی", "وضعیت کارکرد", "شرح پرداختی ها", "شرح کسورات",
                     "خالص حقوق دریافتی :"}},
        {"run", {"((فیش حقوقی))", "شرح کسورات", ": حقوق و مزایا", ": کسورات"}},
    };
    for (const auto &p : prints) {
        const QString pdf = out.filePath(QLatin1String(p.kind) + QStringLiteral(".pdf"));
        r = cli(home.path(), {"payslip", "print", "--kind", QLatin1String(p.kind), "--pdf", pdf});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const QString text = pdfText(pdf);
        // The message names both the kind and the missing text, as many checks share this one
        // line.
        for (const QString &t : p.texts)
            QVERIFY2(holds(text, t), qPrintable(QStringLiteral("%1: %2 is not in the PDF").arg(QLatin1String(p.kind), t)));
    }
    // One page of payslips per employee paid.
    QProcess info;
    // pdfinfo is an external program that has to be installed. If it cannot be started its output
    // is empty and the check below fails, so the page count is not passed over silently.
    info.start(QStringLiteral("pdfinfo"), {out.filePath(QStringLiteral("run.pdf"))});
    info.waitForFinished(60000);
    // The number must follow the spaces directly and end the line: for 6 employees neither 16 nor
    // 60 pages would match.
    QVERIFY(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression(QStringLiteral("Pages:\\s+%1\\n").arg(paid))));
}

// Needs no display, as the prints go to PDF files and are read back from there.
QTEST_GUILESS_MAIN(TestPayslipCli)
#include "tst_payslip_cli.moc"
