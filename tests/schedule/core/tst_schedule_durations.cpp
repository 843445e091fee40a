// The one interval rule every shift length, attendance pair and hourly leave uses, the
// parsing of typed times and the two ways minutes are shown.
#include "common/Errors.h"
#include "schedule/core/Durations.h"

#include <QtTest>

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
        QTest::newRow("one minute back is almost a day") << "10:01" << "10:00" << "23:59" << 1439;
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
        QTest::newRow("seconds dropped") << "23:59:59" << 1439;
        QTest::newRow("hour 24") << "24:00" << -1;
        QTest::newRow("minute 60") << "10:60" << -1;
        QTest::newRow("empty mask") << "  :  " << -1;
        QTest::newRow("empty text") << "" << -1;
        QTest::newRow("letters") << "ab:cd" << -1;
        QTest::newRow("no colon") << "0830" << -1;
        QTest::newRow("three-digit hour") << "008:30" << -1;
        QTest::newRow("sign") << "-1:30" << -1;
    }

    void typedTimes()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        if (minutes < 0) {
            QVERIFY_THROWS_EXCEPTION(EConvertError, TimeOfDayMinutes(text));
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
        QCOMPARE(TimeOfDayText(-30), QStringLiteral("23:30"));
    }

    void totalsDoNotWrap_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0 << "00:00";
        QTest::newRow("under ten") << 65 << "01:05";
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
};

QTEST_GUILESS_MAIN(TestScheduleDurations)
#include "tst_schedule_durations.moc"
