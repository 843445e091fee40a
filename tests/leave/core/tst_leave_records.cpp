// Leave and mission records: the stored hours and days, the checks in their order with the
// window's messages, the conflicts between leave, missions and attendance, the list search.
#include "leave/core/AbsenceList.h"
#include "leave/core/LeaveKinds.h"
#include "leave/core/LeaveRecords.h"
#include "leave/LeaveTestSupport.h"
#include "support/TestHome.h"

#include <QtTest>

using namespace leave_test;

namespace {

// The tests compare these texts exactly with the message of the check. A missing employee has one
// wording for leave and another for missions, so the two constants cannot be merged.
const QString kPickEmployee = QStringLiteral("لطفا پرسنل مورد نظر را انتخاب کنید");
const QString kPickEmployeeMission = QStringLiteral("لطفا نام کارمند را انتخاب نمایید");
const QString kPickPeriod = QStringLiteral("لطفا دوره کاری را انتخاب نمایید");
const QString kPickShift = QStringLiteral("لطفا شیفت کاری را انتخاب نمایید");
const QString kWrongTime = QStringLiteral("ساعت وارد شده اشتباه است");
const QString kAttendance = QStringLiteral("برای این کارمند در این تاریخ حضور ثبت شده است");
const QString kDailyMission = QStringLiteral("برای این کارمند در این تاریخ ماموریت روزانه ثبت شده است");
const QString kDailyLeave = QStringLiteral("برای این کارمند در این تاریخ مرخصی روزانه ثبت شده است");
const QString kHourlyLeave = QStringLiteral("برای این کارمند در این تاریخ مرخصی ساعتی ثبت شده است");
const QString kHourlyMission = QStringLiteral("برای این کارمند در این تاریخ ماموریت ساعتی ثبت شده است");
// Messages of the checks this program adds.
const QString kDateRequired = QStringLiteral("لطفا تاریخ را وارد نمایید");
// For a date that is written in full but does not exist, such as 1403/07/31: the seventh month has
// 30 days. A placeholder date gets the message above instead.
const QString kWrongDate = QStringLiteral("تاریخ وارد شده اشتباه است");
const QString kDateOrder = QStringLiteral("تاریخ شروع نباید بعد از تاریخ پایان باشد");

} // namespace

// Most tests are tables: a row names a situation, the test builds it in a fresh Fixture, saves one
// record and compares the message, the field and the rows stored. The pure rules for hours, days
// and time fields come first, then storing, validation order, conflicts, editing, the list and the
// kinds.
class TestLeaveRecords : public QObject {
    Q_OBJECT

    struct Fixture {
        // Has to be declared before w, because members are initialized in declaration order and
        // World is built from home.dm(). A Fixture is made inside each test function, so every
        // data row starts without the records of the row before.
        TestHome home;
        World w{home.dm()};
        TDM &dm() { return home.dm(); }
    };

private slots:
    void hoursRule_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("hours");
        QTest::newRow("morning") << "08:00" << "10:30" << "02:30";
        // An end before the start is taken as the next day: 120 - 1320 + 1440 = 240 minutes, which
        // is 04:00.
        QTest::newRow("past midnight") << "22:00" << "02:00" << "04:00";
        // Equal times are zero hours, not a full day, so the 24 hours are added just when the end
        // is smaller than the start.
        QTest::newRow("equal times") << "09:00" << "09:00" << "00:00";
        QTest::newRow("quarter") << "09:00" << "13:15" << "04:15";
        QTest::newRow("from midnight") << "00:00" << "23:59" << "23:59";
    }
    void hoursRule()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, hours);
        QCOMPARE(AbsenceHours(from, to), hours);
    }

    void daysRule_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("days");
        // Both ends count. The first month has 31 days, so the days are 01/30, 01/31, 02/01 and
        // 02/02.
        QTest::newRow("month change") << "1403/01/30" << "1403/02/02" << 4;
        QTest::newRow("one day") << "1403/05/05" << "1403/05/05" << 1;
        QTest::newRow("three days") << "1403/03/10" << "1403/03/12" << 3;
        // The sixth month is the last with 31 days: 06/30, 06/31, 07/01 and 07/02 make 4.
        QTest::newRow("31-day month end") << "1403/06/30" << "1403/07/02" << 4;
        // 1403 is a leap year whose last month has 30 days, so 12/29, 12/30 and 01/01 make 3. An
        // ordinary year would give 2.
        QTest::newRow("leap year end") << "1403/12/29" << "1404/01/01" << 3;
    }
    void daysRule()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, days);
        QCOMPARE(AbsenceDays(from, to), days);
    }

    void timeFieldCheck_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("midnight") << "00:00" << true;
        QTest::newRow("last minute") << "23:59" << true;
        // The range ends at 23:59. Midnight is written 00:00, and 24:00 is refused even as an end
        // time.
        QTest::newRow("hour 24") << "24:00" << false;
        QTest::newRow("hour 25") << "25:00" << false;
        QTest::newRow("minute 60") << "10:60" << false;
        // The hour needs two digits; a blank in place of the first one is not read as zero.
        QTest::newRow("one-digit hour") << " 9:00" << false;
        QTest::newRow("letters") << "ab:cd" << false;
        QTest::newRow("empty") << "" << false;
    }
    void timeFieldCheck()
    {
        QFETCH(QString, time);
        QFETCH(bool, accepted);
        QCOMPARE(AbsenceTimeAccepted(time), accepted);
    }

    void hourlyLeaveStoresItsValues()
    {
        Fixture f;
        TAbsenceInput in = f.w.hourly("1403/02/10", "08:00", "10:30");
        // This test inserts no leave kind with ID 7, and the save passes all the same: the number
        // is stored as given.
        in.KindID = 7;
        in.PersonalCode2 = 1002;
        in.Description = QStringLiteral("دکتر");
        // A daily pair left in the boxes is not stored for an hourly leave.
        in.FromDate = QStringLiteral("1403/01/01");
        in.ToDate = QStringLiteral("1403/01/05");
        // The save must choose the fields by the type of the record, not by which boxes are
        // filled. The daily pair set above would otherwise reach the table and the conflict checks
        // of later records.
        const TAbsenceSave saved = AddLeave(f.dm(), in);
        QVERIFY2(saved.check.passed(), qPrintable(saved.check.message));
        QVERIFY(saved.id > 0);

        TQuery q(f.dm());
        q.setSql(QStringLiteral("SELECT * FROM Leave_tbl WHERE ID = %1").arg(saved.id));
        q.open();
        QCOMPARE(q.asInteger("LeaveType"), 1);
        QCOMPARE(q.asString("LeaveDate"), QStringLiteral("1403/02/10"));
        // The int columns hold the date's digits without slashes: 1403/02/10 becomes 14030210. As
        // numbers they sort in the same order as the dates.
        QCOMPARE(q.asInteger("intLeaveDate"), 14030210);
        // A date that does not apply is stored as the placeholder 1300/00/00, and as 13000000 in
        // the int column, rather than as null or an empty text.
        QCOMPARE(q.asString("FromDate"), QStringLiteral("1300/00/00"));
        QCOMPARE(q.asString("ToDate"), QStringLiteral("1300/00/00"));
        QCOMPARE(q.asInteger("intFromDate"), 13000000);
        QCOMPARE(q.asInteger("intToDate"), 13000000);
        QCOMPARE(q.asString("FromHour"), QStringLiteral("08:00"));
        QCOMPARE(q.asString("ToHour"), QStringLiteral("10:30"));
        QCOMPARE(q.asString("THour"), QStringLiteral("02:30"));
        // An hourly leave stores a day count of 1, although it counts no day when printed. Code
        // that adds up days has to look at LeaveType first.
        QCOMPARE(q.asInteger("TDay"), 1);
        QCOMPARE(q.asInteger("PersonalCode"), 1001);
        QCOMPARE(q.asInteger("PersonalCode2"), 1002);
        QCOMPARE(q.asInteger("LeaveTypeID"), 7);
        QCOMPARE(q.asInteger("WorkingTimeID"), f.w.period);
        QCOMPARE(q.asInteger("WorkingShiftID"), f.w.shift);
        QCOMPARE(q.asString("Description"), QStringLiteral("دکتر"));
    }

    // Hours that run past midnight on a day shift, or outlast the shift, are asked about
    // first, naming the computed length; "no" writes nothing (14:00 to 10:00 is 20 hours).
    void unusualHoursAskFirst_data()
    {
        QTest::addColumn<bool>("mission");
        QTest::addColumn<bool>("nightShift");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("asked");   // a text the question holds; empty: no question
        // 600 - 840 + 1440 = 1200 minutes, so the question has to name 20:00.
        QTest::newRow("end before start on a day shift") << false << false << "14:00" << "10:00" << "20:00";
        QTest::newRow("longer than the shift") << false << false << "07:00" << "16:30" << "09:30";
        // Four hours is no unusual length; what raises the question here is the end on the next
        // day under a day shift. Missions follow the same rule as leave.
        QTest::newRow("mission past midnight") << true << false << "22:00" << "02:00" << "04:00";
        QTest::newRow("ordinary hours") << false << false << "10:00" << "12:00" << "";
        // The limit itself is allowed: 08:00 to 16:00 fills the shift without exceeding it, so no
        // question comes.
        QTest::newRow("a whole shift") << false << false << "08:00" << "16:00" << "";
        QTest::newRow("past midnight on a night shift") << false << true << "23:00" << "02:00" << "";
    }
    void unusualHoursAskFirst()
    {
        QFETCH(bool, mission);
        QFETCH(bool, nightShift);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, asked);
        Fixture f;
        const TAbsenceKindInfo &info = mission ? MissionKindInfo() : LeaveKindInfo();
        TAbsenceInput in = f.w.hourly("1403/02/10", from, to);
        // Adds a shift from 22:00 to 06:00 and moves the record to it, so that hours past midnight
        // are ordinary.
        if (nightShift) {
            TWorkingShiftMaper m;
            m.Title = QStringLiteral("شب");
            m.EntryTime = QStringLiteral("22:00");
            m.ExitTime = QStringLiteral("06:00");
            m.EntryTimeSpecific = QStringLiteral("22:00");
            m.ExitTimeSpecific = QStringLiteral("02:00");
            m.WorkingTimeID = f.w.period;
            // Fills the computed lengths in m, so it has to run before the shift is inserted.
            ComputeShiftLengths(m);
            in.WorkingShiftID = InsertWorkingShift(f.dm(), m);
        }
        QStringList questions;
        // The 0 stands for a new record. The callback notes each question and answers "no", which
        // lets one call show both whether a question was asked and what a refusal does.
        const TAbsenceSave declined = SaveAbsence(f.dm(), info, in, 0, [&](const QString &q) {
            questions << q;
            return false;
        });
        // A refused question is no validation error: check still passes, and declined is what
        // tells the caller that nothing was stored.
        QVERIFY(declined.check.passed());
        // With no question asked, the callback's "no" is never used and the record is stored,
        // hence the count of 1.
        if (asked.isEmpty()) {
            QVERIFY(questions.isEmpty());
            QVERIFY(!declined.declined);
            QCOMPARE(f.w.count(info.table), 1);
            return;
        }
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions.first().contains(asked) && questions.first().contains(QStringLiteral("آیا مطمئن هستید")),
                 qPrintable(questions.first()));
        QVERIFY(declined.declined);
        QCOMPARE(f.w.count(info.table), 0);
        // Without anyone to ask the record is refused the same way.
        QVERIFY(SaveAbsence(f.dm(), info, in).declined);
        QCOMPARE(f.w.count(info.table), 0);
        // "Yes" keeps the hours as typed.
        const TAbsenceSave saved = SaveAbsence(f.dm(), info, in, 0, [](const QString &) { return true; });
        // Agreeing stores the record with the same computed length as AbsenceHours gives, for
        // example 20:00 for 14:00 to 10:00. The hours are not cut to the shift.
        QVERIFY(saved.id > 0);
        QCOMPARE(f.dm().scalar(QStringLiteral("SELECT THour FROM %1 WHERE ID = ?").arg(info.table), {saved.id}).toString(),
                 AbsenceHours(from, to));
    }

    void dailyRecordsStoreTheirValues()
    {
        Fixture f;
        TAbsenceInput in = f.w.daily("1403/01/30", "1403/02/02");
        in.FromHour = QStringLiteral("08:00"); // left in the boxes by an edit: not stored
        in.ToHour = QStringLiteral("10:00");
        // The reverse of the hourly case: here the hours left in the input must not be stored, and
        // both hour fields and THour become 00:00.
        const TAbsenceSave leave = AddLeave(f.dm(), in);
        QVERIFY2(leave.check.passed(), qPrintable(leave.check.message));
        TQuery q(f.dm());
        q.setSql(QStringLiteral("SELECT * FROM Leave_tbl WHERE ID = %1").arg(leave.id));
        q.open();
        QCOMPARE(q.asInteger("LeaveType"), 2);
        // 01/30 to 02/02 over a month of 31 days, both ends counted.
        QCOMPARE(q.asInteger("TDay"), 4);
        QCOMPARE(q.asString("THour"), QStringLiteral("00:00"));
        QCOMPARE(q.asString("FromHour"), QStringLiteral("00:00"));
        QCOMPARE(q.asString("ToHour"), QStringLiteral("00:00"));
        QCOMPARE(q.asString("LeaveDate"), QStringLiteral("1300/00/00"));
        QCOMPARE(q.asInteger("intLeaveDate"), 13000000);
        QCOMPARE(q.asInteger("intFromDate"), 14030130);
        QCOMPARE(q.asInteger("intToDate"), 14030202);

        const TAbsenceSave mission = AddMission(f.dm(), f.w.daily("1403/03/10", "1403/03/12"));
        QVERIFY2(mission.check.passed(), qPrintable(mission.check.message));
        // The same query object is given new SQL and opened again, so the values read below are
        // those of the mission.
        q.setSql(QStringLiteral("SELECT * FROM Mission_tbl WHERE ID = %1").arg(mission.id));
        q.open();
        // The mission's day count is compared as text, unlike the leave's TDay above, which is
        // read as an integer.
        QCOMPARE(q.value("TDay").toString(), QStringLiteral("3"));
        QCOMPARE(q.asInteger("MissionType"), 2);
        QCOMPARE(q.asString("MissionDate"), QStringLiteral("1300/00/00"));
        QCOMPARE(q.asString("THour"), QStringLiteral("00:00"));

        const TAbsenceSave hourlyMission = AddMission(f.dm(), f.w.hourly("1403/04/01", "09:00", "13:15"));
        QVERIFY2(hourlyMission.check.passed(), qPrintable(hourlyMission.check.message));
        q.setSql(QStringLiteral("SELECT * FROM Mission_tbl WHERE ID = %1").arg(hourlyMission.id));
        q.open();
        QCOMPARE(q.asString("THour"), QStringLiteral("04:15"));
        // As with leave, an hourly mission stores a day count of 1 beside its 04:15 hours.
        QCOMPARE(q.value("TDay").toString(), QStringLiteral("1"));
        QCOMPARE(q.asString("FromDate"), QStringLiteral("1300/00/00"));
        QCOMPARE(q.asString("ToDate"), QStringLiteral("1300/00/00"));
        QCOMPARE(q.asInteger("intMissionDate"), 14030401);
    }

    // Each case breaks one thing after the ones before it pass; the message and the field
    // are those of the first failing check.
    void validationOrder_data()
    {
        QTest::addColumn<bool>("mission");
        QTest::addColumn<QString>("breaks");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("leave employee") << false << "employee" << kPickEmployee << "PersonalCode";
        // A code that belongs to no employee is treated like no choice at all, with the same
        // message and field.
        QTest::newRow("leave unknown employee") << false << "unknown employee" << kPickEmployee << "PersonalCode";
        QTest::newRow("mission employee") << true << "employee" << kPickEmployeeMission << "PersonalCode";
        QTest::newRow("period") << false << "period" << kPickPeriod << "WorkingTimeID";
        QTest::newRow("shift") << false << "shift" << kPickShift << "WorkingShiftID";
        QTest::newRow("from hour") << false << "from hour" << kWrongTime << "FromHour";
        QTest::newRow("to hour") << true << "to hour" << kWrongTime << "ToHour";
        // Both times are wrong and the message is the same for either, so the field is what shows
        // that the start is checked first.
        QTest::newRow("both hours: start first") << false << "both hours" << kWrongTime << "FromHour";
        // The field name follows the kind: LeaveDate here, MissionDate in the next row. The window
        // needs it to find the box that gets the focus.
        QTest::newRow("hourly date placeholder") << false << "hourly date" << kDateRequired << "LeaveDate";
        QTest::newRow("mission date placeholder") << true << "hourly date" << kDateRequired << "MissionDate";
        QTest::newRow("no such day") << false << "bad date" << kWrongDate << "LeaveDate";
        QTest::newRow("daily first date placeholder") << false << "daily from" << kDateRequired << "FromDate";
        QTest::newRow("mission last date placeholder") << true << "daily to" << kDateRequired << "ToDate";
        // A wrong order is reported on the last date, not on the first.
        QTest::newRow("first after last") << false << "order" << kDateOrder << "ToDate";
        QTest::newRow("mission first after last") << true << "order" << kDateOrder << "ToDate";
    }
    void validationOrder()
    {
        QFETCH(bool, mission);
        QFETCH(QString, breaks);
        QFETCH(QString, message);
        QFETCH(QString, field);
        Fixture f;
        // Begins with a valid hourly record, and the branches below spoil one part of it, so the
        // message can come from that part alone. The "both hours" case spoils two and the last
        // branch swaps in a daily record.
        TAbsenceInput in = f.w.hourly("1403/02/10", "08:00", "10:00");
        if (breaks == "employee")
            in.PersonalCode = 0;
        else if (breaks == "unknown employee")
            in.PersonalCode = 4242;
        else if (breaks == "period")
            in.WorkingTimeID = 0;
        else if (breaks == "shift")
            in.WorkingShiftID = 999;
        else if (breaks == "from hour")
            in.FromHour = "25:00";
        else if (breaks == "to hour")
            in.ToHour = "11:60";
        else if (breaks == "both hours") {
            in.FromHour = "24:00";
            in.ToHour = "24:00";
        } else if (breaks == "hourly date")
            in.Date = "1300/00/00";
        else if (breaks == "bad date")
            in.Date = "1403/07/31";
        else {
            in = f.w.daily("1403/02/05", "1403/02/01");
            // The daily record above already runs backwards, from 02/05 to 02/01, so the "order"
            // rows change nothing more. With "daily to" the range is still backwards, yet the
            // message must be the one for a missing date: that check comes before the order check.
            if (breaks == "daily from")
                in.FromDate = "1300/00/00";
            else if (breaks == "daily to")
                in.ToDate = "1300/00/00";
        }
        const TAbsenceKindInfo &info = mission ? MissionKindInfo() : LeaveKindInfo();
        // No callback is passed, and none is needed, since the record fails validation.
        const TAbsenceSave saved = SaveAbsence(f.dm(), info, in);
        QCOMPARE(saved.check.message, message);
        QCOMPARE(saved.check.field, field);
        QCOMPARE(saved.id, 0);
        // A failed check must leave the table empty, not just return the ID 0.
        QCOMPARE(f.w.count(info.table), 0);
    }

    // A daily leave over 1403/02/01 .. 1403/02/05 against what the employee already has.
    void dailyLeaveConflicts_data()
    {
        // The text in "existing" is also the key that the test compares to build the situation.
        // Renaming it here alone would leave nothing set up, and the rows that expect no message
        // would pass without testing anything.
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("message");
        QTest::newRow("daily mission on two of the days") << "mission 02/03-02/04" << kDailyMission;
        QTest::newRow("attendance on one day") << "attendance 02/02" << kAttendance;
        // Attendance on 02/02 and a mission from 02/03 both stand in the way; the message shows
        // which check runs first.
        QTest::newRow("attendance comes before the mission") << "attendance+mission" << kAttendance;
        // Conflicts are looked for within the same shift, so an equal mission in another shift
        // does not block the leave.
        QTest::newRow("mission in another shift") << "mission other shift" << QString();
        QTest::newRow("attendance of a colleague") << "colleague attendance" << QString();
        // A daily leave is blocked by an hourly leave on one of its days, while an hourly mission,
        // three rows below, does not block it.
        QTest::newRow("hourly leave on a day") << "hourly leave 02/04" << kHourlyLeave;
        // The ranges share 02/05 alone, which is enough because both ends belong to a range.
        QTest::newRow("daily leave sharing a day") << "daily leave 02/05-02/08" << kDailyLeave;
        // The first month has 31 days, so this leave ends on the day right before 02/01 and shares
        // none.
        QTest::newRow("daily leave just before") << "daily leave 01/25-01/31" << QString();
        QTest::newRow("hourly mission on a day") << "hourly mission 02/03" << QString();
        QTest::newRow("attendance the day after") << "attendance 02/06" << QString();
    }
    void dailyLeaveConflicts()
    {
        QFETCH(QString, existing);
        QFETCH(QString, message);
        Fixture f;
        World &w = f.w;
        // Checks that the prepared record itself passed validation. Otherwise a missing conflict
        // below could come from a set-up that was never stored.
        auto must = [](const TAbsenceSave &s) { QVERIFY2(s.check.passed(), qPrintable(s.check.message)); };
        // Matches the three texts that begin with "attendance", including the one with the
        // mission, but not "colleague attendance", which has its own branch. Just the row for
        // 02/06 uses the day after the leave.
        if (existing.startsWith("attendance"))
            addAttendance(f.dm(), 1001, w.period, w.shift, existing == "attendance 02/06" ? "1403/02/06" : "1403/02/02");
        if (existing == "mission 02/03-02/04" || existing == "attendance+mission")
            must(AddMission(f.dm(), w.daily("1403/02/03", "1403/02/04")));
        // Calls the free function daily() with all its arguments, because w.daily() offers no
        // choice of shift.
        if (existing == "mission other shift")
            must(AddMission(f.dm(), daily(1001, w.period, w.otherShift, "1403/02/03", "1403/02/04")));
        if (existing == "colleague attendance")
            addAttendance(f.dm(), 1002, w.period, w.shift, "1403/02/02");
        if (existing == "hourly leave 02/04")
            must(AddLeave(f.dm(), w.hourly("1403/02/04", "10:00", "11:00")));
        if (existing == "daily leave 02/05-02/08")
            must(AddLeave(f.dm(), w.daily("1403/02/05", "1403/02/08")));
        if (existing == "daily leave 01/25-01/31")
            must(AddLeave(f.dm(), w.daily("1403/01/25", "1403/01/31")));
        if (existing == "hourly mission 02/03")
            must(AddMission(f.dm(), w.hourly("1403/02/03", "10:00", "11:00")));

        // Some set-ups store leaves of their own, so the result is measured against this count and
        // not against zero.
        const int before = w.count("Leave_tbl");
        const TAbsenceSave saved = AddLeave(f.dm(), w.daily("1403/02/01", "1403/02/05"));
        QCOMPARE(saved.check.message, message);
        if (message.isEmpty()) {
            QCOMPARE(w.count("Leave_tbl"), before + 1);
        } else {
            // A conflict belongs to no single box, so the field is empty, unlike in the validation
            // checks.
            QCOMPARE(saved.check.field, QString()); // the focus stays where it was
            QCOMPARE(w.count("Leave_tbl"), before);
        }
    }

    void hourlyLeaveConflicts_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::newRow("inside a daily leave") << "daily leave" << "08:00" << "09:00" << kDailyLeave;
        QTest::newRow("second hourly, other hours") << "hourly 10-12" << "13:00" << "14:00" << QString();
        // Periods that merely touch do not overlap: one ends at 12:00 and the other begins at
        // 12:00.
        QTest::newRow("second hourly, touching") << "hourly 10-12" << "12:00" << "14:00" << QString();
        QTest::newRow("second hourly, overlapping") << "hourly 10-12" << "11:30" << "13:00" << kHourlyLeave;
        QTest::newRow("second hourly, inside") << "hourly 10-12" << "10:15" << "10:45" << kHourlyLeave;
        // The leave of 02/09 runs to 02:00 on 02/10 and so covers 01:00 to 02:00 of the new one. A
        // search limited to records with the same date would miss it.
        QTest::newRow("previous night into the morning") << "hourly day before 22-02" << "01:00" << "03:00" << kHourlyLeave;
        // The night before ends at 02:00, exactly where the new leave begins, so this is the
        // touching case across midnight.
        QTest::newRow("previous night ended") << "hourly day before 22-02" << "02:00" << "03:00" << QString();
        // Attendance blocks a daily leave but not an hourly one: an employee can be present and
        // still leave for an hour. A daily mission on that day does not block it either.
        QTest::newRow("attendance that day") << "attendance" << "08:00" << "09:00" << QString();
        QTest::newRow("daily mission that day") << "daily mission" << "08:00" << "09:00" << QString();
        QTest::newRow("daily leave in another shift") << "daily leave other shift" << "08:00" << "09:00" << QString();
    }
    void hourlyLeaveConflicts()
    {
        QFETCH(QString, existing);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        Fixture f;
        World &w = f.w;
        auto must = [](const TAbsenceSave &s) { QVERIFY2(s.check.passed(), qPrintable(s.check.message)); };
        if (existing == "daily leave")
            must(AddLeave(f.dm(), w.daily("1403/02/08", "1403/02/12")));
        if (existing == "daily leave other shift")
            must(AddLeave(f.dm(), daily(1001, w.period, w.otherShift, "1403/02/08", "1403/02/12")));
        if (existing == "hourly 10-12")
            must(AddLeave(f.dm(), w.hourly("1403/02/10", "10:00", "12:00")));
        // On the day shift 22:00 to 02:00 is asked about, and with no one to ask the record would
        // be declined. The callback agrees so that it is stored.
        if (existing == "hourly day before 22-02")
            must(SaveAbsence(f.dm(), LeaveKindInfo(), w.hourly("1403/02/09", "22:00", "02:00"), 0,
                             [](const QString &) { return true; }));
        if (existing == "attendance")
            addAttendance(f.dm(), 1001, w.period, w.shift, "1403/02/10");
        if (existing == "daily mission")
            must(AddMission(f.dm(), w.daily("1403/02/10", "1403/02/10")));

        const TAbsenceSave saved = AddLeave(f.dm(), w.hourly("1403/02/10", from, to));
        QCOMPARE(saved.check.message, message);
        // An ID above zero must go together with an empty message. This also catches a save that
        // passes its checks but stores nothing.
        QCOMPARE(saved.id > 0, message.isEmpty());
    }

    void missionConflicts_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::addColumn<bool>("dailyMission");
        QTest::addColumn<QString>("message");
        QTest::newRow("daily over a daily leave") << "daily leave 03/11" << true << kDailyLeave;
        // Not the mirror of the leave rule: an hourly leave blocks a daily leave on the same day,
        // but not a daily mission.
        QTest::newRow("daily over an hourly leave") << "hourly leave 03/11" << true << QString();
        QTest::newRow("daily over attendance") << "attendance 03/12" << true << kAttendance;
        // Within missions both directions are closed: a daily one meets an hourly one here, and
        // two rows below an hourly one meets a daily one, each message naming the record already
        // stored.
        QTest::newRow("daily over an hourly mission") << "hourly mission 03/11" << true << kHourlyMission;
        QTest::newRow("daily over a daily mission") << "daily mission 03/12-03/20" << true << kDailyMission;
        QTest::newRow("hourly in a daily mission") << "daily mission 03/11" << false << kDailyMission;
        // Attendance and daily leave block a daily mission, but not an hourly one, as this row and
        // the next show.
        QTest::newRow("hourly on an attendance day") << "attendance 03/11" << false << QString();
        QTest::newRow("hourly on a daily leave day") << "daily leave 03/11" << false << QString();
        // 09:00 to 10:00 and 09:30 to 11:00 share half an hour.
        QTest::newRow("hourly overlapping an hourly mission") << "hourly mission 03/11" << false << kHourlyMission;
    }
    void missionConflicts()
    {
        QFETCH(QString, existing);
        QFETCH(bool, dailyMission);
        QFETCH(QString, message);
        Fixture f;
        World &w = f.w;
        auto must = [](const TAbsenceSave &s) { QVERIFY2(s.check.passed(), qPrintable(s.check.message)); };
        if (existing == "daily leave 03/11")
            must(AddLeave(f.dm(), w.daily("1403/03/11", "1403/03/11")));
        if (existing == "hourly leave 03/11")
            must(AddLeave(f.dm(), w.hourly("1403/03/11", "09:00", "10:00")));
        // 03/12 is the last day of the daily mission tested below, so this also checks that the
        // end of the range is searched. 03/11 in the next branch is the day of the hourly mission.
        if (existing == "attendance 03/12")
            addAttendance(f.dm(), 1001, w.period, w.shift, "1403/03/12");
        if (existing == "attendance 03/11")
            addAttendance(f.dm(), 1001, w.period, w.shift, "1403/03/11");
        if (existing == "hourly mission 03/11")
            must(AddMission(f.dm(), w.hourly("1403/03/11", "09:00", "10:00")));
        if (existing == "daily mission 03/12-03/20")
            must(AddMission(f.dm(), w.daily("1403/03/12", "1403/03/20")));
        if (existing == "daily mission 03/11")
            must(AddMission(f.dm(), w.daily("1403/03/11", "1403/03/11")));

        // The daily mission covers 03/10 to 03/12 and the hourly one lies on 03/11. The dates in
        // the set-ups above are chosen against these two.
        const TAbsenceInput in = dailyMission ? w.daily("1403/03/10", "1403/03/12")
                                              : w.hourly("1403/03/11", "09:30", "11:00");
        const TAbsenceSave saved = AddMission(f.dm(), in);
        QCOMPARE(saved.check.message, message);
        QCOMPARE(saved.id > 0, message.isEmpty());
    }

    void editingDoesNotCollideWithItself()
    {
        Fixture f;
        World &w = f.w;
        // Two leaves that do not meet. Each is later edited with its own ID, which the conflict
        // search has to leave out.
        const TAbsenceSave daily = AddLeave(f.dm(), w.daily("1403/02/01", "1403/02/05"));
        const TAbsenceSave hourly = AddLeave(f.dm(), w.hourly("1403/02/10", "10:00", "12:00"));
        QVERIFY(daily.id > 0 && hourly.id > 0);

        // The same values again, as an edit of each row: no conflict with itself.
        QVERIFY(ValidationLeave(f.dm(), w.daily("1403/02/01", "1403/02/05"), daily.id).passed());
        QVERIFY(ValidationLeave(f.dm(), w.hourly("1403/02/10", "10:00", "12:00"), hourly.id).passed());
        // A daily leave turned hourly on one of its own days.
        TAbsenceSave edited = SaveAbsence(f.dm(), LeaveKindInfo(), w.hourly("1403/02/03", "08:00", "09:00"), daily.id);
        // 02/03 lies inside the stored range 02/01 to 02/05, so without leaving out its own row
        // the edit would be refused as falling in a daily leave.
        QVERIFY2(edited.check.passed(), qPrintable(edited.check.message));
        QCOMPARE(edited.id, daily.id);
        // Still two rows: passing an ID changes that row in place and inserts no new one.
        QCOMPARE(w.count("Leave_tbl"), 2);
        TAbsenceInput stored;
        QVERIFY(LoadAbsenceInput(f.dm(), LeaveKindInfo(), daily.id, &stored));
        // Turning the record hourly must also clear what the old type used, so FromDate is back at
        // the placeholder and not at 02/01.
        QCOMPARE(stored.Type, atHourly);
        QCOMPARE(stored.Date, QStringLiteral("1403/02/03"));
        QCOMPARE(stored.FromDate, QStringLiteral("1300/00/00"));
        // But an edit still meets the other record.
        edited = SaveAbsence(f.dm(), LeaveKindInfo(), w.daily("1403/02/09", "1403/02/11"), daily.id);
        // The new range 02/09 to 02/11 contains the hourly leave of 02/10. Just the edited row is
        // exempt from the search, not the employee's other records.
        QCOMPARE(edited.check.message, kHourlyLeave);

        // Missions alike.
        const TAbsenceSave mission = AddMission(f.dm(), w.daily("1403/04/01", "1403/04/03"));
        // The new range shares 04/02 and 04/03 with the stored mission. With its ID this passes,
        // and without it, on the next line, the same values conflict, which proves that the ID
        // makes the difference.
        QVERIFY(ValidationMission(f.dm(), w.daily("1403/04/02", "1403/04/04"), mission.id).passed());
        QCOMPARE(ValidationMission(f.dm(), w.daily("1403/04/02", "1403/04/04")).message, kDailyMission);
    }

    void editOfAMissingRowRaises()
    {
        Fixture f;
        // The mapper is built from valid input, so the exception can come just from the missing
        // row 77.
        const TLeaveMaper m = MakeLeaveMaper(f.w.hourly("1403/02/10", "10:00", "12:00"));
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, EditLeave(f.dm(), 77, m));
        // An edit of a row that is not there must raise, and must not fall back to inserting one.
        QCOMPARE(f.w.count("Leave_tbl"), 0);
    }

    void listFindsEveryRecordSharingADay()
    {
        Fixture f;
        World &w = f.w;
        // The search below runs from 02/01 to 02/10. A record belongs to it if it begins no later
        // than the range ends and ends no earlier than the range begins, so this one counts
        // through 02/01 to 02/03.
        AddLeave(f.dm(), w.daily("1403/01/25", "1403/02/03"));   // began before the range
        AddLeave(f.dm(), w.daily("1403/02/05", "1403/02/06"));   // begins in it
        AddLeave(f.dm(), w.daily("1403/02/09", "1403/02/20"));   // runs past it
        AddLeave(f.dm(), w.hourly("1403/02/04", "10:00", "11:00"));
        AddLeave(f.dm(), w.hourly("1403/01/20", "10:00", "11:00")); // before
        AddLeave(f.dm(), w.daily("1403/03/01", "1403/03/02"));   // after
        // Uses the free function because w.hourly() is for employee 1001. The hours equal those of
        // the leave above, which is allowed for another employee.
        AddLeave(f.dm(), leave_test::hourly(1002, w.period, w.shift, "1403/02/04", "10:00", "11:00"));

        TQuery q(f.dm());
        TAbsenceFilter filter;
        filter.byDate = true;
        filter.FromDate = "1403/02/01";
        filter.ToDate = "1403/02/10";
        OpenAbsenceList(q, LeaveKindInfo(), filter);
        QStringList found;
        // Joins both kinds of date with the employee, so the comparison covers the order of rows
        // too. A daily row has an empty middle part, an hourly row an empty first one.
        for (; !q.eof(); q.next())
            found << q.asString("FromDate") + "|" + q.asString("LeaveDate") + "|" + q.asString("PersonalCode");
        // The placeholder of a date that does not apply shows empty, not as "1300/00/00".
        QCOMPARE(found, (QStringList{"1403/01/25||1001", "1403/02/05||1001", "1403/02/09||1001",
                                     "|1403/02/04|1001", "|1403/02/04|1002"}));

        // The date range stays set, so both conditions are given. The query is opened again on the
        // same object with the changed filter.
        filter.byPerson = true;
        filter.PersonalCode = 1002;
        OpenAbsenceList(q, LeaveKindInfo(), filter);
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asString("LastName"), QStringLiteral("احمدی"));

        // Unfiltered: all daily leaves before all hourly ones.
        OpenAbsenceList(q, LeaveKindInfo(), TAbsenceFilter());
        QCOMPARE(q.recordCount(), 7);
        // Once an hourly row has been seen, a daily row after it is an error. This checks the
        // grouping without fixing the order inside each group.
        bool seenHourly = false;
        for (; !q.eof(); q.next()) {
            const bool isHourly = q.asInteger("LeaveType") == 1;
            QVERIFY(!(seenHourly && !isHourly));
            seenHourly = seenHourly || isHourly;
        }
    }

    void deletingAKindLeavesItsRecords()
    {
        Fixture f;
        World &w = f.w;
        const int paid = InsertLeaveType(f.dm(), MakeLeaveTypeMaper("استحقاقی", 1, {}));
        const int mkind = InsertMissionType(f.dm(), TMissionTypeMaper{"بازدید", {}});
        TAbsenceInput in = w.hourly("1403/02/10", "10:00", "12:00");
        in.KindID = paid;
        in.PersonalCode2 = 1002;
        QVERIFY(AddLeave(f.dm(), in).check.passed());
        // The same input is used again for the mission, with its own kind. An hourly leave and an
        // hourly mission at the same hours do not conflict, so both are stored.
        in.KindID = mkind;
        QVERIFY(AddMission(f.dm(), in).check.passed());

        TQuery q(f.dm());
        OpenAbsenceList(q, LeaveKindInfo(), TAbsenceFilter());
        QCOMPARE(q.asString("KindTitle"), QStringLiteral("استحقاقی"));
        QCOMPARE(q.asString("ReplacementLastName"), QStringLiteral("احمدی"));

        // Deleting a kind does not touch the records that use it.
        DeleteLeaveType(f.dm(), paid);
        DeleteMissionType(f.dm(), mkind);
        QCOMPARE(w.count("LeaveType_tbl"), 0);
        OpenAbsenceList(q, LeaveKindInfo(), TAbsenceFilter());
        QCOMPARE(q.recordCount(), 1);
        // The record must still be listed when its kind is gone, with an empty title. A list query
        // that demanded a matching kind would drop the row.
        QCOMPARE(q.asString("KindTitle"), QString());
        // The record keeps the number of the deleted kind; it is not reset to 0.
        QCOMPARE(q.asInteger("LeaveTypeID"), paid);
        OpenAbsenceList(q, MissionKindInfo(), TAbsenceFilter());
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asString("KindTitle"), QString());
    }

    void kindsStoreTheirValues()
    {
        Fixture f;
        // The message has two blanks after its second word, and the comparison is exact.
        QCOMPARE(ValidationKindTitle("").message, QStringLiteral("لطفا عنوان  مورد نظر را وارد کنید"));
        // Just an empty title is refused. One made of blanks passes, so the check does not trim.
        QVERIFY(ValidationKindTitle("   ").passed());
        const int id = InsertLeaveType(f.dm(), MakeLeaveTypeMaper("استعلاجی", 0, "بیماری"));
        // Changes LeaveType from 0 to 1 on the same row; the record count of 1 below shows that no
        // second row was added.
        EditLeaveType(f.dm(), id, MakeLeaveTypeMaper("استعلاجی", 1, "بیماری"));
        TQuery q(f.dm());
        q.setSql("SELECT * FROM LeaveType_tbl");
        q.open();
        QCOMPARE(q.recordCount(), 1);
        QCOMPARE(q.asInteger("LeaveType"), 1);
        // The title is derived from the number when the mapper is made: 1 gives "با حقوق" and 0
        // gives "بدون حقوق". After the edit the stored title has to follow the new number.
        QCOMPARE(q.asString("LeaveTypeTitle"), QStringLiteral("با حقوق"));
        QCOMPARE(MakeLeaveTypeMaper("x", 0, {}).LeaveTypeTitle, QStringLiteral("بدون حقوق"));
        // As with leaves, editing a kind that does not exist raises instead of doing nothing.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, EditMissionType(f.dm(), 5, TMissionTypeMaper{"x", {}}));
    }
};

// These tests draw nothing, so an application object without GUI is enough.
QTEST_GUILESS_MAIN(TestLeaveRecords)
#include "tst_leave_records.moc"
