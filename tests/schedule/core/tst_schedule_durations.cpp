// The one interval rule every shift length, attendance pair and hourly leave uses, the
// parsing of typed times and the two ways minutes are shown.
#include "common/Errors.h"
#include "schedule/core/Durations.h"

#include <QtTest>

// Checks the minute arithmetic of times of day and durations, with no window or database. A slot
// ending in _data fills a table, and the slot of the same base name then runs once for each of its
// rows; the other slots check fixed cases. Two kinds of text are kept apart: a time of day wraps
// at midnight, while a total goes on counting hours past 24 and may be negative. In two of the
// tables -1 marks text that must be refused, and the test then expects an exception instead of a
// value.
class TestScheduleDurations : public QObject {
    Q_OBJECT

private slots:
    void interval_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("length");
        QTest::addColumn<int>("minutes");
        QTest::newRow("day shift") << "08:00" << "16:00" << "08:00" << 480;
        QTest::newRow("night shift across midnight") << "22:00" << "06:00" << "08:00" << 480;
        QTest::newRow("equal times") << "08:00" << "08:00" << "00:00" << 0;
        QTest::newRow("unused pair") << "00:00" << "00:00" << "00:00" << 0;
        QTest::newRow("half hours") << "08:00" << "16:30" << "08:30" << 510;
        QTest::newRow("leave across midnight") << "22:00" << "02:00" << "04:00" << 240;
        // The plain difference is -1 minute, so a day is added: 1440 - 1 = 1439. Equal times stay
        // at 0, so an interval never reaches a full 24 hours.
        QTest::newRow("one minute back is almost a day") << "10:01" << "10:00" << "23:59" << 1439;
        // 18:15 is minute 1095 and 00:00 is minute 0: 0 - 1095 + 1440 = 345, which is 05:45. A
        // midnight end thus works as the end of the day.
        QTest::newRow("to midnight") << "18:15" << "00:00" << "05:45" << 345;
        QTest::newRow("from midnight") << "00:00" << "23:59" << "23:59" << 1439;
    }

    void interval()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, length);
        QFETCH(int, minutes);
        QCOMPARE(MinutesBetween(from, to), minutes);
        QCOMPARE(MinutesBetween(TimeOfDay(from), TimeOfDay(to)), minutes);
        QCOMPARE(IntervalText(from, to), length);
    }

    void typedTimes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes"); // -1: refused with a conversion error
        QTest::newRow("two-digit hour") << "08:30" << 510;
        QTest::newRow("one-digit hour as a mask leaves it") << " 8:30" << 510;
        QTest::newRow("one-digit hour, blank after") << "8 :30" << 510;
        // Cut off, not rounded: 23 * 60 + 59 = 1439. Rounding up would give 1440, which is no
        // longer a time of day.
        QTest::newRow("seconds dropped") << "23:59:59" << 1439;
        QTest::newRow("hour 24") << "24:00" << -1;
        QTest::newRow("minute 60") << "10:60" << -1;
        QTest::newRow("empty mask") << "  :  " << -1;
        QTest::newRow("empty text") << "" << -1;
        QTest::newRow("letters") << "ab:cd" << -1;
        QTest::newRow("no colon") << "0830" << -1;
        // A time of day takes at most two hour digits, even when the extra one is a zero.
        // Durations differ: "0000120:05" is accepted in durationBound_data.
        QTest::newRow("three-digit hour") << "008:30" << -1;
        QTest::newRow("sign") << "-1:30" << -1;
    }

    void typedTimes()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        if (minutes < 0) {
            QVERIFY_THROWS_EXCEPTION(EConvertError, TimeOfDayMinutes(text));
            // A bad start must stop the interval too, although the end is valid.
            QVERIFY_THROWS_EXCEPTION(EConvertError, MinutesBetween(text, QStringLiteral("08:00")));
        } else {
            QCOMPARE(TimeOfDayMinutes(text), minutes);
        }
    }

    void timeOfDayTextWraps()
    {
        QCOMPARE(TimeOfDayText(0), QStringLiteral("00:00"));
        QCOMPARE(TimeOfDayText(9 * 60 + 5), QStringLiteral("09:05"));
        // Sums of pairs are shown as a time of day: 25:30 is 01:30.
        QCOMPARE(TimeOfDayText(25 * 60 + 30), QStringLiteral("01:30"));
        QCOMPARE(TimeOfDayText(MinutesPerDay), QStringLiteral("00:00"));
        // Minutes before midnight count back from the end of the day: 1440 - 30 = 1410, or 23:30.
        QCOMPARE(TimeOfDayText(-30), QStringLiteral("23:30"));
    }

    void totalsDoNotWrap_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "00:00";
        QTest::newRow("under ten") << 65 << "01:05";
        // 32 * 60 + 30 = 1950. Wrapped as a time of day it would read 08:30.
        QTest::newRow("over a day") << 1950 << "32:30";
        QTest::newRow("thirty hours") << 1800 << "30:00";
        QTest::newRow("three-digit hours") << 100 * 60 + 7 << "100:07";
        QTest::newRow("negative") << -90 << "-01:30";
    }

    void totalsDoNotWrap()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(GetHour(minutes), text);
        // Only totals from zero up are read back, so the "-01:30" row checks the shown text alone.
        if (minutes >= 0)
            QCOMPARE(GetMinute(text), minutes);
    }

    void durationTextsRefused()
    {
        QCOMPARE(GetMinute(QStringLiteral("08:30:00")), 510);
        QVERIFY_THROWS_EXCEPTION(EConvertError, GetMinute(QString()));
        QVERIFY_THROWS_EXCEPTION(EConvertError, GetMinute(QStringLiteral("8h30")));
        QVERIFY_THROWS_EXCEPTION(EConvertError, GetMinute(QStringLiteral("01:75")));
    }

    // Hours in 64 bits up to the bound of any real record; beyond it the text is refused,
    // never wrapped (40 000 000 hours once came out as a negative presence).
    void durationBound_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("minutes");   // -1: refused as too long
        // 10000 * 60 = 600000 minutes. The bound itself is accepted, and a single minute more is
        // refused.
        QTest::newRow("the bound itself") << "10000:00" << qint64(600000);
        QTest::newRow("leading zeros") << "0000120:05" << qint64(7205);
        QTest::newRow("a minute beyond") << "10000:01" << qint64(-1);
        QTest::newRow("past 32-bit minutes") << "40000000:00" << qint64(-1);
        // 35791395 * 60 = 2147483700, just above the 32-bit maximum of 2147483647; one hour less
        // still fits.
        QTest::newRow("first wrapping hour") << "35791395:00" << qint64(-1);
        QTest::newRow("beyond 64 bits") << "999999999999999999999:00" << qint64(-1);
    }

    void durationBound()
    {
        QFETCH(QString, text);
        QFETCH(qint64, minutes);
        if (minutes >= 0) {
            QCOMPARE(GetMinute(text), minutes);
            return;
        }
        // Caught by hand because the message matters as well: it must quote the refused text and
        // name the bound.
        try {
            GetMinute(text);
            QFAIL("a duration beyond the bound was accepted");
        } catch (const EDurationTooLong &e) {
            QVERIFY(e.message().contains(text));
            QVERIFY(e.message().contains(QStringLiteral("10000 ساعت")));
        }
    }

    void longTotalsShownInFull()
    {
        // A sum of bounded days may pass 32 bits; it is shown, not wrapped.
        const qint64 minutes = qint64(3) * 1000 * 1000 * 1000 + 7;
        // 3000000007 minutes are 50000000 hours and 7 minutes. The total is past the 32-bit
        // maximum, so GetHour has to take 64 bits.
        QCOMPARE(GetHour(minutes), QStringLiteral("50000000:07"));
    }
};

QTEST_GUILESS_MAIN(TestScheduleDurations)
#include "tst_schedule_durations.moc"
