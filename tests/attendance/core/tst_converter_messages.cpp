// The converters below the windows (dates, times, numbers, the daily engine's range, a
// database column) refuse a value with two texts: the English one the command line prints,
// and a Persian one for the window's message box that names the value and the box or field
// it belongs to, and says how it is written.
#include "attendance/core/Attendance.h"
#include "attendance/core/DailyStatusEngine.h"
#include "calendar/core/SolarDate.h"
#include "common/Convert.h"
#include "common/Errors.h"
#include "schedule/core/Durations.h"
#include "support/TestHome.h"

#include <QRegularExpression>
#include <QtTest>
#include <functional>

// QFETCH and addColumn keep cells in a QVariant, so the callable's type has to be declared a
// metatype at namespace scope before the class uses it. Attempt is an alias of the same type and
// needs no declaration of its own.
Q_DECLARE_METATYPE(std::function<void(TDM &)>)

using Attempt = std::function<void(TDM &)>;

// One table-driven test: a data row pairs a call that must be refused with the texts expected in
// the exception, and the test body runs that call on a fresh TestHome and checks both texts.
class TestConverterMessages : public QObject {
    Q_OBJECT

private slots:
    // Cells are streamed in the order of the addColumn calls, so a new column has to be added to
    // each row at the same position.
    void persianTextForTheWindowEnglishForTheCommandLine_data()
    {
        QTest::addColumn<Attempt>("attempt");
        QTest::addColumn<QString>("value");      // shown as typed
        QTest::addColumn<QString>("names");      // the box, field or kind the text names
        QTest::addColumn<QString>("english");    // the command line's text, as it was

        // 2024 is a leap year, yet February ends at 29, so the 30th is refused even there.
        QTest::newRow("day beyond the month") << Attempt([](TDM &) { Date_MoveDate("2024/02/30", 1, dbGregorian); })
                                              << "2024/02/30" << QStringLiteral("تاریخ")
                                              << "'2024/02/30' is not a valid date";
        QTest::newRow("hour 25") << Attempt([](TDM &) { TimeOfDayMinutes("25:00"); }) << "25:00"
                                 << QStringLiteral("ساعت") << "'25:00' is not a valid time";
        // Only the separator is left here. Trimmed it is still ":", so the window's text must
        // quote this value too.
        QTest::newRow("empty time box") << Attempt([](TDM &) { TimeOfDayMinutes(" : "); }) << " : "
                                        << QStringLiteral("ساعت") << "' : ' is not a valid time";
        QTest::newRow("whole number") << Attempt([](TDM &) { StrToInt("12a"); }) << "12a"
                                      << QStringLiteral("عدد صحیح") << "'12a' is not a valid integer value";
        QTest::newRow("number") << Attempt([](TDM &) { StrToFloat("x1"); }) << "x1" << QStringLiteral("عدد")
                                << "'x1' is not a valid floating point value";
        // Esfand has 30 days in the leap year 1403, so day 31 does not exist. The ticked pair
        // holds good times, which leaves the date as the only thing to refuse.
        QTest::newRow("attendance date") << Attempt([](TDM &) {
            TAttendanceInput in;
            in.Date = "1403/12/31";
            in.PairTicked[0] = true;
            in.Arrival[0] = "08:00";
            in.Exit[0] = "16:00";
            ComputeAttendance(in);
        }) << "1403/12/31" << QStringLiteral("«تاریخ»") << "'1403/12/31' is not a valid date";
        // SpecialDay is set while its hours stay unset, so the refused value is empty and only the
        // field's name can identify it.
        QTest::newRow("special day without hours") << Attempt([](TDM &) {
            TAttendanceInput in;
            in.Date = "1403/12/01";
            in.PairTicked[0] = true;
            in.Arrival[0] = "08:00";
            in.Exit[0] = "16:00";
            in.SpecialDay = true;
            ComputeAttendance(in);
        }) << "" << QStringLiteral("«زمان ورود روز خاص»") << "'' is not a valid time";
        QTest::newRow("report from") << Attempt([](TDM &dm) {
            TDailyStatusEngine(dm).RunMany({1}, 1, 1, "1403/12/31", "1404/01/10");
        }) << "1403/12/31" << QStringLiteral("«از تاریخ»") << "'1403/12/31' is not a valid solar date";
        QTest::newRow("report to") << Attempt([](TDM &dm) {
            TDailyStatusEngine(dm).RunMany({1}, 1, 1, "1404/01/01", "1404/13/01");
        }) << "1404/13/01" << QStringLiteral("«تا تاریخ»") << "'1404/13/01' is not a valid solar date";
        // A literal SELECT yields the bad column without touching a table.
        QTest::newRow("database column") << Attempt([](TDM &dm) {
            TQuery q(dm);
            q.setSql("SELECT 'abc' AS Amount");
            q.open();
            q.asInteger("Amount");
        }) << "abc" << QStringLiteral("Amount") << "'abc' is not a valid integer value";
    }
    void persianTextForTheWindowEnglishForTheCommandLine()
    {
        QFETCH(Attempt, attempt);
        QFETCH(QString, value);
        QFETCH(QString, names);
        QFETCH(QString, english);
        TestHome home;
        // Only RostivalError is caught; another exception type would leave the function and not
        // pass for a refusal.
        try {
            attempt(home.dm());
            QFAIL("the value was taken");
        } catch (const RostivalError &e) {
            const QString shown = e.userMessage();
            QVERIFY2(shown.contains(names), qPrintable(shown));
            // A blank value has nothing to quote, so the special-day row skips this check.
            if (!value.trimmed().isEmpty())
                QVERIFY2(shown.contains(QStringLiteral("«%1»").arg(value)), qPrintable(shown));
            // Persian words around the value: nothing English besides the value and the column.
            QString rest = shown;
            // Values such as "12a" and the column name hold Latin letters themselves, so they are
            // taken out before the search for stray English.
            rest.remove(value).remove(QStringLiteral("Amount"));
            QVERIFY2(!rest.contains(QRegularExpression("[A-Za-z]")), qPrintable(shown));
            QVERIFY2(rest.contains(QRegularExpression("[\\x{0600}-\\x{06FF}]")), qPrintable(shown));
            QCOMPARE(e.message(), english);
        }
    }
};

QTEST_GUILESS_MAIN(TestConverterMessages)
#include "tst_converter_messages.moc"
