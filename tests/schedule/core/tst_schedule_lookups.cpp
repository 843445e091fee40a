// What the schedule gives the other subsystems: periods and shifts in ID order, one of each,
// a shift only within its own period, the holidays of a range, the join texts of the lists,
// and deletes that leave the rows naming a period or shift in place.
#include "schedule/ScheduleSeed.h"
#include "support/TestHome.h"

#include <QtTest>

using namespace sched_test;

class TestScheduleLookups : public QObject {
    Q_OBJECT

private slots:
    void periodsAndShifts()
    {
        TestHome h;
        TDM &dm = h.dm();
        const int p1 = addPeriod(dm, QStringLiteral("۱۴۰۳"));
        const int p2 = addPeriod(dm, QStringLiteral("۱۴۰۴"));
        const int day = addShift(dm, p1, QStringLiteral("روز"), QStringLiteral("08:00"), QStringLiteral("16:00"));
        const int night = addShift(dm, p2, QStringLiteral("شب"), QStringLiteral("22:00"), QStringLiteral("06:00"));

        const QVector<TWorkPeriod> periods = ListWorkPeriods(dm);
        QCOMPARE(periods.size(), 2);
        QCOMPARE(periods[0].WorkingTimeID, p1);
        QCOMPARE(periods[1].Title, QStringLiteral("۱۴۰۴"));
        QCOMPARE(WorkPeriodOf(dm, p2)->StartDate, QStringLiteral("1403/01/01"));
        QVERIFY(!WorkPeriodOf(dm, p2 + 10).has_value());

        const QVector<TWorkShift> shifts = ListWorkShifts(dm);
        QCOMPARE(shifts.size(), 2);
        QCOMPARE(shifts[0].WorkingShiftID, day);
        QCOMPARE(shifts[1].TimeDiff, QStringLiteral("08:00"));
        QCOMPARE(WorkShiftOf(dm, night)->WorkingTimeID, p2);
        // Within a period only when it is the shift's own.
        QVERIFY(WorkShiftOf(dm, p2, night).has_value());
        QVERIFY(!WorkShiftOf(dm, p1, night).has_value());

        // Deleting a period leaves its shifts.
        DeleteWorkingTime(dm, p1);
        QVERIFY(!WorkingTimeExists(dm, p1));
        QVERIFY(WorkingShiftExists(dm, day));
        DeleteWorkingShift(dm, day);
        QVERIFY(!WorkingShiftExists(dm, day));
    }

    void holidaysOfARange()
    {
        TestHome h;
        TDM &dm = h.dm();
        const int p = addPeriod(dm, QStringLiteral("۱۴۰۳"));
        const int s1 = addShift(dm, p, QStringLiteral("روز"), QStringLiteral("08:00"), QStringLiteral("16:00"));
        const int s2 = addShift(dm, p, QStringLiteral("عصر"), QStringLiteral("14:00"), QStringLiteral("22:00"));
        for (const QString &d : {QStringLiteral("1403/05/03"), QStringLiteral("1403/05/10"), QStringLiteral("1403/06/01")})
            addHoliday(dm, p, s1, d);
        addHoliday(dm, p, s2, QStringLiteral("1403/05/10"));

        QCOMPARE(HolidaysOf(dm, p, s1, 14030501, 14030531), (QSet<int>{14030503, 14030510}));
        QCOMPARE(HolidaysOf(dm, p, s2, 14030501, 14030531), QSet<int>{14030510});
        QVERIFY(HolidaysOf(dm, p, s1, 14030511, 14030531).isEmpty());
        QCOMPARE(HolidaysBetween(dm, 14030510, 14030601).size(), 3);
    }

    // The lists of other subsystems join the titles and keep rows that name no period or shift.
    void joinsForLists()
    {
        TestHome h;
        TDM &dm = h.dm();
        const int p = addPeriod(dm, QStringLiteral("۱۴۰۳"));
        const int s = addShift(dm, p, QStringLiteral("روز"), QStringLiteral("08:00"), QStringLiteral("16:00"));
        dm.exec(QStringLiteral("CREATE TABLE OtherRows (ID INTEGER, WorkingTimeID INTEGER, WorkingShiftID INTEGER)"));
        dm.exec(QStringLiteral("INSERT INTO OtherRows VALUES (1, ?, ?)"), {p, s});
        dm.exec(QStringLiteral("INSERT INTO OtherRows VALUES (2, 0, 0)"));
        TQuery q(dm);
        q.setSql(QStringLiteral("SELECT R.ID, T.Title AS PeriodTitle, S.Title AS ShiftTitle FROM OtherRows R")
                 + JoinWorkPeriod(QStringLiteral("T"), QStringLiteral("R.WorkingTimeID"))
                 + JoinWorkShift(QStringLiteral("S"), QStringLiteral("R.WorkingShiftID"))
                 + QStringLiteral(" ORDER BY R.ID"));
        q.open();
        QCOMPARE(q.asString(QStringLiteral("PeriodTitle")), QStringLiteral("۱۴۰۳"));
        QCOMPARE(q.asString(QStringLiteral("ShiftTitle")), QStringLiteral("روز"));
        q.next();
        QVERIFY(!q.eof());
        QVERIFY(q.isNull(QStringLiteral("PeriodTitle")));
        QVERIFY(q.isNull(QStringLiteral("ShiftTitle")));
    }
};

QTEST_GUILESS_MAIN(TestScheduleLookups)
#include "tst_schedule_lookups.moc"
