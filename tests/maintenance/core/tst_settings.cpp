// The single settings row: written whole, logo included, and read back.
#include "maintenance/core/Settings.h"
#include "support/TestHome.h"

#include <QtTest>

// Both tests save through EditSetting and look at the result in the database of a temporary home.
class TestSettings : public QObject {
    Q_OBJECT

private slots:
    void savedValuesReadBack()
    {
        TestHome t;
        TSettingMaper v;
        v.CompanyName = QString::fromUtf8("شرکت نمونه");
        v.Tell = "021-5555";
        v.PrintText = QString::fromUtf8("متن پایین");
        v.DailyNote = 1;
        v.ShowLogo = true;
        v.FullScreen = true;
        v.SoftLockTime = 300;
        v.DayAlarm = 3;
        // Includes bytes that are not valid text, so the logo must be stored as binary.
        const QByteArray logo = QByteArray::fromHex("ffd8ffe0") + QByteArray(64, 'j');
        EditSetting(t.dm(), v, logo);

        const SettingRow row = LoadSetting(t.dm());
        QCOMPARE(row.values.CompanyName, v.CompanyName);
        QCOMPARE(row.values.Tell, v.Tell);
        QCOMPARE(row.values.PrintText, v.PrintText);
        QCOMPARE(row.values.DailyNote, 1);
        QVERIFY(row.values.ShowLogo);
        QVERIFY(row.values.FullScreen);
        QCOMPARE(row.values.SoftLockTime, 300);
        QCOMPARE(row.values.DayAlarm, 3);
        QCOMPARE(row.Logo, logo);
        // Saving changes the existing row and must not add a second one.
        QCOMPARE(t.dm().scalar("SELECT count(*) FROM Setting").toInt(), 1);
    }

    void clearedLogoIsStoredAsNull()
    {
        TestHome t;
        // A logo is stored first, so the second call has something to clear.
        EditSetting(t.dm(), TSettingMaper{}, QByteArray("\xff\xd8 logo"));
        EditSetting(t.dm(), TSettingMaper{}, QByteArray());
        // IS NULL tells a missing logo from one stored as zero bytes.
        QVERIFY(t.dm().scalar("SELECT Logo IS NULL FROM Setting").toBool());
        // The save must not leave this query open for whoever uses it next.
        QVERIFY(!t.dm().Qry1().isOpen());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
