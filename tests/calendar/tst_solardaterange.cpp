// Whole-range checks of the solar conversions: the direct Gregorian-to-solar conversion against
// the plain bisection on every Gregorian day of the accepted range (and past both ends), and
// every solar day from 1300/01/02 to 3000/12/30 mapped to consecutive Gregorian days and back.
#include "ReferenceBisection.h"
#include "calendar/core/SolarDate.h"

#include <QDate>
#include <QTest>

namespace {

QString gregorianText(const QDate &day)
{
    return day.toString(QStringLiteral("yyyy/MM/dd"));
}

} // namespace

// The slots go from the base upwards: first the year starts and leap flags, then Gregorian to
// solar against the reference, then the whole chain of solar days in both directions. Each slot
// counts its mismatches and compares the count with zero at the end, so one wrong day does not
// hide the later ones.
class TestSolarDateRange : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void yearLengthsMatchYearStarts();
    void gregorianToSolarMatchesBisection();
    void everySolarDayRoundTrips();
};

void TestSolarDateRange::yearLengthsMatchYearStarts()
{
    // The leap flag and the March day of JalCal agree over the whole break table: each year
    // starts its own length after the one before.
    int gy = 0;
    int march = 0;
    JalCal(-61, gy, march);
    // Julian day numbers turn the distance between two year starts into a plain subtraction.
    qint64 start = QDate(gy, 3, march).toJulianDay();
    int mismatches = 0;
    // The body asks JalCal for year + 1, so the loop ends at 3176 and 3177 is the last year looked
    // up.
    for (int year = -61; year < 3177; ++year) {
        JalCal(year + 1, gy, march);
        const qint64 next = QDate(gy, 3, march).toJulianDay();
        // The counter stands after && so it grows only on a real mismatch; all are counted but
        // only the first five are printed.
        if (next - start != Date_DaysPerYear(year, dbSolar) && mismatches++ < 5)
            qWarning("solar year %d: %lld days, leap flag says %d", year, next - start,
                     Date_DaysPerYear(year, dbSolar));
        start = next;
    }
    QCOMPARE(mismatches, 0);
}

void TestSolarDateRange::gregorianToSolarMatchesBisection()
{
    // The walk begins 21 days before the first accepted day, 1921/03/22, and ends 21 days after
    // the last, 3622/03/20, so refusals are compared as well as conversions.
    const QDate first(1921, 3, 1);
    const QDate last(3622, 4, 10);
    int days = 0;
    int mismatches = 0;
    int maxProbes = 0;
    for (QDate day = first; day <= last; day = day.addDays(1), ++days) {
        const QString g = gregorianText(day);
        const reference::BisectionResult expected = reference::gregorianToSolar(g);
        const QString actual = Date_GregorianToSolar(g);
        maxProbes = qMax(maxProbes, expected.probes);
        // A day on which the bisection did not meet its target counts as a mismatch even if both
        // texts agree.
        if ((!expected.met || actual != expected.solar) && mismatches++ < 10)
            qWarning("%s: bisection %s (met %d), library %s", qPrintable(g), qPrintable(expected.solar),
                     int(expected.met), qPrintable(actual));
    }
    QCOMPARE(mismatches, 0);
    // daysTo leaves out the starting day, hence the + 1.
    QCOMPARE(days, int(first.daysTo(last)) + 1);
    QVERIFY(maxProbes <= 13);

    // Both ends and past them, spelled out.
    QCOMPARE(Date_GregorianToSolar(QStringLiteral("1921/03/20")), INVALID_SOLAR_DATE);
    // This day is 1300/01/01, one day before the first accepted one, and is refused all the same.
    QCOMPARE(Date_GregorianToSolar(QStringLiteral("1921/03/21")), INVALID_SOLAR_DATE);
    QCOMPARE(Date_GregorianToSolar(QStringLiteral("1921/03/22")), QStringLiteral("1300/01/02"));
    QCOMPARE(Date_GregorianToSolar(QStringLiteral("3622/03/20")), QStringLiteral("3000/12/30"));
    QCOMPARE(Date_GregorianToSolar(QStringLiteral("3622/03/21")), INVALID_SOLAR_DATE);
    QCOMPARE(Date_GregorianToSolar(QStringLiteral("9999/12/31")), INVALID_SOLAR_DATE);
    QCOMPARE(reference::gregorianToSolar(QStringLiteral("3622/03/21")).solar, INVALID_SOLAR_DATE);
}

void TestSolarDateRange::everySolarDayRoundTrips()
{
    // 1300/01/02 is 1921/03/22; each following solar day must be the next Gregorian day.
    QDate expectedDay(1921, 3, 22);
    // The day before the first is used only for MoveDate and DaysBetween; it is not converted to
    // Gregorian here.
    QString previous = QStringLiteral("1300/01/01");
    int days = 0;
    int failures = 0;
    auto fail = [&failures](const QString &solar, const char *what, const QString &value) {
        if (failures++ < 10)
            qWarning("%s: %s gave %s", qPrintable(solar), what, qPrintable(value));
    };

    for (int year = 1300; year <= 3000; ++year) {
        for (int month = 1; month <= 12; ++month) {
            const int length = Date_DaysPerMonth(year, month, dbSolar);
            // Only the very first month starts at day 2; the header also counts the days for the
            // final check.
            for (int d = (year == 1300 && month == 1) ? 2 : 1; d <= length; ++d, ++days) {
                const QString solar = FormatDateText(year, month, d);
                const QString g = Date_SolarToGregorian(solar);
                if (g != gregorianText(expectedDay))
                    fail(solar, "SolarToGregorian", g);
                // The library's own result is converted back, not expectedDay, so a wrong g can be
                // reported twice.
                const QString back = Date_GregorianToSolar(g);
                if (back != solar)
                    fail(solar, "GregorianToSolar of its Gregorian day", back);
                const QString moved = Date_MoveDate(previous, 1, dbSolar);
                if (moved != solar)
                    fail(previous, "MoveDate by 1", moved);
                const int between = Date_DaysBetween(previous, solar, dbSolar);
                if (between != 1)
                    fail(solar, "DaysBetween from the day before", QString::number(between));
                // Both move on even after a failure, so one wrong day is not reported again for
                // all that follow.
                previous = solar;
                expectedDay = expectedDay.addDays(1);
            }
        }
    }
    QCOMPARE(failures, 0);
    QCOMPARE(previous, QStringLiteral("3000/12/30"));
    // The loop has already stepped past the last day, so one day is taken off again.
    QCOMPARE(gregorianText(expectedDay.addDays(-1)), QStringLiteral("3622/03/20"));
    QCOMPARE(days, int(QDate(1921, 3, 22).daysTo(QDate(3622, 3, 20))) + 1);
}

QTEST_APPLESS_MAIN(TestSolarDateRange)
#include "tst_solardaterange.moc"
