// rostival-cli evaluate: one person's evaluated days and totals as JSON, CSV or a table.
#include "attendance/core/DailyFixtures.h"
#include "support/TestHome.h"
#include "support/CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace daily_fixture;

// Evaluates one person over four prepared days and checks the printed results against hand-worked
// values. initTestCase fills one home, and the tests then run in the order they are declared,
// sharing it through m_home, m_period and m_shift. Most commands go through cli(), which adds the
// home, with arguments from runArgs(). The malformed-row test changes that shared data, so tests
// needing the four good days must stand before it; the demonstration test after it makes a home of
// its own.
class TestCliEvaluate : public QObject {
    Q_OBJECT

    using Result = CliRun;

    Result cli(QStringList args)
    {
        return RunCli(QStringList{"--home", m_home->dir()} + args);
    }

    // The range includes both ends, 10 to 13, which gives four days. The list is returned by
    // value, so a test can append further options such as --explain.
    QStringList runArgs(const QString &format) const
    {
        return {"evaluate", "--person", "7", "--period", QString::number(m_period), "--shift",
                QString::number(m_shift), "--from", "1403/02/10", "--to", "1403/02/13", "--format", format};
    }

    // Created in initTestCase and kept until the test object goes, so its database stays open in
    // this process while the commands read it.
    std::unique_ptr<TestHome> m_home;
    int m_period = 0, m_shift = 0;

private Q_SLOTS:
    // Four days: a holiday worked 9:30, a day of 8:45, a day with a daily leave, an absence.
    void initTestCase()
    {
        m_home = std::make_unique<TestHome>();
        TDM &dm = m_home->dm();
        // The order is fixed: the shift needs the period's ID, and the rows below need both.
        m_period = period(dm);
        m_shift = shift(dm, m_period);
        appendRow(dm, "PersonalInfo_tbl", "ID", {{"PersonalCode", 7}, {"Name", "مریم"}, {"LastName", "احمدی"}});
        // The holiday and the first presence share a date, which is what makes a worked holiday.
        // The 13th gets no row at all and so becomes the absence.
        holiday(dm, m_period, m_shift, "1403/02/10");
        presence(dm, 7, m_period, m_shift, "1403/02/10", "09:30");
        presence(dm, 7, m_period, m_shift, "1403/02/11", "08:45");
        // With false the record is a leave: the totals below expect one leave day and no mission.
        daily(dm, false, 7, m_period, m_shift, "1403/02/12", "1403/02/12");
    }

    void json()
    {
        const Result r = cli(runArgs("json"));
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(r.out.toUtf8(), &error);
        QVERIFY2(doc.isObject(), qPrintable(error.errorString()));
        const QJsonArray days = doc.object().value("days").toArray();
        QCOMPARE(days.size(), 4);
        const QStringList keys = {"RegisterDate", "WeekDay", "Status", "TimeSheetID", "ArrivalTime1", "ExitTime1",
                                  "TimeDiff1", "ArrivalTime2", "ExitTime2", "TimeDiff2", "ArrivalTime3",
                                  "ExitTime3", "TimeDiff3", "TimeAttendance", "EmpTotalLeave", "EmpTotalMission",
                                  "OverTime", "OverTimeHoliday", "LowTime"};
        // Each day must carry all the keys, even the absence, so a reader never has to test for a
        // missing second or third pair of times.
        for (const QJsonValue &d : days)
            for (const QString &key : keys)
                QVERIFY2(d.toObject().contains(key), qPrintable(key));

        const QJsonObject holidayWorked = days[0].toObject();
        QCOMPARE(holidayWorked["RegisterDate"].toString(), QString("1403/02/10"));
        QCOMPARE(holidayWorked["Status"].toString(), QString("تعطیل با کارکرد"));
        // Tells a JSON number from a string holding digits; toInt() on a string would just return
        // 0.
        QVERIFY(holidayWorked["TimeSheetID"].isDouble());
        QCOMPARE(holidayWorked["TimeSheetID"].toInt(), 2);
        // 09:30 present less the shift's 08:00 leaves 01:30. Arriving at 08:00 and staying 09:30
        // also gives the exit at 17:30.
        QCOMPARE(holidayWorked["OverTimeHoliday"].toString(), QString("01:30"));
        QCOMPARE(holidayWorked["ArrivalTime1"].toString(), QString("08:00"));
        QCOMPARE(holidayWorked["ExitTime1"].toString(), QString("17:30"));
        // A day's OverTime is printed with seconds, while OverTimeHoliday and the totals have
        // hours and minutes only.
        QCOMPARE(days[1].toObject()["OverTime"].toString(), QString("00:45:00"));
        QCOMPARE(days[2].toObject()["Status"].toString(), QString("مرخصی روزانه"));
        QCOMPARE(days[3].toObject()["Status"].toString(), QString("غیبت"));
        QCOMPARE(days[3].toObject()["TimeSheetID"].toInt(), 4);
        QVERIFY(!days[0].toObject().contains("Explanation"));

        const QJsonObject totals = doc.object().value("totals").toObject();
        // There are two presences but daysWorked is 3, because the leave day counts as well. The
        // worked holiday is in both daysWorked and holidays.
        const QList<QPair<QString, int>> counts = {{"daysWorked", 3}, {"holidaysWorked", 1}, {"holidays", 1},
                                                   {"absences", 1}, {"leaveDays", 1}, {"missionDays", 0}};
        for (const auto &[key, value] : counts) {
            // Needed because toInt() gives 0 for a missing key, which would pass for missionDays.
            QVERIFY2(totals[key].isDouble(), qPrintable(key));
            QCOMPARE(totals[key].toInt(), value);
        }
        // Presence is 09:30 + 08:45 = 18:15. Overtime holds only the ordinary day's 00:45, as the
        // holiday's 01:30 has its own total, and the absence adds nothing to the deficit.
        const QList<QPair<QString, QString>> hours = {{"leaveHours", "00:00"}, {"missionHours", "00:00"},
                                                      {"presence", "18:15"}, {"overtime", "00:45"},
                                                      {"holidayOvertime", "01:30"}, {"deficit", "00:00"}};
        for (const auto &[key, value] : hours)
            QCOMPARE(totals[key].toString(), value);
    }

    void csvAndExplain()
    {
        const Result csv = cli(runArgs("csv"));
        QVERIFY2(csv.code == 0, qPrintable(csv.err));
        const QStringList lines = csv.out.trimmed().split('\n');
        // One header and four days. Without trimmed() the last newline would add an empty sixth
        // entry.
        QCOMPARE(lines.size(), 5);
        QVERIFY(lines[0].startsWith("RegisterDate,WeekDay,Status,TimeSheetID,ArrivalTime1,"));
        QVERIFY(lines[0].endsWith(",OverTime,OverTimeHoliday,LowTime"));
        QVERIFY(lines[2].startsWith("1403/02/11,"));
        QVERIFY(lines[2].contains(",00:45:00,"));

        const Result table = cli(runArgs("table") << "--explain");
        QVERIFY2(table.code == 0, qPrintable(table.err));
        QVERIFY(table.out.contains("1403/02/13"));
        // The sign between the times is the minus character U+2212, not a hyphen, and must match
        // exactly.
        QVERIFY2(table.out.contains("08:45 − 08:00 = 00:45"), qPrintable(table.out));
        QVERIFY(table.out.contains("Presence: 18:15"));

        const Result json = cli(runArgs("json") << "--explain");
        const QJsonArray days = QJsonDocument::fromJson(json.out.toUtf8()).object()["days"].toArray();
        // Index 2 is the leave day, so a day without a presence is explained too. A failed run
        // would parse to an empty document and fail here.
        QVERIFY(!days[2].toObject()["Explanation"].toString().isEmpty());
    }

    void refusals_data()
    {
        QTest::addColumn<QStringList>("args");
        // Code 2 stands for arguments that cannot be used, code 1 for a well-formed request that
        // the data cannot answer.
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("no person") << QStringList{"evaluate", "--period", "1", "--shift", "1", "--from",
                                                  "1403/02/10", "--to", "1403/02/13"} << 2 << "--person";
        // No month of this calendar has 32 days, so a check of the digits' pattern alone would let
        // the date through.
        QTest::newRow("no date") << QStringList{"evaluate", "--person", "7", "--period", "1", "--shift", "1",
                                                "--from", "1403/02/32", "--to", "1403/02/13"} << 2 << "1403/02/32";
        QTest::newRow("bad format") << QStringList{"evaluate", "--person", "7", "--period", "1", "--shift", "1",
                                                   "--from", "1403/02/10", "--to", "1403/02/13", "--format", "xml"}
                                    << 2 << "xml";
        QTest::newRow("unknown person") << QStringList{"evaluate", "--person", "8", "--period", "1", "--shift", "1",
                                                       "--from", "1403/02/10", "--to", "1403/02/13"} << 1 << "No employee has the code 8";
    }

    void refusals()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, message);
        const Result r = cli(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(message), qPrintable(r.err));
        // Nothing may reach standard output on a refusal, or a script could take it for a result.
        QVERIFY(r.out.isEmpty());
    }

    // Last: it spoils the data. A malformed presence refuses the run and names the record.
    void malformedRowRefusesTheRun()
    {
        // The arrival and exit are good; only the stored TimeAttendance cannot be read as a time.
        // The returned ID is kept because the message must name this row.
        const qint64 id = attendance(m_home->dm(), 7, m_period, m_shift, "1403/02/13", {{"08:00", "16:00"}}, false,
                                     QString("8:x0"));
        const Result r = cli(runArgs("json"));
        QCOMPARE(r.code, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY2(r.err.contains("Attendance_tbl") && r.err.contains("TimeAttendance")
                     && r.err.contains(QString::number(id)),
                 qPrintable(r.err));
    }

    // A demonstration home evaluates at once: the command line the demo suggests prints the
    // month's days and totals as JSON.
    void demonstrationHome()
    {
        QTemporaryDir dir;
        QProcess p;
        p.start(QStringLiteral(ROSTIVAL_BIN_DIR "/rostival-cli"),
                {"--home", dir.path(), "demo", "--people", "3", "--months", "1", "--seed", "4"});
        QVERIFY(p.waitForFinished(120000));
        const QString out = QString::fromUtf8(p.readAllStandardOutput());
        QVERIFY2(p.exitCode() == 0, qPrintable(p.readAllStandardError()));
        QVERIFY2(out.contains("log in as admin with the password admin"), qPrintable(out));
        // Takes the suggested command from the demo's own output. Skipping the leading space and
        // cutting at the line's end leaves "evaluate" as the first argument; splitting at spaces
        // works as long as no argument contains one.
        const int at = out.indexOf(" evaluate ");
        QVERIFY(at > 0);
        QStringList args = out.mid(at + 1).section('\n', 0, 0).split(' ', Qt::SkipEmptyParts);
        args.removeAll("--explain");
        p.start(QStringLiteral(ROSTIVAL_BIN_DIR "/rostival-cli"), QStringList{"--home", dir.path()} + args
                                                                   + QStringList{"--format", "json"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QJsonObject doc = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
        QVERIFY(doc["days"].toArray().size() >= 1);
        // Every day falls in exactly one class.
        const QJsonObject t = doc["totals"].toObject();
        // A worked holiday is in both daysWorked and holidays, so it is taken off once. With the
        // four days above: 3 + 1 - 1 + 1 = 4.
        QCOMPARE(t["daysWorked"].toInt() + t["holidays"].toInt() - t["holidaysWorked"].toInt() + t["absences"].toInt(),
                 int(doc["days"].toArray().size()));

        // A second demo on the same home is refused.
        p.start(QStringLiteral(ROSTIVAL_BIN_DIR "/rostival-cli"), {"--home", dir.path(), "demo"});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 1);
        QVERIFY(QString::fromUtf8(p.readAllStandardError()).contains("new home"));
    }

    void helpNamesTheCommand()
    {
        // The required options are missing, yet the code is 0, so help has to be handled before
        // they are checked.
        const Result r = cli({"evaluate", "--help"});
        QCOMPARE(r.code, 0);
        QVERIFY(r.out.contains("evaluate --person CODE --period ID --shift ID --from YYYY/MM/DD --to YYYY/MM/DD"));
    }
};

QTEST_GUILESS_MAIN(TestCliEvaluate)
#include "tst_cli_evaluate.moc"
