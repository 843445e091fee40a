// Bad input given to rostival-cli ends in a message and exit code 1 or 2, never in an abort,
// and no date outside the years the program keeps is stored.
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "support/CliRun.h"
#include "support/TestHome.h"

#include <QtTest>

// Feeds unusable dates to three commands of the separate program and checks the exit code, the
// message and that no row was stored. One home serves the whole class: initTestCase adds a period,
// a shift and an employee, so the date is the only thing wrong in each command. The data rows
// share that home, so a row stored by one of them would also fail the counts of those that follow.
class TestCliBadInput : public QObject {
    Q_OBJECT

    TestHome m_home;
    qint64 m_period = 0, m_shift = 0;

    QStringList cli(const QStringList &args) const { return QStringList{"--home", m_home.dir()} + args; }

private Q_SLOTS:
    void initTestCase()
    {
        TDM &dm = m_home.dm();
        dm.exec("INSERT INTO WorkingTime_tbl (Title, StartDate, intStartDate, EndDate, intEndDate) "
                "VALUES ('1405', '1405/01/01', 14050101, '1405/12/29', 14051229)");
        // The highest ID is the row just inserted, since nothing else writes to this home
        // meanwhile; the shift below refers to it.
        m_period = dm.scalar("SELECT MAX(WorkingTimeID) FROM WorkingTime_tbl").toLongLong();
        dm.exec("INSERT INTO WorkingShift_tbl (WorkingTimeID, Title, EntryTime, ExitTime, TimeDiff) "
                "VALUES (?, 'day', '08:00', '16:00', '08:00')", {m_period});
        m_shift = dm.scalar("SELECT MAX(WorkingShiftID) FROM WorkingShift_tbl").toLongLong();
        dm.exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName) VALUES (1001, 'n', 'l')");
    }

    void datesOutsideTheCalendarAreRefused_data()
    {
        QTest::addColumn<QString>("date");
        // The rows cover years too late and too early, a day that is not a number and a month 13.
        // 1299 and 2000 lie just outside the accepted years 1300 to 1999.
        for (const char *date : {"9999/12/29", "1405/08/3a", "0000/01/01", "1299/12/29", "2000/01/01", "3001/01/01",
                                 "1405/13/01"})
            QTest::newRow(date) << QString::fromLatin1(date);
    }
    void datesOutsideTheCalendarAreRefused()
    {
        QFETCH(QString, date);
        const QString period = QString::number(m_period), shift = QString::number(m_shift);
        // The bad date is the last day here, the first day for the payslip and both days for the
        // leave, so either end of a range is tried.
        const CliRun evaluate = RunCli(cli({"evaluate", "--person", "1001", "--period", period, "--shift", shift,
                                            "--from", "1405/08/01", "--to", date}));
        QCOMPARE(evaluate.code, 2);
        QVERIFY2(evaluate.err.contains(date), qPrintable(evaluate.err));

        const CliRun payslip = RunCli(cli({"payslip", "compute", "--person", "1001", "--period", period, "--shift",
                                           shift, "--from", date, "--to", "1405/08/30", "--save"}));
        // Either refusal code passes: with 9999/12/29 as first day, for example, the range is
        // reversed as well.
        QVERIFY2(payslip.code == 1 || payslip.code == 2, qPrintable(payslip.err));

        const CliRun leave = RunCli(cli({"leave", "add", "--person", "1001", "--period", period, "--shift", shift,
                                         "--daily", date, date}));
        QVERIFY2(leave.code == 1 || leave.code == 2, qPrintable(leave.err));
        QVERIFY2(leave.err.contains(date) || leave.err.contains(QStringLiteral("تاریخ وارد شده اشتباه است")),
                 qPrintable(leave.err));

        // The payslip was asked to --save and the leave to be added, so an accepted date would
        // leave a row in one of these tables.
        QCOMPARE(m_home.dm().scalar("SELECT COUNT(*) FROM Fasical_tbl").toInt(), 0);
        QCOMPARE(m_home.dm().scalar("SELECT COUNT(*) FROM Leave_tbl").toInt(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCliBadInput)
#include "tst_cli_badinput.moc"
