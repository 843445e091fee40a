// rostival-cli run as a separate program, as an installer or an administrator would.
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "app/core/Schema.h"
#include "support/CliRun.h"
#include "support/TestBackend.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

// Runs the command-line program as a child process and then looks at what it left behind: the exit
// code, its output, the files of the home and the rows of the database. The slots that need a home
// make their own in a temporary folder, so they do not depend on each other's order. To read the
// database, a slot builds an AppHome on the same folder and opens a TDM with the settings or key
// found there. Slots about the encrypted file are skipped when the test back end is a server.
class TestCli : public QObject {
    Q_OBJECT

    using Run = CliRun;

    static Run cli(const QStringList &args, const QByteArray &input = {})
    {
        return RunCli(args, input);
    }

    // Hashes the whole file, so a single changed byte shows. A file that cannot be opened gives an
    // empty array instead of the 32-byte digest.
    static QByteArray digest(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

private slots:
    void initMakesAnEncryptedDatabaseWithEveryTable()
    {
        if (TestBackend::usesServer())
            QSKIP("a property of the encrypted file");
        QTemporaryDir dir;
        // The subfolder does not exist yet, so init has to create the home itself.
        const QString homeDir = dir.filePath("h");
        const Run run = cli({"--home", homeDir, "init"});
        QVERIFY2(run.code == 0, qPrintable(run.err));

        const AppHome home(homeDir);
        QVERIFY(QFile::exists(home.iniPath()));
        // A new home has a key of its own; an ini without one means the published default.
        QCOMPARE(home.databasePassword().size(), 64);
        QVERIFY(home.databasePassword() != QLatin1String("864plokmn"));

        QFile db(home.databasePath());
        QVERIFY(db.open(QIODevice::ReadOnly));
        // A plain SQLite database begins with this 16-byte header, counting its closing zero byte;
        // an encrypted one must not show it.
        QVERIFY(!db.read(16).startsWith("SQLite format 3"));
        db.close();

        TDM dm(home.databaseSettings());
        QVERIFY2(dm.DataModuleCreate(), qPrintable(dm.lastError()));
        const QStringList tables = dm.tableNames();
        // Only the presence of each schema table is required; further tables would pass.
        for (const TableDef &table : SchemaTables())
            QVERIFY2(tables.contains(table.name, Qt::CaseInsensitive), qPrintable(table.name));

        // The same file refuses any other key.
        TDM wrong(home.databasePath(), "something else");
        QVERIFY(!wrong.DataModuleCreate());
    }

    void secondInitChangesNothing()
    {
        if (TestBackend::usesServer())
            QSKIP("a property of the encrypted file");
        QTemporaryDir dir;
        QCOMPARE(cli({"--home", dir.path(), "init"}).code, 0);
        const AppHome home(dir.path());
        // Both digests are taken while this process has no database connection open, so a
        // difference can come only from the second run.
        const QByteArray before = digest(home.databasePath());
        const QByteArray iniBefore = digest(home.iniPath());

        const Run again = cli({"--home", dir.path(), "init"});
        QCOMPARE(again.code, 0);
        QVERIFY2(again.out.contains("nothing was changed"), qPrintable(again.out));
        QCOMPARE(digest(home.databasePath()), before);
        QCOMPARE(digest(home.iniPath()), iniBefore);
    }

    void passwordComesFromTheIni()
    {
        if (TestBackend::usesServer())
            QSKIP("a property of the encrypted file");
        QTemporaryDir dir;
        const AppHome home(dir.path());
        // The ini has to exist before init runs, so that init finds a password there and keys the
        // new database with it.
        QVERIFY(home.ensureIni());
        // An installation with its own password: the database is keyed with it.
        QSettings ini(home.iniPath(), QSettings::IniFormat);
        ini.setValue("Installation/DatabasePassword", "another-secret");
        // QSettings may hold changes back; sync writes them out before the child process reads the
        // ini.
        ini.sync();
        QCOMPARE(cli({"--home", dir.path(), "init"}).code, 0);
        TDM dm(home.databasePath(), "another-secret");
        QVERIFY2(dm.DataModuleCreate(), qPrintable(dm.lastError()));
        // Opening with the default key must fail, which shows that init really used the password
        // from the ini.
        TDM byDefault(home.databasePath(), InstallationDefaults::DatabasePassword);
        QVERIFY(!byDefault.DataModuleCreate());
    }

    void initWithFirstAdministrator()
    {
        QTemporaryDir dir;
        // The home gets its ini and its back-end preparation before the program first runs on it.
        AppHome(dir.path()).ensureIni();
        TestBackend::prepareHome(AppHome(dir.path()));
        const Run run = cli({"--home", dir.path(), "init", "--admin", "admin"}, "Adm1n-pass\n");
        QVERIFY2(run.code == 0, qPrintable(run.err));
        const AppHome home(dir.path());
        // This connection stays open while later commands run in their own processes, so each
        // count below reads what those commands committed.
        TDM dm(home.databaseSettings());
        QVERIFY(dm.DataModuleCreate());
        QCOMPARE(dm.scalar("SELECT count(*) FROM Users").toInt(), 1);
        // The prefix marks an encoded Argon2id hash, so the column does not hold the password as
        // typed.
        QVERIFY(dm.scalar("SELECT Password FROM Users").toString().startsWith("$argon2id$"));
        QCOMPARE(dm.scalar("SELECT UserType FROM Users").toInt(), 1);
        const int id = dm.scalar("SELECT UsersID FROM Users").toInt();
        // One account owns 35 access rows; after the clerk is added below, the table must hold 2 x
        // 35 = 70.
        QCOMPARE(dm.scalar("SELECT count(*) FROM UserAccess WHERE UsersID = ?", {id}).toInt(), 35);

        // A second first administrator is refused; more accounts come through 'user add'.
        const Run again = cli({"--home", dir.path(), "init", "--admin", "other"}, "x\n");
        QCOMPARE(again.code, 1);
        QCOMPARE(dm.scalar("SELECT count(*) FROM Users").toInt(), 1);

        const Run add = cli({"--home", dir.path(), "user", "add", "--name", "clerk", "--full-name",
                             QString::fromUtf8("کارمند دفتر")}, "clerk-pass\n");
        QVERIFY2(add.code == 0, qPrintable(add.err));
        QCOMPARE(dm.scalar("SELECT count(*) FROM Users").toInt(), 2);
        // An account from 'user add' gets type 0, while the first administrator above has type 1.
        QCOMPARE(dm.scalar("SELECT UserType FROM Users WHERE UserName = 'clerk'").toInt(), 0);
        QCOMPARE(dm.scalar("SELECT FullName FROM Users WHERE UserName = 'clerk'").toString(),
                 QString::fromUtf8("کارمند دفتر"));
        QCOMPARE(dm.scalar("SELECT count(*) FROM UserAccess").toInt(), 70);

        // No password on standard input: nothing is written.
        QCOMPARE(cli({"--home", dir.path(), "user", "add", "--name", "nopass"}, "").code, 2);
        QCOMPARE(dm.scalar("SELECT count(*) FROM Users").toInt(), 2);
    }

    // A home whose database has gone says how to repair it before a command tries to open it.
    void missingDatabaseIsExplained()
    {
        QTemporaryDir dir;
        const QString homeDir = dir.filePath("h");
        QCOMPARE(cli({"--home", homeDir, "init"}).code, 0);
        // Only the database goes; the ini stays, so the folder still looks like a home that was
        // set up once.
        QVERIFY(QFile::remove(homeDir + "/Data/RostivalDB.db"));
        // The workbook does not exist either, so the message about the database shows that the
        // database is checked first.
        const Run run = cli({"--home", homeDir, "import-xls", dir.filePath("none.xlsx")});
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains("RostivalDB.db is missing"), qPrintable(run.err));
        QVERIFY2(run.err.contains("init"), qPrintable(run.err));
        QVERIFY2(run.err.contains("backup"), qPrintable(run.err));
        // SQLite creates a missing file when it opens one by default, so the failed command must
        // not leave a new, empty database behind.
        QVERIFY(!QFile::exists(homeDir + "/Data/RostivalDB.db"));
    }

    void helpVersionAndMistakes_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: rostival-cli";
        QTest::newRow("version") << QStringList{"--version"} << 0 << "rostival-cli " ROSTIVAL_VERSION;
        // Without a command the usage text appears as for --help, but the exit code is 2 because
        // nothing was asked for.
        QTest::newRow("no command") << QStringList{} << 2 << "Usage: rostival-cli";
        QTest::newRow("unknown command") << QStringList{"frobnicate"} << 2 << "Unknown command: frobnicate";
        QTest::newRow("home without folder") << QStringList{"--home"} << 2 << "--home needs a folder";
    }

    void helpVersionAndMistakes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, text);
        const Run run = cli(args);
        QCOMPARE(run.code, code);
        // Both streams are joined, so a row fixes the text and the exit code but not the stream
        // that carries the text.
        QVERIFY2((run.out + run.err).contains(text), qPrintable(run.out + run.err));
    }
};

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
