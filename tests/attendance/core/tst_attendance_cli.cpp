// rostival-cli attendance import and list, run as a separate program on a fresh home: the dry
// run shows the rows the import then writes, and a second run writes none.
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"
#include "support/CliRun.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Runs the attendance commands of the command-line program against one temporary home and checks
// the exit code, the printed text and the rows left in the database. initTestCase creates the home
// through the program itself, then adds a period, two shifts and three people directly with TDM.
// Qt Test calls the slots in declaration order and they share that home, so
// dryRunThenImportThenNothing must come first, as it counts the whole table. The later slots that
// write rows use other days of person 101.
class TestAttendanceCli : public QObject {
    Q_OBJECT

    using Run = CliRun;

    QTemporaryDir m_dir;
    QString m_home;
    int m_period = 0;
    int m_day = 0;
    int m_night = 0;

    static Run cli(const QStringList &args)
    {
        return RunCli(args);
    }

    // Returns the full path for the command line. A failed or short write aborts the run with
    // qFatal, because QVERIFY contains a plain return and cannot be used in a function that
    // returns a value.
    QString writeFile(const QString &name, const QByteArray &text)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size())
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

    // Counts through a connection opened anew at each call. A database that will not open gives
    // -1, which no expected count equals. where is pasted into the SQL as it stands, so it must be
    // a valid condition.
    int rows(const QString &where = QStringLiteral("1 = 1"))
    {
        const AppHome h(m_home);
        TDM dm(h.databaseSettings());
        if (!dm.DataModuleCreate())
            return -1;
        return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance_tbl WHERE ") + where).toInt();
    }

private slots:
    void initTestCase()
    {
        m_home = m_dir.filePath(QStringLiteral("home"));
        // The program has to create the home before TDM opens its database in this process.
        QCOMPARE(cli({"--home", m_home, "init"}).code, 0);
        const AppHome h(m_home);
        TDM dm(h.databaseSettings());
        QVERIFY(dm.DataModuleCreate());
        m_period = InsertWorkingTime(dm, MakeWorkingTimeMaper("1403", {}, "1403/01/01", "1403/12/29"));
        // The third tuple item points to the member that receives the new ID, so one loop body
        // serves both shifts. The second shift runs from 22:00 to 06:00 and thus ends on the next
        // day.
        for (auto [entry, exit, id] : {std::tuple{"08:00", "16:00", &m_day}, std::tuple{"22:00", "06:00", &m_night}}) {
            TWorkingShiftMaper m;
            m.Title = entry;
            m.EntryTime = entry;
            m.ExitTime = exit;
            m.EntryTimeSpecific = m.ExitTimeSpecific = "00:00";
            m.WorkingTimeID = m_period;
            ComputeShiftLengths(m);
            *id = InsertWorkingShift(dm, m);
        }
        for (auto [code, shift] : {std::pair{101, m_day}, std::pair{102, m_night}, std::pair{103, m_day}})
            dm.exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName, WorkingTimeID, WorkingShiftID) "
                    "VALUES (?, 'N', 'L', ?, ?)",
                    {code, m_period, shift});
    }

    void dryRunThenImportThenNothing()
    {
        // 2024-03-20 is 1403/01/01. The log mixes the people, repeats a punch of 101 within a
        // minute (07:58:11 and 07:59:02), ends the night of 102 on the next date, and closes with
        // a code that belongs to nobody and an unreadable date.
        const QString log = writeFile("punches.dat",
                                      "  101\t2024-03-20 07:58:11\t1\t0\t1\t0\n"
                                      "  101\t2024-03-20 07:59:02\t1\t0\t1\t0\n"
                                      "  102\t2024-03-20 21:57:40\t1\t0\t1\t0\n"
                                      "  101\t2024-03-20 16:04:00\t1\t0\t1\t0\n"
                                      "  103\t2024-03-20 08:10:00\t1\t0\t1\t0\n"
                                      "  102\t2024-03-21 06:02:00\t1\t0\t1\t0\n"
                                      "  103\t2024-03-20 12:00:00\t1\t0\t1\t0\n"
                                      "  103\t2024-03-20 12:30:00\t1\t0\t1\t0\n"
                                      "  103\t2024-03-20 16:00:00\t1\t0\t1\t0\n"
                                      "  555\t2024-03-20 08:00:00\t1\t0\t1\t0\n"
                                      "  101\t2024-03-2x 08:00:00\t1\t0\t1\t0\n");
        const Run dry = cli({"--home", m_home, "attendance", "import", log, "--dry-run"});
        // The unknown code and the unreadable line are reported in the output but do not make the
        // import fail.
        QCOMPARE(dry.code, 0);
        QVERIFY2(dry.out.contains("101 1403/01/01 07:58-16:04\n"), qPrintable(dry.out));
        // The 06:02 punch of 2024-03-21 is joined to the day on which the night shift began, so
        // one row holds both times.
        QVERIFY2(dry.out.contains("102 1403/01/01 21:57-06:02\n"), qPrintable(dry.out));
        QVERIFY2(dry.out.contains("103 1403/01/01 08:10-12:00 12:30-16:00\n"), qPrintable(dry.out));
        QVERIFY2(dry.out.contains("line 11 refused (no date): 101\t2024-03-2x 08:00:00"), qPrintable(dry.out));
        QVERIFY(dry.out.contains("code 555 is no person"));
        QVERIFY(dry.out.contains("Rows to write: 3 (dry run, nothing written)"));
        QCOMPARE(rows(), 0);

        const Run run = cli({"--home", m_home, "attendance", "import", log});
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.contains("Rows written: 3\n"), qPrintable(run.out));
        // 07:59:02 follows 07:58:11 by 51 seconds and is dropped; kept, it would be the second
        // punch of the day and 16:04 the third, with no partner.
        QVERIFY(run.out.contains("Repeated punches dropped: 1"));
        QCOMPARE(rows(), 3);
        QCOMPARE(rows("PersonalCode = 102 AND Date = '1403/01/01' AND ExitTime1 = '06:02'"), 1);
        // 08:10-12:00 is 03:50 and 12:30-16:00 is 03:30, together 07:20; the half hour between the
        // pairs is not counted.
        QCOMPARE(rows("PersonalCode = 103 AND ArrivalTime2 = '12:30' AND TimeAttendance = '07:20'"), 1);

        const Run again = cli({"--home", m_home, "attendance", "import", log});
        QCOMPARE(again.code, 0);
        QVERIFY(again.out.contains("Rows written: 0\n"));
        QVERIFY(again.out.contains("Days skipped, already recorded: 3"));
        QCOMPARE(rows(), 3);

        // The list shows them, as CSV with a header, narrowed by person and dates.
        const Run list = cli({"--home", m_home, "attendance", "list", "--person", "103", "--from", "1403/01/01",
                              "--to", "1403/01/01", "--csv"});
        QCOMPARE(list.code, 0);
        // Without trimmed, a closing line break would add an empty last item, and the size would
        // no longer be 2: the header and the one row of 103.
        const QStringList lines = list.out.trimmed().split('\n');
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].startsWith("PersonalCode,Name,LastName,Date"));
        QVERIFY2(lines[1].startsWith("103,N,L,1403/01/01,"), qPrintable(lines[1]));
        QVERIFY(lines[1].contains(",08:10,12:00,03:50,12:30,16:00,03:30,"));
    }

    // A line with a day beyond the calendar or outside the years the program keeps is refused
    // with its reason; the other lines are imported, and two such days never merge.
    void impossibleDaysAreRefusedLinesNotTheImport()
    {
        // 2024-04-20 is 1403/02/01, and its two punches give the single row expected. The years
        // 3178 and 2622 fall after 1999 of the solar calendar (2622 - 621 = 2001), 1040 and 0001
        // before 1300 (1040 - 621 = 419).
        const QString log = writeFile("years.dat",
                                      "  101\t2024-04-20 08:00:00\t1\n"
                                      "  101\t2024-04-20 16:00:00\t1\n"
                                      "  101\t3178-04-20 08:00:00\t1\n"
                                      "  101\t1040-04-20 08:00:00\t1\n"
                                      "  101\t0001-04-21 16:00:00\t1\n"
                                      "  101\t2622-04-21 16:00:00\t1\n");
        const Run run = cli({"--home", m_home, "attendance", "import", log});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        for (int line : {3, 4, 5, 6})
            QVERIFY2(run.out.contains(QStringLiteral("line %1 refused (no day of the years 1300-1999 of the solar calendar)")
                                          .arg(line)),
                     qPrintable(run.out));
        QVERIFY2(run.out.contains("Rows written: 1\n"), qPrintable(run.out));
        // Date is fixed-width YYYY/MM/DD text, so comparing it as text gives calendar order.
        QCOMPARE(rows("Date <= '1300/01/01' OR Date > '1999/12/29'"), 0);
        QCOMPARE(rows("Date = '1403/02/01' AND PersonalCode = 101"), 1);
    }

    void aFileNoDeviceWritesIsRefused()
    {
        const QString path = m_dir.filePath("huge.dat");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // One megabyte above the limit named in the message. Extending by resize avoids building
        // the content in memory, as writeFile would need.
        QVERIFY(f.resize(513LL * 1024 * 1024)); // sparse: no disk is used
        f.close();
        const Run run = cli({"--home", m_home, "attendance", "import", path});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("is 513 MB; a device log is never larger than 512 MB"), qPrintable(run.err));
        QFile::remove(path);
    }

    void columnsCalendarAndChosenShift()
    {
        // Semicolons separate the columns, the first line is a header, and one column holds both
        // date and time, which is why it is named twice in --columns.
        const QString csv = writeFile("export.csv", "when;who;way\n"
                                                    "1403/01/05 08:00;101;in\n"
                                                    "1403/01/05 14:00;101;out\n");
        // The period and shift given for all: 101's row goes to the night shift here.
        const Run run = cli({"--home", m_home, "attendance", "import", csv, "--columns", "who,when,when,way",
                             "--solar", "--period", QString::number(m_period), "--shift", QString::number(m_night)});
        QCOMPARE(run.code, 0);
        QVERIFY2(run.out.contains("Rows written: 0"), qPrintable(run.out)); // 08:00 belongs to the night before
        // The same file with the columns given by number, counted from 1 in the order code, date,
        // time, direction. --solar is left out here and the dates still come in as 1403.
        const Run day = cli({"--home", m_home, "attendance", "import", csv, "--columns", "2,1,1,3", "--period",
                             QString::number(m_period), "--shift", QString::number(m_day)});
        QVERIFY2(day.out.contains("Rows written: 1"), qPrintable(day.out));
        QCOMPARE(rows(QStringLiteral("Date = '1403/01/05' AND WorkingShiftID = %1").arg(m_day)), 1);
    }

    void mistakesAreReported_data()
    {
        // Code 2 stands for a command line that is wrong in itself, code 1 for a proper one that
        // fails on what it refers to, such as a missing file or an unknown period.
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no file") << QStringList{"attendance", "import"} << 2 << "needs a device file";
        QTest::newRow("missing file") << QStringList{"attendance", "import", "/no/such.dat"} << 1 << "Cannot read";
        QTest::newRow("period without shift") << QStringList{"attendance", "import", "x.dat", "--period", "1"} << 2
                                              << "go together";
        QTest::newRow("unknown period") << QStringList{"attendance", "import", "@log", "--period", "99", "--shift", "1"}
                                        << 1 << "No work period has the ID 99";
        QTest::newRow("bad columns") << QStringList{"attendance", "import", "@log", "--columns", "1,2"} << 2
                                     << "code,date,time";
        QTest::newRow("bad date") << QStringList{"attendance", "list", "--from", "1403-01", "--to", "1403/01/02"} << 2
                                  << "YYYY/MM/DD";
        QTest::newRow("no sub-command") << QStringList{"attendance"} << 2 << "import or list";
    }
    void mistakesAreReported()
    {
        QFETCH(QStringList, args);
        const QString log = writeFile("one.dat", "101 2024-03-20 08:00\n");
        // @log in a row stands for the path of the file just written, which is known only at run
        // time.
        args.replaceInStrings("@log", log);
        const Run run = cli(QStringList{"--home", m_home} + args);
        QTEST(run.code, "code");
        QFETCH(QString, message);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
    }

    void helpNamesTheCommands()
    {
        // No --home is passed: help has to work without one.
        const Run help = cli({"attendance", "--help"});
        QCOMPARE(help.code, 0);
        QVERIFY(help.out.contains("attendance import FILE"));
        QVERIFY(help.out.contains("attendance list"));
    }
};

QTEST_GUILESS_MAIN(TestAttendanceCli)
#include "tst_attendance_cli.moc"
