// rostival-cli's leave and mission commands run as a separate program: the same checks,
// messages and stored values as the windows.
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "leave/LeaveTestSupport.h"
#include "support/CliRun.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace leave_test;

// Each test starts from its own Home and judges the program by its exit code, its two output
// streams and the rows left in the database.
class TestLeaveCli : public QObject {
    Q_OBJECT

    using Run = CliRun;

    // Static, so that the nested Home can call it without an instance of the test class.
    static Run cli(const QStringList &args)
    {
        return RunCli(args);
    }

    // A home made by the program itself, seeded through the subsystems' routines.
    struct Home {
        // The directory is deleted with the struct, so a test must keep its Home alive for as long
        // as it runs commands on it.
        QTemporaryDir dir;
        int period = 0, shift = 0, kind = 0;
        // The init command has to come first, as it creates the database that is then opened here.
        // The data module is local and is closed before a test runs its first command.
        Home()
        {
            QCOMPARE_EQ(cli({"--home", dir.path(), "init"}).code, 0);
            const AppHome home(dir.path());
            TDM dm(home.databaseSettings());
            // Without the seed rows every later check would mislead, so the whole run is stopped.
            if (!dm.DataModuleCreate())
                qFatal("cannot open the home's database");
            addPerson(dm, 1001, "علی", "رضایی");
            addPerson(dm, 1002, "مریم", "احمدی");
            period = addPeriod(dm, "دوره");
            shift = addShift(dm, period, "صبح");
            // This is the day that makes the daily leave from 1403/02/01 to 1403/02/05 clash in
            // the refusal test.
            addAttendance(dm, 1001, period, shift, "1403/02/02");
            kind = dm.scalar("SELECT COUNT(*) FROM LeaveType_tbl").toInt(); // none yet
        }
        // The common start of an add command for employee 1001, where what is "leave" or
        // "mission". Tests append their own options and may repeat one given here: with a second
        // --period 99 the refusal names 99, so the later value is the one used.
        QStringList base(const QString &what) const
        {
            return {"--home", dir.path(), what, "add", "--person", "1001", "--period", QString::number(period),
                    "--shift", QString::number(shift)};
        }
        int count(const QString &table) const
        {
            // Opens the database afresh, so the count shows what the separate program really
            // stored.
            const AppHome home(dir.path());
            TDM dm(home.databaseSettings());
            dm.DataModuleCreate();
            return dm.scalar("SELECT COUNT(*) FROM " + table).toInt();
        }
    };

private slots:
    void addPrintsTheNewIdAndStoresTheWindowsValues()
    {
        Home h;
        // Hours past midnight on a day shift: refused, naming the length, unless confirmed.
        Run r = cli(h.base("leave") + QStringList{"--hourly", "1403/02/10", "--from-hour", "22:00", "--to-hour", "02:00",
                                                 "--replacement", "1002", "--description", "درمان"});
        // From 22:00 to 02:00 is two hours before midnight and two after, hence the 04:00 in the
        // message. The same command with --cross-midnight is then accepted.
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("04:00") && r.err.contains("--cross-midnight"), qPrintable(r.err));
        QCOMPARE(h.count("Leave_tbl"), 0);
        r = cli(h.base("leave") + QStringList{"--hourly", "1403/02/10", "--from-hour", "22:00", "--to-hour", "02:00",
                                             "--replacement", "1002", "--description", "درمان", "--cross-midnight"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Text that is not a number would give 0 and fail the next check. The whole output is then
        // compared, so that a script can take it as the ID with nothing around it.
        const int id = r.out.trimmed().toInt();
        QVERIFY(id > 0);
        QCOMPARE(r.out, QString::number(id) + "\n");

        r = cli(h.base("mission") + QStringList{"--daily", "1403/03/10", "1403/03/12"});
        QVERIFY2(r.code == 0, qPrintable(r.err));

        const AppHome home(h.dir.path());
        TDM dm(home.databaseSettings());
        QVERIFY(dm.DataModuleCreate());
        TQuery q(dm);
        q.setSql(QStringLiteral("SELECT * FROM Leave_tbl WHERE ID = %1").arg(id));
        q.open();
        QCOMPARE(q.asString("THour"), QStringLiteral("04:00"));
        QCOMPARE(q.asInteger("PersonalCode2"), 1002);
        QCOMPARE(q.asString("Description"), QStringLiteral("درمان"));
        // An hourly leave has no first day, so the column holds a placeholder date. The daily
        // mission below shows the reverse, with the placeholder in MissionDate.
        QCOMPARE(q.asString("FromDate"), QStringLiteral("1300/00/00"));
        // No condition is needed, as this home holds a single mission.
        q.setSql(QStringLiteral("SELECT * FROM Mission_tbl"));
        q.open();
        // Both ends count: the 10th, 11th and 12th make three days.
        QCOMPARE(q.value("TDay").toString(), QStringLiteral("3"));
        QCOMPARE(q.asString("MissionDate"), QStringLiteral("1300/00/00"));
    }

    void refusalsPrintTheMessageAndWriteNothing_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message");
        QTest::newRow("attendance on a day") << "leave" << QStringList{"--daily", "1403/02/01", "1403/02/05"}
                                             << "برای این کارمند در این تاریخ حضور ثبت شده است";
        QTest::newRow("hour 24") << "leave" << QStringList{"--hourly", "1403/02/10", "--from-hour", "24:00", "--to-hour", "10:00"}
                                 << "ساعت وارد شده اشتباه است";
        // The hours are left out as well, yet the message expected is the one about the period.
        QTest::newRow("no such period") << "mission" << QStringList{"--period", "99", "--hourly", "1403/02/10"}
                                        << "No work period has the ID 99";
    }
    void refusalsPrintTheMessageAndWriteNothing()
    {
        QFETCH(QString, what);
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        Home h;
        const Run r = cli(h.base(what) + args);
        QCOMPARE(r.code, 1);
        // The full message is compared, apart from surrounding white space, so a change of wording
        // in the program shows up here.
        QCOMPARE(r.err.trimmed(), message);
        QCOMPARE(r.out, QString());
        // Counts cannot be negative, so a sum of 0 means that both tables are empty.
        QCOMPARE(h.count("Leave_tbl") + h.count("Mission_tbl"), 0);
    }

    // Exit code 2 means the command line itself is wrong, while 1 means a well-formed request was
    // refused.
    void usageErrors()
    {
        Home h;
        // Three wrong forms: a mission takes no replacement, the hourly and daily options exclude
        // each other, and one of the two must be given.
        QCOMPARE(cli(h.base("mission") + QStringList{"--replacement", "1002", "--hourly", "1403/02/10"}).code, 2);
        QCOMPARE(cli(h.base("leave") + QStringList{"--hourly", "1403/02/10", "--daily", "1403/02/01", "1403/02/02"}).code, 2);
        QCOMPARE(cli(h.base("leave")).code, 2);
        // A reversed range is refused as every command refuses one.
        const Run reversed = cli(h.base("mission") + QStringList{"--daily", "1403/02/09", "1403/02/08"});
        QCOMPARE(reversed.code, 2);
        QCOMPARE(reversed.err, "The first day 1403/02/09 (--daily) is after the last day 1403/02/08 (--daily)\n");
        // The command is well formed, but no leave type was seeded, so kind 5 does not exist and
        // the code is 1, not 2.
        const Run unknownKind = cli(h.base("leave") + QStringList{"--kind", "5", "--hourly", "1403/02/10"});
        QCOMPARE(unknownKind.code, 1);
        QCOMPARE(h.count("Leave_tbl"), 0);
        const Run help = cli({"--help"});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains("leave add --person CODE"));
        QVERIFY(help.out.contains("mission list"));
    }

    void listFiltersByPersonAndOverlappingDates()
    {
        Home h;
        // Begins before the range listed below and ends on its first day, so it is found only if
        // the filter looks for overlap and not for the start date. The leave of 1403/03/10 lies
        // after the range and must be left out.
        QCOMPARE(cli(h.base("leave") + QStringList{"--daily", "1403/01/25", "1403/02/01"}).code, 0);
        QCOMPARE(cli(h.base("leave") + QStringList{"--hourly", "1403/02/10", "--from-hour", "08:00", "--to-hour", "09:00"}).code, 0);
        QCOMPARE(cli(h.base("leave") + QStringList{"--hourly", "1403/03/10", "--from-hour", "08:00", "--to-hour", "09:00"}).code, 0);

        Run r = cli({"--home", h.dir.path(), "leave", "list", "--from", "1403/02/01", "--to", "1403/02/20"});
        QCOMPARE(r.code, 0);
        QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3); // the header, the daily leave begun before, the hourly leave
        QVERIFY(lines.at(0).startsWith("ID\tPersonalCode"));
        QVERIFY(lines.at(1).contains("1403/01/25"));
        QVERIFY(lines.at(2).contains("1403/02/10"));

        r = cli({"--home", h.dir.path(), "leave", "list", "--person", "1002", "--csv"});
        QCOMPARE(r.code, 0);
        // CSV lines end in a carriage return and line feed. Employee 1002 has no leave, and the
        // header is still printed.
        QCOMPARE(r.out.split("\r\n", Qt::SkipEmptyParts).size(), 1); // the header alone
        r = cli({"--home", h.dir.path(), "mission", "list", "--csv"});
        QCOMPARE(r.code, 0);
        // No mission was added, so the column name can come only from the header.
        QVERIFY(r.out.contains("MissionDate"));
    }
};

QTEST_GUILESS_MAIN(TestLeaveCli)
#include "tst_leave_cli.moc"
