// Payslips from the day evaluation (the daily status engine) and the payroll run: who is
// paid, who is skipped, all or nothing, and the undo.
#include "payroll/PayrollFixture.h"
#include "payroll/core/PayrollRun.h"
#include "payroll/core/PayrollTexts.h"
#include "payroll/core/PayslipEngine.h"
#include "support/TestHome.h"

#include <QTest>

using namespace payroll_test;

// Follows pay from attendance records to stored payslips, with a fresh TestHome database in each
// test that needs one. EvaluateRange turns the days of a range into quantities, LoadPayFigures
// supplies the person's rates, and ComputePayslip combines the two; RunPayroll has to give the
// same rows for a whole shift. Its result, with saved and skipped entries, is what
// PlanUndoPayrollRun and UndoPayrollRun later work from. The tests also count rows in Fasical_tbl,
// since a thrown exception or a returned list alone would not show payslips left behind.
class TestPayrollRun : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void payslipFromTheDaysOfARange();
    void runPaysEveryoneAndSkipsThoseAlreadyPaid();
    void runIsAllOrNothing();
    void runValidation_data();
    void runValidation();
    void runRefusesWhatDoesNotExist();
};

// Checks the two steps apart: first the quantities drawn from the records, then the amounts made
// from quantities and rates. The four days are one with overtime, one exact, one short and one
// absent, so each kind of day has a figure of its own to show up in.
void TestPayrollRun::payslipFromTheDaysOfARange()
{
    TestHome home;
    TDM &dm = home.dm();
    const qint64 period = addPeriod(dm, QStringLiteral("دوره"));
    const qint64 shift = addShift(dm, period, QStringLiteral("شیفت"));
    addPerson(dm, {7, QStringLiteral("علی"), QStringLiteral("رضایی"), 3500000, 0, 400000});
    // Rates that addPerson is not given here: 60000 is taken off for an hour short and 100000 for
    // a day absent, as the amounts at the end show.
    setFigure(dm, 7, QStringLiteral("KasreKarAmount"), 60000);
    setFigure(dm, 7, QStringLiteral("MissingAmount"), 100000);
    addAttendance(dm, 7, period, shift, QStringLiteral("1403/02/02"), QStringLiteral("09:30"));
    addAttendance(dm, 7, period, shift, QStringLiteral("1403/02/03"), QStringLiteral("08:00"));
    addAttendance(dm, 7, period, shift, QStringLiteral("1403/02/04"), QStringLiteral("06:00"));
    // Under another shift: not seen.
    addAttendance(dm, 7, period, shift + 1, QStringLiteral("1403/02/05"), QStringLiteral("08:00"));

    const TPayslipQuantities q =
        EvaluateRange(dm, 7, period, shift, QStringLiteral("1403/02/02"), QStringLiteral("1403/02/05"));
    // Both ends of the range count, which makes four days. Three have a record under this shift;
    // 1403/02/05 has one only under shift + 1, so it becomes the one absence.
    QCOMPARE(q.daysWorked, 3);
    QCOMPARE(q.absences, 1);
    // Measured against an eight-hour day: 09:30 is 90 minutes over, 08:00 is even and 06:00 is 120
    // short. Overtime and deficit are kept apart, not netted to 30 minutes short, because they are
    // paid at different rates.
    QCOMPARE(q.overtimeMinutes, 90);
    QCOMPARE(q.deficitMinutes, 120);
    QCOMPARE(q.presenceMinutes, 23 * 60 + 30);

    TPayslipRequest r;
    r.personalCode = 7;
    r.workingTimeId = period;
    r.workingShiftId = shift;
    r.fromDate = QStringLiteral("1403/02/02");
    r.toDate = QStringLiteral("1403/02/05");
    const TFasicalMaper m = ComputePayslip(r, *LoadPayFigures(dm, 7), q);
    // 3 days at 3500000 make 10500000; 01:30 at 400000 an hour makes 600000; 02:00 at 60000 an
    // hour takes off 120000 and the absence 100000. The net is 10880000.
    QCOMPARE(m.TotalBaseSalary, qint64(10500000));
    QCOMPARE(m.Ezafekar, QStringLiteral("01:30"));
    QCOMPARE(m.PriceEzafekar, qint64(600000));
    QCOMPARE(m.KasreKar, QStringLiteral("02:00"));
    QCOMPARE(m.PriceKasreKar, qint64(120000));
    QCOMPARE(m.PriceGhayBat, qint64(100000));
    QCOMPARE(m.TotalPrice, qint64(10500000 + 600000 - 120000 - 100000));
}

// One run over employees in different situations, then a second run and the undo on what the first
// one saved. The steps build on each other: the row counts further down hold only if the earlier
// parts left exactly the rows expected.
void TestPayrollRun::runPaysEveryoneAndSkipsThoseAlreadyPaid()
{
    TestHome home;
    TDM &dm = home.dm();
    const DemoCompany d = seedDemoCompany(dm);
    // Someone of another shift is not paid by this run; someone whose record names the
    // period and shift is, even without records in the range.
    addPerson(dm, {104, QStringLiteral("زهرا"), QStringLiteral("موسوی"), 1000000});
    addAttendance(dm, 104, d.period, d.shift + 7, QStringLiteral("1403/01/03"), QStringLiteral("08:00"));
    addPerson(dm, {105, QStringLiteral("رضا"), QStringLiteral("نوری"), 1000000});
    setFigure(dm, 105, QStringLiteral("WorkingTimeID"), d.period);
    setFigure(dm, 105, QStringLiteral("WorkingShiftID"), d.shift);
    // 102 already has a payslip for exactly this range; 103 has one for another range.
    const qint64 before = addPayslip(dm, 102, d.period, d.shift, d.from, d.to, 4200000, 9);
    addPayslip(dm, 103, d.period, d.shift, QStringLiteral("1402/12/01"), QStringLiteral("1402/12/29"), 1, 1);

    TPayrollRunRequest r;
    r.workingTimeId = d.period;
    r.workingShiftId = d.shift;
    r.fromDate = d.from;
    r.toDate = d.to;
    r.allowedLeaveDays = 2;
    r.allowedLeaveHours = QStringLiteral("08:00");
    QVector<int> progress;
    // The callback is told how many employees are done out of how many. Returning true lets the
    // run go on; runIsAllOrNothing returns false to cancel it.
    const TPayrollRunResult result = RunPayroll(dm, r, [&](int done, int total) {
        progress << done * 100 + total;
        return true;
    });

    // Entries come in order of personal code, and the undo part below picks employees by these
    // positions. 103 is paid although it has a payslip already, because that one covers another
    // range.
    QCOMPARE(result.saved.size(), 3);
    QCOMPARE(result.saved.at(0).personalCode, qint64(101));
    QCOMPARE(result.saved.at(1).personalCode, qint64(103));
    QCOMPARE(result.saved.at(2).personalCode, qint64(105));
    QCOMPARE(result.skipped.size(), 1);
    QCOMPARE(result.skipped.at(0).personalCode, qint64(102));
    QCOMPARE(result.skipped.at(0).name, QStringLiteral("مریم احمدی"));
    // Each call is packed into one number, done times 100 plus total, so 104 is 1 of 4 and 404 is
    // 4 of 4. The skipped 102 counts in the total and gets its own step. The outer parentheses
    // keep the commas inside the braces from splitting the macro's arguments.
    QCOMPARE(progress, (QVector<int>{104, 204, 304, 404}));

    // Each saved payslip is what a single computation of that employee gives.
    for (const TPayrollRunEntry &e : result.saved) {
        TPayslipRequest one;
        one.personalCode = e.personalCode;
        one.workingTimeId = d.period;
        one.workingShiftId = d.shift;
        one.fromDate = d.from;
        one.toDate = d.to;
        one.allowedLeaveDays = 2;
        one.allowedLeaveHours = QStringLiteral("08:00");
        const TFasicalMaper expected = ComputePayslip(
            one, *LoadPayFigures(dm, e.personalCode),
            EvaluateRange(dm, e.personalCode, d.period, d.shift, d.from, d.to));
        TQuery q(dm);
        q.setSql(QStringLiteral("SELECT * FROM Fasical_tbl WHERE FiscalID = %1").arg(e.fiscalId));
        q.open();
        const TFasicalMaper stored = FasicalFromQuery(q);
        // Comparing through the column tables and their member pointers covers a column added
        // there without a change here.
        for (const auto &c : FasicalNumberColumns())
            QCOMPARE(stored.*c.member, expected.*c.member);
        for (const auto &c : FasicalTextColumns())
            QCOMPARE(stored.*c.member, expected.*c.member);
        QCOMPARE(e.net, expected.TotalPrice);
    }
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl WHERE PersonalCode = 101 AND TotalDay = 9")), 1);
    // Two payslips from before the run, for 102 and 103, plus the three it saved.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 5);

    // A second run finds everyone paid.
    const TPayrollRunResult again = RunPayroll(dm, r);
    QCOMPARE(again.saved.size(), 0);
    // The three just paid and 102, who was skipped the first time as well.
    QCOMPARE(again.skipped.size(), 4);

    // The undo takes back only the run's payslips still as the run saved them: one edited
    // since is kept and named, one deleted meanwhile is left alone.
    const qint64 edited = result.saved.at(1).fiscalId;
    const qint64 deleted = result.saved.at(2).fiscalId;
    // A change of 1 in a single column is enough for the payslip to count as edited.
    dm.exec(QStringLiteral("UPDATE Fasical_tbl SET OtherAdd = OtherAdd + 1 WHERE FiscalID = ?"), {edited});
    DeleteFasical(dm, deleted);
    const TRunUndo plan = PlanUndoPayrollRun(dm, result);
    QCOMPARE(plan.unchanged.size(), 1);
    QCOMPARE(plan.edited.size(), 1);
    QCOMPARE(plan.edited.at(0).personalCode, qint64(103));
    QCOMPARE(plan.gone.size(), 1);
    // Five rows less the one deleted by hand just above.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 4); // planning deletes nothing

    const TRunUndo done = UndoPayrollRun(dm, result);
    QCOMPARE(done.unchanged.size(), 1);
    QCOMPARE(done.unchanged.at(0).fiscalId, result.saved.at(0).fiscalId);
    QCOMPARE(done.edited.size(), 1);
    // Only the payslip of 101 was taken back. What stays is the earlier payslip of 102, the
    // earlier one of 103 and the edited one of 103.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 3);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl WHERE FiscalID = %1").arg(before)), 1);
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl WHERE FiscalID = %1").arg(edited)), 1);
    // Nothing is taken back twice.
    QCOMPARE(UndoPayrollRun(dm, result).unchanged.size(), 0);
}

// Both halves stop the run after the first employee has been dealt with, so an empty table shows
// that payslips already worked out in the same run are not kept either.
void TestPayrollRun::runIsAllOrNothing()
{
    TestHome home;
    TDM &dm = home.dm();
    const DemoCompany d = seedDemoCompany(dm);
    TPayrollRunRequest r;
    r.workingTimeId = d.period;
    r.workingShiftId = d.shift;
    r.fromDate = d.from;
    r.toDate = d.to;

    // Cancelled after the second employee: nothing is kept.
    QVERIFY_THROWS_EXCEPTION(ERunCancelled, RunPayroll(dm, r, [](int done, int) { return done < 2; }));
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);

    // The last employee's pay is too large to keep: the run is refused as a whole.
    setFigure(dm, 103, QStringLiteral("BaseSalary"), 500000000000000LL);
    // Reaching QFAIL means no exception came. Only EAmountTooLarge is caught, and its line() has
    // to name the pay line that is too large, here the daily base salary.
    try {
        RunPayroll(dm, r);
        QFAIL("the run went through");
    } catch (const EAmountTooLarge &e) {
        QCOMPARE(e.line(), QStringLiteral("پایه حقوق (روزانه)"));
    }
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);
}

void TestPayrollRun::runValidation_data()
{
    // Qt Test requires the type of each value to match its column exactly, hence the qint64(...)
    // around plain numbers in the rows. An empty message stands for a request that is accepted.
    QTest::addColumn<qint64>("period");
    QTest::addColumn<qint64>("shift");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("message");
    QTest::newRow("no period") << qint64(0) << qint64(1) << "1403/01/01" << "1403/01/31" << "00:00"
                               << "لطفا دوره کاری را انتخاب نمایید";
    QTest::newRow("no shift") << qint64(1) << qint64(0) << "1403/01/01" << "1403/01/31" << "00:00"
                              << "لطفا شیفت کاری را انتخاب نمایید";
    QTest::newRow("allowed hours 25:00") << qint64(1) << qint64(1) << "1403/01/01" << "1403/01/31" << "25:00"
                                         << "ساعت وارد شده اشتباه است";
    // There is no month 13. The start would also come after the end, so this row expects the wrong
    // date to be reported rather than the order.
    QTest::newRow("no date") << qint64(1) << qint64(1) << "1403/13/01" << "1403/01/31" << "00:00"
                             << PayrollText::MsgWrongDate;
    QTest::newRow("from after to") << qint64(1) << qint64(1) << "1403/02/01" << "1403/01/31" << "00:00"
                                   << PayrollText::MsgFromAfterTo;
    // 24:00 is still accepted as an allowance, while 25:00 above is refused.
    QTest::newRow("fine") << qint64(1) << qint64(1) << "1403/01/01" << "1403/01/31" << "24:00" << QString();
    QTest::newRow("one-digit hour") << qint64(1) << qint64(1) << "1403/01/01" << "1403/01/31" << "1:30" << QString();
}

// This overload gets no database, so it can judge only the request itself: period 1 and shift 1
// pass although no such records were made.
void TestPayrollRun::runValidation()
{
    TPayrollRunRequest r;
    QFETCH(qint64, period);
    QFETCH(qint64, shift);
    r.workingTimeId = period;
    r.workingShiftId = shift;
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, hours);
    r.fromDate = from;
    r.toDate = to;
    r.allowedLeaveHours = hours;
    QTEST(ValidationPayrollRun(r), "message");
}

// A period or shift that does not exist, or a negative allowance, is refused before a run
// that would pay nobody and look done; the allowance in hours is stored "HH:MM".
void TestPayrollRun::runRefusesWhatDoesNotExist()
{
    TestHome home;
    TDM &dm = home.dm();
    const DemoCompany d = seedDemoCompany(dm);
    TPayrollRunRequest r;
    r.workingTimeId = d.period;
    r.workingShiftId = d.shift;
    r.fromDate = d.from;
    r.toDate = d.to;
    // The request is accepted as it stands, so each refusal below comes from the one field
    // changed. Every field is put back before the next is tried.
    QCOMPARE(ValidationPayrollRun(dm, r), QString());
    r.workingTimeId = 77;
    QCOMPARE(ValidationPayrollRun(dm, r), QStringLiteral("دوره کاری با شماره 77 وجود ندارد"));
    r.workingTimeId = d.period;
    r.workingShiftId = 78;
    QCOMPARE(ValidationPayrollRun(dm, r), QStringLiteral("شیفت کاری با شماره 78 وجود ندارد"));
    r.workingShiftId = d.shift;
    r.allowedLeaveDays = -1;
    QCOMPARE(ValidationPayrollRun(dm, r), PayrollText::MsgNegativeLeaveDays);
    r.allowedLeaveDays = 2;
    // The one-digit hour passes validation and is padded on the way to the table: 1:30 is stored
    // as 01:30.
    r.allowedLeaveHours = QStringLiteral("1:30");
    const TPayrollRunResult result = RunPayroll(dm, r);
    QVERIFY(!result.saved.isEmpty());
    QCOMPARE(dm.scalar(QStringLiteral("SELECT LeaveHour FROM Fasical_tbl WHERE FiscalID = ?"),
                       {result.saved.first().fiscalId})
                 .toString(),
             QStringLiteral("01:30"));
}

// Runs the tests under QCoreApplication, so no display is needed. The .moc include has to follow
// because the Q_OBJECT class is declared in this .cpp.
QTEST_GUILESS_MAIN(TestPayrollRun)
#include "tst_payroll_run.moc"
