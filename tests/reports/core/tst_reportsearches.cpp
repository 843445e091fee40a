// The searches of the overall report and the leave and mission reports on the real database:
// the history totals (also past 24 hours), the date condition that keeps every record sharing a
// day with the range, the month-end leave counted in both months, the overall report's one row
// per session, and the attendance report's employee without attendance.
#include "attendance/core/AttendanceReport.h"
#include "leave/LeaveTestSupport.h"
#include "leave/core/AbsenceReports.h"
#include "reports/core/OverallReport.h"
#include "support/TestHome.h"

#include <QtTest>

using namespace leave_test;

namespace {

// Saves one leave or mission record through the same SaveAbsence call for both subjects. QVERIFY2
// returns only from the function it stands in, so a failed save marks the test as failed but the
// calling test still runs on; later count mismatches may then just follow from the first failure.
void saveOk(TDM &dm, TAbsenceSubject subject, const TAbsenceInput &in)
{
    // A save can fall short in two ways, a check that does not pass or a declined question, so
    // both are tested and both texts are joined for the failure output.
    const TAbsenceSave s = SaveAbsence(dm, AbsenceKindInfo(subject), in);
    QVERIFY2(s.check.passed() && !s.declined, qPrintable(s.check.message + s.question));
}

// Inserts the attendance row directly with SQL, so the overtime and shortfall texts are stored
// exactly as given and need not agree with the fixed 08:00 to 16:00 times.
void addAttendanceTotals(TDM &dm, int code, int period, int shift, const QString &date, const QString &over,
                         const QString &under)
{
    // intDate is the date without its slashes: "1403/01/03" becomes 14030103. This needs two-digit
    // months and days, otherwise the number would no longer sort like the date or fit the integer
    // ranges the reports are given.
    QString digits = date;
    digits.remove(QLatin1Char('/'));
    dm.exec(QStringLiteral("INSERT INTO Attendance_tbl (PersonalCode, Date, intDate, WorkingTimeID, WorkingShiftID, "
                           "ArrivalTime1, ExitTime1, TotalEzafeKar, TotalKasrKar) VALUES (?, ?, ?, ?, ?, '08:00', "
                           "'16:00', ?, ?)"),
            {code, date, digits.toInt(), period, shift, over, under});
}

// Collects one field of all rows in row order, so a comparison with the result checks the sorting
// of the dataset as well as its values.
QStringList column(const rpt::MemoryDataset &ds, const QString &field)
{
    QStringList values;
    for (int r = 0; r < ds.rowCount(); ++r)
        values << ds.value(r, field).toString();
    return values;
}

// Sets the employee condition and leaves the rest of the filter at its defaults. A value counts
// only together with its flag, so tests that narrow further set byPeriodShift or byDate as well.
TAbsenceFilter person(int code)
{
    TAbsenceFilter f;
    f.byPerson = true;
    f.PersonalCode = code;
    return f;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for its
// namesake. Tests that need the database build their own TestHome and World, so they share no
// records and the exact counts do not depend on which tests ran before.
class TestReportSearches : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Both subjects go through the same expectations. The enum travels as an int, a type that test
    // columns accept without registration, and is cast back in the test.
    void historyTotals_data()
    {
        QTest::addColumn<int>("subject");
        QTest::newRow("leave") << int(TAbsenceSubject::Leave);
        QTest::newRow("mission") << int(TAbsenceSubject::Mission);
    }

    // 02:30 + 01:15 = 03:45; 3 + 2 days = 5; daily records add 00:00 to the hours and hourly
    // records (TDay 1) nothing to the days; another shift's records only without the shift filter.
    void historyTotals()
    {
        QFETCH(int, subject);
        const auto s = TAbsenceSubject(subject);
        TestHome home;
        World w(home.dm());
        saveOk(home.dm(), s, w.hourly(QStringLiteral("1403/01/10"), QStringLiteral("08:00"), QStringLiteral("10:30")));
        saveOk(home.dm(), s, w.hourly(QStringLiteral("1403/01/11"), QStringLiteral("09:00"), QStringLiteral("10:15")));
        saveOk(home.dm(), s, w.daily(QStringLiteral("1403/02/01"), QStringLiteral("1403/02/03")));
        saveOk(home.dm(), s, w.daily(QStringLiteral("1403/03/01"), QStringLiteral("1403/03/02")));
        // One day in the other shift: it must be missing from the first total and raise the second
        // from 5 to 6.
        saveOk(home.dm(), s, daily(1001, w.period, w.otherShift, QStringLiteral("1403/04/01"), QStringLiteral("1403/04/01")));
        // Nine days for another employee in the same period and shift. If the employee condition
        // were lost, the first total would be 14 instead of 5.
        saveOk(home.dm(), s, daily(1002, w.period, w.shift, QStringLiteral("1403/05/01"), QStringLiteral("1403/05/09")));

        TAbsenceFilter f = person(1001);
        f.byPeriodShift = true;
        f.WorkingTimeID = w.period;
        f.WorkingShiftID = w.shift;
        const TAbsenceHistory h = AbsenceHistory(home.dm(), AbsenceKindInfo(s), f);
        QCOMPARE(h.hoursText(), QStringLiteral("03:45"));
        QCOMPARE(h.days, 5);
        QCOMPARE(h.hourly->rowCount(), 2);
        QCOMPARE(h.daily->rowCount(), 2);
        QCOMPARE(column(*h.hourly, QStringLiteral("THour")), QStringList({"02:30", "01:15"}));

        const TAbsenceHistory all = AbsenceHistory(home.dm(), AbsenceKindInfo(s), person(1001));
        QCOMPARE(all.days, 6);
        QCOMPARE(all.daily->rowCount(), 3);

        // No record was saved for 1003. The history then shows 00:00, unlike the overall totals,
        // which leave an hour total empty when there is nothing to add.
        const TAbsenceHistory nobody = AbsenceHistory(home.dm(), AbsenceKindInfo(s), person(1003));
        QCOMPARE(nobody.hoursText(), QStringLiteral("00:00"));
        QCOMPARE(nobody.days, 0);
    }

    // Four hourly records of seven hours: 28:00, not 04:00.
    void historyTotalPast24Hours()
    {
        TestHome home;
        World w(home.dm());
        for (const char *day : {"1403/01/10", "1403/01/11", "1403/01/12", "1403/01/13"})
            saveOk(home.dm(), TAbsenceSubject::Leave,
                   w.hourly(QLatin1String(day), QStringLiteral("08:00"), QStringLiteral("15:00")));
        QCOMPARE(AbsenceHistory(home.dm(), LeaveKindInfo(), person(1001)).hoursText(), QStringLiteral("28:00"));
    }

    void listDateCondition_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("kept");   // THour / FromDate of the records kept
        // Records: hourly on 01/15; daily 01/28..02/03; daily 02/10..02/12.
        QTest::newRow("hourly by its date") << "1403/01/15" << "1403/01/15" << QStringList{"1300/00/00"};
        // Neither end of the daily record lies in this range. It is kept because it starts on
        // 01/28, before the range ends, and ends on 02/03, after the range begins.
        QTest::newRow("daily by its first day") << "1403/01/30" << "1403/01/31" << QStringList{"1403/01/28"};
        // The range begins on the very day the record ends, so this row fails if the lower bound
        // stops being inclusive.
        QTest::newRow("daily by its last day") << "1403/02/03" << "1403/02/05" << QStringList{"1403/01/28"};
        QTest::newRow("range inside a daily record") << "1403/02/11" << "1403/02/11" << QStringList{"1403/02/10"};
        QTest::newRow("all three") << "1403/01/01" << "1403/02/31" << QStringList{"1403/01/28", "1403/02/10", "1300/00/00"};
        // Exactly the gap between the two daily records, which end on 02/03 and start on 02/10. A
        // bound that is one day too wide on either side would let one of them in.
        QTest::newRow("none") << "1403/02/04" << "1403/02/09" << QStringList{};
        // The ends are not swapped: no record reaches 02/31, so nothing matches and the list is
        // empty.
        QTest::newRow("reversed range") << "1403/02/31" << "1403/01/01" << QStringList{};
    }

    void listDateCondition()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, kept);
        TestHome home;
        World w(home.dm());
        saveOk(home.dm(), TAbsenceSubject::Mission, w.hourly(QStringLiteral("1403/01/15"), "08:00", "09:00"));
        saveOk(home.dm(), TAbsenceSubject::Mission, w.daily(QStringLiteral("1403/01/28"), QStringLiteral("1403/02/03")));
        saveOk(home.dm(), TAbsenceSubject::Mission, w.daily(QStringLiteral("1403/02/10"), QStringLiteral("1403/02/12")));
        TAbsenceFilter f = person(1001);
        f.byDate = true;
        f.FromDate = from;
        f.ToDate = to;
        const auto rows = AbsenceReportList(home.dm(), MissionKindInfo(), f);
        QStringList got;
        // An hourly row may give its FromDate as empty or as 1300/00/00; both are brought to the
        // same text so that the expected lists need only one form.
        for (int r = 0; r < rows->rowCount(); ++r) {
            const QString first = rows->value(r, QStringLiteral("FromDate")).toString();
            got << (first.isEmpty() ? QStringLiteral("1300/00/00") : first);
        }
        // Both lists are sorted because this test checks which records are kept, not their order.
        // QFETCH made kept a local copy, so sorting it leaves the test data alone.
        got.sort();
        kept.sort();
        QCOMPARE(got, kept);
    }

    // Before any search the print lists every record of every employee; the short list shows
    // TDay 1 on hourly rows and THour 00:00 on daily rows.
    void listsWithoutFilter()
    {
        TestHome home;
        World w(home.dm());
        saveOk(home.dm(), TAbsenceSubject::Leave, w.hourly(QStringLiteral("1403/01/15"), "08:00", "09:00"));
        saveOk(home.dm(), TAbsenceSubject::Leave, daily(1002, w.period, w.shift, "1403/01/20", "1403/01/21"));
        const auto rows = AbsenceReportList(home.dm(), LeaveKindInfo(), TAbsenceFilter{});
        QCOMPARE(rows->rowCount(), 2);
        QStringList pairs;
        // Joining the two fields per row ties each THour to its own TDay; separate lists would
        // still match if the values were swapped between rows.
        for (int r = 0; r < rows->rowCount(); ++r)
            pairs << rows->value(r, QStringLiteral("THour")).toString() + u'/' + rows->value(r, QStringLiteral("TDay")).toString();
        pairs.sort();
        QCOMPARE(pairs, QStringList({"00:00/2", "01:00/1"}));
        QCOMPARE(AbsenceReportList(home.dm(), LeaveKindInfo(), person(1003))->rowCount(), 0);
    }

    // A leave of 1403/01/28..1403/02/03 counts 4 days in the first month and 3 in the second;
    // hourly leave, missions and attendance totals past 24 hours show in full.
    void overallTotals()
    {
        TestHome home;
        TDM &dm = home.dm();
        World w(dm);
        saveOk(dm, TAbsenceSubject::Leave, w.daily(QStringLiteral("1403/01/28"), QStringLiteral("1403/02/03")));
        saveOk(dm, TAbsenceSubject::Leave, w.hourly(QStringLiteral("1403/01/05"), "08:00", "10:30"));
        saveOk(dm, TAbsenceSubject::Mission, w.hourly(QStringLiteral("1403/02/05"), "08:00", "15:00"));
        saveOk(dm, TAbsenceSubject::Mission, w.daily(QStringLiteral("1403/02/10"), QStringLiteral("1403/02/11")));
        addAttendanceTotals(dm, 1001, w.period, w.shift, QStringLiteral("1403/01/02"), "20:30", "01:00");
        addAttendanceTotals(dm, 1001, w.period, w.shift, QStringLiteral("1403/01/03"), "07:00", "00:15");
        // Another shift's rows are not counted.
        addAttendanceTotals(dm, 1001, w.period, w.otherShift, QStringLiteral("1403/01/04"), "05:00", "05:00");

        // The range is given as whole numbers in the form of intDate, here the first month with
        // its 31 days. The leave therefore counts 01/28 to 01/31, 4 days, and its remaining 3 fall
        // in the second call.
        const TOverallReportInput first{1001, w.period, w.shift, 14030101, 14030131};
        const TOverallTotals a = ComputeOverallTotals(dm, first);
        QCOMPARE(a.leaveDay, 4);
        QCOMPARE(a.leaveHour, QStringLiteral("02:30"));
        QCOMPARE(a.missionHour, QString());   // none in the range: empty, not 00:00
        QCOMPARE(a.missionDay, 0);
        // 20:30 + 07:00 = 27:30, and for the shortfall 01:00 + 00:15 = 01:15. With the other
        // shift's row they would be 32:30 and 06:15.
        QCOMPARE(a.overtime, QStringLiteral("27:30"));
        QCOMPARE(a.shortfall, QStringLiteral("01:15"));

        const TOverallTotals b = ComputeOverallTotals(dm, {1001, w.period, w.shift, 14030201, 14030231});
        QCOMPARE(b.leaveDay, 3);
        QCOMPARE(b.leaveHour, QString());
        QCOMPARE(b.missionHour, QStringLiteral("07:00"));
        QCOMPARE(b.missionDay, 2);
        QCOMPARE(b.overtime, QString());
        QCOMPARE(b.shortfall, QString());
    }

    // Each failing row leaves out exactly one choice, so the message and field can only come from
    // that one. The texts are compared in full, and a reworded message has to be changed here too.
    void overallValidation_data()
    {
        QTest::addColumn<qint64>("code");
        QTest::addColumn<int>("period");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("field");
        QTest::newRow("employee") << qint64(0) << 1 << 1 << QStringLiteral("لطفا نام کارمند را انتخاب نمایید") << "PersonalCode";
        QTest::newRow("period") << qint64(1001) << 0 << 1 << QStringLiteral("انتخاب دوره کاری الزامی میباشد") << "WorkingTimeID";
        QTest::newRow("shift") << qint64(1001) << 1 << 0 << QStringLiteral("انتخاب شیفت کاری الزامی میباشد") << "WorkingShiftID";
        QTest::newRow("all chosen") << qint64(1001) << 1 << 1 << QString() << QString();
    }

    void overallValidation()
    {
        QFETCH(qint64, code);
        QFETCH(int, period);
        QFETCH(int, shift);
        QFETCH(QString, message);
        QFETCH(QString, field);
        // Both dates are 0 in every row, including the one that passes, so this check covers the
        // three choices and not the range.
        const TCheck c = ValidationOverallReport({code, period, shift, 0, 0});
        QCOMPARE(c.message, message);
        QCOMPARE(c.field, field);
    }

    // Two searches leave one row, the second; another connection (another user) sees none.
    void overallOneRowPerSession()
    {
        TestHome home;
        TDM &dm = home.dm();
        World w(dm);
        saveOk(dm, TAbsenceSubject::Leave, w.daily(QStringLiteral("1403/01/10"), QStringLiteral("1403/01/11")));
        saveOk(dm, TAbsenceSubject::Leave, daily(1002, w.period, w.shift, "1403/01/10", "1403/01/14"));
        ClearOverallReport(dm);
        RunOverallReport(dm, {1001, w.period, w.shift, 14030101, 14030131});
        RunOverallReport(dm, {1002, w.period, w.shift, 14030101, 14030131});
        const auto rows = OverallReportRows(dm);
        QCOMPARE(rows->rowCount(), 1);
        QCOMPARE(rows->value(0, QStringLiteral("PersonalCode")).toInt(), 1002);
        QCOMPARE(rows->value(0, QStringLiteral("LastName")).toString(), QStringLiteral("احمدی"));
        // 01/10 to 01/14 with both ends counted is 5 days; the first search would have left 2.
        QCOMPARE(rows->value(0, QStringLiteral("totalLeaveDay")).toInt(), 5);
        QCOMPARE(rows->value(0, QStringLiteral("WorkingShiftTitle")).toString(), QStringLiteral("صبح"));

        // A second TDM on the same settings stands for another user's session on the same
        // database. It has to be opened with DataModuleCreate before the report functions can use
        // it.
        TDM other(dm.settings());
        QVERIFY(other.DataModuleCreate());
        QCOMPARE(OverallReportRows(other)->rowCount(), 0);
        RunOverallReport(other, {1001, w.period, w.shift, 14030101, 14030131});
        QCOMPARE(OverallReportRows(dm)->value(0, QStringLiteral("PersonalCode")).toInt(), 1002);
        QCOMPARE(OverallReportRows(other)->value(0, QStringLiteral("PersonalCode")).toInt(), 1001);
        // Clearing removes the rows of the calling session only: the other connection still has
        // its one row afterwards.
        ClearOverallReport(dm);
        QCOMPARE(OverallReportRows(dm)->rowCount(), 0);
        QCOMPARE(OverallReportRows(other)->rowCount(), 1);
    }

    // Without the date filter an employee without attendance is listed once, with empty
    // times; with it he is not listed.
    void attendanceReport()
    {
        TestHome home;
        TDM &dm = home.dm();
        World w(dm);
        // The later date is inserted first, so the ascending dates expected below cannot come from
        // insertion order.
        addAttendanceTotals(dm, 1001, w.period, w.shift, QStringLiteral("1403/01/03"), "01:00", "00:00");
        addAttendanceTotals(dm, 1001, w.period, w.shift, QStringLiteral("1403/01/02"), "02:00", "00:00");
        auto rows = AttendanceReport(dm, {});
        QCOMPARE(column(*rows, QStringLiteral("PersonalCode")), QStringList({"1002", "1001", "1001"}));
        QCOMPARE(rows->value(0, QStringLiteral("ArrivalTime1")).toString(), QString());
        // Row 0 belongs to 1002, who has no attendance, so mid(1) skips it and compares only the
        // dates of 1001.
        QCOMPARE(column(*rows, QStringLiteral("Date")).mid(1), QStringList({"1403/01/02", "1403/01/03"}));

        // The lower bound is inclusive: 01/03 stays and 01/02 drops out.
        TAttendanceReportFilter f;
        f.byDate = true;
        f.fromInt = 14030103;
        f.toInt = 14030131;
        rows = AttendanceReport(dm, f);
        QCOMPARE(column(*rows, QStringLiteral("Date")), QStringList({"1403/01/03"}));

        TAttendanceReportFilter one;
        one.byPerson = true;
        one.personalCode = 1002;
        QCOMPARE(AttendanceReport(dm, one)->rowCount(), 1);
        // Nobody has attendance in the other shift, and here the employee without attendance is
        // not listed either, unlike in the search by person above.
        TAttendanceReportFilter shift;
        shift.byPeriodShift = true;
        shift.workingTimeId = w.period;
        shift.workingShiftId = w.otherShift;
        QCOMPARE(AttendanceReport(dm, shift)->rowCount(), 0);
        // Only the start of the text is compared, but exactly, including the double space before
        // the bracket.
        QVERIFY(AttendanceShiftText(dm, w.shift).startsWith(QStringLiteral("صبح از ساعت  ( 08:00 ) ")));
    }
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc file is
// included below because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TestReportSearches)
#include "tst_reportsearches.moc"
