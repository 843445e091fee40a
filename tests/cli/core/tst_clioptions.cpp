// The command line's one option parser: how it reads options, values, dates and ranges, and
// the one wording and exit code of each refusal.
#include "cli/core/CliOptions.h"

#include <QtTest>

namespace {

// What a command of the table declares: a person, an ID, a range, a flag, a two-value option
// and one free word.
CliOptions declared()
{
    CliOptions o(QStringLiteral("test run"));
    o.option("--person").option("--period").option("--from").option("--to").option("--daily", 2).flag("--csv");
    // The name given here also appears in the refusal of a second word: "takes one file; also
    // given: b.dat".
    o.words("file");
    return o;
}

// The options read, or the refusal as "code: message".
QString outcome(const QStringList &args, const std::function<QString(const CliOptions &)> &read)
{
    // Reading stands inside the try as well, because some refusals come only then. Nothing in
    // declared() marks --person as required, so "needs --person" arises when the value is asked
    // for.
    try {
        CliOptions o = declared();
        o.parse(args);
        return read(o);
    } catch (const CliRefusal &r) {
        return QStringLiteral("%1: %2").arg(r.exitCode()).arg(r.message());
    }
}

// With neither end given, range() returns no value, shown here as "none"; wrong or half-given ends
// come out as a refusal instead.
QString rangeText(const CliOptions &o)
{
    const auto r = o.range();
    return r ? r->from.text() + QStringLiteral("..") + r->to.text() : QStringLiteral("none");
}

} // namespace

// Calls the parser directly, without starting the program. Results and refusals are both turned
// into one string, so a data row that expects text beginning with "2: " expects a refusal with
// that exit code.
class TestCliOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsOptionsAndRefusesMistakes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("value after the name") << QStringList{"--person", "12"} << "12";
        QTest::newRow("value after =") << QStringList{"--person=12"} << "12";
        QTest::newRow("Persian digits") << QStringList{"--person", "۱۲"} << "12";
        QTest::newRow("last one counts") << QStringList{"--person", "1", "--person", "7"} << "7";
        QTest::newRow("unknown option") << QStringList{"--persons", "12"} << "2: Unknown option of test run: --persons";
        QTest::newRow("missing value") << QStringList{"--person"} << "2: --person needs a value";
        // The flag is refused although the person that follows is fine, so a valid option does not
        // hide a wrong one.
        QTest::newRow("flag with a value") << QStringList{"--csv=yes", "--person", "1"} << "2: --csv takes no value";
        QTest::newRow("not a number") << QStringList{"--person", "1; DROP TABLE x"}
                                      << "2: --person takes a whole number from 1 up, not 1; DROP TABLE x";
        QTest::newRow("zero") << QStringList{"--person", "0"} << "2: --person takes a whole number from 1 up, not 0";
        // The number is 2 to the power of 32 plus 1. Cut to 32 bits it would become 1 and pass for
        // the first person, so it has to be refused before any narrowing.
        QTest::newRow("beyond 32 bits") << QStringList{"--person", "4294967297"}
                                        << "2: --person takes a whole number from 1 up, not 4294967297";
        QTest::newRow("required") << QStringList{} << "2: test run needs --person";
        // --person is missing here too, but the extra word is reported first, as it is found
        // before any value is read.
        QTest::newRow("a second word") << QStringList{"a.dat", "b.dat"} << "2: test run takes one file; also given: b.dat";
    }
    void readsOptionsAndRefusesMistakes()
    {
        QFETCH(QStringList, args);
        // QTEST compares with the column "expected" of the current data row.
        QTEST(outcome(args, [](const CliOptions &o) { return QString::number(o.person("--person")); }), "expected");
    }

    void readsDatesAndRanges_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("expected");
        QTest::newRow("stored form") << QStringList{"--from", "1405/08/01", "--to", "1405/08/30"}
                                     << "1405/08/01..1405/08/30";
        QTest::newRow("dashes") << QStringList{"--from", "1405-08-01", "--to=1405-08-30"} << "1405/08/01..1405/08/30";
        // The first date is in Persian digits and the second in Arabic ones, which are different
        // characters; both come out as plain digits.
        QTest::newRow("Persian digits") << QStringList{"--from", "۱۴۰۵/۰۸/۰۱", "--to", "١٤٠٥/٠٨/٣٠"}
                                        << "1405/08/01..1405/08/30";
        // Missing zeros are filled in and blanks around the date dropped. Both ends are the same
        // day, so a range of one day is allowed.
        QTest::newRow("short month and day") << QStringList{"--from", "1405/8/1", "--to", " 1405/8/1 "}
                                             << "1405/08/01..1405/08/01";
        QTest::newRow("neither") << QStringList{} << "none";
        QTest::newRow("one end only") << QStringList{"--from", "1405/08/01"} << "2: --from and --to go together";
        QTest::newRow("reversed") << QStringList{"--from", "1405/08/02", "--to", "1405/08/01"}
                                  << "2: The first day 1405/08/02 (--from) is after the last day 1405/08/01 (--to)";
        // The first six solar months have 31 days, the seventh only 30.
        QTest::newRow("no such day") << QStringList{"--from", "1405/07/31", "--to", "1405/08/01"}
                                     << "2: --from: the solar calendar has no day 1405/07/31";
        // The last month has 29 days and gets a 30th in leap years: 1404 is a common year, 1403 in
        // the next row a leap year.
        QTest::newRow("30 Esfand of a common year") << QStringList{"--from", "1404/12/30", "--to", "1405/01/01"}
                                                    << "2: --from: the solar calendar has no day 1404/12/30";
        QTest::newRow("30 Esfand of a leap year") << QStringList{"--from", "1403/12/30", "--to", "1404/01/01"}
                                                  << "1403/12/30..1404/01/01";
        // The limits are years, so the last day of 1299 is just outside. The refusal names the
        // option at fault, --from here and --to in the next row.
        QTest::newRow("before the years") << QStringList{"--from", "1299/12/29", "--to", "1405/01/01"}
                                          << "2: --from: 1299/12/29 is outside the years 1300 to 1999";
        QTest::newRow("after the years") << QStringList{"--from", "1405/01/01", "--to", "2000/01/01"}
                                         << "2: --to: 2000/01/01 is outside the years 1300 to 1999";
        // Slash and dash are each accepted, but not both in one date; this counts as a wrong form,
        // not as a day missing from the calendar.
        QTest::newRow("mixed separators") << QStringList{"--from", "1405/08-01", "--to", "1405/08/02"}
                                          << "2: --from takes a solar date YYYY/MM/DD, not 1405/08-01";
        QTest::newRow("half a date") << QStringList{"--from", "1403-01", "--to", "1405/08/02"}
                                     << "2: --from takes a solar date YYYY/MM/DD, not 1403-01";
    }
    void readsDatesAndRanges()
    {
        QFETCH(QStringList, args);
        QTEST(outcome(args, rangeText), "expected");
    }

    // An option of two values takes both, in order; words are kept apart from options.
    void twoValuesAndWords()
    {
        CliOptions o = declared();
        o.parse({"log.dat", "--daily", "1405/08/01", "1405/08/03", "--csv"});
        QCOMPARE(o.texts("--daily"), (QStringList{"1405/08/01", "1405/08/03"}));
        QCOMPARE(o.words(), QStringList{"log.dat"});
        QVERIFY(o.has("--csv"));
        QVERIFY(!o.has("--person"));
        // The reader asks for nothing, so this refusal comes from parse alone.
        QCOMPARE(outcome({"--daily", "1405/08/01"}, [](const CliOptions &) { return QString(); }),
                 QStringLiteral("2: --daily needs 2 values"));
    }

    void storedTextOfADay()
    {
        // The number is year times 10000 plus month times 100 plus day: 14050000 + 800 + 1.
        QCOMPARE(TSolarDay::fromText(QStringLiteral("1405/08/01"))->number(), 14050801);
        // The stored form is stricter than the command line, where the same date with dashes is
        // accepted.
        QVERIFY(!TSolarDay::fromText(QStringLiteral("1405-08-01")));
        QVERIFY(!TSolarDay::fromText(QStringLiteral("1405/13/01")));
        // The earlier date has the higher day number, so a comparison that looked at the day
        // before the month would fail here.
        QVERIFY(*TSolarDay::fromText(QStringLiteral("1405/01/31")) < *TSolarDay::fromText(QStringLiteral("1405/02/01")));
        QCOMPARE(TSolarDay::fromNumber(14051230), std::nullopt); // 1405 is no leap year
    }
};

QTEST_GUILESS_MAIN(TestCliOptions)
#include "tst_clioptions.moc"
