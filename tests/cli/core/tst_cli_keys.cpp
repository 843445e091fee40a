// The key of the encrypted file and the folders of a home, with the real rostival-cli: a new
// key never loses the old one at any moment it is killed, is refused while another program
// uses the file, and a home without a usable key says so and names Rostival.ini.
#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "support/CliRun.h"
#include "support/TestBackend.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Drives rostival-cli through key changes, damaged inis and folder creation, and checks afterwards
// that the ini and the encrypted file still fit together. Most tests build a Home with a marker
// row, run a command, then open the file with a stated key and look for the marker. Commands go
// through RunCli, or through runWith where the child needs an environment of its own. runWith
// gives -1 for a timeout and -2 for a process that did not exit normally, so a planned crash
// cannot be taken for an ordinary exit code. On a run with a server, init skips the tests.
CliRun runWith(const QStringList &args, const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(ROSTIVAL_BIN_DIR "/rostival-cli"), args);
    // Closes the child's standard input, so a program that reads from it sees the end at once
    // instead of waiting.
    p.closeWriteChannel();
    // Waits two minutes at most. On a timeout p goes out of scope, and the QProcess destructor
    // kills the child.
    if (!p.waitForFinished(120000))
        return {-1, {}, QStringLiteral("timed out")};
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

// A home made by init, with one row of our own to find again.
struct Home {
    // Must stay declared before home, whose initializer takes its path; members are built in the
    // order of declaration. It also deletes the folder when the Home goes.
    QTemporaryDir dir;
    AppHome home{dir.path()};
    Home()
    {
        if (RunCli({"--home", dir.path(), "init"}).code != 0)
            qFatal("init failed");
        // This connection ends with the constructor. Were it a member, the home would count as in
        // use and the rekey tests would be refused.
        TDM dm(home.databaseSettings());
        if (!dm.DataModuleCreate())
            qFatal("cannot open the new home");
        dm.exec("INSERT INTO WorkingTime_tbl (Title) VALUES ('marker')");
    }
    // Opens the ini anew for each call, since the child processes rewrite it between calls. A
    // missing key and an empty one both come back as an empty string.
    QString iniValue(const QString &key) const
    {
        QSettings ini(home.iniPath(), QSettings::IniFormat);
        return ini.value("Installation/" + key).toString();
    }
    // An invalid QVariant, passed as {}, removes the line, while "" keeps the line with an empty
    // value. The QSettings destructor writes the file, so the change is on disk before the next
    // process starts.
    void setIni(const QString &key, const QVariant &value) const
    {
        QSettings ini(home.iniPath(), QSettings::IniFormat);
        if (value.isValid())
            ini.setValue("Installation/" + key, value);
        else
            ini.remove("Installation/" + key);
    }
    // Opens with exactly this key and finds the marker in a sound file.
    bool opensWith(const QString &key) const
    {
        // Path and key are given directly, so neither the ini nor its previous key can help the
        // file open.
        TDM dm(home.databasePath(), key);
        if (!dm.DataModuleCreate())
            return false;
        // SQLite answers "ok" for a sound file. Exactly one marker is asked for, so a lost row and
        // a doubled one both fail.
        return dm.scalar("PRAGMA integrity_check").toString() == "ok"
            && dm.scalar("SELECT COUNT(*) FROM WorkingTime_tbl WHERE Title = 'marker'").toInt() == 1;
    }
    QStringList cli(const QStringList &args) const { return QStringList{"--home", dir.path()} + args; }
};

} // namespace

class TestCliKeys : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function and data row, and a QSKIP here skips the test
    // body too.
    void init()
    {
        if (TestBackend::usesServer())
            QSKIP("the key and folders of the encrypted file");
    }

    void rekeyIsRefusedWhileAnotherProgramUsesTheFile_data()
    {
        // False holds the file with an open TDM that runs no transaction; true holds it with a
        // bare engine connection in the middle of a read.
        QTest::addColumn<bool>("foreignReader");
        QTest::newRow("the program open on it") << false;
        QTest::newRow("another program reading in a transaction") << true;
    }
    void rekeyIsRefusedWhileAnotherProgramUsesTheFile()
    {
        QFETCH(bool, foreignReader);
        Home h;
        const QString key = h.home.databasePassword();
        std::unique_ptr<TDM> program;
        sqlite3 *reader = nullptr;
        if (foreignReader) {
            // Holds a read lock through the engine alone, as a tool outside the program would.
            QCOMPARE(sqlite3_open(QFile::encodeName(h.home.databasePath()).constData(), &reader), SQLITE_OK);
            const QByteArray k = key.toUtf8();
            // The key has to be set before the first statement reads the file. Its length is in
            // bytes, hence the size of the UTF-8 form.
            sqlite3_key(reader, k.constData(), int(k.size()));
            // A plain BEGIN takes no lock yet. The SELECT takes the read lock, and the open
            // transaction keeps it after the statement has ended.
            QCOMPARE(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM WorkingTime_tbl;", nullptr, nullptr, nullptr), SQLITE_OK);
        } else {
            program = std::make_unique<TDM>(h.home.databaseSettings());
            QVERIFY(program->DataModuleCreate());
        }
        // The holder made above must still be open while this runs; it is released only
        // afterwards.
        const CliRun r = RunCli(h.cli({"rekey"}));
        // Released before the first check, because a failing QCOMPARE leaves the function at once
        // and the raw handle would stay open.
        if (reader) {
            sqlite3_exec(reader, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(reader);
        }
        program.reset();
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Another program is using the database"), qPrintable(r.err));
        // A refusal leaves no trace: the same key in the ini, no previous key beside it, the
        // marker readable and no half-made copy next to the database.
        QCOMPARE(h.home.databasePassword(), key);
        QVERIFY(h.iniValue("PreviousDatabasePassword").isEmpty());
        QVERIFY(h.opensWith(key));
        QVERIFY(!QFile::exists(h.home.databasePath() + ".rekeying"));
    }

    // Killed at each step, the ini still holds a key that opens the file, and a second rekey
    // finishes the change.
    void rekeyKilledAtAnyStepLosesNothing_data()
    {
        QTest::addColumn<QString>("moment");
        // Tells on which side of the file swap the crash falls. In the first three moments the old
        // file is still in place.
        QTest::addColumn<bool>("fileHasNewKey");
        QTest::newRow("exporting") << "rekey:exporting" << false;
        QTest::newRow("copy checked") << "rekey:copy-checked" << false;
        QTest::newRow("ini has both keys") << "rekey:ini-has-both-keys" << false;
        QTest::newRow("file replaced") << "rekey:file-replaced" << true;
    }
    void rekeyKilledAtAnyStepLosesNothing()
    {
        QFETCH(QString, moment);
        QFETCH(bool, fileHasNewKey);
        Home h;
        const QString oldKey = h.home.databasePassword();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("ROSTIVAL_CRASH_AT", moment);
        // The variable reaches only this child. The -2 proves the crash point was hit, as a rekey
        // that ran to its end would give 0.
        QCOMPARE(runWith(h.cli({"rekey"}), env).code, -2);

        const QString iniKey = h.home.databasePassword();
        const QString previous = h.iniValue("PreviousDatabasePassword");
        // After the swap the file opens with the ini's key. Before it, the file has the old key,
        // which stands in the ini as the previous one if the new key was already written there,
        // and as the current one otherwise.
        QVERIFY(h.opensWith(fileHasNewKey ? iniKey : (previous.isEmpty() ? iniKey : previous)));
        QVERIFY(fileHasNewKey ? iniKey != oldKey : (iniKey == oldKey || previous == oldKey));
        // The program opens it through the ini; after the ini took the new key and before the
        // file did, it falls back to the previous key and says so.
        const CliRun list = RunCli(h.cli({"payslip", "list"}));
        QVERIFY2(list.code == 0, qPrintable(list.err));
        // The fallback is reported only when the ini is ahead of the file. After "file replaced"
        // the current key already fits, even if a previous key is still in the ini.
        QCOMPARE(list.err.contains("previous key"), !previous.isEmpty() && !fileHasNewKey);

        // This run has no crash point. It must clear the previous key and the leftover copy, and
        // end with a file the oldest key no longer opens.
        const CliRun again = RunCli(h.cli({"rekey"}));
        QVERIFY2(again.code == 0, qPrintable(again.err));
        QVERIFY(h.iniValue("PreviousDatabasePassword").isEmpty());
        QVERIFY(h.opensWith(h.home.databasePassword()));
        QVERIFY(!h.opensWith(oldKey));
        QVERIFY(!QFile::exists(h.home.databasePath() + ".rekeying"));
        // New rows still get new keys after the copy.
        TDM dm(h.home.databaseSettings());
        QVERIFY(dm.DataModuleCreate());
        dm.exec("INSERT INTO WorkingTime_tbl (Title) VALUES ('after')");
        // The marker took ID 1 in the fresh table, so 2 shows that numbering goes on from the
        // copied rows.
        QCOMPARE(dm.scalar("SELECT WorkingTimeID FROM WorkingTime_tbl WHERE Title = 'after'").toInt(), 2);
    }

    void homeWithoutAUsableKeyIsRefusedNamingTheIni_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no ini") << "no ini" << "Rostival.ini is missing";
        QTest::newRow("no key line") << "no key line" << "has no database key (DatabasePassword= in [Installation])";
        QTest::newRow("empty key") << "empty key" << "gives an empty database key (DatabasePassword=)";
        QTest::newRow("wrong key") << "wrong key" << "does not open with the key in";
    }
    void homeWithoutAUsableKeyIsRefusedNamingTheIni()
    {
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        Home h;
        // Each kind spoils the ini in one way. The {} below removes the key line and "" leaves it
        // empty, which are refused with different messages; the last branch writes a key that does
        // not fit the file.
        if (kind == "no ini")
            QVERIFY(QFile::remove(h.home.iniPath()));
        else if (kind == "no key line")
            h.setIni("DatabasePassword", {});
        else if (kind == "empty key")
            h.setIni("DatabasePassword", "");
        else
            h.setIni("DatabasePassword", "864plokmn");
        const CliRun r = RunCli(h.cli({"payslip", "list"}));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(expected), qPrintable(r.err));
        QVERIFY2(r.err.contains(QDir::toNativeSeparators(h.home.iniPath())) || kind == "no ini", qPrintable(r.err));
        // With a wrong key the decrypted start of the file is no SQLite header, and the engine's
        // own words for that must be passed on.
        if (kind == "wrong key")
            QVERIFY2(r.err.contains("not a database"), qPrintable(r.err));
    }

    // A home made before each home had its own key keeps working when its ini says so.
    void homeOfTheBuiltInKeyOpensWhenItsIniSaysSo()
    {
        // Home is not used here, because its init would make a database with a key of its own.
        QTemporaryDir dir;
        const AppHome home(dir.path());
        QVERIFY(home.ensureIni());
        {
            // The scope ends before the program runs, so the ini on disk has lost its key line and
            // carries only the statement that the built-in key applies.
            QSettings ini(home.iniPath(), QSettings::IniFormat);
            ini.remove("Installation/DatabasePassword");
            ini.setValue("Installation/UsesBuiltInKey", "true");
        }
        QDir().mkpath(home.dataDir());
        TDM::createDatabase(home.databasePath(), InstallationDefaults::DatabasePassword);
        const CliRun r = RunCli({"--home", dir.path(), "payslip", "list"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
    }

    void initOnAHomeWhoseIniWasLostRefuses()
    {
        // The database is still encrypted with the key that went with the ini. A freshly written
        // ini could not open it, so init must stop and must not leave one behind.
        Home h;
        QVERIFY(QFile::remove(h.home.iniPath()));
        const CliRun r = RunCli(h.cli({"init"}));
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains("Rostival.ini is missing") && r.err.contains("backup"), qPrintable(r.err));
        QVERIFY(!QFile::exists(h.home.iniPath()));
    }

    void foldersAreTheOwnersOnlyWhateverTheUmask()
    {
        QTemporaryDir parent;
        // Neither office nor home exists yet, so the program has to create both levels, and both
        // are checked.
        const QString dir = parent.path() + "/office/home";
        QProcess p;
        // The umask 000 masks nothing and is inherited through exec, so the program must set the
        // rights itself. The paths go in as $0 and $1 and need no quoting, and exec makes the exit
        // code the program's own.
        p.start("/bin/sh", {"-c", "umask 000; exec \"$0\" --home \"$1\" init", ROSTIVAL_BIN_DIR "/rostival-cli", dir});
        QVERIFY(p.waitForFinished(120000));
        QCOMPARE(p.exitCode(), 0);
        const AppHome home(dir);
        // For a file of the current user Qt reports the owner's rights a second time as user
        // rights. The comparison is for equality, so both sets have to be listed.
        const auto ownerOnlyFolder = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
            | QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        for (const QString &folder : {parent.path() + "/office", dir, home.dataDir(), home.reportDir()})
            QCOMPARE(QFile::permissions(folder), ownerOnlyFolder);
        // For files only the read and write bits of group and others are tested, while the folders
        // above must match exactly.
        for (const QString &file : {home.iniPath(), home.databasePath()}) {
            const QFileDevice::Permissions perms = QFile::permissions(file);
            QVERIFY2(!(perms & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                | QFileDevice::WriteOther)), qPrintable(file));
        }
    }
};

QTEST_GUILESS_MAIN(TestCliKeys)
#include "tst_cli_keys.moc"
