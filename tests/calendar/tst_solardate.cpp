// Solar calendar arithmetic: conversions both ways with their sentinels, validation, zero dates,
// month lengths, day counting and moving, the probe step of the search, names and intDate.
#include "calendar/core/SolarDate.h"
#include "common/Errors.h"

#include <QDate>
#include <QTest>
#include <functional>

namespace {

// The names as the program shows them (Arabic yeh U+064A).
const QString kMonthNames[12] = {
    QStringLiteral("فروردين"),
    QStringLiteral("ارديبهشت"),
    QStringLiteral("خرداد"),
    QStringLiteral("تير"),
    QStringLiteral("مرداد"),
    QStringLiteral("شهريور"),
    QStringLiteral("مهر"),
    QStringLiteral("آبان"),
    QStringLiteral("آذر"),
    QStringLiteral("دي"),
    QStringLiteral("بهمن"),
    QStringLiteral("اسفند"),
};
// Weekdays, Sunday first.
const QString kWeekdayNames[7] = {
    QStringLiteral("يک شنبه"),
    QStringLiteral("دو شنبه"),
    QStringLiteral("سه شنبه"),
    QStringLiteral("چهار شنبه"),
    QStringLiteral("پنج شنبه"),
    QStringLiteral("جمعه"),
    QStringLiteral("شنبه"),
};
} // namespace

// Most tests come as a pair: the _data slot declares typed columns and named rows, and the slot of
// the same name fetches one row per run and compares a single library call with it. Calendar bases
// travel as int and are cast back to TDateBase in the test body. Values streamed into a row must
// match the columns in order and type, so a new column means touching each row of its table.
class TestSolarDate : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void jalCal_data();
    void jalCal();
    void jalCalOutsideBreakTable();

    void solarToGregorian_data();
    void solarToGregorian();
    void gregorianToSolar_data();
    void gregorianToSolar();

    void isValidDate_data();
    void isValidDate();
    void isZeroValidDate_data();
    void isZeroValidDate();

    void daysPerMonth_data();
    void daysPerMonth();
    void daysPerYearAndLeap();
    void daysOfYear_data();
    void daysOfYear();

    void moveDate_data();
    void moveDate();
    void minimalMoveDateSolar_data();
    void minimalMoveDateSolar();
    void daysBetween_data();
    void daysBetween();

    void currentDate();
    void namesAndIntDate();
    void weekdays_data();
    void weekdays();

    void nonNumericFieldsRaise_data();
    void nonNumericFieldsRaise();
    void blanksAroundFieldDigitsAreAccepted();
};

// The last two columns say when the solar year starts: the Gregorian year, which is the solar year
// + 621, and the day in March of 1 Farvardin. For 1403 that is 2024 and 20, so 1 Farvardin 1403
// falls on 2024/03/20.
void TestSolarDate::jalCal_data()
{
    QTest::addColumn<int>("solarYear");
    QTest::addColumn<bool>("leap");
    QTest::addColumn<int>("gregorianYear");
    QTest::addColumn<int>("march");

    QTest::newRow("1399 leap, starts 2020/03/20") << 1399 << true << 2020 << 20;
    QTest::newRow("1400 starts 2021/03/21") << 1400 << false << 2021 << 21;
    QTest::newRow("1402") << 1402 << false << 2023 << 21;
    QTest::newRow("1403 leap") << 1403 << true << 2024 << 20;
    QTest::newRow("1300 leap, starts 1921/03/21") << 1300 << true << 1921 << 21;
    // Starting on 3621/03/20 with 366 days, the year 3000 ends on 3622/03/20, the upper limit used
    // by both conversion tables.
    QTest::newRow("3000 leap, last year converted") << 3000 << true << 3621 << 20;
}

void TestSolarDate::jalCal()
{
    QFETCH(int, solarYear);
    QFETCH(bool, leap);
    QFETCH(int, gregorianYear);
    QFETCH(int, march);

    int gy = 0;
    int day = 0;
    // JalCal returns the leap flag and fills the start year and March day through its reference
    // arguments. The last comparison makes sure that Date_IsLeapYear agrees with it.
    QCOMPARE(JalCal(solarYear, gy, day), leap);
    QCOMPARE(gy, gregorianYear);
    QCOMPARE(day, march);
    QCOMPARE(Date_IsLeapYear(solarYear, dbSolar), leap);
}

// Pins both ends of the accepted years: -61 and 3177 work, while -62 and 3178 raise EJalCalError.
void TestSolarDate::jalCalOutsideBreakTable()
{
    int gy = 0;
    int march = 0;
    JalCal(-61, gy, march);
    JalCal(3177, gy, march);
    QCOMPARE(gy, 3177 + 621);
    // Written out as try and catch, not with the macro used below, because the message of the
    // exception is compared as well. QFAIL returns from the test if nothing was thrown.
    try {
        JalCal(3178, gy, march);
        QFAIL("JalCal(3178) returned");
    } catch (const EJalCalError &e) {
        QCOMPARE(e.message(), QStringLiteral("error"));
    }
    QVERIFY_THROWS_EXCEPTION(EJalCalError, JalCal(-62, gy, march));
    // Only month 12 needs the leap rule, so only it reaches the table.
    QVERIFY_THROWS_EXCEPTION(EJalCalError, Date_IsValidDate(QStringLiteral("9999/12/29"), dbSolar));
    // Months 7 to 11 have 30 days in each year, so this date can be judged although 9999 lies far
    // outside the table.
    QVERIFY(Date_IsValidDate(QStringLiteral("9999/11/30"), dbSolar));
}

// A text that can't be converted gives 1921/03/21, the Gregorian day of 1300/01/01. A caller can't
// tell this sentinel from a real result for 1300/01/01, so the first date with a distinct result
// is 1300/01/02. With allowZero, a zero date gives its own sentinel instead.
void TestSolarDate::solarToGregorian_data()
{
    QTest::addColumn<QString>("solar");
    QTest::addColumn<bool>("allowZero");
    QTest::addColumn<QString>("gregorian");

    QTest::newRow("1399/12/30 leap day") << "1399/12/30" << false << "2021/03/20";
    QTest::newRow("1400/12/30 no such day") << "1400/12/30" << false << "1921/03/21";
    QTest::newRow("1400/12/29") << "1400/12/29" << false << "2022/03/20";
    QTest::newRow("1400/01/01") << "1400/01/01" << false << "2021/03/21";
    QTest::newRow("1300/01/01 lower bound exclusive") << "1300/01/01" << false << "1921/03/21";
    QTest::newRow("1300/01/02 first converted") << "1300/01/02" << false << "1921/03/22";
    QTest::newRow("below the range") << "1299/12/29" << false << "1921/03/21";
    // The upper end is inclusive, unlike the lower one: 3000/12/30 still converts, and the next
    // text up falls back to the sentinel.
    QTest::newRow("3000/12/30 last day") << "3000/12/30" << false << "3622/03/20";
    QTest::newRow("3000/12/31 beyond") << "3000/12/31" << false << "1921/03/21";
    QTest::newRow("3001/01/01 beyond") << "3001/01/01" << false << "1921/03/21";
    // The fields are readable, but the length must be exactly ten characters, with month and day
    // padded to two places.
    QTest::newRow("nine characters") << "1399/1/01" << false << "1921/03/21";
    QTest::newRow("eleven characters") << "1399/01/011" << false << "1921/03/21";
    QTest::newRow("empty") << "" << false << "1921/03/21";
    QTest::newRow("month 13") << "1399/13/01" << false << "1921/03/21";
    QTest::newRow("month 7 day 31") << "1399/07/31" << false << "1921/03/21";
    QTest::newRow("day 0") << "1399/07/00" << false << "1921/03/21";
    // Six months of 31 days lie before month 7, so this is 186 days after 2020/03/20, which is
    // 2020/09/22.
    QTest::newRow("first day of month 7") << "1399/07/01" << false << "2020/09/22";
    // The zero sentinel has five digits in the year part, eleven characters in all, so it differs
    // in length from an ordinary date and must be compared as written.
    QTest::newRow("zero date allowed") << "0000/00/00" << true << "00000/00/00";
    QTest::newRow("zero date not allowed") << "0000/00/00" << false << "1921/03/21";
    QTest::newRow("day 0 allowed as zero") << "1399/07/00" << true << "00000/00/00";
    QTest::newRow("month 0 allowed as zero") << "1399/00/15" << true << "00000/00/00";
    // Allowing zeros does not excuse other faults in the text: with month 13 it is no zero date,
    // and the ordinary sentinel comes back.
    QTest::newRow("month 13 day 0 is no zero date") << "1399/13/00" << true << "1921/03/21";
    QTest::newRow("real date with zero allowed") << "1399/12/30" << true << "2021/03/20";
    // The range test comes before the fields are read.
    QTest::newRow("empty masked edit") << "    /  /  " << false << "1921/03/21";
}

void TestSolarDate::solarToGregorian()
{
    QFETCH(QString, solar);
    QFETCH(bool, allowZero);
    QFETCH(QString, gregorian);
    QCOMPARE(Date_SolarToGregorian(solar, allowZero), gregorian);
}

// The mirror of the table above, with 1300/01/01 as the sentinel for text that is out of range, of
// the wrong length or names no day. The lower bound 1921/03/21 gives the same value, so there too
// the result alone does not show which case applied.
void TestSolarDate::gregorianToSolar_data()
{
    QTest::addColumn<QString>("gregorian");
    QTest::addColumn<QString>("solar");

    QTest::newRow("1921/03/21 lower bound exclusive") << "1921/03/21" << "1300/01/01";
    QTest::newRow("1921/03/22") << "1921/03/22" << "1300/01/02";
    QTest::newRow("2021/03/21") << "2021/03/21" << "1400/01/01";
    QTest::newRow("2021/03/20") << "2021/03/20" << "1399/12/30";
    QTest::newRow("2020/02/30 no such day") << "2020/02/30" << "1300/01/01";
    QTest::newRow("2021/02/29 no such day") << "2021/02/29" << "1300/01/01";
    QTest::newRow("3622/03/21 beyond") << "3622/03/21" << "1300/01/01";
    QTest::newRow("3622/03/20 last day") << "3622/03/20" << "3000/12/30";
    // January to mid-March still belongs to the solar year that began the spring before. From
    // 3621/03/20 it is 287 days to this date, so it is day 288: 288 - 186 - 90 = 12, the 12th of
    // month 10.
    QTest::newRow("3622/01/01 in the last year") << "3622/01/01" << "3000/10/12";
    QTest::newRow("below the range") << "1900/01/01" << "1300/01/01";
    QTest::newRow("nine characters") << "2021/3/21" << "1300/01/01";
    QTest::newRow("empty") << "" << "1300/01/01";
    QTest::newRow("2020/09/22") << "2020/09/22" << "1399/07/01";
    // 1402 has 365 days from 2023/03/21, and with 29 February 2024 among them it ends on 03/19.
    // One day more would be 1403/01/01.
    QTest::newRow("2024/03/19 last day of 1402") << "2024/03/19" << "1402/12/29";
    QTest::newRow("2025/03/20 leap day of 1403") << "2025/03/20" << "1403/12/30";
    QTest::newRow("2024/02/29") << "2024/02/29" << "1402/12/10";
}

void TestSolarDate::gregorianToSolar()
{
    QFETCH(QString, gregorian);
    QFETCH(QString, solar);
    QCOMPARE(Date_GregorianToSolar(gregorian), solar);
}

// Validation is wider than conversion: it sets no 1300 to 3000 limit on solar years, so a date can
// be valid here and still convert to the sentinel.
void TestSolarDate::isValidDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("valid");

    QTest::newRow("solar 1399/12/30 leap") << "1399/12/30" << int(dbSolar) << true;
    QTest::newRow("solar 1400/12/30") << "1400/12/30" << int(dbSolar) << false;
    QTest::newRow("solar 1400/12/29") << "1400/12/29" << int(dbSolar) << true;
    // Month lengths change after month 6: months 1 to 6 have 31 days, 7 to 11 have 30. The same
    // day 31 is therefore valid here and invalid in the next row.
    QTest::newRow("solar 1399/06/31") << "1399/06/31" << int(dbSolar) << true;
    QTest::newRow("solar 1399/07/31") << "1399/07/31" << int(dbSolar) << false;
    QTest::newRow("solar 1399/11/30") << "1399/11/30" << int(dbSolar) << true;
    QTest::newRow("solar 1399/01/32") << "1399/01/32" << int(dbSolar) << false;
    QTest::newRow("solar day 0") << "1399/01/00" << int(dbSolar) << false;
    QTest::newRow("solar month 0") << "1399/00/10" << int(dbSolar) << false;
    QTest::newRow("solar month 13") << "1399/13/01" << int(dbSolar) << false;
    QTest::newRow("solar year not limited") << "0005/01/01" << int(dbSolar) << true;
    // Solar year 0 counts as valid, while year 0 in the Gregorian base, further down, does not.
    QTest::newRow("solar year 0") << "0000/03/03" << int(dbSolar) << true;
    QTest::newRow("solar nine characters") << "1399/1/01" << int(dbSolar) << false;
    QTest::newRow("solar eleven characters") << "1399/01/011" << int(dbSolar) << false;
    // "-1" fills the two places of the day, so the length is right and the field reads as a
    // number. Only the range check can reject it.
    QTest::newRow("solar negative day") << "1399/01/-1" << int(dbSolar) << false;
    QTest::newRow("gregorian 2020/02/29") << "2020/02/29" << int(dbGregorian) << true;
    QTest::newRow("gregorian 2021/02/29") << "2021/02/29" << int(dbGregorian) << false;
    // 1900 and 2000 cover the century rule: a year divisible by 100 is a leap year only if 400
    // divides it as well.
    QTest::newRow("gregorian 1900/02/29") << "1900/02/29" << int(dbGregorian) << false;
    QTest::newRow("gregorian 2000/02/29") << "2000/02/29" << int(dbGregorian) << true;
    QTest::newRow("gregorian 2021/04/31") << "2021/04/31" << int(dbGregorian) << false;
    QTest::newRow("gregorian 2021/12/31") << "2021/12/31" << int(dbGregorian) << true;
    QTest::newRow("gregorian month 13") << "2021/13/01" << int(dbGregorian) << false;
    QTest::newRow("gregorian year 0") << "0000/01/01" << int(dbGregorian) << false;
    QTest::newRow("gregorian short") << "2021/1/01" << int(dbGregorian) << false;
}

void TestSolarDate::isValidDate()
{
    QFETCH(QString, date);
    QFETCH(int, base);
    QFETCH(bool, valid);
    QCOMPARE(Date_IsValidDate(date, TDateBase(base)), valid);
}

// A zero date is a ten-character solar text with at least one field equal to zero, where the month
// is at most 12 and the day at most 31. The Gregorian base knows no zero dates, not even for
// 0000/00/00.
void TestSolarDate::isZeroValidDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("zero");

    QTest::newRow("0000/00/00 solar") << "0000/00/00" << int(dbSolar) << true;
    QTest::newRow("0000/00/00 gregorian") << "0000/00/00" << int(dbGregorian) << false;
    QTest::newRow("day 0, month 12") << "1399/12/00" << int(dbSolar) << true;
    QTest::newRow("day 0, month 13") << "1399/13/00" << int(dbSolar) << false;
    // Negative fields are compared as unsigned numbers, so -1 becomes a huge value and fails the
    // upper limit. A signed comparison with the upper limit alone would let it through.
    QTest::newRow("day 0, month -1 (unsigned)") << "1399/-1/00" << int(dbSolar) << false;
    QTest::newRow("month 0, day 31") << "1399/00/31" << int(dbSolar) << true;
    QTest::newRow("month 0, day 32") << "1399/00/32" << int(dbSolar) << false;
    QTest::newRow("month 0, day -5 (unsigned)") << "1399/00/-5" << int(dbSolar) << false;
    // Day 31 passes although month 12 has at most 30 days: the limit of 31 is the same for each
    // month. The zero year alone makes this a zero date.
    QTest::newRow("year 0, real month and day") << "0000/12/31" << int(dbSolar) << true;
    QTest::newRow("year 0, month 13") << "0000/13/01" << int(dbSolar) << false;
    QTest::newRow("year 0, day 32") << "0000/01/32" << int(dbSolar) << false;
    QTest::newRow("year 0, month -1 (unsigned)") << "0000/-1/05" << int(dbSolar) << false;
    // No field is zero, so a valid date is not a zero date; the two checks answer different
    // questions.
    QTest::newRow("real date") << "1399/07/05" << int(dbSolar) << false;
    QTest::newRow("nine characters") << "000/00/00" << int(dbSolar) << false;
    QTest::newRow("eleven characters") << "00000/00/00" << int(dbSolar) << false;
}

void TestSolarDate::isZeroValidDate()
{
    QFETCH(QString, date);
    QFETCH(int, base);
    QFETCH(bool, zero);
    QCOMPARE(Date_IsZeroValidDate(date, TDateBase(base)), zero);
}

// A month outside 1 to 12 gives 0 days instead of an error, so callers that sum or divide by the
// result must expect it.
void TestSolarDate::daysPerMonth_data()
{
    QTest::addColumn<int>("year");
    QTest::addColumn<int>("month");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("days");

    QTest::newRow("solar 1403/12 leap") << 1403 << 12 << int(dbSolar) << 30;
    QTest::newRow("solar 1402/12") << 1402 << 12 << int(dbSolar) << 29;
    QTest::newRow("solar month 13") << 1402 << 13 << int(dbSolar) << 0;
    QTest::newRow("solar month 0") << 1402 << 0 << int(dbSolar) << 0;
    QTest::newRow("solar month 1") << 1402 << 1 << int(dbSolar) << 31;
    QTest::newRow("solar month 6") << 1402 << 6 << int(dbSolar) << 31;
    QTest::newRow("solar month 7") << 1402 << 7 << int(dbSolar) << 30;
    QTest::newRow("solar month 11") << 1402 << 11 << int(dbSolar) << 30;
    QTest::newRow("gregorian 2020/02") << 2020 << 2 << int(dbGregorian) << 29;
    // 2100 is divisible by 100 but not by 400, so February keeps 28 days; 2000 in the next row
    // gets 29.
    QTest::newRow("gregorian 2100/02") << 2100 << 2 << int(dbGregorian) << 28;
    QTest::newRow("gregorian 2000/02") << 2000 << 2 << int(dbGregorian) << 29;
    QTest::newRow("gregorian 2021/04") << 2021 << 4 << int(dbGregorian) << 30;
    QTest::newRow("gregorian 2021/12") << 2021 << 12 << int(dbGregorian) << 31;
}

void TestSolarDate::daysPerMonth()
{
    QFETCH(int, year);
    QFETCH(int, month);
    QFETCH(int, base);
    QFETCH(int, days);
    QCOMPARE(Date_DaysPerMonth(year, month, TDateBase(base)), days);
}

void TestSolarDate::daysPerYearAndLeap()
{
    QCOMPARE(Date_DaysPerYear(1399, dbSolar), 366);
    QCOMPARE(Date_DaysPerYear(1400, dbSolar), 365);
    QCOMPARE(Date_DaysPerYear(2000, dbGregorian), 366);
    QCOMPARE(Date_DaysPerYear(1900, dbGregorian), 365);
    QCOMPARE(Date_DaysPerYear(2024, dbGregorian), 366);
    QVERIFY(!Date_IsLeapYear(2023, dbGregorian));
    // Over one 33-year cycle of the current era there are eight leap years.
    int leaps = 0;
    // The upper bound is exclusive: 1400 to 1432 are the 33 years.
    for (int year = 1400; year < 1433; ++year)
        leaps += Date_IsLeapYear(year, dbSolar) ? 1 : 0;
    QCOMPARE(leaps, 8);
}

// Ordinals start at 1, so the last day of a leap year is 366.
void TestSolarDate::daysOfYear_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("ordinal");

    QTest::newRow("solar first day") << "1399/01/01" << int(dbSolar) << 1;
    // Six months of 31 days come first: 6 * 31 + 1 = 187.
    QTest::newRow("solar 1399/07/01") << "1399/07/01" << int(dbSolar) << 187;
    QTest::newRow("solar 1399/12/30") << "1399/12/30" << int(dbSolar) << 366;
    // An impossible month gives 0, a value no real day has. A field that is no number raises
    // instead, as nonNumericFieldsRaise() shows.
    QTest::newRow("solar month 13 gives 0") << "1399/13/05" << int(dbSolar) << 0;
    QTest::newRow("solar month 0 gives 0") << "1399/00/05" << int(dbSolar) << 0;
    QTest::newRow("gregorian 2020/12/31") << "2020/12/31" << int(dbGregorian) << 366;
    // 31 + 28 + 1 = 60 in an ordinary year.
    QTest::newRow("gregorian 2021/03/01") << "2021/03/01" << int(dbGregorian) << 60;
}

void TestSolarDate::daysOfYear()
{
    QFETCH(QString, date);
    QFETCH(int, base);
    QFETCH(int, ordinal);
    QCOMPARE(Date_DaysOfYear(date, TDateBase(base)), ordinal);
}

// Solar moves behave like a trip through the Gregorian calendar and back, sentinels included: an
// unusable start counts as 1300/01/01, and a result outside the range comes back as 1300/01/01.
void TestSolarDate::moveDate_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("days");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("moved");

    QTest::newRow("1399/12/30 + 1") << "1399/12/30" << 1 << int(dbSolar) << "1400/01/01";
    QTest::newRow("1400/01/01 - 1") << "1400/01/01" << -1 << int(dbSolar) << "1399/12/30";
    QTest::newRow("1400/12/29 + 1") << "1400/12/29" << 1 << int(dbSolar) << "1401/01/01";
    // Moving by 0 leaves a valid date alone but still normalises an invalid one, as the next row
    // shows.
    QTest::newRow("valid date + 0 unchanged") << "1402/11/03" << 0 << int(dbSolar) << "1402/11/03";
    QTest::newRow("invalid 1400/13/01 + 0") << "1400/13/01" << 0 << int(dbSolar) << "1300/01/01";
    // The start falls back to 1300/01/01 and the move is still applied: five days later is
    // 1300/01/06. The caller gets a plausible date and no error.
    QTest::newRow("invalid 1400/13/01 + 5") << "1400/13/01" << 5 << int(dbSolar) << "1300/01/06";
    QTest::newRow("1399/06/31 + 1") << "1399/06/31" << 1 << int(dbSolar) << "1399/07/01";
    // 1399 has 366 days, so 365 days from the 10th of month 5 stop one day short of the same day
    // in 1400.
    QTest::newRow("over the leap day") << "1399/05/10" << 365 << int(dbSolar) << "1400/05/09";
    // Moving past the last day does not stay at the upper end: the result drops to the lower one.
    QTest::newRow("beyond the upper end") << "3000/12/30" << 1 << int(dbSolar) << "1300/01/01";
    QTest::newRow("onto the lower end") << "1300/01/02" << -1 << int(dbSolar) << "1300/01/01";
    QTest::newRow("gregorian leap day") << "2020/02/28" << 1 << int(dbGregorian) << "2020/02/29";
    QTest::newRow("gregorian back over a year") << "2021/01/01" << -1 << int(dbGregorian) << "2020/12/31";
    QTest::newRow("gregorian 0") << "2021/06/15" << 0 << int(dbGregorian) << "2021/06/15";
}

void TestSolarDate::moveDate()
{
    QFETCH(QString, date);
    QFETCH(int, days);
    QFETCH(int, base);
    QFETCH(QString, moved);
    QCOMPARE(Date_MoveDate(date, days, TDateBase(base)), moved);
}

// This move is coarser than Date_MoveDate. It spends the step on whole years, then whole months,
// then days, and does not carry a day overflow exactly. It suits the probes of a search, which
// check each result, but not exact date arithmetic.
void TestSolarDate::minimalMoveDateSolar_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<int>("step");
    QTest::addColumn<QString>("probe");

    QTest::newRow("step 0") << "1399/01/01" << 0 << "1399/01/01";
    QTest::newRow("one leap year") << "1399/01/01" << 366 << "1400/01/01";
    // A year is measured from the start date, not from 1 Farvardin: 1399/06/15 to 1400/06/15
    // passes the leap day 1399/12/30, so it takes 366 days.
    QTest::newRow("years measured from mid-year") << "1399/06/15" << 366 << "1400/06/15";
    QTest::newRow("one ordinary year") << "1400/06/15" << 365 << "1401/06/15";
    QTest::newRow("a 31-day month") << "1399/06/15" << 31 << "1399/07/15";
    QTest::newRow("a 30-day month") << "1399/07/15" << 30 << "1399/08/15";
    QTest::newRow("into the next month") << "1399/01/31" << 1 << "1399/02/01";
    // 20 + 15 = 35 is past the 31 days of month 1, and the result is the first of month 2. An
    // exact move would give 1399/02/04.
    QTest::newRow("excess not carried") << "1399/01/20" << 15 << "1399/02/01";
    // The same cut-off at the end of a year: 25 + 10 = 35 exceeds the 30 days of month 12 in the
    // leap year 1399, which gives the first day of 1400.
    QTest::newRow("excess not carried over the year end") << "1399/12/25" << 10 << "1400/01/01";
    QTest::newRow("month 12 of a leap year") << "1399/12/29" << 1 << "1399/12/30";
    QTest::newRow("month 12 of an ordinary year") << "1400/12/29" << 1 << "1401/01/01";
    QTest::newRow("months wrap into the next year") << "1399/12/10" << 30 << "1400/01/10";
    // Months 1 to 3 use up 93 of the 100 days and lead to 1399/04/05; the remaining 7 give the
    // 12th.
    QTest::newRow("several months") << "1399/01/05" << 100 << "1399/04/12";
}

void TestSolarDate::minimalMoveDateSolar()
{
    QFETCH(QString, date);
    QFETCH(int, step);
    QFETCH(QString, probe);
    QCOMPARE(MinimalMoveDateSolar(date, step), probe);
}

// Counts the days from the first date to the second, without the first day itself, so equal dates
// give 0. The two bases differ for reversed arguments: solar results keep a sign within one year,
// Gregorian results are positive either way.
void TestSolarDate::daysBetween_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("days");

    QTest::newRow("1399/01/01 to 1400/01/01") << "1399/01/01" << "1400/01/01" << int(dbSolar) << 366;
    QTest::newRow("same day") << "1399/07/05" << "1399/07/05" << int(dbSolar) << 0;
    QTest::newRow("consecutive days") << "1399/12/30" << "1400/01/01" << int(dbSolar) << 1;
    // 1399 is the leap year of the four; 1400 to 1402 are ordinary, so the sum is 1461.
    QTest::newRow("across several years") << "1399/01/01" << "1403/01/01" << int(dbSolar) << 366 + 365 + 365 + 365;
    // Within one year the result is the difference of the day numbers: 1 - 10 = -9.
    QTest::newRow("later date first, same year") << "1399/05/10" << "1399/05/01" << int(dbSolar) << -9;
    // An earlier year second: the formula's value, not a day count.
    QTest::newRow("later date first, earlier year") << "1400/01/01" << "1399/12/30" << int(dbSolar) << 730;
    QTest::newRow("gregorian forward") << "2021/03/20" << "2021/03/21" << int(dbGregorian) << 1;
    QTest::newRow("gregorian backward is positive") << "2021/03/21" << "2021/03/20" << int(dbGregorian) << 1;
    QTest::newRow("gregorian leap year") << "2020/01/01" << "2021/01/01" << int(dbGregorian) << 366;
}

void TestSolarDate::daysBetween()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, base);
    QFETCH(int, days);
    QCOMPARE(Date_DaysBetween(first, second, TDateBase(base)), days);
}

void TestSolarDate::currentDate()
{
    // Read the clock around the call so a midnight in between cannot fail the test.
    const QDate before = QDate::currentDate();
    const QString gregorian = Date_CurrentDate(dbGregorian);
    const QString solar = Date_CurrentDate(dbSolar);
    const QDate after = QDate::currentDate();

    // Both days are accepted for each call separately, since midnight may also fall between the
    // Gregorian and the solar call.
    const QStringList days = {before.toString(QStringLiteral("yyyy/MM/dd")),
                              after.toString(QStringLiteral("yyyy/MM/dd"))};
    QVERIFY2(days.contains(gregorian), qPrintable(gregorian));
    QVERIFY2(Date_IsValidDate(solar, dbSolar), qPrintable(solar));
    // There is no fixed solar value to compare with, so the result is converted back and checked
    // against the clock. The validity check above matters first: an invalid text would come back
    // as the sentinel.
    const QString back = Date_SolarToGregorian(solar);
    QVERIFY2(days.contains(back), qPrintable(solar + QStringLiteral(" -> ") + back));
}

void TestSolarDate::namesAndIntDate()
{
    for (int month = 1; month <= 12; ++month)
        QCOMPARE(Date_SolarMonthName(month), kMonthNames[month - 1]);
    // Month numbers outside 1 to 12 give an empty name, not an error and not a read past the
    // table.
    QCOMPARE(Date_SolarMonthName(0), QString());
    QCOMPARE(Date_SolarMonthName(13), QString());
    // Arabic yeh, never the Persian one.
    QVERIFY(Date_SolarMonthName(1).contains(QChar(0x064A)));
    QVERIFY(!Date_SolarMonthName(1).contains(QChar(0x06CC)));

    // The day keeps its leading zero in the full name, and index 6 is month 7 because the table
    // starts at 0.
    QCOMPARE(Date_SolarFullName(QStringLiteral("1399/07/05")),
             QStringLiteral("05 ") + kMonthNames[6] + QStringLiteral(" 1399"));
    QCOMPARE(Date_SolarFullName(QStringLiteral("1402/12/29")),
             QStringLiteral("29 ") + kMonthNames[11] + QStringLiteral(" 1402"));

    // The slashes are dropped and the padding stays, which gives eight digits. This fixed width is
    // what makes the integers sort like the dates.
    QCOMPARE(intDate(QStringLiteral("1402/11/03")), QStringLiteral("14021103"));
    QCOMPARE(intDate(QStringLiteral("1399/05/12")), QStringLiteral("13990512"));
    // Zero month and day are passed through unchecked, so such a text can serve as a lower bound
    // below each real day of the year 1300.
    QCOMPARE(intDate(QStringLiteral("1300/00/00")).toInt(), 13000000);
    // Ordering by the integer is the ordering of the dates.
    QVERIFY(intDate(QStringLiteral("1399/12/30")).toInt() < intDate(QStringLiteral("1400/01/01")).toInt());
}

// Weekdays run from 1 for Sunday to 7 for Saturday, matching kWeekdayNames with an offset of one.
void TestSolarDate::weekdays_data()
{
    QTest::addColumn<QString>("solar");
    QTest::addColumn<int>("weekday");

    QTest::newRow("1400/01/01 Sunday") << "1400/01/01" << 1;
    QTest::newRow("1399/12/30 Saturday") << "1399/12/30" << 7;
    QTest::newRow("1399/12/29 Friday") << "1399/12/29" << 6;
    // 1300/01/01 converts to the sentinel value, but that value is also its true Gregorian day, so
    // the weekday is right: 1921/03/21 was a Monday.
    QTest::newRow("1300/01/01 Monday") << "1300/01/01" << 2;
    QTest::newRow("1402/11/03 Tuesday") << "1402/11/03" << 3;
}

void TestSolarDate::weekdays()
{
    QFETCH(QString, solar);
    QFETCH(int, weekday);

    // The number, the name function and the IRDaysOfWeek array are checked against one row, so the
    // three can't drift apart in order or spelling.
    QCOMPARE(SolarDayOfWeek(solar), weekday);
    QCOMPARE(SolarWeekdayName(solar), kWeekdayNames[weekday - 1]);
    QCOMPARE(IRDaysOfWeek[weekday - 1], kWeekdayNames[weekday - 1]);
    // Pins the code points of the first name: Arabic yeh U+064A followed by the Persian kaf
    // U+06A9. The mix is easy to lose when an editor or keyboard layout replaces look-alike
    // letters, and stored or compared names would then stop matching.
    if (weekday == 1) {
        QCOMPARE(IRDaysOfWeek[0].at(0), QChar(0x064A));
        QCOMPARE(IRDaysOfWeek[0].at(1), QChar(0x06A9));
    }
}

// Each row stores a call instead of a value. It must not run while the table is built, so that the
// exception is raised inside the test body where it is expected.
void TestSolarDate::nonNumericFieldsRaise_data()
{
    QTest::addColumn<std::function<void()>>("call");

    // Text of a masked edit left empty. The lambdas capture it by value because they run after
    // this function has returned and its locals are gone.
    const QString blank = QStringLiteral("    /  /  ");
    // The length is ten, so validation goes on to read the fields and raises. It does not answer
    // false, so callers must deal with an empty edit before asking.
    QTest::newRow("IsValidDate solar, empty edit") << std::function<void()>([blank] { Date_IsValidDate(blank, dbSolar); });
    QTest::newRow("IsValidDate gregorian, letters")
        << std::function<void()>([] { Date_IsValidDate(QStringLiteral("2021/0a/01"), dbGregorian); });
    QTest::newRow("IsZeroValidDate")
        << std::function<void()>([] { Date_IsZeroValidDate(QStringLiteral("abcd/ef/gh"), dbSolar); });
    // "14xx" sorts between the two limits, so the text passes the range test and the failure comes
    // from reading the year. Text outside the limits would give the sentinel without an error.
    QTest::newRow("SolarToGregorian, in-range text")
        << std::function<void()>([] { Date_SolarToGregorian(QStringLiteral("14xx/01/01")); });
    // The same blank text gives the sentinel when zeros are not allowed. Here the zero test reads
    // the fields before the range test, so the call raises.
    QTest::newRow("SolarToGregorian, zero check")
        << std::function<void()>([blank] { Date_SolarToGregorian(blank, true); });
    QTest::newRow("GregorianToSolar, in-range text")
        << std::function<void()>([] { Date_GregorianToSolar(QStringLiteral("2021/0a/01")); });
    QTest::newRow("DaysBetween solar")
        << std::function<void()>([blank] { Date_DaysBetween(QStringLiteral("1399/01/01"), blank, dbSolar); });
    QTest::newRow("DaysOfYear solar")
        << std::function<void()>([] { Date_DaysOfYear(QStringLiteral("1399/ab/01"), dbSolar); });
    QTest::newRow("MinimalMoveDateSolar") << std::function<void()>([blank] { MinimalMoveDateSolar(blank, 3); });
    QTest::newRow("MoveDate solar, in-range text")
        << std::function<void()>([] { Date_MoveDate(QStringLiteral("1399/0x/01"), 1, dbSolar); });
    QTest::newRow("SolarFullName month")
        << std::function<void()>([] { Date_SolarFullName(QStringLiteral("1399/xx/01")); });
    // "1399/5" is too short to hold a day field. Counting the day of the year has no length check
    // that answers quietly, so this raises as well.
    QTest::newRow("short text") << std::function<void()>([] { Date_DaysOfYear(QStringLiteral("1399/5"), dbSolar); });
    // A Gregorian text that names no day fails like a field that is no number.
    QTest::newRow("MoveDate gregorian, no such day")
        << std::function<void()>([] { Date_MoveDate(QStringLiteral("2021/02/30"), 1, dbGregorian); });
    // Gregorian day counting needs real days, unlike the solar move, which replaces an unusable
    // start with the sentinel.
    QTest::newRow("DaysBetween gregorian, no such day")
        << std::function<void()>([] { Date_DaysBetween(QStringLiteral("2021/02/30"), QStringLiteral("2021/03/01"), dbGregorian); });
}

void TestSolarDate::nonNumericFieldsRaise()
{
    QFETCH(std::function<void()>, call);
    // Other exception types do not satisfy the macro, so a call that fails in another way still
    // fails the test.
    QVERIFY_THROWS_EXCEPTION(EConvertError, call());
}

void TestSolarDate::blanksAroundFieldDigitsAreAccepted()
{
    // A half-filled masked edit ("1399/ 7/ 5") reads like the integer conversion does.
    QVERIFY(Date_IsValidDate(QStringLiteral("1399/ 7/ 5"), dbSolar));
    // The blanks do not disturb the range test, because the year digits already decide the text
    // comparison. The date is read as 1399/07/05, four days after 2020/09/22.
    QCOMPARE(Date_SolarToGregorian(QStringLiteral("1399/ 7/ 5")), QStringLiteral("2020/09/26"));
    // Blanks after the digit are accepted too: 6 * 31 + 5 = 191.
    QCOMPARE(Date_DaysOfYear(QStringLiteral("1399/7 /5 "), dbSolar), 191);
}

// Runs without an application object, which is enough for string and date functions. A test that
// needs an event loop or widgets would need another main macro.
QTEST_APPLESS_MAIN(TestSolarDate)
#include "tst_solardate.moc"
