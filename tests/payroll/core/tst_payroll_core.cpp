// The payslip arithmetic (amount rules, leave balances, sums, money in 64 bits), the payslip
// writes and the list's filters, on the real encrypted database of a temporary home.
#include "app/core/Schema.h"
#include "payroll/PayrollFixture.h"
#include "payroll/core/Fasical.h"
#include "payroll/core/Money.h"
#include "payroll/core/PayslipMath.h"
#include "schedule/core/Durations.h"
#include "support/TestHome.h"

#include <QSet>
#include <QTest>

using namespace payroll_test;

// The arithmetic is tested on bare records and functions, without a database. Tests that store
// something make their own TestHome, so no rows pass from one to another and row counts can be
// checked exactly. A slot ending in _data supplies the rows for the test of the same name, which
// then runs once per row.
class TestPayrollCore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void amountRules_data();
    void amountRules();
    void computedPayslipCountsInsuranceInBothSums();
    void leaveDays_data();
    void leaveDays();
    void leaveHours_data();
    void leaveHours();
    void allowedLeaveHoursRule_data();
    void allowedLeaveHoursRule();
    void amountsBeyond32BitsAreKeptExactly();
    void eachLineHasOneRule_data();
    void eachLineHasOneRule();
    void amountTooLargeIsRefusedAndNothingStored();
    void durationBeyondBoundIsRefusedNamingItsLine();
    void moneyParserReadsPersianDigits_data();
    void moneyParserReadsPersianDigits();
    void insertWritesEveryColumnAndEditRewritesItsOwnRow();
    void editOfMissingPayslipRaises();
    void listFilters();
};

// ---- arithmetic ---------------------------------------------------------------------------

void TestPayrollCore::amountRules_data()
{
    // `rule` picks the function under test. The quantity is text because it may be a duration such
    // as "12:30" or a plain number.
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<qint64>("amount");

    // 12:30 is 750 minutes; 750 × 80 000 ÷ 60 = 1 000 000.
    QTest::newRow("overtime 12:30 at 80 000") << "hours" << "12:30" << qint64(80000) << qint64(1000000);
    QTest::newRow("overtime 00:45 at 100") << "hours" << "00:45" << qint64(100) << qint64(75);
    // 1 × 59 ÷ 60 is below one. The multiplication comes first and the division cuts off the rest,
    // without rounding.
    QTest::newRow("a minute at 59 truncates to 0") << "hours" << "00:01" << qint64(59) << qint64(0);
    // 10 800 minutes × 400 000 passes 32 bits before the division.
    QTest::newRow("overtime 180:00 at 400 000") << "hours" << "180:00" << qint64(400000) << qint64(72000000);
    QTest::newRow("insurance 5 000 000 at 7 percent") << "percent" << "5000000" << qint64(7) << qint64(350000);
    // 99 × 7 = 693, and 693 ÷ 100 leaves 6.
    QTest::newRow("insurance 99 at 7 percent truncates") << "percent" << "99" << qint64(7) << qint64(6);
    QTest::newRow("bonus 200 000 factor 3 (no percentage)") << "product" << "200000" << qint64(3) << qint64(600000);
    QTest::newRow("daily base 3 500 000 over 31 days") << "product" << "31" << qint64(3500000) << qint64(108500000);
    // The result itself is beyond 2 147 483 647, so it cannot pass through a 32-bit integer.
    QTest::newRow("daily base 80 000 000 over 31 days") << "product" << "31" << qint64(80000000) << qint64(2480000000);
}

void TestPayrollCore::amountRules()
{
    QFETCH(QString, rule);
    QFETCH(QString, quantity);
    QFETCH(qint64, rate);
    QFETCH(qint64, amount);
    using namespace PayslipMath;
    qint64 got = -1;
    // The last argument is the line's name for the error on a too large amount; no row here raises
    // it.
    if (rule == QLatin1String("hours"))
        got = ForMinutes(MinutesOrZero(quantity), rate, QStringLiteral("x"));
    else if (rule == QLatin1String("percent"))
        got = PercentOf(quantity.toLongLong(), rate, QStringLiteral("x"));
    else
        got = Product(quantity.toLongLong(), rate, QStringLiteral("x"));
    QCOMPARE(got, amount);
}

void TestPayrollCore::computedPayslipCountsInsuranceInBothSums()
{
    TPayFigures f;
    f.BaseSalary = 3500000;
    f.BaseYears = 100000;
    // The insurance base is not paid out as such: 7 percent of it, 350 000, is the amount that
    // enters the sums.
    f.RightOfInsurance = 5000000;
    f.PremiumPercent = 7;
    f.ProductionReward = 200000;
    f.RewardRatio = 3;
    f.RightOfChildren = 1000;
    f.Loan = 20000;
    f.OvertimeAmount = 80000;
    f.MissingAmount = 50000;
    TPayslipQuantities q;
    q.daysWorked = 31;
    // Two days at the MissingAmount of 50 000 give the absence price of 100 000.
    q.absences = 2;
    q.overtimeMinutes = 12 * 60 + 30;
    q.presenceMinutes = 250 * 60;
    TPayslipRequest r;
    r.personalCode = 7;
    r.workingTimeId = 1;
    r.workingShiftId = 2;
    r.fromDate = QStringLiteral("1403/01/01");
    r.toDate = QStringLiteral("1403/01/31");

    const TFasicalMaper m = ComputePayslip(r, f, q);
    QCOMPARE(m.TotalBaseSalary, qint64(108500000));
    QCOMPARE(m.TotalBaseYears, qint64(3100000));
    QCOMPARE(m.TotalBimeSallery, qint64(350000));
    QCOMPARE(m.TotalReward, qint64(600000));
    QCOMPARE(m.PriceEzafekar, qint64(1000000));
    QCOMPARE(m.PriceGhayBat, qint64(100000));
    // The minutes are turned back into text (750 into "12:30"), and below the text dates into
    // numbers.
    QCOMPARE(m.Ezafekar, QStringLiteral("12:30"));
    QCOMPARE(m.intStartDate, qint64(14030101));
    QCOMPARE(m.intFinishDate, qint64(14030131));
    // 113 201 000 in earnings, and 120 000 in deductions from the loan and the absence.
    const qint64 earningsWithoutInsurance = 108500000 + 3100000 + 600000 + 1000000 + 1000;
    const qint64 deductionsWithoutInsurance = 20000 + 100000;
    QCOMPARE(m.PositivePrice, earningsWithoutInsurance + 350000);
    QCOMPARE(m.NegativePrice, deductionsWithoutInsurance + 350000);
    // The insurance is added to the earnings and to the deductions alike, so it cancels out: 113
    // 551 000 − 470 000 = 113 081 000, the same as without it.
    QCOMPARE(m.TotalPrice, earningsWithoutInsurance - deductionsWithoutInsurance);
}

void TestPayrollCore::leaveDays_data()
{
    // Neither figure goes below zero: with 2 allowed and 3 taken, the missing day appears as an
    // excess of 1 and not as −1 left.
    QTest::addColumn<qint64>("allowed");
    QTest::addColumn<qint64>("taken");
    QTest::addColumn<qint64>("left");
    QTest::addColumn<qint64>("excess");
    QTest::newRow("2 allowed, 3 taken") << qint64(2) << qint64(3) << qint64(0) << qint64(1);
    QTest::newRow("2 allowed, 2 taken") << qint64(2) << qint64(2) << qint64(0) << qint64(0);
    QTest::newRow("5 allowed, 2 taken") << qint64(5) << qint64(2) << qint64(3) << qint64(0);
}

void TestPayrollCore::leaveDays()
{
    QFETCH(qint64, allowed);
    QFETCH(qint64, taken);
    const auto b = PayslipMath::LeaveDaysBalance(allowed, taken);
    QTEST(b.left, "left");
    QTEST(b.excess, "excess");
}

void TestPayrollCore::leaveHours_data()
{
    QTest::addColumn<QString>("allowed");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("excess");
    QTest::newRow("more taken") << "10:00" << "12:30" << "00:00" << "02:30";
    // 24:00 − 03:15 is 1440 − 195 = 1245 minutes, or 20:45.
    QTest::newRow("less taken") << "24:00" << "03:15" << "20:45" << "00:00";
    QTest::newRow("equal") << "08:00" << "08:00" << "00:00" << "00:00";
    // Durations are not times of day: the hours may pass 24 and take three digits.
    QTest::newRow("a total of 100 hours and more") << "02:00" << "130:00" << "00:00" << "128:00";
}

void TestPayrollCore::leaveHours()
{
    QFETCH(QString, allowed);
    QFETCH(QString, taken);
    TFasicalMaper m;
    // Only the hours are set; the record's other fields keep their defaults. LeaveHour is what is
    // allowed and HourLeaveRafte what was taken.
    m.LeaveHour = allowed;
    m.HourLeaveRafte = taken;
    ApplyLeaveBalances(m);
    QTEST(m.HourLeaveMande, "left");
    QTEST(m.LeaveHourMazad, "excess");
}

void TestPayrollCore::allowedLeaveHoursRule_data()
{
    // 24:00 is accepted and 25:00 is not, minutes must stay below 60, and the colon is required. A
    // box with only its colon is refused and does not count as 00:00.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("25:00") << "25:00" << false;
    QTest::newRow("10:75") << "10:75" << false;
    QTest::newRow("24:00") << "24:00" << true;
    QTest::newRow("08:30") << "08:30" << true;
    QTest::newRow("00:00") << "00:00" << true;
    QTest::newRow("blank box") << "  :  " << false;
    QTest::newRow("100:00") << "100:00" << false;
    QTest::newRow("no colon") << "0800" << false;
}

void TestPayrollCore::allowedLeaveHoursRule()
{
    QFETCH(QString, text);
    QTEST(PayslipMath::AllowedLeaveHoursAccepted(text), "accepted");
}

// ---- money in 64 bits ---------------------------------------------------------------------

void TestPayrollCore::amountsBeyond32BitsAreKeptExactly()
{
    TestHome home;
    TFasicalMaper m;
    m.PersonalCode = 1;
    // The text dates and their numbers are set by hand and have to name the same day.
    m.StartDate = m.FinishDate = QStringLiteral("1403/01/31");
    m.intStartDate = m.intFinishDate = 14030131;
    m.BaseSallery = 80000000;
    m.TotalDay = 31;
    m.Ezafekar = QStringLiteral("180:00");
    m.RatioEzafekar = 400000;
    // The rules have to run first: ApplyFinalSums() adds up the 2 480 000 000 and the 72 000 000
    // that they leave in the record.
    ApplyAmountRules(m);
    ApplyFinalSums(m);
    QCOMPARE(m.TotalBaseSalary, qint64(2480000000));
    QCOMPARE(m.PositivePrice, qint64(2480000000) + 72000000);
    const qint64 id = InsertFasical(home.dm(), m);

    // The row is read back from the table, so the storing and reading of 64-bit values are tested
    // along with the sums.
    TQuery q(home.dm());
    q.setSql(QStringLiteral("SELECT * FROM Fasical_tbl WHERE FiscalID = %1").arg(id));
    q.open();
    QCOMPARE(q.asInteger(QStringLiteral("TotalBaseSalary")), qint64(2480000000));
    QCOMPARE(q.asInteger(QStringLiteral("PositivePrice")), qint64(2552000000));
    // With no deductions, the total equals the earnings.
    QCOMPARE(q.asInteger(QStringLiteral("TotalPrice")), qint64(2552000000));
    QCOMPARE(q.asString(QStringLiteral("Ezafekar")), QStringLiteral("180:00"));
}

// The window recomputes one line through LineAmount, the core all of them: both give the
// line's arithmetic, and an amount too large names the line.
void TestPayrollCore::eachLineHasOneRule_data()
{
    // The enum value travels as an int and later also serves as the index into `amounts`. The
    // quantity is in days, money or minutes, depending on the line.
    QTest::addColumn<int>("line");
    QTest::addColumn<qint64>("quantity");
    QTest::addColumn<qint64>("rate");
    QTest::addColumn<qint64>("amount");
    QTest::newRow("base pay: days × pay") << int(TAmountLine::BaseSalary) << qint64(26) << qint64(3000000) << qint64(78000000);
    QTest::newRow("seniority") << int(TAmountLine::BaseYears) << qint64(26) << qint64(70000) << qint64(1820000);
    // 1 234 567 × 7 = 8 641 969; divided by 100, the last two digits are dropped.
    QTest::newRow("insurance: base × % ÷ 100") << int(TAmountLine::Insurance) << qint64(1234567) << qint64(7) << qint64(86419);
    QTest::newRow("bonus × factor") << int(TAmountLine::Reward) << qint64(500000) << qint64(3) << qint64(1500000);
    QTest::newRow("mission days") << int(TAmountLine::MissionDay) << qint64(2) << qint64(1500000) << qint64(3000000);
    QTest::newRow("absence days") << int(TAmountLine::Absence) << qint64(3) << qint64(2400000) << qint64(7200000);
    QTest::newRow("mission minutes ÷ 60") << int(TAmountLine::MissionHour) << qint64(90) << qint64(200000) << qint64(300000);
    // 61 × 100 = 6100, and 6100 ÷ 60 = 101 with the rest cut off.
    QTest::newRow("overtime, truncated") << int(TAmountLine::Overtime) << qint64(61) << qint64(100) << qint64(101);
    QTest::newRow("holiday overtime") << int(TAmountLine::HolidayOvertime) << qint64(120) << qint64(600000) << qint64(1200000);
    QTest::newRow("deficit") << int(TAmountLine::Deficit) << qint64(45) << qint64(400000) << qint64(300000);
}

void TestPayrollCore::eachLineHasOneRule()
{
    QFETCH(int, line);
    QFETCH(qint64, quantity);
    QFETCH(qint64, rate);
    QFETCH(qint64, amount);
    const auto l = TAmountLine(line);
    QCOMPARE(LineAmount(l, quantity, rate), amount);

    // The whole record gives the same through the same rule.
    TFasicalMaper m;
    // Worked out for every row, e.g. 61 minutes as "01:01", but only the four lines priced by the
    // minute use it.
    const QString minutes = PayslipMath::DurationText(quantity);
    // Puts the quantity and rate into the pair of fields that belongs to the line; all other lines
    // stay at their defaults. A new line needs a case here as well.
    switch (l) {
    case TAmountLine::BaseSalary: m.TotalDay = quantity; m.BaseSallery = rate; break;
    case TAmountLine::BaseYears: m.TotalDay = quantity; m.BaseYears = rate; break;
    case TAmountLine::Insurance: m.BimeSallery = quantity; m.PercentBimeSallery = rate; break;
    case TAmountLine::Reward: m.Reward = quantity; m.RatioReward = rate; break;
    case TAmountLine::MissionDay: m.MissionDay = quantity; m.RatioMissionDay = rate; break;
    case TAmountLine::Absence: m.GhayBat = quantity; m.RatioGhayBat = rate; break;
    case TAmountLine::MissionHour: m.MissionHour = minutes; m.RatioMissionHour = rate; break;
    case TAmountLine::Overtime: m.Ezafekar = minutes; m.RatioEzafekar = rate; break;
    case TAmountLine::HolidayOvertime: m.EzafekarHoliday = minutes; m.RatioEzafekarHoliday = rate; break;
    case TAmountLine::Deficit: m.KasreKar = minutes; m.RatioKasreKar = rate; break;
    }
    ApplyAmountRules(m);
    // The order has to follow the values of TAmountLine, since the row's line is the index. A line
    // put in the wrong place would be compared with another line's amount.
    const qint64 amounts[] = {m.TotalBaseSalary, m.TotalBaseYears, m.TotalBimeSallery, m.TotalReward,
                              m.PriceMissionDay, m.PriceGhayBat, m.PriceMissionHour, m.PriceEzafekar,
                              m.PriceEzafekarHoliday, m.PriceKasreKar};
    QCOMPARE(amounts[line], amount);
    // The seniority line shares the days of the base pay line.
    if (l == TAmountLine::BaseSalary)
        QCOMPARE(m.TotalBaseYears, qint64(0));

    try {
        // 599 999 minutes is 9999:59, a duration that is still accepted, so the error has to come
        // from the amount and not from the length of time.
        LineAmount(l, AmountLineByMinutes(l) ? qint64(599999) : MaxAmount, MaxAmount);
        QFAIL("no error for an amount too large");
    } catch (const EAmountTooLarge &e) {
        // The error carries the name of the line it arose on, which must be the one
        // AmountLineName() gives.
        QCOMPARE(e.line(), AmountLineName(l));
    }
}

void TestPayrollCore::amountTooLargeIsRefusedAndNothingStored()
{
    // A product beyond the largest amount raises with the line's name, never wraps.
    try {
        // The product, about 10^16, would still fit in 64 bits; it is refused because it passes
        // MaxAmount.
        PayslipMath::Product(999999999999LL, 10000, QStringLiteral("پایه حقوق (روزانه)"));
        QFAIL("no error for an amount too large");
    } catch (const EAmountTooLarge &e) {
        QCOMPARE(e.line(), QStringLiteral("پایه حقوق (روزانه)"));
        QVERIFY(e.message().contains(QStringLiteral("پایه حقوق (روزانه)")));
    }
    // This product is about 2 × 10^24, beyond 64 bits, so the limit has to hold without relying on
    // a result that has already wrapped.
    QVERIFY_THROWS_EXCEPTION(EAmountTooLarge, PayslipMath::ForMinutes(qint64(INT_MAX), MaxAmount, QStringLiteral("x")));
    QVERIFY_THROWS_EXCEPTION(EAmountTooLarge, Money::add(MaxAmount, 1, QStringLiteral("x")));
    // The limit is inclusive: reaching MaxAmount is allowed, and one more is not.
    QCOMPARE(Money::add(MaxAmount - 1, 1, QStringLiteral("x")), MaxAmount);
    QCOMPARE(Money::grouped(MaxAmount), QStringLiteral("999,999,999,999,999"));
    QCOMPARE(Money::grouped(-2552000000LL), QStringLiteral("-2,552,000,000"));
    QCOMPARE(Money::grouped(150), QStringLiteral("150"));

    // A sum over the largest amount refuses the save; nothing is written.
    TestHome home;
    TFasicalMaper m;
    m.PersonalCode = 1;
    // Each amount is allowed by itself; their sum passes the limit by one.
    m.HomeSallery = MaxAmount;
    m.Grocery = 1;
    QVERIFY_THROWS_EXCEPTION(EAmountTooLarge, ApplyFinalSums(m));
    // The sum is set by hand, past ApplyFinalSums(), to show that InsertFasical() checks the
    // amounts itself before it writes.
    m.PositivePrice = MaxAmount + 1;
    QVERIFY_THROWS_EXCEPTION(EAmountTooLarge, InsertFasical(home.dm(), m));
    QCOMPARE(count(home.dm(), QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 0);
}

// A duration line no real payslip reaches (here one that wrapped 32-bit minutes) is refused
// with the line's name, never priced from a wrapped count.
void TestPayrollCore::durationBeyondBoundIsRefusedNamingItsLine()
{
    TFasicalMaper m;
    m.RatioEzafekar = 100;
    // 599 999 minutes × 100 ÷ 60 = 999 998: long, but still priced.
    m.Ezafekar = QStringLiteral("9999:59");
    ApplyAmountRules(m);
    QCOMPARE(m.PriceEzafekar, qint64(9999 * 60 + 59) * 100 / 60);

    // 40 000 000 hours are 2 400 000 000 minutes, more than 32 bits hold with a sign; 10000:01
    // lies just beyond the bound.
    for (const QString &text : {QStringLiteral("40000000:00"), QStringLiteral("10000:01")}) {
        m.Ezafekar = text;
        try {
            ApplyAmountRules(m);
            QFAIL("a duration beyond the bound was priced");
        } catch (const EDurationTooLong &e) {
            // The message has to give both the line's name and the text as entered, so that the
            // user can find the value.
            QVERIFY2(e.message().contains(QStringLiteral("اضافه کار")) && e.message().contains(text),
                     qPrintable(e.message()));
        }
    }
    // The totals of a long range are 64-bit and written in full.
    QCOMPARE(PayslipMath::DurationText(qint64(40000000) * 60), QStringLiteral("40000000:00"));
}

void TestPayrollCore::moneyParserReadsPersianDigits_data()
{
    // Where `ok` is false the value is expected to be 0, so a refused text leaves no partial
    // number behind.
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<qint64>("value");
    QTest::newRow("ascii") << "3500000" << true << qint64(3500000);
    QTest::newRow("persian") << QString::fromUtf8("۳۵۰۰۰۰۰") << true << qint64(3500000);
    QTest::newRow("arabic-indic with separators") << QString::fromUtf8("٣٬٥٠٠٬٠٠٠") << true << qint64(3500000);
    // Fifteen nines is MaxAmount itself; the next number needs a sixteenth digit and is refused.
    QTest::newRow("15 digits") << "999999999999999" << true << MaxAmount;
    QTest::newRow("16 digits") << "1000000000000000" << false << qint64(0);
    QTest::newRow("sign") << "-5" << false << qint64(0);
    QTest::newRow("empty") << "" << false << qint64(0);
    QTest::newRow("letters") << "12a" << false << qint64(0);
}

void TestPayrollCore::moneyParserReadsPersianDigits()
{
    QFETCH(QString, text);
    bool ok = false;
    const qint64 v = Money::parse(text, &ok);
    QTEST(ok, "ok");
    QTEST(v, "value");
}

// ---- writes and the list ----------------------------------------------------------------

void TestPayrollCore::insertWritesEveryColumnAndEditRewritesItsOwnRow()
{
    // The record covers every column of the table but the key and the three never written.
    QSet<QString> covered;
    // Names are compared in lower case on both sides, so a difference in capitals between the
    // column lists and the schema does not matter.
    for (const auto &c : FasicalNumberColumns())
        covered.insert(QString::fromLatin1(c.column).toLower());
    for (const auto &c : FasicalTextColumns())
        covered.insert(QString::fromLatin1(c.column).toLower());
    QSet<QString> expected;
    for (const ColumnDef &c : FindTable(QStringLiteral("Fasical_tbl"))->columns)
        expected.insert(c.name.toLower());
    for (const char *never : {"fiscalid", "countopday", "countophour", "nationalcode"})
        expected.remove(QLatin1String(never));
    // The sets must be equal in both directions. A column added to the schema fails here until it
    // joins one of the column lists or the names removed above.
    QCOMPARE(covered, expected);

    TestHome home;
    TDM &dm = home.dm();
    // A second payslip that the edit further down must leave alone.
    const qint64 other = addPayslip(dm, 5, 1, 1, QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"), 1000, 30);

    // Every column gets a value of its own, so a column written from the wrong field shows.
    TFasicalMaper m;
    // Numbers run up from 101, and the texts begin "10:01", "11:02", so no two fields of a kind
    // hold the same value. The loops follow the column lists through pointers to members, so a new
    // column is covered without a change here.
    qint64 n = 101;
    for (const auto &c : FasicalNumberColumns())
        m.*c.member = n++;
    int t = 0;
    for (const auto &c : FasicalTextColumns())
        m.*c.member = QStringLiteral("%1:%2").arg(10 + t++).arg(t, 2, 10, QLatin1Char('0'));
    const qint64 id = InsertFasical(dm, m);
    QVERIFY(id > other);

    // Reads the whole row, because FasicalFromQuery() fills the record from all of its columns.
    auto load = [&](qint64 key) {
        TQuery q(dm);
        q.setSql(QStringLiteral("SELECT * FROM Fasical_tbl WHERE FiscalID = %1").arg(key));
        q.open();
        return FasicalFromQuery(q);
    };
    TFasicalMaper back = load(id);
    for (const auto &c : FasicalNumberColumns())
        QCOMPARE(back.*c.member, m.*c.member);
    for (const auto &c : FasicalTextColumns())
        QCOMPARE(back.*c.member, m.*c.member);

    // Beyond 32 bits as well, so the update is tested for wide amounts like the insert above.
    m.TotalPrice = 4444444444LL;
    m.UnderText = QStringLiteral("ویرایش شد");
    EditFasical(dm, id, m);
    back = load(id);
    QCOMPARE(back.TotalPrice, qint64(4444444444LL));
    QCOMPARE(back.UnderText, QStringLiteral("ویرایش شد"));
    // Still two rows: the edit changed its own and added none. The other payslip keeps the text
    // that addPayslip() gave it.
    QCOMPARE(count(dm, QStringLiteral("SELECT COUNT(*) FROM Fasical_tbl")), 2);
    QCOMPARE(load(other).UnderText, QStringLiteral("با تشکر از زحمات شما"));
}

void TestPayrollCore::editOfMissingPayslipRaises()
{
    TestHome home;
    // An update that matches no row is not an SQL error, so EditFasical() has to notice it and
    // raise.
    QVERIFY_THROWS_EXCEPTION(EDatabaseError, EditFasical(home.dm(), 77, TFasicalMaper{}));
    // The data module's shared query must not be left open by the failure, as later code uses the
    // same object.
    QCOMPARE(home.dm().Qry1().isOpen(), false);
}

void TestPayrollCore::listFilters()
{
    TestHome home;
    TDM &dm = home.dm();
    const qint64 period = addPeriod(dm, QStringLiteral("دوره ۱۴۰۳"));
    const qint64 shift = addShift(dm, period, QStringLiteral("شیفت صبح"));
    addPerson(dm, {11, QStringLiteral("علی"), QStringLiteral("رضایی")});
    addPerson(dm, {12, QStringLiteral("مریم"), QStringLiteral("احمدی")});
    const qint64 inside = addPayslip(dm, 11, period, shift, QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"), 1000, 31);
    // Starts inside the filter's range but ends after it.
    addPayslip(dm, 11, period, shift, QStringLiteral("1403/01/15"), QStringLiteral("1403/02/10"), 1000, 27);
    // Same range as the first payslip, so only the person tells the two apart.
    const qint64 otherPerson = addPayslip(dm, 12, period, shift, QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"), 2000, 31);
    // The employee of this payslip is gone: it still shows.
    const qint64 orphan = addPayslip(dm, 99, period + 5, shift + 5, QStringLiteral("1403/01/01"), QStringLiteral("1403/01/31"), 500, 10);

    // Returns the keys in the order the list gives them. The comparisons below therefore fix that
    // order too, here the order of insertion.
    auto ids = [&](const TFasicalFilter &filter) {
        TQuery q(dm);
        PrepareFasicalList(q, filter);
        q.open();
        QList<qint64> out;
        for (; !q.eof(); q.next())
            out << q.asInteger(QStringLiteral("FiscalID"));
        return out;
    };

    // An empty filter restricts nothing and gives all four payslips.
    QCOMPARE(ids({}).size(), 4);
    TFasicalFilter byDate;
    byDate.byDate = true;
    byDate.fromInt = 14030101;
    byDate.toInt = 14030131;
    // A payslip has to lie wholly within the range: the second one starts on 14030115 but ends on
    // 14030210, after 14030131, and is left out.
    QCOMPARE(ids(byDate), (QList<qint64>{inside, otherPerson, orphan}));
    TFasicalFilter both = byDate;
    both.byPerson = true;
    both.personalCode = 11;
    // The two conditions apply together: the date drops one payslip of person 11, and the code
    // drops the other people's.
    QCOMPARE(ids(both), (QList<qint64>{inside}));
    // A code typed by the user reaches the query as a parameter only.
    TFasicalFilter odd;
    odd.byPerson = true;
    odd.personalCode = 12;
    QCOMPARE(ids(odd), (QList<qint64>{otherPerson}));

    // The list joins the employee, shift and period; the employee's NationalCode, not the
    // payslip's empty column.
    TQuery q(dm);
    PrepareFasicalList(q, {});
    q.open();
    // The query stands on its first row after opening, which is the payslip of person 11 called
    // `inside` above.
    QCOMPARE(q.asString(QStringLiteral("ShiftTitle")), QStringLiteral("شیفت صبح"));
    QCOMPARE(q.asString(QStringLiteral("PeriodTitle")), QStringLiteral("دوره ۱۴۰۳"));
    QCOMPARE(q.asString(QStringLiteral("LastName")), QStringLiteral("رضایی"));
    // addPayslip() never sets a national code, so this value can only have come from the
    // employee's row.
    QCOMPARE(q.asString(QStringLiteral("NationalCode")), QStringLiteral("0012345678"));
    // Rows are counted from one, so 4 is the last payslip, the one without an employee. Its joined
    // name comes back empty and the row is still listed.
    QVERIFY(q.moveTo(4));
    QCOMPARE(q.asInteger(QStringLiteral("PersonalCode")), qint64(99));
    QVERIFY(q.asString(QStringLiteral("LastName")).isEmpty());
}

QTEST_GUILESS_MAIN(TestPayrollCore)
#include "tst_payroll_core.moc"
