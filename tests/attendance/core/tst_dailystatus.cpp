// The daily status engine: day classes, status texts, overtime, holiday overtime and deficit
// for the cases that matter, the totals, refusal of malformed source rows, runs that keep
// their own rows, and equality with the literal day-by-day steps on generated data.
#include "attendance/core/DailyEvaluation.h"
#include "attendance/core/DailyStatusEngine.h"
#include "attendance/core/DailyFixtures.h"
#include "attendance/core/DailyStatusReference.h"
#include "calendar/core/SolarDate.h"
#include "support/TestHome.h"

#include <QSignalSpy>
#include <QtTest>

using namespace daily_fixture;

namespace {

// Setups put their records on this day. edgeCases runs from 1403/02/10 to 1403/02/12, which makes
// it row 1 of three.
const QString kDay = QStringLiteral("1403/02/11");

// What a setup may work with: the open database, the person and the keys of the run, plus a second
// shift and period for records the run must not pick up. The database is held by reference, so a
// Ctx must not outlive its TestHome.
struct Ctx {
    TDM &dm;
    qint64 person;
    int period, shift, otherShift, otherPeriod;
};

// One edge case: the records to create and the row the engine must give for kDay. The setup is a
// plain function pointer, so its lambda cannot capture and gets what it needs through Ctx.
struct Case {
    const char *name;
    void (*setup)(Ctx &);
    QString status;
    // The day's class: 1 is an ordinary day with some record, 2 a holiday with some record, 3 a
    // holiday with none, 4 an absence.
    int timeSheet;
    // Texts are compared exactly. Overtime that is not zero carries seconds, as in "00:45:00",
    // while no overtime is "00:00"; the other times are hours and minutes.
    QString presence, leave, mission, overTime, overTimeHoliday, lowTime;
    // Defaulted so that cases without a daily record can leave them out.
    int leaveDays = 0, missionDays = 0;
};

// The list is built once, on the first call, and returned by reference, so an index handed out by
// edgeCases_data means the same case in edgeCases.
const QVector<Case> &cases()
{
    static const QVector<Case> list = {
        {"nothing recorded: absence", [](Ctx &) {},
         QStringLiteral("غیبت"), 4, "00:00", "00:00", "00:00", "00:00", "00:00", "00:00"},
        {"holiday with nothing recorded", [](Ctx &c) { holiday(c.dm, c.period, c.shift, kDay); },
         QStringLiteral("تعطیل"), 3, "00:00", "00:00", "00:00", "00:00", "00:00", "00:00"},
        {"holiday with 9:30 presence against 8:00",
         [](Ctx &c) {
             // The shift expects 08:00, so 09:30 − 08:00 = 01:30. On a holiday the surplus goes to
             // OverTimeHoliday and OverTime stays "00:00".
             holiday(c.dm, c.period, c.shift, kDay);
             presence(c.dm, c.person, c.period, c.shift, kDay, "09:30");
         },
         QStringLiteral("تعطیل با کارکرد"), 2, "09:30", "00:00", "00:00", "00:00", "01:30", "00:00"},
        // Coming in for 2 hours on a day off is not charged 6 hours of deficit.
        {"holiday with 2:00 presence has no deficit",
         [](Ctx &c) {
             holiday(c.dm, c.period, c.shift, kDay);
             presence(c.dm, c.person, c.period, c.shift, kDay, "02:00");
         },
         QStringLiteral("تعطیل با کارکرد"), 2, "02:00", "00:00", "00:00", "00:00", "00:00", "00:00"},
        {"special-hours holiday below its length has no deficit",
         [](Ctx &c) {
             // The special length is 06:00, so 03:00 falls 03:00 short; being a holiday, the day
             // still shows no LowTime.
             holiday(c.dm, c.period, c.shift, kDay);
             presence(c.dm, c.person, c.period, c.shift, kDay, "03:00", true);
         },
         QStringLiteral("تعطیل - روز خاص - کارکرد عادی"), 2, "03:00", "00:00", "00:00", "00:00", "00:00", "00:00"},
        {"7:00 presence and 1:00 hourly leave fill the shift",
         [](Ctx &c) {
             // Leave counts towards the expected length: 07:00 + 01:00 = 08:00, which leaves
             // neither overtime nor deficit.
             presence(c.dm, c.person, c.period, c.shift, kDay, "07:00");
             hourly(c.dm, false, c.person, c.period, c.shift, kDay, "01:00");
         },
         QStringLiteral("کارکرد عادی - مرخصی ساعتی"), 1, "07:00", "01:00", "00:00", "00:00", "00:00", "00:00"},
        {"8:45 presence gives overtime with seconds",
         [](Ctx &c) { presence(c.dm, c.person, c.period, c.shift, kDay, "08:45"); },
         QStringLiteral("کارکرد عادی"), 1, "08:45", "00:00", "00:00", "00:45:00", "00:00", "00:00"},
        {"hourly leave without attendance",
         [](Ctx &c) { hourly(c.dm, false, c.person, c.period, c.shift, kDay, "02:00"); },
         QStringLiteral("مرخصی ساعتی"), 1, "00:00", "02:00", "00:00", "00:00", "00:00", "00:00"},
        {"daily leave on a day with attendance: the shift becomes deficit",
         [](Ctx &c) {
             // The daily leave covers kDay and sets the counted presence to "00:00", though the
             // status still names the attendance. With nothing left against 08:00, the whole shift
             // becomes LowTime.
             presence(c.dm, c.person, c.period, c.shift, kDay, "08:00");
             daily(c.dm, false, c.person, c.period, c.shift, "1403/02/10", "1403/02/12");
         },
         QStringLiteral("کارکرد عادی - مرخصی روزانه"), 1, "00:00", "00:00", "00:00", "00:00", "00:00", "08:00", 1, 0},
        {"two hourly leaves add up",
         [](Ctx &c) {
             // 06:30 + 01:00 + 00:30 = 08:00, so the shift is exactly filled. The status repeats
             // the hourly leave text once for each record, while EmpTotalLeave holds the sum.
             presence(c.dm, c.person, c.period, c.shift, kDay, "06:30");
             hourly(c.dm, false, c.person, c.period, c.shift, kDay, "01:00", "08:00");
             hourly(c.dm, false, c.person, c.period, c.shift, kDay, "00:30", "14:00");
         },
         QStringLiteral("کارکرد عادی - مرخصی ساعتی - مرخصی ساعتی"), 1, "06:30", "01:30", "00:00", "00:00", "00:00", "00:00"},
        {"two hourly missions add up",
         [](Ctx &c) {
             // 02:15 + 01:30 = 03:45 of mission, and with 05:00 presence that makes 08:45, hence
             // 00:45 of overtime.
             presence(c.dm, c.person, c.period, c.shift, kDay, "05:00");
             hourly(c.dm, true, c.person, c.period, c.shift, kDay, "02:15", "08:00");
             hourly(c.dm, true, c.person, c.period, c.shift, kDay, "01:30", "14:00");
         },
         QStringLiteral("کارکرد عادی - ماموریت ساعتی - ماموریت ساعتی"), 1, "05:00", "00:00", "03:45", "00:45:00", "00:00", "00:00"},
        {"day covered by two daily leaves counts once",
         [](Ctx &c) {
             // Both ranges include 1403/02/11, one as its last day and one as its first, so this
             // also pins that the two ends are inclusive. The day adds 1 to the leave days, not 2.
             daily(c.dm, false, c.person, c.period, c.shift, "1403/02/09", "1403/02/11");
             daily(c.dm, false, c.person, c.period, c.shift, "1403/02/11", "1403/02/15");
         },
         QStringLiteral("مرخصی روزانه"), 1, "00:00", "00:00", "00:00", "00:00", "00:00", "00:00", 1, 0},
        {"special-hours day uses the special length",
         [](Ctx &c) { presence(c.dm, c.person, c.period, c.shift, kDay, "06:30", true); },
         QStringLiteral("روز خاص - کارکرد عادی"), 1, "06:30", "00:00", "00:00", "00:30:00", "00:00", "00:00"},
        {"special-hours holiday with presence",
         [](Ctx &c) {
             // The special length applies on a holiday too: 07:00 − 06:00 = 01:00. Measured
             // against the normal 08:00 there would be no holiday overtime.
             holiday(c.dm, c.period, c.shift, kDay);
             presence(c.dm, c.person, c.period, c.shift, kDay, "07:00", true);
         },
         QStringLiteral("تعطیل - روز خاص - کارکرد عادی"), 2, "07:00", "00:00", "00:00", "00:00", "01:00", "00:00"},
        {"daily mission alone is a working day",
         [](Ctx &c) { daily(c.dm, true, c.person, c.period, c.shift, kDay, kDay); },
         QStringLiteral("ماموریت روزانه"), 1, "00:00", "00:00", "00:00", "00:00", "00:00", "00:00", 0, 1},
        {"hourly mission with presence above the shift",
         [](Ctx &c) {
             // Presence is below the shift by itself; the overtime comes from the sum, 06:00 +
             // 03:00 − 08:00 = 01:00.
             presence(c.dm, c.person, c.period, c.shift, kDay, "06:00");
             hourly(c.dm, true, c.person, c.period, c.shift, kDay, "03:00");
         },
         QStringLiteral("کارکرد عادی - ماموریت ساعتی"), 1, "06:00", "00:00", "03:00", "01:00:00", "00:00", "00:00"},
        {"daily mission clears presence and the day's hourly mission, not the leave",
         [](Ctx &c) {
             // The daily mission takes the 04:00 presence and the 02:00 mission out of the sum but
             // keeps the 01:00 leave, so the deficit is 08:00 − 01:00 = 07:00. The status still
             // lists the four records.
             presence(c.dm, c.person, c.period, c.shift, kDay, "04:00");
             hourly(c.dm, false, c.person, c.period, c.shift, kDay, "01:00");
             hourly(c.dm, true, c.person, c.period, c.shift, kDay, "02:00");
             daily(c.dm, true, c.person, c.period, c.shift, kDay, "1403/02/12");
         },
         QStringLiteral("کارکرد عادی - مرخصی ساعتی - ماموریت ساعتی - ماموریت روزانه"), 1, "00:00", "01:00", "00:00", "00:00", "00:00", "07:00", 0, 1},
        {"holiday with hourly leave only",
         [](Ctx &c) {
             // Any record moves a holiday from class 3 to class 2, even leave without presence,
             // and the missing 07:00 is not charged.
             holiday(c.dm, c.period, c.shift, kDay);
             hourly(c.dm, false, c.person, c.period, c.shift, kDay, "01:00");
         },
         QStringLiteral("تعطیل - مرخصی ساعتی"), 2, "00:00", "01:00", "00:00", "00:00", "00:00", "00:00"},
        {"records of another shift or period are not seen",
         [](Ctx &c) {
             // Each record differs from the run in one key only: shift, period or person. If a
             // query dropped one of these filters, the day would stop being a plain absence.
             holiday(c.dm, c.period, c.otherShift, kDay);
             presence(c.dm, c.person, c.otherPeriod, c.shift, kDay, "08:00");
             hourly(c.dm, false, c.person, c.period, c.otherShift, kDay, "01:00");
             daily(c.dm, true, c.person, c.otherPeriod, c.shift, kDay, kDay);
             presence(c.dm, c.person + 1, c.period, c.shift, kDay, "08:00");
         },
         QStringLiteral("غیبت"), 4, "00:00", "00:00", "00:00", "00:00", "00:00", "00:00"},
        {"no shift row: all presence is overtime",
         [](Ctx &c) {
             // Without a shift row the expected length is zero, so 05:00 − 00:00 is overtime in
             // full. The run must neither fail nor show a deficit.
             c.dm.exec(QStringLiteral("DELETE FROM WorkingShift_tbl WHERE WorkingShiftID = ?"), {c.shift});
             presence(c.dm, c.person, c.period, c.shift, kDay, "05:00");
         },
         QStringLiteral("کارکرد عادی"), 1, "05:00", "00:00", "00:00", "05:00:00", "00:00", "00:00"},
        {"empty expected length counts as 00:00",
         [](Ctx &c) {
             // An empty length is accepted as zero, whereas a malformed one such as "8h" refuses
             // the run in malformedSourceRefused.
             c.dm.exec(QStringLiteral("UPDATE WorkingShift_tbl SET TimeDiff = '' WHERE WorkingShiftID = ?"), {c.shift});
             presence(c.dm, c.person, c.period, c.shift, kDay, "03:10");
         },
         QStringLiteral("کارکرد عادی"), 1, "03:10", "00:00", "00:00", "03:10:00", "00:00", "00:00"},
        {"leave and mission alone make neither overtime nor deficit",
         [](Ctx &c) {
             // Leave and mission add up to 10:00, two hours above the shift, yet without
             // attendance nothing is turned into overtime.
             hourly(c.dm, false, c.person, c.period, c.shift, kDay, "05:00");
             hourly(c.dm, true, c.person, c.period, c.shift, kDay, "05:00");
         },
         QStringLiteral("مرخصی ساعتی - ماموریت ساعتی"), 1, "00:00", "05:00", "05:00", "00:00", "00:00", "00:00"},
    };
    return list;
}

// Compares two row lists column by column as text, so a failure names the run, the date and the
// column. A failed check returns from this helper and not from the calling test, which goes on to
// its next statement.
void compareRows(const QVector<DailyStatusRow> &engine, const QVector<DailyStatusRow> &literal, const QString &who)
{
    // The sizes are checked first because the loop uses one index for both lists.
    QCOMPARE(engine.size(), literal.size());
    for (int i = 0; i < engine.size(); ++i) {
        for (const QString &column : DailyStatusRow::columnNames()) {
            const QString a = engine[i].value(column).toString();
            const QString b = literal[i].value(column).toString();
            if (a != b)
                QFAIL(qPrintable(QStringLiteral("%1 %2 %3: engine '%4', literal steps '%5'")
                                     .arg(who, engine[i].RegisterDate, column, a, b)));
        }
        QCOMPARE(engine[i].dailyLeave, literal[i].dailyLeave);
        QCOMPARE(engine[i].dailyMission, literal[i].dailyMission);
    }
}

// Compares field by field instead of with the == of DailyTotals, so that a mismatch reports the
// total that differs.
void compareTotals(const DailyTotals &a, const DailyTotals &b)
{
    QCOMPARE(a.daysWorked, b.daysWorked);
    QCOMPARE(a.holidaysWorked, b.holidaysWorked);
    QCOMPARE(a.holidays, b.holidays);
    QCOMPARE(a.absences, b.absences);
    QCOMPARE(a.leaveDays, b.leaveDays);
    QCOMPARE(a.missionDays, b.missionDays);
    QCOMPARE(a.leaveMinutes, b.leaveMinutes);
    QCOMPARE(a.missionMinutes, b.missionMinutes);
    QCOMPARE(a.presenceMinutes, b.presenceMinutes);
    QCOMPARE(a.overtimeMinutes, b.overtimeMinutes);
    QCOMPARE(a.holidayOvertimeMinutes, b.holidayOvertimeMinutes);
    QCOMPARE(a.deficitMinutes, b.deficitMinutes);
}

// Counts the rows in the scratch table. The literal steps fill it and the engine must not, so
// tests use the count to show which of them wrote.
int tempTableRows(TDM &dm)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM TempTable")).toInt();
}

} // namespace

// The engine is checked in two ways: against figures written out by hand, and against
// TDailyStatusReference run on the same data. Tests that need a database build their own TestHome,
// so no records carry over from one to the next.
class TestDailyStatus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void edgeCases_data()
    {
        // Only the index travels through the data table, since Case is not a registered metatype;
        // the test looks the case up again in cases().
        QTest::addColumn<int>("index");
        for (int i = 0; i < cases().size(); ++i)
            QTest::newRow(cases()[i].name) << i;
    }

    // Each case on one day, and the day before and after it (absences around it). The engine's
    // row must be the expected one and equal the literal steps' row.
    void edgeCases()
    {
        QFETCH(int, index);
        const Case &k = cases()[index];
        TestHome home;
        TDM &dm = home.dm();
        const int p = period(dm);
        const int s = shift(dm, p);
        // The second shift has other lengths than the default one, so using its row by mistake
        // could show in the figures as well as in the status.
        const int other = shift(dm, p, QStringLiteral("07:00"), QStringLiteral("05:00"), QStringLiteral("دیگر"));
        const int otherPeriod = period(dm, QStringLiteral("1402"));
        // Filled by position. The last four members are plain ints, so swapping two of them still
        // compiles and would aim the setups at the wrong keys.
        Ctx ctx{dm, 7, p, s, other, otherPeriod};
        k.setup(ctx);

        TDailyStatusEngine engine(dm);
        const DailyStatusRun run = engine.Run({7, p, s, QStringLiteral("1403/02/10"), QStringLiteral("1403/02/12")});
        QCOMPARE(run.rows.size(), 3);
        const DailyStatusRow &r = run.rows[1];
        QCOMPARE(r.RegisterDate, kDay);
        QCOMPARE(r.PersonalCode, qint64(7));
        QCOMPARE(r.Status, k.status);
        QCOMPARE(r.TimeSheetID, k.timeSheet);
        QCOMPARE(r.TimeAttendance, k.presence);
        QCOMPARE(r.EmpTotalLeave, k.leave);
        QCOMPARE(r.EmpTotalMission, k.mission);
        QCOMPARE(r.OverTime, k.overTime);
        QCOMPARE(r.OverTimeHoliday, k.overTimeHoliday);
        QCOMPARE(r.LowTime, k.lowTime);
        QVERIFY(!r.Explanation.isEmpty());
        // The totals span the three days, so daily leave that reaches the neighbours has to be
        // added. With the leaves 1403/02/09 to 11 and 1403/02/11 to 15, the sum is 1 + 1 + 1 = 3.
        QCOMPARE(run.totals.leaveDays, k.leaveDays + (run.rows[2].dailyLeave ? 1 : 0) + (run.rows[0].dailyLeave ? 1 : 0));
        QCOMPARE(run.totals.leaveMinutes, GetMinute(run.rows[0].EmpTotalLeave) + GetMinute(k.leave)
                                              + GetMinute(run.rows[2].EmpTotalLeave));

        // The reference sees the same records, keys and range as the engine did. Rows and
        // FillLabels deliver what Run worked out, so Run has to come first.
        TDailyStatusReference literal(dm);
        literal.Run(7, p, s, QStringLiteral("1403/02/10"), QStringLiteral("1403/02/12"));
        compareRows(run.rows, literal.Rows(), QString::fromLatin1(k.name));
        compareTotals(run.totals, literal.FillLabels());
    }

    // The explanation names the records and the arithmetic behind a day's figures.
    void explanationNamesRecordsAndArithmetic()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int p = period(dm);
        const int s = shift(dm, p);
        // The fixtures return the record ids, which the explanation must quote. The figures are
        // 07:15 + 01:00 + 00:30 = 08:45 against an expected 08:00.
        const qint64 att = presence(dm, 7, p, s, kDay, "07:15");
        const qint64 l1 = hourly(dm, false, 7, p, s, kDay, "01:00", "08:00");
        const qint64 l2 = hourly(dm, false, 7, p, s, kDay, "00:30", "12:00");
        const DailyStatusRun run = TDailyStatusEngine(dm).Run({7, p, s, kDay, kDay});
        const QString why = run.rows.at(0).Explanation;
        QVERIFY2(why.contains(QString::number(att)), qPrintable(why));
        QVERIFY2(why.contains(QString::number(l1)) && why.contains(QString::number(l2)), qPrintable(why));
        QVERIFY2(why.contains(QStringLiteral("08:00")), qPrintable(why));                // expected length
        // The sign in this text is the mathematical minus, not a hyphen; the explanation has to
        // use the same character to match.
        QVERIFY2(why.contains(QStringLiteral("08:45 − 08:00 = 00:45")), qPrintable(why)); // the overtime sum
        QCOMPARE(run.rows.at(0).OverTime, QStringLiteral("00:45:00"));
    }

    // Pins how many statements a run costs and how it treats its bounds: one day, a reversed
    // range, a long range and bounds that are not dates.
    void rangeBoundsAndStatements()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int p = period(dm);
        const int s = shift(dm, p);
        presence(dm, 7, p, s, kDay, "08:00");
        TDailyStatusEngine engine(dm);

        const DailyStatusRun one = engine.Run({7, p, s, kDay, kDay});
        QCOMPARE(one.rows.size(), 1);
        // The count adds up over the engine's life. This is its first run, so the total is the
        // cost of one run; later checks compare differences.
        QCOMPARE(engine.statementCount(), 7);

        // A start after the end is an empty range, not an error: no rows, and totals equal to
        // fresh ones.
        const DailyStatusRun none = engine.Run({7, p, s, QStringLiteral("1403/02/12"), kDay});
        QVERIFY(none.rows.isEmpty());
        QVERIFY(none.totals == DailyTotals{});

        // A year across a leap day and a year end costs the same handful of statements.
        const int before = engine.statementCount();
        const DailyStatusRun year = engine.Run({7, p, s, QStringLiteral("1403/06/01"), QStringLiteral("1404/05/31")});
        QCOMPARE(engine.statementCount() - before, 7);
        // Twelve months from 1403/06/01 take in the leap day at the end of 1403, hence 366 rows
        // and not 365.
        QCOMPARE(year.rows.size(), 366);
        QCOMPARE(year.rows.first().RegisterDate, QStringLiteral("1403/06/01"));
        QCOMPARE(year.rows.last().RegisterDate, QStringLiteral("1404/05/31"));
        // Month 6 fills indexes 0 to 30, months 7 to 11 with 30 days each fill 31 to 180, and
        // month 12 starts at 181, so its 30th day is at 181 + 29 = 210.
        QCOMPARE(year.rows[210].RegisterDate, QStringLiteral("1403/12/30")); // 1403 is a leap year
        // Dates are zero-padded with the year first, so text order is date order; a strict
        // comparison also rules out a day appearing twice.
        for (int i = 1; i < year.rows.size(); ++i)
            QVERIFY(year.rows[i - 1].RegisterDate < year.rows[i].RegisterDate);
        // The only presence is on 1403/02/11, before the range begins, so each of its days is an
        // absence.
        QCOMPARE(year.totals.absences, 366);

        // A range bound that is no date is refused before anything is read.
        const int beforeBad = engine.statementCount();
        // One call has a bad start and the other an empty end, with the other bound good, so each
        // bound is shown to be checked by itself.
        QVERIFY_THROWS_EXCEPTION(EConvertError, engine.Run({7, p, s, QStringLiteral("1403/13/01"), kDay}));
        QVERIFY_THROWS_EXCEPTION(EConvertError, engine.Run({7, p, s, kDay, QString()}));
        QCOMPARE(engine.statementCount(), beforeBad);
    }

    void weekdayNames()
    {
        // No records are created and the ids match nothing; the run still gives one row a day,
        // which is enough to read the weekday names.
        TestHome home;
        const DailyStatusRun run = TDailyStatusEngine(home.dm()).Run({1, 1, 1, QStringLiteral("1402/01/01"),
                                                                      QStringLiteral("1402/01/04")});
        // 1402/01/01 was a Tuesday, so the fourth row, three days later, is a Friday.
        QCOMPARE(run.rows.at(0).WeekDay, QStringLiteral("سه شنبه"));
        QCOMPARE(run.rows.at(0).WeekDay, IRDaysOfWeek[2]);
        QCOMPARE(run.rows.at(3).WeekDay, QStringLiteral("جمعه"));
    }

    void totalsShowFullHours()
    {
        // Four rows with equal times and then different classes show that times are summed
        // whatever the class, while the day counts depend on it.
        QVector<DailyStatusRow> rows(4);
        for (DailyStatusRow &r : rows) {
            r.TimeSheetID = 1;
            r.TimeAttendance = QStringLiteral("15:30");
            r.EmpTotalLeave = r.EmpTotalMission = r.OverTimeHoliday = r.LowTime = QStringLiteral("00:00");
            r.OverTime = QStringLiteral("07:30:00");
        }
        // The classes end up as 1, 4, 3 and 2 for rows 0 to 3.
        rows[3].TimeSheetID = 2;
        rows[2].TimeSheetID = 3;
        rows[1].TimeSheetID = 4;
        const DailyTotals t = TDailyStatusEngine::FillLabels(rows);
        // 4 × 07:30 = 30:00 and 4 × 15:30 = 62:00. Hours run on past 24 and do not wrap as a time
        // of day would.
        QCOMPARE(TDailyStatusEngine::GetHour(t.overtimeMinutes), QStringLiteral("30:00"));
        QCOMPARE(TDailyStatusEngine::GetHour(t.presenceMinutes), QStringLiteral("62:00"));
        // A worked holiday counts twice: days worked takes classes 1 and 2 (rows 0 and 3), and
        // holidays takes classes 2 and 3 (rows 3 and 2).
        QCOMPARE(t.daysWorked, 2);
        QCOMPARE(t.holidaysWorked, 1);
        QCOMPARE(t.holidays, 2);
        QCOMPARE(t.absences, 1);
        // 1950 = 32 × 60 + 30. The next line shows that hours and minutes are both padded to two
        // digits.
        QCOMPARE(TDailyStatusEngine::GetHour(1950), QStringLiteral("32:30"));
        QCOMPARE(TDailyStatusEngine::GetHour(5), QStringLiteral("00:05"));
        // Overtime texts carry seconds and totals can have three-digit hours, so both forms must
        // be readable: 8 × 60 + 45 = 525 and 120 × 60 + 5 = 7205.
        QCOMPARE(TDailyStatusEngine::GetMinute(QStringLiteral("08:45:00")), 525);
        QCOMPARE(TDailyStatusEngine::GetMinute(QStringLiteral("120:05")), 7205);
    }

    // Several hourly records on one day: the day's time is their sum; the steps as first
    // written kept only the last record's time.
    void hourlyRecordsAddUp()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int p = period(dm);
        const int s = shift(dm, p);
        hourly(dm, false, 7, p, s, kDay, "01:00", "08:00");
        hourly(dm, false, 7, p, s, kDay, "02:15", "12:00");
        hourly(dm, false, 7, p, s, kDay, "00:30", "15:00");
        const DailyStatusRun run = TDailyStatusEngine(dm).Run({7, p, s, kDay, kDay});
        // 01:00 + 02:15 + 00:30 = 03:45, which is 225 minutes in the totals.
        QCOMPARE(run.rows.at(0).EmpTotalLeave, QStringLiteral("03:45"));
        QCOMPARE(run.totals.leaveMinutes, 225);

        // Passing false turns the adding up off in the reference, so only the 00:30 of the record
        // at 15:00 is left. Elsewhere the reference is built without this argument, so that its
        // rows can equal the engine's.
        TDailyStatusReference asFirstWritten(dm, false);
        asFirstWritten.Run(7, p, s, kDay, kDay);
        QCOMPARE(asFirstWritten.Rows().at(0).EmpTotalLeave, QStringLiteral("00:30"));
    }

    void malformedSourceRefused_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value");
        // An empty presence time is refused, unlike an empty expected length, which counts as
        // zero.
        QTest::newRow("empty presence") << "Attendance_tbl" << "TimeAttendance" << "";
        QTest::newRow("malformed presence") << "Attendance_tbl" << "TimeAttendance" << "8:7x";
        QTest::newRow("malformed hourly leave") << "Leave_tbl" << "THour" << "ab:cd";
        QTest::newRow("empty hourly mission") << "Mission_tbl" << "THour" << "";
        QTest::newRow("malformed shift length") << "WorkingShift_tbl" << "TimeDiff" << "8h";
        // The shape is right but 75 is no minute count, so the range of the parts is checked as
        // well as the form.
        QTest::newRow("malformed special length") << "WorkingShift_tbl" << "TimeDiffSpecific" << "6:75";
        QTest::newRow("impossible daily leave start") << "Leave_tbl" << "FromDate" << "1403/13/01";
        // This names a real day, but the month lacks its leading zero. Dates in the tables have to
        // be in the padded form.
        QTest::newRow("malformed daily mission end") << "Mission_tbl" << "ToDate" << "1403/2/12";
    }

    // A malformed time or date in a row the run reads refuses the whole run, naming the table,
    // the record and the column; the literal steps stopped halfway with rows already written.
    void malformedSourceRefused()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        TestHome home;
        TDM &dm = home.dm();
        const int p = period(dm);
        const int s = shift(dm, p);
        // Three good days come before the bad attendance row of the 13th, which gives the literal
        // steps something to write before they stop.
        for (const QString &d : {QStringLiteral("1403/02/10"), QStringLiteral("1403/02/11"), QStringLiteral("1403/02/12")})
            presence(dm, 7, p, s, d, "08:00");
        qint64 id = 0;
        const QString day = QStringLiteral("1403/02/12");
        if (table == u"Attendance_tbl")
            id = attendance(dm, 7, p, s, QStringLiteral("1403/02/13"), {{"08:00", "16:00"}}, false, value);
        else if (table == u"WorkingShift_tbl") {
            // When the shift itself is malformed, the error has to name the shift's own id, not
            // that of an attendance row.
            id = s;
            // Table and column names cannot be bound as parameters, so they go into the SQL text
            // from the test's own rows; the value is bound.
            dm.exec(QStringLiteral("UPDATE WorkingShift_tbl SET %1 = ? WHERE WorkingShiftID = ?").arg(column), {value, s});
        } else if (column == u"THour")
            id = hourly(dm, table == u"Mission_tbl", 7, p, s, day, value);
        else {
            // The record is created with good dates and then one of them is overwritten, so the id
            // is known and only the named column is bad.
            id = daily(dm, table == u"Mission_tbl", 7, p, s, QStringLiteral("1403/02/11"), day);
            dm.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE ID = ?").arg(table, column), {value, id});
        }

        TDailyStatusEngine engine(dm);
        // The checks in the catch block run only if the engine throws; this flag makes a run that
        // accepts the bad row fail as well.
        bool refused = false;
        try {
            engine.Run({7, p, s, QStringLiteral("1403/02/10"), QStringLiteral("1403/02/14")});
        } catch (const EDailySourceError &e) {
            refused = true;
            QCOMPARE(e.table(), table);
            QCOMPARE(e.recordId(), id);
            QCOMPARE(e.column(), column);
            QVERIFY2(e.message().contains(table) && e.message().contains(column)
                         && e.message().contains(QString::number(id)),
                     qPrintable(e.message()));
        }
        QVERIFY(refused);
        // The refusal must leave no trace in the scratch table.
        QCOMPARE(tempTableRows(dm), 0);

        if (table == u"Attendance_tbl") {
            TDailyStatusReference literal(dm);
            QVERIFY_THROWS_EXCEPTION(EConvertError, literal.Run(7, p, s, QStringLiteral("1403/02/10"),
                                                                 QStringLiteral("1403/02/14")));
            // Days 10, 11 and 12 were written before the row of the 13th stopped the steps.
            QCOMPARE(tempTableRows(dm), 3); // the partial result the mended engine never gives
        }
    }

    // Two runs on two connections to one file, interleaved, each keep their own rows; the
    // shared scratch table is neither read nor written. The literal steps, sharing
    // TempTable, hand one user the other's rows.
    void runsKeepTheirOwnRows()
    {
        TestHome home;
        TDM &dm = home.dm();
        const int p = period(dm);
        const int s = shift(dm, p);
        presence(dm, 7, p, s, kDay, "09:00");
        presence(dm, 8, p, s, kDay, "05:00");
        // A marker row for a person in neither run. It must still be the only row after both
        // engine runs, which shows that they did not empty or fill the table.
        dm.exec(QStringLiteral("INSERT INTO TempTable (PersonalCode, RegisterDate) VALUES (99, '1403/01/01')"));

        TDM second(home.home().databaseSettings());
        QVERIFY(second.DataModuleCreate());
        TDailyStatusEngine a(dm), b(second);
        // Load reads the data and EvaluatePerson works on what was read. Splitting run A this way
        // lets run B happen completely between its two halves.
        const DailySource sourceA = a.Load({7}, p, s, kDay, kDay);
        const DailyStatusRun runB = b.Run({8, p, s, kDay, kDay});
        const DailyStatusRun runA = TDailyStatusEngine::EvaluatePerson(sourceA, 7);
        QCOMPARE(runA.rows.at(0).PersonalCode, qint64(7));
        // Person 7 has 09:00 − 08:00 = 01:00 of overtime and person 8 has 08:00 − 05:00 = 03:00 of
        // deficit, so swapped rows would show in the figures as well as in the codes.
        QCOMPARE(runA.rows.at(0).OverTime, QStringLiteral("01:00:00"));
        QCOMPARE(runB.rows.at(0).PersonalCode, qint64(8));
        QCOMPARE(runB.rows.at(0).LowTime, QStringLiteral("03:00"));
        QCOMPARE(tempTableRows(dm), 1);

        // Even the literal steps, which empty and fill the shared scratch table, keep their
        // rows apart now: each connection has a scratch table of its own.
        TDailyStatusReference literalA(dm), literalB(second);
        // Both runs finish before either result is read; with a common table, A would now read B's
        // rows.
        literalA.Run(7, p, s, kDay, kDay);
        literalB.Run(8, p, s, kDay, kDay);
        QCOMPARE(literalA.Rows().at(0).PersonalCode, qint64(7));
        QCOMPARE(literalB.Rows().at(0).PersonalCode, qint64(8));
    }

    // Many people, random records, fixed seed: every person's rows and totals equal the
    // literal steps', over the whole data and over a range that starts and ends inside
    // daily records; several people in one run equal one run each.
    void generatedDataMatchesLiteralSteps_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // The first range equals the 62 generated days (two months of 31). The second starts and
        // ends within them, so records can reach over its bounds.
        QTest::newRow("two months") << 20261215u << "1403/01/01" << "1403/02/31";
        QTest::newRow("inside") << 7u << "1403/01/13" << "1403/02/09";
    }

    void generatedDataMatchesLiteralSteps()
    {
        QFETCH(quint32, seed);
        QFETCH(QString, from);
        QFETCH(QString, to);
        TestHome home;
        TDM &dm = home.dm();
        const Generated g = generate(dm, 24, QStringLiteral("1403/01/01"), 62, seed);

        TDailyStatusEngine engine(dm);
        const QVector<DailyStatusRun> many = engine.RunMany(g.people, g.periodId, g.shiftId, from, to);
        // 24 people cost the same 7 statements as one. This has to be checked before the loop,
        // because the single runs below add to the same counter.
        QCOMPARE(engine.statementCount(), 7);
        QCOMPARE(many.size(), g.people.size());
        // Counters for the checks at the end: equal results would prove little if the random
        // records held none of these cases.
        int twoLeaveDays = 0, dailyDays = 0, holidaysWorked = 0;
        for (int i = 0; i < g.people.size(); ++i) {
            const qint64 person = g.people[i];
            const DailyStatusRun one = engine.Run({person, g.periodId, g.shiftId, from, to});
            // Results come in the order of the people passed in, so one index serves both lists.
            compareRows(many[i].rows, one.rows, QStringLiteral("many/one %1").arg(person));
            compareTotals(many[i].totals, one.totals);

            TDailyStatusReference literal(dm);
            dm.transaction([&] { literal.Run(person, g.periodId, g.shiftId, from, to); }); // one commit, not one a day
            compareRows(one.rows, literal.Rows(), QStringLiteral("person %1").arg(person));
            compareTotals(one.totals, literal.FillLabels());
            for (const DailyStatusRow &r : one.rows) {
                // The comparison adds 1 for a day whose status holds the hourly leave text more
                // than once, that is, a day with several leave records.
                twoLeaveDays += r.Status.count(QStringLiteral("مرخصی ساعتی")) > 1;
                dailyDays += r.dailyLeave || r.dailyMission;
                holidaysWorked += r.TimeSheetID == 2;
            }
        }
        // The data reaches the cases that matter.
        QVERIFY(twoLeaveDays > 0);
        QVERIFY(dailyDays > 0);
        QVERIFY(holidaysWorked > 0);
    }

    // A long run evaluates on a worker thread: start() returns at once, progress and the end
    // arrive on the calling thread, and the result equals the run on the calling thread.
    void longRunOffTheCallingThread()
    {
        TestHome home;
        TDM &dm = home.dm();
        const Generated g = generate(dm, 40, QStringLiteral("1403/01/01"), 31, 17);
        TDailyEvaluation job;
        QVector<int> heard;
        bool onCaller = true;
        // The lambda notes the thread it runs on and compares it with this object's thread.
        // Passing this as the context object ties delivery to that thread, although the work is
        // done on another.
        connect(&job, &TDailyEvaluation::progress, this, [&](int done, int all) {
            heard << done;
            onCaller = onCaller && QThread::currentThread() == thread() && all == 40;
        });
        // Connected before start, so that the end of the job cannot be missed.
        QSignalSpy finished(&job, &TDailyEvaluation::finished);
        job.start(dm, g.people, g.periodId, g.shiftId, QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"));
        // Had the job run to its end inside start, the signal would already be counted here.
        QCOMPARE(finished.count(), 0);
        // Waiting runs an event loop, which also lets the progress reports queued for this thread
        // arrive.
        QVERIFY(finished.wait(60000));
        QVERIFY(job.error().isEmpty());
        QCOMPARE(job.statementCount(), 7);
        QVERIFY(onCaller);
        // One report for each of the 40 people, the last with the full count.
        QCOMPARE(heard.size(), 40);
        QCOMPARE(heard.last(), 40);
        const QVector<DailyStatusRun> here = TDailyStatusEngine(dm).RunMany(g.people, g.periodId, g.shiftId,
                                                                            QStringLiteral("1403/01/01"),
                                                                            QStringLiteral("1403/01/31"));
        QCOMPARE(job.result().size(), here.size());
        for (int i = 0; i < here.size(); ++i) {
            compareRows(job.result()[i].rows, here[i].rows, QStringLiteral("worker"));
            compareTotals(job.result()[i].totals, here[i].totals);
        }

        // A malformed source row ends the job with its message and no result.
        // (the day's good row goes first: a person has one row a day)
        dm.exec(QStringLiteral("DELETE FROM Attendance_tbl WHERE PersonalCode = ? AND intDate = 14030131"), {g.people[3]});
        const qint64 bad = attendance(dm, g.people[3], g.periodId, g.shiftId, QStringLiteral("1403/01/31"),
                                      {{"08:00", "16:00"}}, false, QStringLiteral("x"));
        // The same job object is started again, so the empty result checked below also shows that
        // the 40 runs of the first start are gone.
        job.start(dm, g.people, g.periodId, g.shiftId, QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"));
        QVERIFY(finished.wait(60000));
        QVERIFY2(job.error().contains(QStringLiteral("Attendance_tbl")) && job.error().contains(QString::number(bad)),
                 qPrintable(job.error()));
        QVERIFY(job.result().isEmpty());
    }

    void progressIsReported()
    {
        TestHome home;
        TDM &dm = home.dm();
        const Generated g = generate(dm, 5, QStringLiteral("1403/01/01"), 10, 3);
        QVector<QPair<int, int>> heard;
        // Here the callback is called within RunMany itself, so what it heard can be checked as
        // soon as the call returns.
        TDailyStatusEngine(dm).RunMany(g.people, g.periodId, g.shiftId, QStringLiteral("1403/01/01"),
                                       QStringLiteral("1403/01/10"),
                                       [&](int done, int all) { heard << qMakePair(done, all); });
        QCOMPARE(heard.size(), 5);
        QCOMPARE(heard.last(), qMakePair(5, 5));
    }
};

// This main creates a QCoreApplication without a GUI. It is needed for the event loop in which the
// worker thread test waits for its signals.
QTEST_GUILESS_MAIN(TestDailyStatus)
#include "tst_dailystatus.moc"
