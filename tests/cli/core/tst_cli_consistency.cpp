// Every command of rostival-cli reads dates the same way, refuses a reversed range and an
// unknown person, period or shift with the same words and exit code, and writes nothing on
// standard error when it succeeds. Run as a separate program on a small demonstration company.
#include "demo/core/DemoCompany.h"
#include "support/CliRun.h"
#include "support/TestHome.h"

#include <QtTest>

// Runs many commands of the separate program against one demonstration company and compares their
// output, messages and exit codes word for word. The data functions describe commands as argument
// lists with placeholders: withRange fills in the two dates, then cli fills in the person, period,
// shift and home folder and starts the program. initTestCase must have filled the company first,
// because cli takes the IDs from its summary. The slots share that home, so whatever a command
// writes stays there for the later ones.
class TestCliConsistency : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    // Holds the IDs that FillDemoCompany created; cli reads them for each command.
    DemoSummary m_demo;

    // `args` with @person, @period and @shift filled from the demonstration company.
    CliRun cli(QStringList args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment())
    {
        // The list is a copy, so the caller's arguments keep their placeholders. The first day
        // worker stands for @person, so that list must not be empty.
        args.replaceInStrings(QStringLiteral("@person"), QString::number(m_demo.dayPeople.first()));
        args.replaceInStrings(QStringLiteral("@period"), QString::number(m_demo.dayPeriodId));
        args.replaceInStrings(QStringLiteral("@shift"), QString::number(m_demo.dayShiftId));
        // The replacement works inside a longer argument too: @home/x.pdf becomes a file in the
        // home folder.
        args.replaceInStrings(QStringLiteral("@home"), m_home->dir());
        return RunCli(QStringList{QStringLiteral("--home"), m_home->dir()} + args, {}, env);
    }

    // The commands that take a range, as "… --from @from --to @to" (leave add: --daily).
    static void rangeCommands()
    {
        // The column is added here, so a data function that calls this one may only append rows of
        // the same single column.
        QTest::addColumn<QStringList>("args");
        QTest::newRow("attendance list") << QStringList{"attendance", "list", "--from", "@from", "--to", "@to"};
        QTest::newRow("leave list") << QStringList{"leave", "list", "--from", "@from", "--to", "@to"};
        QTest::newRow("mission list") << QStringList{"mission", "list", "--csv", "--from", "@from", "--to", "@to"};
        QTest::newRow("evaluate") << QStringList{"evaluate", "--person", "@person", "--period", "@period", "--shift",
                                                 "@shift", "--format", "csv", "--from", "@from", "--to", "@to"};
        QTest::newRow("payslip compute") << QStringList{"payslip", "compute", "--person", "@person", "--period",
                                                        "@period", "--shift", "@shift", "--json", "--from", "@from",
                                                        "--to", "@to"};
        QTest::newRow("payslip list") << QStringList{"payslip", "list", "--json", "--from", "@from", "--to", "@to"};
    }

    static QStringList withRange(QStringList args, const QString &from, const QString &to)
    {
        // The @ keeps the option apart from its value: --from does not contain @from and stays as
        // it is. Other placeholders are left for cli.
        args.replaceInStrings(QStringLiteral("@from"), from);
        args.replaceInStrings(QStringLiteral("@to"), to);
        return args;
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>();
        DemoOptions options;
        options.people = 4;
        // The company's data covers this one month, and the ranges that the slots expect to
        // succeed lie inside it.
        options.fromDate = QStringLiteral("1403/01/01");
        options.toDate = QStringLiteral("1403/01/31");
        m_demo = FillDemoCompany(m_home->dm(), options);
        // Without a day worker, cli would call first() on an empty list, so the run stops here.
        QVERIFY(!m_demo.dayPeople.isEmpty());
    }

    // "1403/01/05", "1403-01-05", "1403/1/5" and Persian digits give the same output.
    void datesReadAlike_data() { rangeCommands(); }
    void datesReadAlike()
    {
        QFETCH(QStringList, args);
        // The output for dates in the stored form is the yardstick for the other spellings; it
        // must not be empty, or equal outputs would prove nothing.
        const CliRun stored = cli(withRange(args, QStringLiteral("1403/01/05"), QStringLiteral("1403/01/20")));
        QVERIFY2(stored.code == 0, qPrintable(stored.err));
        QVERIFY(!stored.out.isEmpty());
        const QList<QPair<QString, QString>> typed = {
            {QStringLiteral("1403-01-05"), QStringLiteral("1403-01-20")},
            {QStringLiteral("1403/1/5"), QStringLiteral("1403/1/20")},
            {QStringLiteral("۱۴۰۳/۰۱/۰۵"), QStringLiteral("۱۴۰۳/۰۱/۲۰")},
        };
        for (const auto &[from, to] : typed) {
            const CliRun r = cli(withRange(args, from, to));
            QVERIFY2(r.code == 0, qPrintable(from + QLatin1Char(' ') + r.err));
            // The whole output is compared, so a command that echoed a date as it was typed would
            // fail.
            QCOMPARE(r.out, stored.out);
        }
    }

    void reversedRangeRefusedAlike_data()
    {
        rangeCommands();
        // These two commands are tested for the reversed range only; datesReadAlike does not run
        // them.
        QTest::newRow("payslip run") << QStringList{"payslip", "run", "--period", "@period", "--shift", "@shift",
                                                    "--from", "@from", "--to", "@to"};
        QTest::newRow("payslip print") << QStringList{"payslip", "print", "--kind", "mali", "--pdf", "@home/x.pdf",
                                                      "--from", "@from", "--to", "@to"};
    }
    void reversedRangeRefusedAlike()
    {
        QFETCH(QStringList, args);
        // The last day is typed without its leading zero on purpose: as plain text 1403/1/10 sorts
        // after 1403/01/20, so the range looks reversed only once both dates are brought to the
        // stored form. The message must show that form, 1403/01/10.
        const CliRun r = cli(withRange(args, QStringLiteral("1403/01/20"), QStringLiteral("1403/1/10")));
        QCOMPARE(r.code, 2);
        QCOMPARE(r.err, QStringLiteral("The first day 1403/01/20 (--from) is after the last day 1403/01/10 (--to)\n"));
        QCOMPARE(r.out, QString());
    }

    void badDatesRefusedAlike_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("message");
        // The seventh solar month has 30 days, so this date is well formed and within the years
        // but still does not exist. The three rows thus separate a missing day, a year out of
        // range and text that is no date.
        QTest::newRow("no such day") << "1403/07/31" << "--from: the solar calendar has no day 1403/07/31\n";
        QTest::newRow("beyond the years") << "2403/01/01" << "--from: 2403/01/01 is outside the years 1300 to 1999\n";
        QTest::newRow("no date") << "yesterday" << "--from takes a solar date YYYY/MM/DD, not yesterday\n";
    }
    void badDatesRefusedAlike()
    {
        QFETCH(QString, date);
        QFETCH(QString, message);
        for (const QStringList &args : {QStringList{"attendance", "list"}, QStringList{"payslip", "list"},
                                        QStringList{"leave", "list"}}) {
            // The last day is valid, so the message can only be about --from.
            const CliRun r = cli(args + QStringList{"--from", date, "--to", "1403/01/10"});
            QCOMPARE(r.code, 2);
            QCOMPARE(r.err, message);
        }
    }

    void unknownRecordsNamedAlike_data()
    {
        // Each row has exactly one unknown ID and takes the others from the demonstration company,
        // so the expected message can have only one cause.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        const QStringList evaluate{"evaluate", "--from", "1403/01/01", "--to", "1403/01/05"};
        // With --save a payslip would be stored if the unknown ID were not refused first.
        const QStringList compute{"payslip", "compute", "--from", "1403/01/01", "--to", "1403/01/05", "--save"};
        const QStringList leave{"leave", "add", "--hourly", "1403/01/06", "--from-hour", "08:00", "--to-hour", "09:00"};
        const QStringList mission{"mission", "add", "--daily", "1403/01/06", "1403/01/07"};
        const QString noPerson = QStringLiteral("No employee has the code 999999\n");
        const QString noPeriod = QStringLiteral("No work period has the ID 999\n");
        const QString noShift = QStringLiteral("No shift has the ID 999\n");
        QTest::newRow("evaluate, person") << evaluate + QStringList{"--person", "999999", "--period", "@period", "--shift", "@shift"} << noPerson;
        QTest::newRow("evaluate, period") << evaluate + QStringList{"--person", "@person", "--period", "999", "--shift", "@shift"} << noPeriod;
        QTest::newRow("evaluate, shift") << evaluate + QStringList{"--person", "@person", "--period", "@period", "--shift", "999"} << noShift;
        QTest::newRow("payslip compute, person") << compute + QStringList{"--person", "999999", "--period", "@period", "--shift", "@shift"} << noPerson;
        QTest::newRow("payslip compute, shift") << compute + QStringList{"--person", "@person", "--period", "@period", "--shift", "999"} << noShift;
        QTest::newRow("payslip run, period") << QStringList{"payslip", "run", "--from", "1403/01/01", "--to", "1403/01/05", "--period", "999", "--shift", "@shift"} << noPeriod;
        QTest::newRow("leave add, person") << leave + QStringList{"--person", "999999", "--period", "@period", "--shift", "@shift"} << noPerson;
        // The replacement is looked up as an employee too and is refused with the same words as
        // the person.
        QTest::newRow("leave add, replacement") << leave + QStringList{"--person", "@person", "--replacement", "999999", "--period", "@period", "--shift", "@shift"} << noPerson;
        QTest::newRow("mission add, period") << mission + QStringList{"--person", "@person", "--period", "999", "--shift", "@shift"} << noPeriod;
        QTest::newRow("loan add, person") << QStringList{"loan", "add", "--person", "999999", "--amount", "1000", "--instalments", "2"} << noPerson;
        QTest::newRow("finance add, person") << QStringList{"finance", "add", "--person", "999999", "--type", "1"} << noPerson;
        QTest::newRow("warning list, person") << QStringList{"warning", "list", "--person", "999999"} << noPerson;
        // The path leads to a sample file in the source tree, so the unknown period is what has to
        // stop the import.
        QTest::newRow("attendance import, period") << QStringList{"attendance", "import", ROSTIVAL_SOURCE_DIR "/resources/Doc/AttendanceSample.dat", "--period", "999", "--shift", "@shift"} << noPeriod;
    }
    void unknownRecordsNamedAlike()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const CliRun r = cli(args);
        // An unknown record ends in code 1, while an unreadable date or a reversed range ends in
        // code 2.
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err, message);
        // Standard output may hold other text, but nothing that reports a stored record.
        QVERIFY2(!r.out.contains(QLatin1String("Saved")) && !r.out.contains(QLatin1String("FiscalID")),
                 qPrintable(r.out));
    }

    // Printing commands lay out pages through Qt Gui: even without a session's runtime folder
    // a command that works says nothing on standard error.
    void successIsSilent()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Qt can print a warning on standard error when this variable is not set, which is the
        // very noise the commands must not let through.
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        const QStringList range{"--from", "1403/01/01", "--to", "1403/01/31"};
        const QList<QStringList> commands = {
            QStringList{"payslip", "compute", "--person", "@person", "--period", "@period", "--shift", "@shift"} + range,
            QStringList{"payslip", "run", "--period", "@period", "--shift", "@shift"} + range,
            QStringList{"payslip", "list"},
            QStringList{"payslip", "print", "--kind", "mali", "--pdf", "@home/mali.pdf"},
            QStringList{"attendance", "list", "--person", "@person"} + range,
            QStringList{"report", "list"},
        };
        for (const QStringList &args : commands) {
            // Only the child process gets the changed environment; the test program keeps its own.
            const CliRun r = cli(args, env);
            // The commands run in one loop without data rows, so the message carries the whole
            // command line to tell which one failed. The exit code comes first because a failing
            // command may rightly write to standard error.
            QVERIFY2(r.code == 0, qPrintable(args.join(QLatin1Char(' ')) + QLatin1Char('\n') + r.err));
            QVERIFY2(r.err.isEmpty(), qPrintable(args.join(QLatin1Char(' ')) + QLatin1Char('\n') + r.err));
            QVERIFY(!r.out.isEmpty());
        }
    }
};

// The test itself needs no Qt Gui: pages are laid out in the child process.
QTEST_GUILESS_MAIN(TestCliConsistency)
#include "tst_cli_consistency.moc"
