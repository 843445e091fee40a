// Attendance rows on the real database: the figures of a save, the checks in their order with
// the messages they show, the kind of day, the one-row-a-day rule for new rows and edits, the
// tick rule of a row read back, and the list's filters.
#include "attendance/core/Attendance.h"
#include "attendance/core/AttendanceList.h"
#include "common/Errors.h"
#include "schedule/core/HolyDay.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"
#include "support/TestHome.h"

#include <QtTest>

// Exercises the attendance rules in-process, on a database that is new for every test function and
// every data row: init builds a TestHome with one period, two shifts and two people, and cleanup
// drops it. A test describes a day with day or shiftDay, hands it to SaveAttendance, and then
// checks both the returned result and the stored row. The figures, the tick rule and the kind of
// day are also tested by calling ComputeAttendance, PairTicksOf and StatusResult directly. Since
// no row outlives its test, queries without a WHERE clause can count on the test's own rows.
Q_DECLARE_METATYPE(TAttendanceFilter)

namespace {

int addPeriod(TDM &dm, const QString &title)
{
    return InsertWorkingTime(dm, MakeWorkingTimeMaper(title, QString(), QStringLiteral("1403/01/01"),
                                                      QStringLiteral("1403/12/29")));
}

// entrySpecific and exitSpecific are the hours of a special day, from which its own length
// follows. ComputeShiftLengths has to run after the times are set and before the insert, because
// the tests read the lengths back from the database with ShiftLengthsOf.
int addShift(TDM &dm, int period, const QString &entry, const QString &exit, const QString &entrySpecific,
             const QString &exitSpecific)
{
    TWorkingShiftMaper m;
    m.Title = QStringLiteral("Shift");
    m.EntryTime = entry;
    m.ExitTime = exit;
    m.EntryTimeSpecific = entrySpecific;
    m.ExitTimeSpecific = exitSpecific;
    m.WorkingTimeID = period;
    ComputeShiftLengths(m);
    return InsertWorkingShift(dm, m);
}

void addPerson(TDM &dm, int code, const QString &name, const QString &lastName)
{
    dm.exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName) VALUES (?, ?, ?)"),
            {code, name, lastName});
}

// A daily leave (type 2) or mission of the person from `from` to `to`.
void addDaily(TDM &dm, const QString &table, const QString &typeColumn, int person, int period, int shift,
              int from, int to)
{
    // The table and the type column go in by arg because a placeholder can stand for a value but
    // not for a name. The dates are integers such as 14030109, which is 1403/01/09, and both ends
    // belong to the span.
    dm.exec(QStringLiteral("INSERT INTO %1 (PersonalCode, WorkingTimeID, WorkingShiftID, %2, intFromDate, intToDate) "
                           "VALUES (?, ?, ?, 2, ?, ?)")
                .arg(table, typeColumn),
            {person, period, shift, from, to});
}

int count(TDM &dm, const QString &sql) { return dm.scalar(sql).toInt(); }

// Splits pairs such as "08:00-12:00" at the dash into Arrival and Exit and ticks each pair given.
// Items after the third are ignored, and an item without a dash would make times[1] run past the
// list. strTime and strTimeKhas stay unset, so the caller must supply the shift lengths if the
// figures matter.
TAttendanceInput day(int person, int period, int shift, const QString &date, const QStringList &pairs)
{
    TAttendanceInput in;
    in.PersonalCode = person;
    in.WorkingTimeID = period;
    in.WorkingShiftID = shift;
    in.Date = date;
    for (int k = 0; k < pairs.size() && k < 3; ++k) {
        const QStringList times = pairs[k].split(u'-');
        in.Arrival[k] = times[0];
        in.Exit[k] = times[1];
        in.PairTicked[k] = true;
    }
    return in;
}

} // namespace

class TestAttendanceCore : public QObject {
    Q_OBJECT

    std::unique_ptr<TestHome> m_home;
    int m_period = 0;
    int m_shift = 0;       // 08:00-16:00, special day 08:00-12:00
    int m_otherShift = 0;  // no special-day length

    TDM &dm() { return m_home->dm(); }
    // Takes the lengths from the database, as stored by addShift, so the input carries 08:00 for
    // an ordinary day and 04:00 for a special one. They are those of m_shift: a test that changes
    // WorkingShiftID afterwards keeps them.
    TAttendanceInput shiftDay(const QString &date, const QStringList &pairs, int person = 101)
    {
        TAttendanceInput in = day(person, m_period, m_shift, date, pairs);
        const TShiftLengths l = ShiftLengthsOf(dm(), m_shift);
        in.strTime = l.TimeDiff;
        in.strTimeKhas = l.TimeDiffSpecific;
        return in;
    }

private slots:
    // Qt Test calls this before every data row too, but after the row table has been built by the
    // _data function. Table rows therefore cannot hold m_period or m_shift; they use marks such as
    // 0, 1 or -1 that the test turns into IDs.
    void init()
    {
        m_home = std::make_unique<TestHome>();
        m_period = addPeriod(dm(), QStringLiteral("1403"));
        m_shift = addShift(dm(), m_period, QStringLiteral("08:00"), QStringLiteral("16:00"), QStringLiteral("08:00"),
                           QStringLiteral("12:00"));
        m_otherShift = addShift(dm(), m_period, QStringLiteral("22:00"), QStringLiteral("06:00"),
                                QStringLiteral("00:00"), QStringLiteral("00:00"));
        // Clears the special-day length straight in the table, as addShift stores whatever
        // ComputeShiftLengths gives for 00:00 to 00:00. unreadableValuesAreNamedFirst relies on
        // this shift having no such length.
        dm().exec(QStringLiteral("UPDATE WorkingShift_tbl SET TimeDiffSpecific = '' WHERE WorkingShiftID = ?"),
                  {m_otherShift});
        addPerson(dm(), 101, QStringLiteral("علی"), QStringLiteral("رضایی"));
        addPerson(dm(), 102, QStringLiteral("مریم"), QStringLiteral("احمدی"));
    }
    void cleanup() { m_home.reset(); }

    void figuresOfASave_data()
    {
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("strTime");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QStringList>("diffs");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("ezafe");
        QTest::addColumn<QString>("kasr");

        // 04:00 + 04:30 = 08:30, which is 00:30 over the 08:00 of the shift. The hour between the
        // pairs is not counted.
        QTest::newRow("two pairs over an 8-hour shift")
            << QStringList{"08:00-12:00", "13:00-17:30"} << "08:00" << false
            << QStringList{"04:00", "04:30", "00:00"} << "08:30" << "00:30" << "00:00";
        // An exit earlier than its arrival is taken as the next day: 06:00 counts as 30:00, and
        // 30:00 - 22:00 = 08:00.
        QTest::newRow("across midnight") << QStringList{"22:00-06:00"} << "08:00" << false
                                         << QStringList{"08:00", "00:00", "00:00"} << "08:00" << "00:00" << "00:00";
        QTest::newRow("short day") << QStringList{"08:00-12:15"} << "08:00" << false
                                   << QStringList{"04:15", "00:00", "00:00"} << "04:15" << "00:00" << "03:45";
        // strTime is 08:00 here as well, but a special day is measured against strTimeKhas: 05:10
        // - 04:00 = 01:10 over. Against 08:00 it would be 02:50 short.
        QTest::newRow("special day against its own length")
            << QStringList{"08:00-13:10"} << "08:00" << true << QStringList{"05:10", "00:00", "00:00"} << "05:10"
            << "01:10" << "00:00";
        QTest::newRow("three pairs") << QStringList{"07:00-09:00", "10:00-12:00", "13:00-19:00"} << "08:00" << false
                                     << QStringList{"02:00", "02:00", "06:00"} << "10:00" << "02:00" << "00:00";
        QTest::newRow("shift without length: nothing over, nothing short")
            << QStringList{"08:00-11:00"} << "" << false << QStringList{"03:00", "00:00", "00:00"} << "03:00"
            << "00:00" << "00:00";
    }
    // Calls ComputeAttendance without the database, so none of the checks of a save take part.
    // strTimeKhas is 04:00 in all rows, which also shows that it has no effect while SpecialDay is
    // false.
    void figuresOfASave()
    {
        QFETCH(QStringList, pairs);
        QFETCH(QString, strTime);
        QFETCH(bool, special);
        TAttendanceInput in = day(101, m_period, m_shift, QStringLiteral("1403/01/05"), pairs);
        in.strTime = strTime;
        in.strTimeKhas = QStringLiteral("04:00");
        in.SpecialDay = special;
        const TAttendanceFigures f = ComputeAttendance(in);
        QTEST(QStringList(f.TimeDiff.begin(), f.TimeDiff.end()), "diffs");
        QTEST(f.TimeAttendance, "total");
        QTEST(f.EzafeKar, "ezafe");
        QTEST(f.KasreKar, "kasr");
    }

    void savedRowHoldsEveryColumn()
    {
        const TAttendanceSave s = SaveAttendance(dm(), fmNew, shiftDay("1403/01/01", {"08:00-12:00", "13:00-17:30"}));
        QVERIFY(s.check.passed());
        QVERIFY(s.id > 0);
        TQuery q(dm());
        q.setSql(QStringLiteral("SELECT * FROM Attendance_tbl"));
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asInteger("ID"), qint64(s.id));
        QCOMPARE(q.asInteger("PersonalCode"), qint64(101));
        QCOMPARE(q.asString("Date"), QStringLiteral("1403/01/01"));
        // intDate is the date as one number, year * 10000 + month * 100 + day: 14030000 + 100 + 1
        // = 14030101. The leave, mission and kind-of-day tests use the same form.
        QCOMPARE(q.asInteger("intDate"), qint64(14030101));
        QCOMPARE(q.asString("WeekDay"), QStringLiteral("چهار شنبه")); // 2024-03-20 was a Wednesday
        QCOMPARE(q.asInteger("WorkingTimeID"), qint64(m_period));
        QCOMPARE(q.asInteger("WorkingShiftID"), qint64(m_shift));
        QCOMPARE(q.asString("ArrivalTime2"), QStringLiteral("13:00"));
        QCOMPARE(q.asString("ExitTime2"), QStringLiteral("17:30"));
        // An unused pair is stored as 00:00 text, not as NULL; the tick rule tested below has to
        // live with that, as 00:00 is also midnight.
        QCOMPARE(q.asString("ArrivalTime3"), QStringLiteral("00:00"));
        QCOMPARE(q.asString("TimeDiff1"), QStringLiteral("04:00"));
        QCOMPARE(q.asString("TimeDiff2"), QStringLiteral("04:30"));
        QCOMPARE(q.asString("TimeDiff3"), QStringLiteral("00:00"));
        QCOMPARE(q.asString("TimeAttendance"), QStringLiteral("08:30"));
        QCOMPARE(q.asString("TotalEzafeKar"), QStringLiteral("00:30"));
        QCOMPARE(q.asString("TotalKasrKar"), QStringLiteral("00:00"));
        QCOMPARE(q.asInteger("Status"), qint64(0));
        QCOMPARE(q.asBoolean("StatusSpecificTime"), false);
        // A save leaves this column NULL, unlike TotalKasrKar, which gets 00:00 when there is
        // nothing to report.
        QVERIFY(q.isNull("TotalGheybat"));
    }

    // A box that holds no value stops the save before any other check, with a message in
    // Persian naming the box and the form it wants (it once reached the error box in English:
    // "'25:00' is not a valid time").
    void unreadableValuesAreNamedFirst_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<int>("shift"); // 0: the ordinary shift, 1: the one without special length
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("message");   // its first line
        QTest::addColumn<QString>("named");     // what the message names
        QTest::addColumn<QString>("field");
        const QString wrongTime = QStringLiteral("ساعت وارد شده اشتباه است");
        const QString box = QStringLiteral("زمان ورود و خروج اول، از ساعت");
        QTest::newRow("hour 25") << "1403/01/01" << "25:00" << 0 << false << wrongTime << box << "ArrivalTime1";
        QTest::newRow("minute 61") << "1403/01/01" << "08:61" << 0 << false << wrongTime << box << "ArrivalTime1";
        QTest::newRow("blank time") << "1403/01/01" << "  :  " << 0 << false << wrongTime << box << "ArrivalTime1";
        QTest::newRow("incomplete date") << "1403/01/  " << "08:00" << 0 << false << "تاریخ وارد شده اشتباه است"
                                         << "«تاریخ»" << "Date";
        // The twelfth month of the solar calendar has 29 or 30 days, so this well-formed date
        // exists in no year; the message repeats it.
        QTest::newRow("no such day") << "1403/12/31" << "08:00" << 0 << false << "تاریخ وارد شده اشتباه است"
                                     << "1403/12/31" << "Date";
        QTest::newRow("special day without special length")
            << "1403/01/01" << "08:00" << 1 << true << "برای این شیفت ساعت روز خاص تعریف نشده است" << "روز خاص"
            << "StatusSpecificTime";
    }
    void unreadableValuesAreNamedFirst()
    {
        QFETCH(QString, date);
        QFETCH(QString, arrival);
        QFETCH(int, shift);
        QFETCH(bool, special);
        QFETCH(QString, message);
        QFETCH(QString, named);
        // No person chosen either: the box comes first.
        TAttendanceInput in = day(0, m_period, shift == 0 ? m_shift : m_otherShift, date, {arrival + "-16:00"});
        const TShiftLengths l = ShiftLengthsOf(dm(), in.WorkingShiftID);
        in.strTime = l.TimeDiff;
        in.strTimeKhas = l.TimeDiffSpecific;
        in.SpecialDay = special;
        const TAttendanceSave s = SaveAttendance(dm(), fmNew, in);
        QVERIFY2(s.check.message.startsWith(message), qPrintable(s.check.message));
        QVERIFY2(s.check.message.contains(named), qPrintable(s.check.message));
        QTEST(s.check.field, "field");
        QCOMPARE(count(dm(), "SELECT COUNT(*) FROM Attendance_tbl"), 0);
    }

    // "8:00" and " 8:00" (what the box leaves for a one-digit hour) are 08:00.
    void oneDigitHourIsRead()
    {
        TAttendanceInput in = shiftDay("1403/01/11", {"8:00-16:00", "17:00-18:30"});
        // The leading blank and the missing zero are read as 08:00, so the first pair keeps its
        // eight hours and the total is 08:00 + 01:30 = 09:30.
        in.Arrival[0] = QStringLiteral(" 8:00");
        in.Exit[1] = QStringLiteral("18:30");
        const TAttendanceSave s = SaveAttendance(dm(), fmNew, in);
        QVERIFY2(s.check.passed(), qPrintable(s.check.message));
        QCOMPARE(dm().scalar("SELECT ArrivalTime1 || ' ' || TimeDiff1 || ' ' || TimeAttendance FROM Attendance_tbl")
                     .toString(),
                 QStringLiteral("08:00 08:00 09:30"));
    }

    void validationInOrder_data()
    {
        // step is more than a label: the test compares it with <= and >= to decide what to break,
        // so the numbers must follow the order in which SaveAttendance checks.
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("1 person") << 1 << "لطفا نام کارمند را انتخاب نمایید" << "PersonalCode";
        QTest::newRow("2 period") << 2 << "لطفا دوره کاری را انتخاب نمایید" << "WorkingTimeID";
        QTest::newRow("3 shift") << 3 << "لطفا شیفت کاری را انتخاب نمایید" << "WorkingShiftID";
        QTest::newRow("5 equal times") << 5 << "ساعت ورود و خروج نباید برابر باشد" << "ArrivalTime2";
        QTest::newRow("6 first pair") << 6 << "حداقل یک ساعت ورود و خروج برای ثبت الزامی میباشد" << "Pair1";
        QTest::newRow("7 day recorded") << 7 << "برای این کارمند در این تاریخ اطلاعات ثبت شده است" << "Date";
        QTest::newRow("8 daily leave") << 8 << "برای این کارمند در این تاریخ مرخصی روزانه ثبت شده است" << "Date";
        QTest::newRow("9 daily mission") << 9 << "برای این کارمند در این تاریخ ماموریت روزانه ثبت شده است"
                                         << "Date";
    }
    // Each case breaks its own rule and every later one, so only the first may be reported.
    void validationInOrder()
    {
        QFETCH(int, step);
        // Fills the day for rule 7; the leave of 14030109 to 14030111 and the mission of 14030110
        // then cover the same day for rules 8 and 9.
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/10", {"08:00-16:00"})).check.passed());
        addDaily(dm(), "Leave_tbl", "LeaveType", 101, m_period, m_shift, 14030109, 14030111);
        addDaily(dm(), "Mission_tbl", "MissionType", 101, m_period, m_shift, 14030110, 14030110);

        TAttendanceInput in = shiftDay("1403/01/10", {"08:00-12:00", "13:00-13:00"});
        in.Exit[1] = QStringLiteral(" 8:00");  // equal to its arrival once read
        in.Arrival[1] = QStringLiteral("08:00");
        if (step >= 5)
            in.Exit[1] = QStringLiteral("08:00");
        // Up to step 6 the first pair is unticked. At step 5 the ticked second pair, 08:00 to
        // 08:00, breaks the equal-times rule as well, and that one is reported first.
        if (step <= 6)
            in.PairTicked[0] = false;
        // From step 6 on the second pair is out of use, so its equal times no longer count. Step 6
        // is then left without a pair, and from step 7 on 08:00-12:00 alone is valid.
        if (step >= 6)
            in.PairTicked[1] = false;
        // The conditions from here to PersonalCode run from the later rule to the earlier, so step
        // 1 has all three IDs at 0, step 2 has period and shift at 0, and step 3 just the shift.
        if (step <= 3)
            in.WorkingShiftID = 0;
        if (step <= 2)
            in.WorkingTimeID = 0;
        if (step <= 1)
            in.PersonalCode = 0;
        // Rules 7 to 9 break on stored rows, so passing one means removing its rows: step 8 drops
        // the attendance row, step 9 the leave too, which leaves the mission.
        if (step >= 8)
            dm().exec("DELETE FROM Attendance_tbl");
        if (step >= 9)
            dm().exec("DELETE FROM Leave_tbl");

        const int before = count(dm(), "SELECT COUNT(*) FROM Attendance_tbl");
        const TAttendanceSave s = SaveAttendance(dm(), fmNew, in);
        QTEST(s.check.message, "message");
        QTEST(s.check.field, "field");
        QCOMPARE(count(dm(), "SELECT COUNT(*) FROM Attendance_tbl"), before);
    }

    void leaveOrMissionOfAnotherShiftDoesNotCount()
    {
        // The span covers 1403/01/05 for the right person but under m_otherShift; the mission
        // below has the right shift but belongs to 102. A check that left out shift or person
        // would refuse the save.
        addDaily(dm(), "Leave_tbl", "LeaveType", 101, m_period, m_otherShift, 14030101, 14030130);
        addDaily(dm(), "Mission_tbl", "MissionType", 102, m_period, m_shift, 14030101, 14030130);
        // An hourly leave on the day does not cover it either.
        dm().exec("INSERT INTO Leave_tbl (PersonalCode, WorkingTimeID, WorkingShiftID, LeaveType, intFromDate, "
                  "intToDate) VALUES (101, ?, ?, 1, 14030101, 14030130)",
                  {m_period, m_shift});
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/05", {"08:00-16:00"})).check.passed());
    }

    void oneRowADayForNewRowsAndEdits()
    {
        const int first = SaveAttendance(dm(), fmNew, shiftDay("1403/01/01", {"08:00-16:00"})).id;
        const int second = SaveAttendance(dm(), fmNew, shiftDay("1403/01/02", {"08:00-16:00"})).id;
        QVERIFY(first > 0 && second > first);
        // Another person, or the same person under another shift, may have that day.
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/01", {"08:00-16:00"}, 102)).check.passed());

        // A new row on a held day is refused.
        QCOMPARE(SaveAttendance(dm(), fmNew, shiftDay("1403/01/01", {"09:00-16:00"})).check.message,
                 QStringLiteral("برای این کارمند در این تاریخ اطلاعات ثبت شده است"));
        // An edit moving the second row onto the first row's day is refused and changes nothing.
        const TAttendanceSave moved = SaveAttendance(dm(), fmEdit, shiftDay("1403/01/01", {"09:00-16:00"}), second);
        QCOMPARE(moved.check.message, QStringLiteral("برای این کارمند در این تاریخ اطلاعات ثبت شده است"));
        QCOMPARE(dm().scalar("SELECT Date FROM Attendance_tbl WHERE ID = ?", {second}).toString(),
                 QStringLiteral("1403/01/02"));
        // An edit that keeps its own day, or moves to a free day, passes: the row itself does not count.
        QVERIFY(SaveAttendance(dm(), fmEdit, shiftDay("1403/01/02", {"09:00-16:00"}), second).check.passed());
        QCOMPARE(dm().scalar("SELECT ArrivalTime1 FROM Attendance_tbl WHERE ID = ?", {second}).toString(),
                 QStringLiteral("09:00"));
        QVERIFY(SaveAttendance(dm(), fmEdit, shiftDay("1403/01/03", {"09:00-16:00"}), second).check.passed());
        QCOMPARE(dm().scalar("SELECT intDate FROM Attendance_tbl WHERE ID = ?", {second}).toInt(), 14030103);
        // These are first, second and the row of 102: the refused saves added nothing and the
        // edits changed second in place.
        QCOMPARE(count(dm(), "SELECT COUNT(*) FROM Attendance_tbl"), 3);
        // An edit of a row deleted meanwhile is an error, not a silent success.
        dm().exec("DELETE FROM Attendance_tbl WHERE ID = ?", {first});
        QVERIFY_THROWS_EXCEPTION(EDatabaseError,
                                 SaveAttendance(dm(), fmEdit, shiftDay("1403/01/20", {"08:00-16:00"}), first));
    }

    void kindOfDay_data()
    {
        QTest::addColumn<bool>("holiday");
        QTest::addColumn<bool>("special");
        QTest::addColumn<QString>("pair");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("ezafe");
        QTest::addColumn<QString>("kasr");
        // status is 0 for an ordinary day, 1 for a special one and 2 for a holiday that was
        // worked. The pair 08:00-16:00 just fills the shift, so nothing is over or short.
        QTest::newRow("ordinary") << false << false << "08:00-16:00" << 0 << "00:00" << "00:00";
        QTest::newRow("holiday worked") << true << false << "08:00-16:00" << 2 << "00:00" << "00:00";
        // Special wins over holiday in status, and the 8 hours are measured against 04:00, leaving
        // 04:00 over.
        QTest::newRow("special on a holiday") << true << true << "08:00-16:00" << 1 << "04:00" << "00:00";
        QTest::newRow("special") << false << true << "08:00-16:00" << 1 << "04:00" << "00:00";
        // Coming in on a day off is never a shortfall; on a working day it is.
        QTest::newRow("short ordinary day") << false << false << "08:00-10:00" << 0 << "00:00" << "06:00";
        QTest::newRow("short holiday") << true << false << "08:00-10:00" << 2 << "00:00" << "00:00";
        // Status 1 hides that the day is a holiday, yet the shortfall of 02:00 against the 04:00
        // length is still dropped. The rule thus depends on the holiday itself and not on the
        // status.
        QTest::newRow("short special holiday") << true << true << "08:00-10:00" << 1 << "00:00" << "00:00";
    }
    void kindOfDay()
    {
        QFETCH(bool, holiday);
        QFETCH(bool, special);
        QFETCH(QString, pair);
        if (holiday)
            InsertHolyDay(dm(), MakeHolyDayMaper(dm(), m_period, m_shift, QStringLiteral("1403/01/12"), QString()));
        // A holiday of another shift never counts.
        InsertHolyDay(dm(), MakeHolyDayMaper(dm(), m_period, m_otherShift, QStringLiteral("1403/01/12"), QString()));
        TAttendanceInput in = shiftDay("1403/01/12", {pair});
        in.SpecialDay = special;
        const TAttendanceSave s = SaveAttendance(dm(), fmNew, in);
        QVERIFY(s.check.passed());
        QTEST(dm().scalar("SELECT Status FROM Attendance_tbl WHERE ID = ?", {s.id}).toInt(), "status");
        QCOMPARE(dm().scalar("SELECT StatusSpecificTime FROM Attendance_tbl WHERE ID = ?", {s.id}).toBool(), special);
        QTEST(dm().scalar("SELECT TotalEzafeKar FROM Attendance_tbl WHERE ID = ?", {s.id}).toString(), "ezafe");
        QTEST(dm().scalar("SELECT TotalKasrKar FROM Attendance_tbl WHERE ID = ?", {s.id}).toString(), "kasr");
        QTEST(StatusResult(dm(), m_period, m_shift, 14030112, special), "status");
    }

    // An exit before the arrival on a shift that does not cross midnight (08:00 to 07:00 is
    // 23 hours), or more than 16 hours in a day, is asked about first, naming the length.
    void unusualDayAsksFirst_data()
    {
        QTest::addColumn<bool>("nightShift");
        QTest::addColumn<QStringList>("pairs");
        QTest::addColumn<QString>("asked");   // empty: no question
        QTest::addColumn<QString>("total");
        QTest::newRow("exit before arrival on a day shift") << false << QStringList{"08:00-07:00"} << "23:00" << "23:00";
        // The total, 04:00 + 12:00, is exactly 16:00 and would pass by itself; the question comes
        // from the second pair, so it names that pair's 12:00.
        QTest::newRow("a second pair past midnight") << false << QStringList{"08:00-12:00", "13:00-01:00"} << "12:00"
                                                     << "16:00";
        // No pair runs past midnight here, so the question comes from the sum: 06:00 + 11:00 =
        // 17:00.
        QTest::newRow("seventeen hours") << false << QStringList{"06:00-12:00", "12:30-23:30"} << "17:00" << "17:00";
        QTest::newRow("sixteen hours") << false << QStringList{"06:00-22:00"} << "" << "16:00";
        QTest::newRow("night shift across midnight") << true << QStringList{"22:00-06:00"} << "" << "08:00";
    }
    void unusualDayAsksFirst()
    {
        QFETCH(bool, nightShift);
        QFETCH(QStringList, pairs);
        QFETCH(QString, asked);
        TAttendanceInput in = shiftDay("1403/01/15", pairs);
        // Just the ID changes: strTime keeps the 08:00 of m_shift, which is also the length of
        // 22:00 to 06:00.
        if (nightShift)
            in.WorkingShiftID = m_otherShift;
        QStringList questions;
        // The callback records the question and answers no. The 0 before it is the row ID
        // argument, which matters for an edit and not for a new row.
        const TAttendanceSave no = SaveAttendance(dm(), fmNew, in, 0, [&](const QString &q) {
            questions << q;
            return false;
        });
        const int rows = dm().scalar("SELECT COUNT(*) FROM Attendance_tbl").toInt();
        if (asked.isEmpty()) {
            QVERIFY(questions.isEmpty());
            QVERIFY(!no.declined);
            QCOMPARE(rows, 1);
        } else {
            QCOMPARE(questions.size(), 1);
            QVERIFY2(questions.first().contains(asked), qPrintable(questions.first()));
            QVERIFY(no.declined);
            QCOMPARE(rows, 0);
            QVERIFY(SaveAttendance(dm(), fmNew, in).declined); // nobody to ask: not written
            // The same input again with the answer yes. As the two earlier attempts wrote nothing,
            // the day is still free and the one-row-a-day rule does not stop it.
            const TAttendanceSave yes = SaveAttendance(dm(), fmNew, in, 0, [](const QString &) { return true; });
            QVERIFY(yes.check.passed() && !yes.declined);
        }
        QTEST(dm().scalar("SELECT TimeAttendance FROM Attendance_tbl").toString(), "total");
    }

    void unusedPairsAreStoredEmpty()
    {
        TAttendanceInput in = shiftDay("1403/01/01", {"08:00-12:00", "13:00-16:00"});
        in.PairTicked[1] = false; // unticked: its times do not count and are not kept
        const TAttendanceSave s = SaveAttendance(dm(), fmNew, in);
        QVERIFY(s.check.passed());
        // Four texts run together: 00:00 three times for the second pair and 04:00 for the total,
        // which would be 07:00 had the second pair counted.
        QCOMPARE(dm().scalar("SELECT ArrivalTime2 || ExitTime2 || TimeDiff2 || TimeAttendance FROM Attendance_tbl").toString(),
                 QStringLiteral("00:0000:0000:0004:00"));
    }

    void tickRuleOfARowReadBack_data()
    {
        // PairTicksOf sees times alone, and 00:00 may mean midnight or an unused box. The rows
        // show how it decides: one time other than 00:00 is enough for a pair to be ticked, and
        // the first pair is ticked as well when the second is in use.
        QTest::addColumn<QStringList>("times"); // a1 e1 a2 e2 a3 e3
        QTest::addColumn<QList<bool>>("ticks");
        QTest::newRow("first pair only") << QStringList{"08:00", "16:00", "00:00", "00:00", "00:00", "00:00"}
                                         << QList<bool>{true, false, false};
        QTest::newRow("shift starting at midnight")
            << QStringList{"00:00", "08:00", "00:00", "00:00", "00:00", "00:00"} << QList<bool>{true, false, false};
        QTest::newRow("first arrival empty, second used")
            << QStringList{"00:00", "00:00", "13:00", "17:00", "00:00", "00:00"} << QList<bool>{true, true, false};
        QTest::newRow("third pair ending at midnight")
            << QStringList{"08:00", "12:00", "13:00", "17:00", "18:00", "00:00"} << QList<bool>{true, true, true};
        QTest::newRow("nothing") << QStringList{"00:00", "00:00", "00:00", "00:00", "00:00", "00:00"}
                                 << QList<bool>{false, false, false};
    }
    void tickRuleOfARowReadBack()
    {
        QFETCH(QStringList, times);
        const auto ticks = PairTicksOf({times[0], times[2], times[4]}, {times[1], times[3], times[5]});
        QTEST(QList<bool>(ticks.begin(), ticks.end()), "ticks");
    }

    void listFilters_data()
    {
        QTest::addColumn<TAttendanceFilter>("filter");
        QTest::addColumn<QStringList>("rows"); // person/date, in list order

        QTest::newRow("no filter: all, oldest first")
            << TAttendanceFilter{} << QStringList{"101/1403/01/01", "102/1403/01/01", "102/1403/01/02", "101/1403/01/03"};
        TAttendanceFilter dates;
        dates.byDate = true;
        dates.fromDate = "1403/01/02";
        dates.toDate = "1403/01/03";
        QTest::newRow("dates, both ends") << dates << QStringList{"102/1403/01/02", "101/1403/01/03"};
        TAttendanceFilter reversed = dates;
        reversed.fromDate = "1403/01/03";
        reversed.toDate = "1403/01/01";
        // The two dates are not swapped: a span that ends before it starts gives an empty list.
        QTest::newRow("start after end") << reversed << QStringList{};
        TAttendanceFilter person;
        person.byPerson = true;
        person.personalCode = 102;
        QTest::newRow("person") << person << QStringList{"102/1403/01/01", "102/1403/01/02"};
        TAttendanceFilter status;
        status.byStatus = true;
        status.status = 1;
        QTest::newRow("kind") << status << QStringList{"101/1403/01/03"};
        // A copy of person, so the conditions apply together: of the rows of 102, just the one on
        // 1403/01/01 is left. The table row takes its own copy of the filter, so the change made
        // afterwards does not reach it.
        TAttendanceFilter all = person;
        all.byDate = true;
        all.fromDate = "1403/01/01";
        all.toDate = "1403/01/01";
        // The IDs cannot be filled in here, before init has run; listFilters sets them when this
        // flag is on.
        all.byPeriodShift = true;
        QTest::newRow("period and shift with others") << all << QStringList{"102/1403/01/01"};
        all.workingShiftId = -1; // another shift: nothing
        QTest::newRow("other shift") << all << QStringList{};
    }
    void listFilters()
    {
        QFETCH(TAttendanceFilter, filter);
        // Saved with the latest day first, so a list in order of insertion would not match the
        // expected oldest-first order.
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/03", {"08:00-16:00"})).check.passed());
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/02", {"08:00-16:00"}, 102)).check.passed());
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/01", {"08:00-16:00"})).check.passed());
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/01", {"08:00-16:00"}, 102)).check.passed());
        dm().exec("UPDATE Attendance_tbl SET Status = 1 WHERE intDate = 14030103");
        if (filter.byPeriodShift) {
            filter.workingTimeId = m_period;
            // -1 selects m_otherShift, under which no row was saved; other values select m_shift.
            filter.workingShiftId = filter.workingShiftId == -1 ? m_otherShift : m_shift;
        }
        TQuery q(dm());
        SetAttendanceListSql(q, filter);
        q.open();
        QStringList rows;
        for (q.first(); !q.eof(); q.next())
            rows << QString::number(q.asInteger("PersonalCode")) + u'/' + q.asString("Date");
        QTEST(rows, "rows");
    }

    void listAddsNamesTitlesAndKind()
    {
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/01", {"08:00-16:00"})).check.passed());
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/02", {"08:00-16:00"})).check.passed());
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/03", {"08:00-16:00"})).check.passed());
        QVERIFY(SaveAttendance(dm(), fmNew, shiftDay("1403/01/04", {"08:00-16:00"})).check.passed());
        // Gives the four days the values 0, 1, 2 and 3: 14030104 - 14030101 = 3, for instance. No
        // kind has the number 3.
        dm().exec("UPDATE Attendance_tbl SET Status = intDate - 14030101");
        TQuery q(dm());
        SetAttendanceListSql(q, {});
        q.open();
        QCOMPARE(q.recordCount(), 4);
        QCOMPARE(q.asString("Name"), QStringLiteral("علی"));
        QCOMPARE(q.asString("LastName"), QStringLiteral("رضایی"));
        QCOMPARE(q.asString("WorkingTime"), QStringLiteral("1403"));
        QCOMPARE(q.asString("WorkingShift"), QStringLiteral("Shift"));
        QStringList kinds;
        for (q.first(); !q.eof(); q.next())
            kinds << q.asString("StatusName");
        // A status without a name gives an empty text, and the row still appears in the list. The
        // extra parentheses keep the commas of the braces from splitting the macro's arguments.
        QCOMPARE(kinds, (QStringList{"عادی", "خاص", "تعطیل با کارکرد", ""}));
    }
};

QTEST_GUILESS_MAIN(TestAttendanceCore)
#include "tst_attendance_core.moc"
