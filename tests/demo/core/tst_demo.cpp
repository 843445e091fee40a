// The demonstration company: a plausible month for every person, the same company from the same
// seed, refused on a database that holds personnel, and days the daily evaluation takes as the
// literal day-by-day steps do.
#include "attendance/core/DailyStatusEngine.h"
#include "attendance/core/DailyStatusReference.h"
#include "attendance/core/DeviceImport.h"
#include "demo/core/DemoCompany.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QtTest>

namespace {

DemoOptions month(quint32 seed, int people = 12)
{
    DemoOptions o;
    o.people = people;
    o.seed = seed;
    o.fromDate = QStringLiteral("1403/07/01");
    o.toDate = QStringLiteral("1403/07/30");
    return o;
}

// A digest of every row the company has, in key order.
QByteArray digest(TDM &dm)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char *table : {"PersonalInfo_tbl", "Attendance_tbl", "Leave_tbl", "Mission_tbl", "aHoliday",
                              "WorkingShift_tbl", "Dic_tbl"}) {
        TQuery q(dm);
        q.setSql(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table)));
        q.open();
        for (; !q.eof(); q.next())
            for (int c = 0; c < q.fieldNames().size(); ++c)
                hash.addData(q.value(c).toString().toUtf8() + '|');
    }
    return hash.result();
}

int count(TDM &dm, const QString &sql)
{
    return dm.scalar(sql).toInt();
}

} // namespace

class TestDemo : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aPlausibleMonth()
    {
        TestHome home;
        TDM &dm = home.dm();
        const DemoSummary s = FillDemoCompany(dm, month(5));
        QCOMPARE(s.dayPeople.size() + s.nightPeople.size(), 12);
        QVERIFY(!s.nightPeople.isEmpty());
        QCOMPARE(count(dm, "SELECT COUNT(*) FROM PersonalInfo_tbl WHERE BaseSalary > 0 AND LastName <> ''"), 12);
        QCOMPARE(count(dm, "SELECT COUNT(DISTINCT Parent) FROM Dic_tbl"), 6);
        QCOMPARE(count(dm, "SELECT COUNT(*) FROM Attendance_tbl"), s.attendanceRows);
        // Most of 12 people's 30 days are worked; both kinds of leave and missions occur.
        QVERIFY(s.attendanceRows > 12 * 18);
        QVERIFY(count(dm, "SELECT COUNT(*) FROM Leave_tbl WHERE LeaveType = 1") > 0);
        QVERIFY(count(dm, "SELECT COUNT(*) FROM Leave_tbl WHERE LeaveType = 2") > 0);
        QVERIFY(count(dm, "SELECT COUNT(*) FROM Mission_tbl") > 0);
        // The night shift runs across midnight: its rows leave after they arrive by the clock.
        QVERIFY(count(dm, QStringLiteral("SELECT COUNT(*) FROM Attendance_tbl WHERE WorkingShiftID = %1 AND ExitTime1 < ArrivalTime1")
                              .arg(s.nightShiftId)) > 0);
        QCOMPARE(dm.scalar("SELECT TimeDiff FROM WorkingShift_tbl WHERE WorkingShiftID = ?", {s.nightShiftId}).toString(),
                 QStringLiteral("08:00"));
        // Every Friday of the month is a holiday of both shifts (1403/07/06 is a Friday).
        QCOMPARE(count(dm, "SELECT COUNT(*) FROM aHoliday WHERE intDateHoliday = 14030706"), 2);
        QVERIFY(!dm.scalar("SELECT CompanyName FROM Setting").toString().isEmpty());

        // A second fill is refused and changes nothing.
        const QByteArray before = digest(dm);
        QVERIFY_THROWS_EXCEPTION(RostivalError, FillDemoCompany(dm, month(6)));
        QCOMPARE(digest(dm), before);
    }

    // The sample device log shipped in Doc/ imports with the import's defaults: its day and
    // night workers' codes are mapped to people of those shifts; its unknown code stays unknown.
    void sampleLogImportsWithTheDefaults()
    {
        TestHome home;
        TDM &dm = home.dm();
        const DemoSummary s = FillDemoCompany(dm, month(5));
        const QHash<QString, int> codes = LoadDeviceCodes(dm);
        QCOMPARE(codes.value(QStringLiteral("101")), int(s.dayPeople[0]));
        QCOMPARE(codes.value(QStringLiteral("102")), int(s.nightPeople[0]));
        QVERIFY(!codes.contains(QStringLiteral("555")));

        const TPunchFile file = ReadPunchFile(QStringLiteral(ROSTIVAL_SOURCE_DIR "/resources/Doc/AttendanceSample.dat"));
        TImportOptions options;
        options.columns = GuessPunchColumns(file);
        options.dates = GuessDateSystem(file, options.columns);
        const TImportPlan plan = PlanImport(dm, file, options);
        QVERIFY2(plan.toWrite() > 0, "the sample log writes nothing with the defaults");
        const TImportSummary done = WriteImport(dm, plan);
        QCOMPARE(done.written, plan.toWrite());
    }

    void sameSeedSameCompany()
    {
        TestHome a, b, c;
        FillDemoCompany(a.dm(), month(9, 6));
        FillDemoCompany(b.dm(), month(9, 6));
        FillDemoCompany(c.dm(), month(10, 6));
        QCOMPARE(digest(a.dm()), digest(b.dm()));
        QVERIFY(digest(a.dm()) != digest(c.dm()));
    }

    // The demonstration days evaluate as the literal steps do, and cover every day class.
    void evaluatesAsTheLiteralSteps()
    {
        TestHome home;
        TDM &dm = home.dm();
        const DemoSummary s = FillDemoCompany(dm, month(11, 10));
        QSet<int> classes;
        for (const auto &[people, period, shift] : {std::tuple{s.dayPeople, s.dayPeriodId, s.dayShiftId},
                                                    std::tuple{s.nightPeople, s.nightPeriodId, s.nightShiftId}}) {
            const QVector<DailyStatusRun> runs = TDailyStatusEngine(dm).RunMany(people, period, shift, s.fromDate, s.toDate);
            for (int i = 0; i < people.size(); ++i) {
                TDailyStatusReference literal(dm);
                dm.transaction([&] { literal.Run(people[i], period, shift, s.fromDate, s.toDate); });
                const QVector<DailyStatusRow> rows = literal.Rows();
                QCOMPARE(runs[i].rows.size(), 30);
                QCOMPARE(rows.size(), 30);
                for (int d = 0; d < 30; ++d) {
                    for (const QString &column : DailyStatusRow::columnNames())
                        QCOMPARE(runs[i].rows[d].value(column).toString(), rows[d].value(column).toString());
                    classes.insert(runs[i].rows[d].TimeSheetID);
                }
                QVERIFY(runs[i].totals == literal.FillLabels());
            }
        }
        QCOMPARE(classes, QSet<int>({1, 2, 3, 4}));
    }
};

QTEST_GUILESS_MAIN(TestDemo)
#include "tst_demo.moc"
