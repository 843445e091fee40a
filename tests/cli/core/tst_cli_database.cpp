// rostival-cli's database commands run as separate programs: a new key for the encrypted
// file, and an office moving its data from the file to a server and back.
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "app/core/Schema.h"
#include "support/TestBackend.h"
#include "support/CliRun.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

// Drives rostival-cli against homes in temporary directories, then opens the databases directly
// through TDM to see what each command left behind. The migration tests share one path: record the
// row counts, let TestBackend add a server to the home, set the backend back to the file, run
// migrate, and compare the counts through the settings the home now gives. The kill tests name a
// moment in ROSTIVAL_CRASH_AT and then check both the state left and the next run. No test needs
// another's data; each makes its own home, and those that use a server drop its database on their
// last line.
class TestCliDatabase : public QObject {
    Q_OBJECT

    using Run = CliRun;

    static Run cli(const QStringList &args, const QByteArray &input = {})
    {
        return RunCli(args, input);
    }

    // A home on the encrypted file with a little of everything: personnel from a workbook,
    // a period, a shift and a holiday, an administrator with a picture.
    static void fillHome(const QString &dir, const QByteArray &picture)
    {
        // QVERIFY returns from the function it stands in, which is why this helper has to return
        // void. The password goes in as input, not as an argument.
        QVERIFY(cli({"--home", dir, "init", "--admin", "admin"}, "Adm1n-pass\n").code == 0);
        const Run import = cli({"--home", dir, "import-xls", ROSTIVAL_FIXTURES "/workbook/full.xls"});
        QVERIFY2(import.code == 0, qPrintable(import.err));
        // Opened only after both commands have ended, and closed when the helper returns. A
        // connection still open would make the caller's migrate refuse the file as in use.
        TDM dm(AppHome(dir).databaseSettings());
        QVERIFY(dm.DataModuleCreate());
        // Dates are stored twice, as text and as a number that sorts: 1405/01/01 becomes 1405 *
        // 10000 + 1 * 100 + 1 = 14050101. Both forms have to name the same day.
        dm.exec("INSERT INTO WorkingTime_tbl (Title, StartDate, intStartDate, EndDate, intEndDate) "
                "VALUES (?, '1405/01/01', 14050101, '1405/12/29', 14051229)", {QString::fromUtf8("سال ۱۴۰۵")});
        // WorkingTimeID 1 is the period inserted just above, the first in a new home. TimeDiff is
        // the length of the shift, 16:00 less 08:00.
        dm.exec("INSERT INTO WorkingShift_tbl (WorkingTimeID, Title, EntryTime, ExitTime, TimeDiff) "
                "VALUES (1, ?, '08:00', '16:00', '08:00')", {QString::fromUtf8("صبح")});
        dm.exec("INSERT INTO aHoliday (HoliDayID, WorkingTimeID, WorkingShiftID, DateHoliday, intDateHoliday) "
                "VALUES (1, 1, 1, '1405/01/01', 14050101)");
        // There is no WHERE because init made a single user. The later checks read UserImage from
        // Users without a filter for the same reason.
        dm.exec("UPDATE Users SET UserImage = ?", {picture});
    }

    // Maps each table name to its number of rows, so comparing two maps finds a missing table as
    // well as a missing row. Contents are not compared; the tests read a few values themselves for
    // that.
    static QMap<QString, qint64> counts(TDM &dm)
    {
        QMap<QString, qint64> out;
        // Tables marked perSession are left out, so their rows cannot upset a comparison between
        // two databases. The name is put into the text because SQL cannot bind a table name as a
        // parameter.
        for (const TableDef &table : SchemaTables())
            if (!table.perSession)
                out.insert(table.name, dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)).toLongLong());
        return out;
    }

private Q_SLOTS:
    void rekeyGivesTheFileANewKey()
    {
        QTemporaryDir dir;
        QCOMPARE(cli({"--home", dir.path(), "init"}).code, 0);
        const AppHome home(dir.path());
        // The same AppHome is asked again after the command, so this test also relies on the key
        // being looked up at each call and not kept from construction.
        const QString before = home.databasePassword();
        // A new home's key is its own, not the well-known default.
        QVERIFY(before != QLatin1String("864plokmn"));
        QCOMPARE(before.size(), 64);

        const Run run = cli({"--home", dir.path(), "rekey"});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const QString after = home.databasePassword();
        QVERIFY(after != before);
        // Path and key are given directly, so both keys are tried on one file. The new key opening
        // it and the old one failing shows that the file itself was encrypted again, not just that
        // the ini changed.
        TDM withNew(home.databasePath(), after);
        QVERIFY2(withNew.DataModuleCreate(), qPrintable(withNew.lastError()));
        TDM withOld(home.databasePath(), before);
        QVERIFY(!withOld.DataModuleCreate());

        // Only the owner may read the ini and the database.
        for (const QString &path : {home.iniPath(), home.databasePath()}) {
            // Mode 0600 passes, while 0640 sets ReadGroup and fails. The ini matters as much as
            // the database, since it holds the key.
            const QFileDevice::Permissions p = QFile::permissions(path);
            QVERIFY2(!(p & (QFileDevice::ReadGroup | QFileDevice::ReadOther)), qPrintable(path));
        }
    }

    void rekeyThatCannotWriteTheIniKeepsTheOldKey()
    {
        if (geteuid() == 0)
            QSKIP("root writes read-only files");
        QTemporaryDir dir;
        QCOMPARE(cli({"--home", dir.path(), "init"}).code, 0);
        const AppHome home(dir.path());
        const QString before = home.databasePassword();
        // The owner may still read the ini, so the command can find the current key; only storing
        // a new one fails.
        QFile::setPermissions(home.iniPath(), QFileDevice::ReadOwner);
        QCOMPARE(cli({"--home", dir.path(), "rekey"}).code, 1);
        // The order inside rekey is what counts here: a file encrypted under a key that never
        // reached the ini could not be opened by the home again.
        TDM withOld(home.databasePath(), before);
        QVERIFY2(withOld.DataModuleCreate(), qPrintable(withOld.lastError()));
    }

    void officeMovesToTheServerAndBack()
    {
        if (!TestBackend::usesServer())
            QSKIP("needs the run's test server");
        QTemporaryDir dir;
        // 4 + 5000 + 2 = 5006 bytes. The byte 0xff never occurs in valid UTF-8, so a copy that
        // passed the picture through text would change it.
        const QByteArray picture = QByteArray::fromHex("ffd8ffe0") + QByteArray(5000, '\x5a') + QByteArray::fromHex("ffd9");
        fillHome(dir.path(), picture);
        const AppHome home(dir.path());
        QMap<QString, qint64> before;
        {
            // The inner scope closes the file before migrate runs, which needs it to itself.
            TDM file(home.databaseSettings());
            QVERIFY(file.DataModuleCreate());
            before = counts(file);
        }
        // Equal counts would prove little if the tables were empty, so two known numbers show
        // first that the home was really filled.
        QVERIFY(before.value("PersonalInfo_tbl") == 3 && before.value("UserAccess") == 35);

        // The server of the [Database] section, while the home still works on the file.
        const QString server = TestBackend::prepareHome(home);
        {
            // Setting just this key keeps the server's connection values in the ini for migrate to
            // use. The scope matters: QSettings writes its changes at the latest when destroyed,
            // and the child process has to find them on disk.
            QSettings ini(home.iniPath(), QSettings::IniFormat);
            ini.setValue("Database/Backend", "sqlcipher");
        }
        const Run toServer = cli({"--home", dir.path(), "migrate", "--to-server"});
        QVERIFY2(toServer.code == 0, qPrintable(toServer.out + toServer.err));
        // The test never sets the backend to the server after the block above, so this shows that
        // migrate switched the ini.
        QVERIFY(home.usesServer());
        {
            TDM onServer(home.databaseSettings());
            QVERIFY2(onServer.DataModuleCreate(), qPrintable(onServer.lastError()));
            QCOMPARE(counts(onServer), before);
            QCOMPARE(onServer.scalar("SELECT UserImage FROM Users").toByteArray(), picture);
            QCOMPARE(onServer.scalar("SELECT Title FROM WorkingShift_tbl").toString(), QString::fromUtf8("صبح"));
            // New rows continue after the copied keys.
            onServer.exec("INSERT INTO WorkingTime_tbl (Title) VALUES ('second')");
            // The copied period holds ID 1, so the next must be 2. A key generator still at its
            // start would give 1 again and collide with the copied row.
            QCOMPARE(onServer.scalar("SELECT MAX(WorkingTimeID) FROM WorkingTime_tbl").toInt(), 2);
            // Removes the extra row, as the move back is compared with the same counts taken
            // before the first move.
            onServer.exec("DELETE FROM WorkingTime_tbl WHERE Title = 'second'");
        }

        // A second copy onto a server that holds data is refused.
        QCOMPARE(cli({"--home", dir.path(), "migrate", "--to-server"}).code, 1);

        // Back to a new file.
        QVERIFY(QFile::rename(home.databasePath(), home.databasePath() + ".old"));
        // The move to the server left the old file in place. With it renamed, what is read below
        // can only come from the new copy.
        const Run toFile = cli({"--home", dir.path(), "migrate", "--to-file"});
        QVERIFY2(toFile.code == 0, qPrintable(toFile.out + toFile.err));
        QVERIFY(!home.usesServer());
        {
            TDM file(home.databaseSettings());
            QVERIFY2(file.DataModuleCreate(), qPrintable(file.lastError()));
            QCOMPARE(counts(file), before);
            QCOMPARE(file.scalar("SELECT UserImage FROM Users").toByteArray(), picture);
            // Checks that a value comes back, not which one it is.
            QVERIFY(file.scalar("SELECT IsActive FROM Users").isValid());
        }
        TestBackend::dropServerDatabase(server);
    }

    // A move killed at any moment leaves the home on its source, whole; the next run removes
    // the unfinished copy and finishes. A server left behind refuses writes.
    void killedMovesAreFinishedByTheNextRun_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("leavesACopy");
        // Killed before the commit, the server keeps nothing of the copy. Killed after it, a whole
        // copy stands there while the ini still names the file. The flag concerns only the move to
        // the server.
        QTest::newRow("copying") << "migrate:copied" << false;
        QTest::newRow("copy committed") << "migrate:target-committed" << true;
    }
    void killedMovesAreFinishedByTheNextRun()
    {
        if (!TestBackend::usesServer())
            QSKIP("needs the run's test server");
        QFETCH(QString, moment);
        QFETCH(bool, leavesACopy);
        QTemporaryDir dir;
        fillHome(dir.path(), QByteArray("picture"));
        const AppHome home(dir.path());
        QMap<QString, qint64> before;
        {
            TDM file(home.databaseSettings());
            QVERIFY(file.DataModuleCreate());
            before = counts(file);
        }
        const QString server = TestBackend::prepareHome(home);
        {
            QSettings ini(home.iniPath(), QSettings::IniFormat);
            ini.setValue("Database/Backend", "sqlcipher");
        }
        // This is a copy, so the test's own environment stays as it was and the runs through
        // cli(), which have to finish, are not told to crash.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROSTIVAL_CRASH_AT", moment);
        // True only when the process ended within two minutes and ended by a crash. A run that
        // stops with an error code counts as a normal exit and gives false, so a plain failure is
        // not taken for the kill.
        auto killedRun = [&](const QString &direction) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(ROSTIVAL_BIN_DIR "/rostival-cli", {"--home", dir.path(), "migrate", direction});
            // Closing standard input gives the program an end of file, so it cannot wait for an
            // answer.
            p.closeWriteChannel();
            return p.waitForFinished(120000) && p.exitStatus() == QProcess::CrashExit;
        };

        QVERIFY(killedRun("--to-server"));
        // The copy may already be committed here, yet the home must still name the file: the ini
        // is switched after the commit.
        QVERIFY(!home.usesServer());
        Run run = cli({"--home", dir.path(), "migrate", "--to-server"});
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        // Compared both ways: the message has to appear when a copy was left and stay away when
        // none was.
        QCOMPARE(run.out.contains("An unfinished copy of an earlier run was removed"), leavesACopy);
        QVERIFY(home.usesServer());
        {
            TDM onServer(home.databaseSettings());
            QVERIFY(onServer.DataModuleCreate());
            QCOMPARE(counts(onServer), before);
            // A finished move must not leave this table among the office's own.
            QVERIFY(!onServer.tableNames().contains("rostival_migration"));
        }

        QVERIFY(QFile::rename(home.databasePath(), home.databasePath() + ".old"));
        QVERIFY(killedRun("--to-file"));
        QVERIFY(home.usesServer());
        // The old file was renamed before the kill, so anything found at this path would be a
        // partial or unannounced copy from the killed run.
        QVERIFY(!QFile::exists(home.databasePath()));
        run = cli({"--home", dir.path(), "migrate", "--to-file"});
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        // A file copy is built under a name of its own, left by a kill at either moment.
        QVERIFY(run.out.contains("An unfinished copy of an earlier run was removed"));
        QVERIFY(!home.usesServer());
        {
            TDM file(home.databaseSettings());
            QVERIFY(file.DataModuleCreate());
            QCOMPARE(counts(file), before);
        }
        // Another computer still pointed at the server is refused, not written to.
        DatabaseSettings left = home.databaseSettings();
        // The home is on the file by now, but its settings still carry the server's connection
        // values, so changing the backend is enough to reach it.
        left.backend = DatabaseSettings::Backend::PostgreSql;
        TDM stale(left);
        QVERIFY(stale.DataModuleCreate());
        try {
            stale.exec("INSERT INTO WorkingTime_tbl (Title) VALUES ('lost')");
            // QFAIL records the failure and returns; it does not throw EDatabaseError, so the
            // catch below cannot hide it.
            QFAIL("a server left behind must refuse writes");
        } catch (const EDatabaseError &e) {
            // The reason is checked too, since a lost connection or a bad statement would throw
            // the same type.
            QVERIFY2(e.message().contains("moved to a file"), qPrintable(e.message()));
        }
        TestBackend::dropServerDatabase(server);
    }

    // Leaving the server, the server is marked left and committed before Rostival.ini names
    // the file. Killed in between, the home still names the server, which refuses writes from
    // every computer (none is lost) until the next run finishes the move; killed after the
    // switch, the server refuses them too.
    void noWriteOnTheServerIsLostWhenTheMoveBackIsKilled_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("onServer"); // where the home is left
        QTest::newRow("server left, ini not switched") << "migrate:server-left" << true;
        QTest::newRow("ini switched") << "migrate:switched" << false;
    }
    void noWriteOnTheServerIsLostWhenTheMoveBackIsKilled()
    {
        if (!TestBackend::usesServer())
            QSKIP("needs the run's test server");
        QFETCH(QString, moment);
        QFETCH(bool, onServer);
        QTemporaryDir dir;
        fillHome(dir.path(), QByteArray("picture"));
        const AppHome home(dir.path());
        const QString server = TestBackend::prepareHome(home);
        {
            QSettings ini(home.iniPath(), QSettings::IniFormat);
            ini.setValue("Database/Backend", "sqlcipher");
        }
        Run run = cli({"--home", dir.path(), "migrate", "--to-server"});
        QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
        QMap<QString, qint64> before;
        {
            // Counted on the server, which is the source of the move under test.
            TDM onServerNow(home.databaseSettings());
            QVERIFY(onServerNow.DataModuleCreate());
            before = counts(onServerNow);
        }
        QVERIFY(QFile::rename(home.databasePath(), home.databasePath() + ".old"));

        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROSTIVAL_CRASH_AT", moment);
        p.setProcessEnvironment(env);
        p.start(ROSTIVAL_BIN_DIR "/rostival-cli", {"--home", dir.path(), "migrate", "--to-file"});
        p.closeWriteChannel();
        QVERIFY(p.waitForFinished(120000) && p.exitStatus() == QProcess::CrashExit);
        QCOMPARE(home.usesServer(), onServer);

        // Another computer still pointed at the server: refused, never written where nobody reads.
        DatabaseSettings left = home.databaseSettings();
        // Changes something only in the row where the ini was already switched; in the other the
        // home still names the server.
        left.backend = DatabaseSettings::Backend::PostgreSql;
        {
            TDM other(left);
            QVERIFY(other.DataModuleCreate());
            try {
                other.exec("INSERT INTO WorkingTime_tbl (Title) VALUES ('lost')");
                QFAIL("a server left behind must refuse writes");
            } catch (const EDatabaseError &e) {
                QVERIFY2(e.message().contains("moved to a file"), qPrintable(e.message()));
            }
        }
        // After the switch no second run is needed: the file made by the killed run is already the
        // home's database and is compared as it stands.
        if (onServer) {
            run = cli({"--home", dir.path(), "migrate", "--to-file"});
            QVERIFY2(run.code == 0, qPrintable(run.out + run.err));
            QVERIFY(!home.usesServer());
        }
        TDM file(home.databaseSettings());
        QVERIFY(file.DataModuleCreate());
        QCOMPARE(counts(file), before);
        TestBackend::dropServerDatabase(server);
    }

    void moveIsRefusedWhileAnotherProgramUsesTheFile()
    {
        if (!TestBackend::usesServer())
            QSKIP("needs the run's test server");
        QTemporaryDir dir;
        QCOMPARE(cli({"--home", dir.path(), "init"}).code, 0);
        const AppHome home(dir.path());
        const QString server = TestBackend::prepareHome(home);
        {
            QSettings ini(home.iniPath(), QSettings::IniFormat);
            ini.setValue("Database/Backend", "sqlcipher");
        }
        {
            // Held open in the test's process while the command runs in another. Its scope has to
            // outlast the run, or there would be nothing to refuse.
            TDM program(home.databaseSettings());
            QVERIFY(program.DataModuleCreate());
            const Run run = cli({"--home", dir.path(), "migrate", "--to-server"});
            QCOMPARE(run.code, 1);
            QVERIFY2(run.err.contains("Another program is using the database"), qPrintable(run.err));
            // A refused move must leave the ini as it was, still on the file.
            QVERIFY(!home.usesServer());
        }
        TestBackend::dropServerDatabase(server);
    }
};

// Starts without a GUI, so no display is needed. The moc include after it is required because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestCliDatabase)
#include "tst_cli_database.moc"
