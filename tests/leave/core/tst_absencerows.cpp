// The leave and mission rows other subsystems read (the evaluation, the attendance checks, the
// import, the payroll run), and which days hold attendance, on records written through the
// subsystems' own routines.
#include "attendance/store/AttendanceDays.h"
#include "leave/LeaveTestSupport.h"
#include "leave/core/AbsenceRows.h"
#include "support/TestHome.h"

#include <QtTest>

using namespace leave_test;

// Every test, and every data row that runs one, builds a new Fixture, so the expected counts
// depend only on the records seeded there.
class TestAbsenceRows : public QObject {
    Q_OBJECT

    // 1001 has an hourly leave on 1403/05/10, a daily leave 1403/05/12-15 and a daily mission
    // 1403/05/20-21 in the first shift; 1002 a daily leave 1403/05/14-16 in the other shift.
    struct Fixture {
        TestHome home;
        // Must stay below home: members are initialised in the order they are declared, and w
        // needs the open database.
        World w{home.dm()};
        Fixture()
        {
            TDM &dm = home.dm();
            QVERIFY(AddLeave(dm, w.hourly(QStringLiteral("1403/05/10"), QStringLiteral("09:00"),
                                          QStringLiteral("11:30"))).check.passed());
            QVERIFY(AddLeave(dm, w.daily(QStringLiteral("1403/05/12"), QStringLiteral("1403/05/15"))).check.passed());
            QVERIFY(AddMission(dm, w.daily(QStringLiteral("1403/05/20"), QStringLiteral("1403/05/21"))).check.passed());
            // Uses the free daily(), since the one in World is tied to employee 1001 and the first
            // shift.
            QVERIFY(AddLeave(dm, daily(1002, w.period, w.otherShift, QStringLiteral("1403/05/14"),
                                       QStringLiteral("1403/05/16"))).check.passed());
            // The 11th lies between the hourly leave of the 10th and the daily leave from the
            // 12th, so the attendance row shares a day with no absence.
            addAttendance(dm, 1001, w.period, w.shift, QStringLiteral("1403/05/11"));
        }
    };

private slots:
    void hourlyRecordsByDay()
    {
        Fixture f;
        // Both people are asked for, yet only one row may come back: the leave of 1002 is a daily
        // one and belongs to the other shift.
        const auto rows = HourlyAbsencesOf(f.home.dm(), TAbsenceSubject::Leave, {1001, 1002}, f.w.period, f.w.shift,
                                           14030501, 14030531);
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0].PersonalCode, qint64(1001));
        QCOMPARE(rows[0].intDate, 14030510);
        // From 09:00 to 11:30 is two and a half hours.
        QCOMPARE(rows[0].THour, QStringLiteral("02:30"));
        // Starts one day after the record, which shows that the lower bound is applied. The query
        // after it covers the right days but asks for missions, and the only missions seeded are
        // daily.
        QVERIFY(HourlyAbsencesOf(f.home.dm(), TAbsenceSubject::Leave, {1001}, f.w.period, f.w.shift, 14030511,
                                 14030531)
                    .isEmpty());
        QVERIFY(HourlyAbsencesOf(f.home.dm(), TAbsenceSubject::Mission, {1001}, f.w.period, f.w.shift, 14030501,
                                 14030531)
                    .isEmpty());
    }

    // A run of days is found by any day of it inside the range.
    void rangesMeetingARange_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("daily");
        QTest::newRow("the whole month") << 14030501 << 14030531 << 1;
        // The leave runs from the 12th to the 15th, so this range shares only the 15th with it;
        // the next row shares only the 12th.
        QTest::newRow("its last day") << 14030515 << 14030518 << 1;
        QTest::newRow("its first day") << 14030501 << 14030512 << 1;
        // Neither end of the leave lies in this range, so a query that looked only for a first or
        // last day inside it would miss the record.
        QTest::newRow("inside it") << 14030513 << 14030514 << 1;
        QTest::newRow("after it") << 14030516 << 14030519 << 0;
    }
    void rangesMeetingARange()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, daily);
        Fixture f;
        int found = 0;
        // An hourly record carries a placeholder instead of a first day. Such rows are passed
        // over, so that only runs of days are counted.
        for (const TAbsenceRange &r :
             AbsenceRangesOf(f.home.dm(), TAbsenceSubject::Leave, {1001}, f.w.period, f.w.shift, from, to))
            if (r.intFromDate != PlaceholderIntDate) {
                ++found;
                // The run comes back with its own first and last day, not cut to the range asked
                // for: a search from the 13th to the 14th still gives the 12th and the 15th.
                QCOMPARE(r.FromDate, QStringLiteral("1403/05/12"));
                QCOMPARE(r.ToDate, QStringLiteral("1403/05/15"));
            }
        QCOMPARE(found, daily);
    }

    void dailyRecordsOfEveryShift()
    {
        Fixture f;
        TDM &dm = f.home.dm();
        // The 15th is the last day of one leave (12th to 15th) and the middle of the other (14th
        // to 16th), so a single day must find both.
        const auto leaves = DailyAbsencesBetween(dm, TAbsenceSubject::Leave, 14030515, 14030515);
        QCOMPARE(leaves.size(), 2); // both people, both shifts; the hourly record is not daily
        QSet<qint64> people;
        for (const TAbsenceRange &r : leaves)
            people.insert(r.PersonalCode);
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(people, (QSet<qint64>{1001, 1002}));
        QCOMPARE(DailyAbsencesBetween(dm, TAbsenceSubject::Mission, 14030501, 14030531).size(), 1);

        // A day counts as covered only when person, subject, period and shift all match. The 13th
        // fails for the other shift, and the 10th fails because its leave is hourly; the 21st
        // passes as the last day of the mission.
        QVERIFY(DailyAbsenceCovers(dm, TAbsenceSubject::Leave, 1001, 14030513, f.w.period, f.w.shift));
        QVERIFY(!DailyAbsenceCovers(dm, TAbsenceSubject::Leave, 1001, 14030513, f.w.period, f.w.otherShift));
        QVERIFY(!DailyAbsenceCovers(dm, TAbsenceSubject::Leave, 1001, 14030510, f.w.period, f.w.shift));
        QVERIFY(DailyAbsenceCovers(dm, TAbsenceSubject::Mission, 1001, 14030521, f.w.period, f.w.shift));
    }

    void whoHasRowsInARange()
    {
        Fixture f;
        TDM &dm = f.home.dm();
        // Only the hourly leave falls on the 10th, so hourly records count here as well as daily
        // ones.
        QCOMPARE(PeopleWithAbsences(dm, TAbsenceSubject::Leave, f.w.period, f.w.shift, 14030510, 14030510),
                 QSet<qint64>{1001});
        QCOMPARE(PeopleWithAbsences(dm, TAbsenceSubject::Leave, f.w.period, f.w.otherShift, 14030501, 14030531),
                 QSet<qint64>{1002});
        // Stops at the 19th, one day before the mission begins.
        QVERIFY(PeopleWithAbsences(dm, TAbsenceSubject::Mission, f.w.period, f.w.shift, 14030501, 14030519).isEmpty());

        QCOMPARE(PeopleWithAttendance(dm, f.w.period, f.w.shift, 14030501, 14030531), QSet<qint64>{1001});
        QVERIFY(PeopleWithAttendance(dm, f.w.period, f.w.otherShift, 14030501, 14030531).isEmpty());
        // First and last day are the same, so both ends of the range must be included for the row
        // of the 11th to be found. The next range starts a day later and must miss it.
        QVERIFY(AttendanceOnDays(dm, 1001, f.w.period, f.w.shift, 14030511, 14030511));
        QVERIFY(!AttendanceOnDays(dm, 1001, f.w.period, f.w.shift, 14030512, 14030531));
        QVERIFY(!AttendanceOnDays(dm, 1002, f.w.period, f.w.shift, 14030501, 14030531));
    }
};

// Nothing here draws a window, so the test runs without a display.
QTEST_GUILESS_MAIN(TestAbsenceRows)
#include "tst_absencerows.moc"
