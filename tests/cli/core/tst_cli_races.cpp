// Two writers at once and a program killed half-way, with the real rostival-cli as child
// processes, on the file and on the server: nobody is paid twice, the one-record rules of
// leave and missions hold, and a killed run leaves nothing half-written.
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "support/CliRun.h"
#include "support/TestBackend.h"
#include "support/TestHome.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QProcessEnvironment>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Starts real programs on one shared home, two at once or one that is killed half-way, and judges
// them by exit codes, messages and the rows left behind. Company fills the home with a period, a
// shift and employees and builds the command lines; runTogether starts these side by side and
// returns the results in the same order. The test's own connection stays open in Company and
// clears or counts rows between runs. Whether two processes really meet is left to chance, so the
// racing tests repeat their round on emptied tables.
const QString kDailyLeaveExists = QStringLiteral("برای این کارمند در این تاریخ مرخصی روزانه ثبت شده است");
const QString kDailyMissionExists = QStringLiteral("برای این کارمند در این تاریخ ماموریت روزانه ثبت شده است");
const QString kLeaveOnAttendance = QStringLiteral("برای این کارمند در این تاریخ حضور ثبت شده است");

// Several rostival-cli processes started together and waited for.
std::vector<CliRun> runTogether(const QList<QStringList> &commands, const QProcessEnvironment &env = {})
{
    // Held by pointer, because a QProcess can be neither copied nor moved into a vector.
    std::vector<std::unique_ptr<QProcess>> processes;
    // All processes are started before the first is waited for. Starting and waiting in one loop
    // would run them one after the other, and there would be no race.
    for (const QStringList &args : commands) {
        auto p = std::make_unique<QProcess>();
        // An empty environment, the default, leaves the child with that of the test itself.
        if (!env.isEmpty())
            p->setProcessEnvironment(env);
        p->start(QStringLiteral(ROSTIVAL_BIN_DIR "/rostival-cli"), args);
        processes.push_back(std::move(p));
    }
    std::vector<CliRun> runs;
    for (auto &p : processes) {
        p->closeWriteChannel();
        // The limit of two minutes applies to each process as its turn comes.
        if (!p->waitForFinished(120000)) {
            // A timeout still adds an entry, so result i always belongs to command i.
            runs.push_back({-1, {}, QStringLiteral("timed out")});
            continue;
        }
        // A process that did not exit normally is given -2, which the tests of killed runs look
        // for.
        runs.push_back({p->exitStatus() == QProcess::NormalExit ? p->exitCode() : -2,
                        QString::fromUtf8(p->readAllStandardOutput()), QString::fromUtf8(p->readAllStandardError())});
    }
    return runs;
}

// A company of `people` employees with a day of attendance each in one period and shift.
struct Company {
    TestHome home;
    qint64 period = 0, shift = 0;
    explicit Company(int people)
    {
        TDM &dm = home.dm();
        // Dates are stored as text and as a number built from year, month and day, so 1403/12/29
        // becomes 14031229.
        dm.exec("INSERT INTO WorkingTime_tbl (Title, StartDate, intStartDate, EndDate, intEndDate) "
                "VALUES ('1403', '1403/01/01', 14030101, '1403/12/29', 14031229)");
        // The row just inserted has the highest ID, and no child process is writing to the home
        // yet.
        period = dm.scalar("SELECT MAX(WorkingTimeID) FROM WorkingTime_tbl").toLongLong();
        dm.exec("INSERT INTO WorkingShift_tbl (WorkingTimeID, Title, EntryTime, ExitTime, TimeDiff) "
                "VALUES (?, 'day', '08:00', '16:00', '08:00')", {period});
        shift = dm.scalar("SELECT MAX(WorkingShiftID) FROM WorkingShift_tbl").toLongLong();
        // One transaction commits all employees and their attendance together instead of row by
        // row.
        dm.transaction([&] {
            for (int i = 0; i < people; ++i) {
                // Codes start at 1001, so twelve people end at 1012 with the names n1012 and
                // l1012, which the payroll test looks for.
                const qint64 code = 1001 + i;
                dm.exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName, BaseSalary) VALUES (?, ?, ?, 1000000)",
                        {code, QStringLiteral("n%1").arg(code), QStringLiteral("l%1").arg(code)});
                // The day 1403/02/02 lies inside the range that payrollRun pays, so each employee
                // has something to be paid for.
                dm.exec("INSERT INTO Attendance_tbl (PersonalCode, Date, intDate, WorkingTimeID, WorkingShiftID, "
                        "ArrivalTime1, ExitTime1, TimeDiff1, TimeAttendance) "
                        "VALUES (?, '1403/02/02', 14030202, ?, ?, '08:00', '16:00', '08:00', '08:00')",
                        {code, period, shift});
            }
        });
    }
    QStringList cli(const QStringList &args) const { return QStringList{"--home", home.dir()} + args; }
    QStringList payrollRun() const
    {
        // The second month of the solar year has 31 days, so this range is the whole month.
        return cli({"payslip", "run", "--period", QString::number(period), "--shift", QString::number(shift), "--from",
                    "1403/02/01", "--to", "1403/02/31"});
    }
    // The first argument becomes the command word, such as leave or mission, and "add" with
    // person, period and shift is put between it and the remaining options.
    QStringList absence(const QString &what, const QStringList &rest, int person = 1001) const
    {
        return cli(QStringList{what, "add", "--person", QString::number(person), "--period", QString::number(period),
                               "--shift", QString::number(shift)} + rest);
    }
    int count(const QString &sql) { return home.dm().scalar(sql).toInt(); }
};

} // namespace

class TestCliRaces : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void twoPayrollRunsPayEveryoneOnce()
    {
        Company c(12);
        for (int round = 0; round < 3; ++round) {
            // Without this the second round would find everyone paid already and both runs would
            // skip all twelve.
            c.home.dm().exec("DELETE FROM Fasical_tbl");
            const auto runs = runTogether({c.payrollRun(), c.payrollRun()});
            for (const CliRun &r : runs)
                QVERIFY2(r.code == 0, qPrintable(r.err));
            // The two counts belong together: twelve rows could also be eleven persons with one
            // paid twice, which only the distinct count shows.
            QCOMPARE(c.count("SELECT COUNT(*) FROM Fasical_tbl"), 12);
            QCOMPARE(c.count("SELECT COUNT(DISTINCT PersonalCode) FROM Fasical_tbl"), 12);
            // One run paid everyone, the other skipped them all and named them.
            const CliRun &second = runs[0].out.startsWith("Saved 12") ? runs[1] : runs[0];
            // The runs may not share the work, say seven and five: one saves all twelve and the
            // other none. Which of them wins is open, so the loser was picked by the output. If
            // neither saved twelve, this check fails on the first run.
            QVERIFY2(second.out.startsWith("Saved 0 payslips, skipped 12"), qPrintable(second.out));
            QVERIFY(second.out.contains("skipped 1012  n1012 l1012"));
        }
    }

    void aSecondSavedPayslipOfTheSameRangeIsRefused()
    {
        Company c(1);
        // The same command is run twice, so the second meets the payslip the first one saved for
        // exactly that range.
        const QStringList compute = c.cli({"payslip", "compute", "--person", "1001", "--period", QString::number(c.period),
                                           "--shift", QString::number(c.shift), "--from", "1403/02/01", "--to",
                                           "1403/02/31", "--save"});
        QCOMPARE(RunCli(compute).code, 0);
        const CliRun again = RunCli(compute);
        QCOMPARE(again.code, 1);
        QVERIFY2(again.err.contains(QStringLiteral("برای این کارمند در این بازه زمانی فیش حقوقی ثبت شده است")),
                 qPrintable(again.err));
        QCOMPARE(c.count("SELECT COUNT(*) FROM Fasical_tbl"), 1);
        // The run that follows skips the person instead of failing.
        const CliRun run = RunCli(c.payrollRun());
        // A single compute with --save is refused with code 1 for a range already paid, but a
        // payroll run counts the person as skipped and ends with 0.
        QVERIFY2(run.code == 0 && run.out.startsWith("Saved 0 payslips, skipped 1"), qPrintable(run.out + run.err));
    }

    // Two writers of the same person's days at once: one is stored, the other refused with
    // the window's message. Repeated, as the two may or may not meet in any one round.
    void twoWritersKeepTheOneRecordRules_data()
    {
        QTest::addColumn<QStringList>("first");
        QTest::addColumn<QStringList>("second");
        QTest::addColumn<QStringList>("refusals");
        // The two leaves share one day only, 1403/03/03, and that is enough for a refusal.
        QTest::newRow("two daily leaves") << QStringList{"leave", "--daily", "1403/03/01", "1403/03/03"}
                                          << QStringList{"leave", "--daily", "1403/03/03", "1403/03/05"}
                                          << QStringList{kDailyLeaveExists};
        // Two refusals are allowed, as either command may come first: the leave's text is expected
        // if the leave was stored, the mission's if the mission was.
        QTest::newRow("leave and mission on a day")
            << QStringList{"leave", "--daily", "1403/03/01", "1403/03/01"}
            << QStringList{"mission", "--daily", "1403/03/01", "1403/03/01"}
            << QStringList{kDailyLeaveExists, kDailyMissionExists};
        // The spans 09:00 to 11:00 and 10:00 to 12:00 have the hour from 10:00 in common.
        QTest::newRow("overlapping hours") << QStringList{"leave", "--hourly", "1403/03/01", "--from-hour", "09:00", "--to-hour", "11:00"}
                                           << QStringList{"leave", "--hourly", "1403/03/01", "--from-hour", "10:00", "--to-hour", "12:00"}
                                           << QStringList{QStringLiteral("برای این کارمند در این تاریخ مرخصی ساعتی ثبت شده است")};
    }
    void twoWritersKeepTheOneRecordRules()
    {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, refusals);
        Company c(1);
        for (int round = 0; round < 4; ++round) {
            // Both tables are emptied, since a row left from the last round would make both
            // writers fail.
            c.home.dm().exec("DELETE FROM Leave_tbl");
            c.home.dm().exec("DELETE FROM Mission_tbl");
            // The first element of each list is the command word and the rest are its options, as
            // absence expects them.
            const auto runs = runTogether({c.absence(first.first(), first.mid(1)), c.absence(second.first(), second.mid(1))});
            const int stored = c.count("SELECT COUNT(*) FROM Leave_tbl") + c.count("SELECT COUNT(*) FROM Mission_tbl");
            QCOMPARE(stored, 1);
            const CliRun &refused = runs[0].code == 0 ? runs[1] : runs[0];
            // One success and one refusal add up to 1. Two successes give 0, two refusals 2, and a
            // crash beside a success -2.
            QCOMPARE(runs[0].code + runs[1].code, 1);
            // The list compares whole entries, so after the line break is trimmed the error output
            // must be exactly one of the allowed texts, with nothing before or after it.
            QVERIFY2(refusals.contains(refused.err.trimmed()), qPrintable(refused.err));
        }
    }

    // A killed run leaves no payslip behind; the next run pays everyone once.
    void aKilledPayrollRunLeavesNothingHalfWritten()
    {
        Company c(5);
        // Given to the child in place of its whole environment, so it starts from the system's and
        // adds one variable.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROSTIVAL_CRASH_AT", "payroll:run-half-written");
        const auto killed = runTogether({c.payrollRun()}, env);
        // Without this check a run that never reached the crash point would go unnoticed until the
        // count below.
        QCOMPARE(killed[0].code, -2);
        QCOMPARE(c.count("SELECT COUNT(*) FROM Fasical_tbl"), 0);
        const CliRun run = RunCli(c.payrollRun());
        QVERIFY2(run.code == 0 && run.out.startsWith("Saved 5 payslips, skipped 0"), qPrintable(run.out + run.err));
    }

    // A killed import leaves no row behind; the next one writes them all.
    void aKilledImportLeavesNothingHalfWritten()
    {
        Company c(4);
        QTemporaryDir dir;
        QFile log(dir.filePath("punches.dat"));
        QVERIFY(log.open(QIODevice::WriteOnly));
        // Each person gets two punches on 2024-04-25, at 08:00 and 16:00. That day is 1403/02/06
        // in the solar calendar, the date counted at the end.
        for (int code = 1001; code <= 1004; ++code)
            log.write(QStringLiteral("%1\t2024-04-25 08:00:00\t1\n%1\t2024-04-25 16:00:00\t1\n").arg(code).toUtf8());
        // Closing flushes the buffered lines, so the child process reads the full file.
        log.close();
        const QStringList import = c.cli({"attendance", "import", log.fileName(), "--period", QString::number(c.period),
                                          "--shift", QString::number(c.shift)});
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROSTIVAL_CRASH_AT", "import:half-written");
        QCOMPARE(runTogether({import}, env)[0].code, -2);
        // These four are the rows Company made for 1403/02/02, one for each employee, so nothing
        // of the killed import remains.
        QCOMPARE(c.count("SELECT COUNT(*) FROM Attendance_tbl"), 4);
        const CliRun run = RunCli(import);
        // Eight punches make four rows, because arrival and exit of one person and day go into the
        // same row.
        QVERIFY2(run.code == 0 && run.out.contains("Rows written: 4\n"), qPrintable(run.out + run.err));
        // The date leaves out the four rows that were there before the import.
        QCOMPARE(c.count("SELECT COUNT(*) FROM Attendance_tbl WHERE Date = '1403/02/06'"), 4);
    }
};

QTEST_GUILESS_MAIN(TestCliRaces)
#include "tst_cli_races.moc"
