// Backups, restores and Delete all on the real database of a temporary home (the encrypted
// file, or the run's test server): what each writes, what a restore refuses, and that a
// refused restore or a failed deletion leaves the data exactly as it was.
#include "app/core/Schema.h"
#include "maintenance/core/Backup.h"
#include "maintenance/core/DeleteAll.h"
#include "support/TestBackend.h"
#include "support/TestHome.h"
#include "users/core/Users.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <sqlite3.h>

namespace {

// Sets only the three columns the tests look at. ID is left to the engine's own numbering, which
// the restore tests rely on when they count distinct IDs or ask for the highest one.
void addPerson(TDM &dm, int code, const QString &name)
{
    dm.exec("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName) VALUES (?, ?, ?)",
            {code, name, QString::fromUtf8("نمونه")});
}

// Ordering by PersonalCode makes the result independent of the order of insertion and of the back
// end, so tests can compare it with a fixed list.
QStringList personNames(TDM &dm)
{
    QStringList names;
    dm.forEachRow("SELECT Name FROM PersonalInfo_tbl ORDER BY PersonalCode", {},
                  [&](const TRow &row) { names << row.asString("Name"); });
    return names;
}

// What a refused restore must leave as it was: the file's bytes on the file home, every
// table's rows and the people on a server.
QByteArray stateOf(TestHome &t)
{
    // On a file home a hash of the whole file is the strictest check: even a rewrite that ended
    // with the same rows would show.
    if (!TestBackend::usesServer()) {
        QFile f(t.home().databasePath());
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }
    QByteArray state;
    // Builds text such as "PersonalInfo_tbl:40;" for each table. Counts alone would miss a row
    // swapped for another, so the names of the people are appended.
    for (const auto &[table, rows] : t.dm().rowCounts())
        state += table.toUtf8() + ':' + QByteArray::number(rows) + ';';
    return state + personNames(t.dm()).join(',').toUtf8();
}

QString writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure too. The helper returns a path, so it cannot use QVERIFY,
    // which returns without a value; it ends the run instead.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A plain SQLite file (no key) with a table of the program's name.
QString plainSqliteFile(const QString &path)
{
    // No key is set on this connection, so the file is ordinary readable SQLite. The familiar
    // table name makes sure that a matching table is not enough for a restore to accept it.
    sqlite3 *db = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &db);
    sqlite3_exec(db, "CREATE TABLE Users (UsersID INTEGER PRIMARY KEY, UserName TEXT); "
                     "INSERT INTO Users VALUES (1, 'admin')", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// One row in every table that has none, so a test sees which tables lose their rows.
void fillEveryTable(TDM &dm)
{
    // Call it after the test has created its real rows: tables that already hold some, such as the
    // one with the administrators, are left alone.
    for (const TableDef &table : SchemaTables()) {
        // The per-session flag is tested first, so no count query is sent for those tables.
        if (table.perSession || dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)).toLongLong() > 0)
            continue;
        QStringList keys;
        const ColumnDef *autoNumber = table.autoNumber();
        // The auto-number column is left out so the engine assigns it. The names are compared
        // without case, because the two definitions may spell the column differently.
        for (const QString &k : table.keyColumns())
            if (!autoNumber || autoNumber->name.compare(k, Qt::CaseInsensitive) != 0)
                keys << k;
        // With no key column left to fill, the row consists of defaults alone. Otherwise each key
        // column gets 1: two keys A and B give "(A, B) VALUES (1, 1)". This cannot clash, as the
        // table was just found empty. Columns outside the key get no value, so a new NOT NULL
        // column without a default would make the insert fail here.
        if (keys.isEmpty()) {
            dm.exec(QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(table.name));
        } else {
            QStringList ones;
            for (int i = 0; i < keys.size(); ++i)
                ones << QStringLiteral("1");
            dm.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table.name, keys.join(", "), ones.join(", ")));
        }
    }
}

// Makes the engine refuse every DELETE from `table` while it holds rows.
void refuseDeletesFrom(TDM &dm, const QString &table)
{
    // A PostgreSQL trigger can only call a function, so that is created first; SQLite takes the
    // body in the trigger itself. Both fire per row, so a DELETE on an empty table still passes.
    // The names are fixed, so call this once per database.
    if (TestBackend::usesServer()) {
        dm.exec("CREATE FUNCTION refuse_delete() RETURNS trigger AS $body$ BEGIN "
                "RAISE EXCEPTION 'refused'; END $body$ LANGUAGE plpgsql");
        dm.exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON %1 FOR EACH ROW "
                               "EXECUTE FUNCTION refuse_delete()").arg(table));
    } else {
        dm.exec(QStringLiteral("CREATE TRIGGER refuse_delete BEFORE DELETE ON %1 BEGIN "
                               "SELECT RAISE(ABORT, 'refused'); END").arg(table));
    }
}

// Temporary and journal files still lying in the folder. Tests compare the result with an empty
// list to show that an operation cleaned up after itself, whether it succeeded or not.
QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList({"*.partial-*", "*-journal"}, QDir::Files);
}

// A second home on the encrypted file, whatever the run's back end.
struct FileHome {
    // The order of the members matters: home needs the path of dir, and destruction runs
    // backwards, so the connection is closed before the folder is removed.
    QTemporaryDir dir;
    AppHome home{dir.path()};
    std::unique_ptr<TDM> dm;
    explicit FileHome(const QString &key)
    {
        // The password goes in before databaseSettings() is read, so the file is created and then
        // opened under the same key.
        home.ensureIni();
        home.setDatabasePassword(key);
        TDM::createDatabase(home.databaseSettings());
        dm = std::make_unique<TDM>(home.databaseSettings());
        if (!dm->DataModuleCreate())
            qFatal("cannot open %s", qPrintable(dm->lastError()));
    }
};

} // namespace

// Each test that needs a database builds its own home and expects to find no people in it, so
// tests can run alone or in any order. Dates that affect file names are passed in as fixed values,
// which keeps the expected names independent of the clock.
class TestBackup : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void backupNameAlwaysGetsBak_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("written");
        QTest::newRow("plain name") << "x" << "x.bak";
        // The suffix is added whatever the name ends in, so an extension the user typed is neither
        // replaced nor recognised.
        QTest::newRow("ends in .bak") << "x.bak" << "x.bak.bak";
        QTest::newRow("other extension") << "office.db" << "office.db.bak";
    }
    void backupNameAlwaysGetsBak()
    {
        QFETCH(QString, chosen);
        QFETCH(QString, written);
        QCOMPARE(BackupFileName(chosen), written);
    }

    // The backup is a database file of this program under the installation's key, with the
    // rows and the schema version of the database, and nothing of it is readable without it.
    void backupIsAnEncryptedCopyThatOverwritesTheLastOne()
    {
        TestHome t;
        addPerson(t.dm(), 1, "Ali");
        QTemporaryDir out;
        const QString target = out.filePath("office.bak");
        QVERIFY(WriteBackup(t.dm(), target).ok);
        // A second person between the two backups tells them apart: the copy opened below must
        // hold both names, which the first backup did not.
        addPerson(t.dm(), 2, "Reza");
        const TBackupOutcome second = WriteBackup(t.dm(), target);
        QVERIFY2(second.ok, qPrintable(second.error));
        QCOMPARE(second.path, QFileInfo(target).absoluteFilePath());
        // The target is the only file in the folder, so the overwrite left no temporary or journal
        // file beside it.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{"office.bak"});

        const QString key = t.home().databasePassword();
        QCOMPARE(TDM::checkDatabaseFile(target, key).verdict, TDM::FileVerdict::Sound);
        // A wrong key cannot be told from a file that is no database at all, so the verdict is the
        // same for both.
        QCOMPARE(TDM::checkDatabaseFile(target, "another key").verdict, TDM::FileVerdict::NotADatabase);
        QFile raw(target);
        QVERIFY(raw.open(QIODevice::ReadOnly));
        // Every unencrypted SQLite file begins with this text. Searching all the bytes also rules
        // out a plain copy embedded further in.
        QVERIFY(!raw.readAll().contains("SQLite format 3"));
        // The backup holds personal data, so neither the group nor others may read it.
        QVERIFY(!(QFile::permissions(target) & (QFileDevice::ReadGroup | QFileDevice::ReadOther)));

        TDM copy(target, key);
        QVERIFY2(copy.DataModuleCreate(), qPrintable(copy.lastError()));
        QCOMPARE(copy.schemaVersion(), CurrentSchemaVersion);
        QCOMPARE(personNames(copy), QStringList({"Ali", "Reza"}));
        QCOMPARE(copy.rowCounts(), t.dm().rowCounts());
    }

    void failedBackupKeepsTheEarlierOne()
    {
        TestHome t;
        addPerson(t.dm(), 1, "Ali");
        QTemporaryDir out;
        const QString target = out.filePath("office.bak");
        QVERIFY(WriteBackup(t.dm(), target).ok);
        // The lambda is called on the spot, so its file is closed again before the next backup is
        // attempted.
        const QByteArray before = QCryptographicHash::hash([&] { QFile f(target); f.open(QIODevice::ReadOnly); return f.readAll(); }(),
                                                           QCryptographicHash::Sha256);
        // Inside a transaction no consistent copy can be taken: the backup fails.
        t.dm().transaction([&] {
            // WriteBackup runs on the same connection that has the uncommitted row. A failing
            // QVERIFY in here leaves only the lambda, not the test.
            addPerson(t.dm(), 2, "Reza");
            const TBackupOutcome failed = WriteBackup(t.dm(), target);
            QVERIFY(!failed.ok);
            QVERIFY(!failed.error.isEmpty());
        });
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // Equal hashes mean that the failed attempt never touched the earlier backup, not even to
        // write the same content again.
        QCOMPARE(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), before);
        QCOMPARE(leftovers(out.path()), QStringList());
        // A folder that does not exist.
        QVERIFY(!WriteBackup(t.dm(), out.filePath("missing/office.bak")).ok);
    }

    void restoreBringsTheDataBack()
    {
        TestHome t;
        addPerson(t.dm(), 1, "Ali");
        addPerson(t.dm(), 2, "Reza");
        QTemporaryDir out;
        const QString backup = out.filePath("office.bak");
        QVERIFY(WriteBackup(t.dm(), backup).ok);

        // One row goes and one comes after the backup, so the restore has to bring Ali back and
        // also drop Sara; merging the backup into the current rows would fail the comparison.
        t.dm().exec("DELETE FROM PersonalInfo_tbl WHERE PersonalCode = 1");
        addPerson(t.dm(), 3, "Sara");
        const TRestoreOutcome restored = RestoreBackup(t.dm(), t.home(), backup);
        QVERIFY2(restored.ok(), qPrintable(restored.detail));
        // The next query reads the restored data.
        QCOMPARE(personNames(t.dm()), QStringList({"Ali", "Reza"}));
        // New rows continue after the restored keys.
        addPerson(t.dm(), 4, "Nima");
        // Ali, Reza and Nima must have three different IDs. Numbering that started again from 1
        // would give Nima one that a restored row already has.
        QCOMPARE(t.dm().scalar("SELECT COUNT(DISTINCT ID) FROM PersonalInfo_tbl").toInt(), 3);

        // The replaced database is kept, so a wrong restore can be undone.
        const QString kept = BeforeRestorePath(t.home());
        QCOMPARE(TDM::checkDatabaseFile(kept, t.home().databasePassword()).verdict, TDM::FileVerdict::Sound);
        TDM before(kept, t.home().databasePassword());
        QVERIFY(before.DataModuleCreate());
        // These are the people from just before the restore, not those of the backup: Ali was
        // already deleted and Sara already added.
        QCOMPARE(personNames(before), QStringList({"Reza", "Sara"}));
        QCOMPARE(leftovers(t.home().dataDir()), QStringList());
    }

    void restoreRefusesAnythingButABackup_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("refusal");
        // SQLite takes a file of zero bytes for a new, empty database, whatever the key. It
        // therefore gets past the key check and is refused only because the program's tables are
        // not in it.
        QTest::newRow("empty file") << "empty" << int(TRestoreRefusal::NotThisProgram);
        QTest::newRow("plain SQLite file") << "plain" << int(TRestoreRefusal::NotADatabase);
        QTest::newRow("another key") << "other-key" << int(TRestoreRefusal::NotADatabase);
        QTest::newRow("random bytes") << "random" << int(TRestoreRefusal::NotADatabase);
        // The key is right and the beginning of the file is intact, so it opens; the loss shows
        // only when the content is checked.
        QTest::newRow("truncated backup") << "truncated" << int(TRestoreRefusal::Damaged);
        QTest::newRow("missing file") << "missing" << int(TRestoreRefusal::Unreadable);
    }
    void restoreRefusesAnythingButABackup()
    {
        QFETCH(QString, kind);
        QFETCH(int, refusal);
        TestHome t;
        // The numbers are padded to two digits, so code 7 becomes "person 07".
        for (int code = 1; code <= 40; ++code)
            addPerson(t.dm(), code, QStringLiteral("person %1").arg(code, 2, 10, QLatin1Char('0')));
        QTemporaryDir out;
        QString file = out.filePath("chosen.bak");
        if (kind == "empty") {
            writeFile(file, {});
        } else if (kind == "plain") {
            plainSqliteFile(file);
        } else if (kind == "other-key") {
            // A real backup of this program, wrong only in its key. FileHome makes it on a file
            // even when the run uses a server.
            FileHome other("a different key");
            addPerson(*other.dm, 1, "Other");
            QVERIFY(WriteBackup(*other.dm, file).ok);
        } else if (kind == "random") {
            // The fixed seed gives the same bytes on every run. The 65536 bytes are filled as
            // 16384 numbers of four bytes each.
            QByteArray junk(64 * 1024, Qt::Uninitialized);
            QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(junk.data()), junk.size() / 4);
            writeFile(file, junk);
        } else if (kind == "truncated") {
            const QString whole = out.filePath("whole.bak");
            QVERIFY(WriteBackup(t.dm(), whole).ok);
            QFile f(whole);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // More than 32768 bytes are required, so the half that is kept still has over four
            // blocks of 4096 and fails for its missing end, not for being tiny.
            QVERIFY(bytes.size() > 8 * 4096);
            writeFile(file, bytes.left(bytes.size() / 2));
        } else {
            file = out.filePath("nothing-here.bak");
        }
        // Closing before both readings puts the file in the same state each time, so the hashes
        // can be compared. The next query opens the connection again.
        t.dm().closeConnection();
        const QByteArray before = stateOf(t);

        const TRestoreOutcome outcome = RestoreBackup(t.dm(), t.home(), file);
        QCOMPARE(int(outcome.refusal), refusal);
        // Every refusal in the table must also have a text to show the user.
        QVERIFY(!RestoreRefusalText(outcome.refusal).isEmpty());
        t.dm().closeConnection();
        QCOMPARE(stateOf(t), before);
        // The copy of the replaced database belongs to a restore that goes ahead; a refused one
        // must not leave it behind.
        QVERIFY(!QFileInfo::exists(BeforeRestorePath(t.home())));
        QCOMPARE(leftovers(t.home().dataDir()), QStringList());
        QCOMPARE(personNames(t.dm()).size(), 40);
    }

    void restoreWhileAnotherProgramWritesIsRefused()
    {
        if (TestBackend::usesServer())
            QSKIP("a server takes a restore in a transaction of its own");
        TestHome t;
        addPerson(t.dm(), 1, "Ali");
        QTemporaryDir out;
        QVERIFY(WriteBackup(t.dm(), out.filePath("office.bak")).ok);
        // Another connection in the middle of a write holds the journal.
        TDM other(t.home().databaseSettings());
        QVERIFY(other.DataModuleCreate());
        // The restore is called from inside the other connection's transaction, while its write is
        // still uncommitted.
        other.transaction([&] {
            addPerson(other, 2, "Reza");
            QCOMPARE(int(RestoreBackup(t.dm(), t.home(), out.filePath("office.bak")).refusal),
                     int(TRestoreRefusal::InUse));
        });
        // Reza is there once the transaction has ended, so the refusal neither replaced the file
        // nor cost the other program its write.
        QCOMPARE(personNames(t.dm()), QStringList({"Ali", "Reza"}));
    }

    // The same backup file serves a home on the encrypted file and a home on a server, both ways.
    void backupMovesBetweenFileAndServer()
    {
        if (!TestBackend::usesServer())
            QSKIP("needs the run's test server");
        TestHome server; // on the test server
        const QString key = server.home().databasePassword();
        // The file home gets the server home's key, because a backup can only be restored where
        // the key it was written under is in use.
        FileHome file(key);
        addPerson(*file.dm, 1, "Ali");
        addPerson(*file.dm, 2, QString::fromUtf8("رضا"));
        // 3006 bytes that are not valid UTF-8, so a picture carried over as text would not compare
        // equal.
        const QByteArray picture = QByteArray::fromHex("ffd8ffe0") + QByteArray(3000, '\x11') + QByteArray::fromHex("ffd9");
        file.dm->exec("UPDATE PersonalInfo_tbl SET Image = ? WHERE PersonalCode = 2", {picture});
        QTemporaryDir out;
        QVERIFY(WriteBackup(*file.dm, out.filePath("from-file.bak")).ok);

        // File -> server.
        addPerson(server.dm(), 9, "Server only");
        const TRestoreOutcome onServer = RestoreBackup(server.dm(), server.home(), out.filePath("from-file.bak"));
        QVERIFY2(onServer.ok(), qPrintable(onServer.detail));
        QCOMPARE(personNames(server.dm()), QStringList({"Ali", QString::fromUtf8("رضا")}));
        QCOMPARE(server.dm().scalar("SELECT Image FROM PersonalInfo_tbl WHERE PersonalCode = 2").toByteArray(), picture);
        QCOMPARE(server.dm().rowCounts(), file.dm->rowCounts());
        // The server's data before the restore was kept as a backup file.
        TDM kept(BeforeRestorePath(server.home()), key);
        QVERIFY(kept.DataModuleCreate());
        QCOMPARE(personNames(kept), QStringList({"Server only"}));
        addPerson(server.dm(), 3, "Sara");
        // Ali and رضا arrive with IDs 1 and 2, so Sara must get 3. Inserting rows with given IDs
        // does not advance a server's numbering, so the restore has to move it on.
        QCOMPARE(server.dm().scalar("SELECT MAX(ID) FROM PersonalInfo_tbl").toInt(), 3);

        // Server -> file.
        const TBackupOutcome fromServer = WriteBackup(server.dm(), out.filePath("from-server.bak"));
        QVERIFY2(fromServer.ok, qPrintable(fromServer.error));
        QCOMPARE(TDM::checkDatabaseFile(fromServer.path, key).verdict, TDM::FileVerdict::Sound);
        FileHome second(key);
        const TRestoreOutcome onFile = RestoreBackup(*second.dm, second.home, fromServer.path);
        QVERIFY2(onFile.ok(), qPrintable(onFile.detail));
        // Sara was added on the server only, so her name proves that this file came from there and
        // not from the first backup.
        QCOMPARE(personNames(*second.dm), QStringList({"Ali", QString::fromUtf8("رضا"), "Sara"}));
        QCOMPARE(second.dm->scalar("SELECT Image FROM PersonalInfo_tbl WHERE PersonalCode = 2").toByteArray(), picture);
        QCOMPARE(second.dm->rowCounts(), server.dm().rowCounts());

        // The checks hold on the server too: a file under another key changes nothing.
        const QByteArray before = stateOf(server);
        FileHome stranger("a different key");
        QVERIFY(WriteBackup(*stranger.dm, out.filePath("stranger.bak")).ok);
        QCOMPARE(int(RestoreBackup(server.dm(), server.home(), out.filePath("stranger.bak")).refusal),
                 int(TRestoreRefusal::NotADatabase));
        QCOMPARE(stateOf(server), before);
    }

    void deleteAllRefusesAnotherAdministratorsPassword()
    {
        TestHome t;
        CreateAdministrator(t.dm(), "first", "First", "first-pass");
        CreateAdministrator(t.dm(), "second", "Second", "second-pass");
        addPerson(t.dm(), 1, "Ali");
        // The password is valid, but for the second administrator; only the first one's is
        // accepted.
        const TDeleteAllOutcome outcome = DeleteAllData(t.dm(), t.home(), "second-pass", QDateTime::currentDateTime());
        QCOMPARE(int(outcome.result), int(TDeleteAllResult::WrongPassword));
        QCOMPARE(personNames(t.dm()), QStringList{"Ali"});
        // No backup was written, so the password is checked before any work starts.
        QVERIFY(ListBackups(t.home()).isEmpty());
    }

    // Exactly the twenty tables (and the loans' instalments with the loans) lose their rows, in
    // their order, with a backup first; the second time finds them empty and succeeds as well.
    void deleteAllEmptiesTheTwentyTablesTwice()
    {
        TestHome t;
        CreateAdministrator(t.dm(), "first", "First", "first-pass");
        // Comes after CreateAdministrator, so the users' table keeps the real account that the
        // login check at the end needs.
        fillEveryTable(t.dm());
        const auto before = t.dm().rowCounts();
        QSet<QString> emptied;
        // Names go in as lower case, and the lookups below do the same, so spelling differences
        // between the steps and the schema do not matter.
        for (const TDeleteAllStep &step : DeleteAllSteps())
            emptied.insert(step.table.toLower());
        QCOMPARE(emptied.size(), 21);
        QVERIFY(emptied.contains("loanpayment_tbl"));

        QList<int> progress;
        const QDateTime now(QDate(2026, 12, 15), QTime(14, 30, 5));
        const TDeleteAllOutcome first = DeleteAllData(t.dm(), t.home(), "first-pass", now, [&](int p) { progress << p; });
        QCOMPARE(int(first.result), int(TDeleteAllResult::Done));
        // 22 values: 0 at the start and one after each of the 21 steps. Repeated values such as 98
        // are steps that do not move the bar.
        QCOMPARE(progress, QList<int>({0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 90, 92, 94, 96, 98, 98, 98, 98, 98, 98, 98, 100}));
        // Every table was filled beforehand, so "unchanged" really means that rows were kept, not
        // that there were none to lose.
        for (const auto &[table, rows] : t.dm().rowCounts()) {
            if (emptied.contains(table.toLower()))
                QVERIFY2(rows == 0, qPrintable(table));
            else
                QVERIFY2(rows > 0 && rows == std::find_if(before.begin(), before.end(), [&](const auto &b) {
                                                   return b.first == table;
                                               })->second,
                         qPrintable(table));
        }
        // The backup before it holds everything that was deleted.
        QCOMPARE(first.backupPath, QFileInfo(BackupFolder(t.home()) + "/RostivalDB-before-delete-1405-09-24-143005.bak").absoluteFilePath());
        TDM backup(first.backupPath, t.home().databasePassword());
        QVERIFY(backup.DataModuleCreate());
        QCOMPARE(backup.rowCounts(), before);

        // A minute later gives a name ending in 143105, so the second backup stands beside the
        // first and the list below has two entries.
        const TDeleteAllOutcome second = DeleteAllData(t.dm(), t.home(), "first-pass", now.addSecs(60));
        QCOMPARE(int(second.result), int(TDeleteAllResult::Done));
        QVERIFY(CheckLogin(t.dm(), 1, "first-pass"));
        QCOMPARE(ListBackups(t.home()).size(), 2);
    }

    void deleteAllIsUndoneWhenOneTableRefuses()
    {
        TestHome t;
        CreateAdministrator(t.dm(), "first", "First", "first-pass");
        fillEveryTable(t.dm());
        refuseDeletesFrom(t.dm(), "Leave_tbl"); // the fifteenth of the twenty-one
        const auto before = t.dm().rowCounts();
        QList<int> progress;
        // A refusal by the engine reaches the caller as an exception, not as a result value.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, DeleteAllData(t.dm(), t.home(), "first-pass",
                                                               QDateTime::currentDateTime(), [&](int p) { progress << p; }));
        QCOMPARE(progress.size(), 15); // 0 and the fourteen tables before it
        // The fourteen tables emptied before the refusal have their rows back, so all the
        // deletions share one transaction.
        QCOMPARE(t.dm().rowCounts(), before);
        // A transaction left open would make later backups on this connection fail.
        QVERIFY(!t.dm().inTransaction());
    }

    void automaticBackupsOnceADayKeepingTheLatest()
    {
        TestHome t;
        addPerson(t.dm(), 1, "Ali");
        const QDate today(2026, 12, 15);
        // Nothing was set in the ini file, so this is the default.
        QCOMPARE(AutomaticBackupsKept(t.home()), 14);
        QVERIFY(AutomaticBackupDue(t.home(), today));
        // Takes the home and not the open connection, so it finds Ali only because her row is
        // already committed.
        const TBackupOutcome written = WriteAutomaticBackup(t.home(), today);
        QVERIFY2(written.ok, qPrintable(written.error));
        QCOMPARE(QFileInfo(written.path).fileName(), QString("RostivalDB-auto-1405-09-24.bak"));
        QVERIFY(!AutomaticBackupDue(t.home(), today));
        QVERIFY(AutomaticBackupDue(t.home(), today.addDays(1)));
        TDM copy(written.path, t.home().databasePassword());
        QVERIFY(copy.DataModuleCreate());
        QCOMPARE(personNames(copy), QStringList{"Ali"});

        // Twenty days of them: the latest fourteen remain, other backups are not touched.
        const QString other = writeFile(BackupFolder(t.home()) + "/office.bak", "x");
        // With the one already written, 21 backups are made and the oldest seven go, today to
        // today + 6.
        for (int d = 1; d <= 20; ++d)
            QVERIFY(WriteAutomaticBackup(t.home(), today.addDays(d)).ok);
        // The date in the name is padded with zeros, so sorting by name is sorting by date.
        QStringList names = QDir(BackupFolder(t.home())).entryList({"RostivalDB-auto-*"}, QDir::Files, QDir::Name);
        QCOMPARE(names.size(), 14);
        QCOMPARE(names.first(), QString("RostivalDB-auto-1405-10-01.bak")); // today + 7
        QCOMPARE(names.last(), QString("RostivalDB-auto-1405-10-14.bak"));  // today + 20
        QVERIFY(QFileInfo::exists(other));

        const QVector<TBackupEntry> listed = ListBackups(t.home());
        // The fourteen automatic ones and office.bak.
        QCOMPARE(listed.size(), 15);
        // Newest first. Equal times are allowed, since files written in quick succession can share
        // one.
        for (int i = 1; i < listed.size(); ++i)
            QVERIFY(listed.at(i - 1).made >= listed.at(i).made);

        // 0 turns them off.
        QSettings(t.home().iniPath(), QSettings::IniFormat).setValue("Installation/AutomaticBackups", 0);
        QCOMPARE(AutomaticBackupsKept(t.home()), 0);
        // Ten days after the newest backup one would be due, so only the setting can be the reason
        // for the answer.
        QVERIFY(!AutomaticBackupDue(t.home(), today.addDays(30)));
    }

    void checkFindsASoundDatabase()
    {
        TestHome t;
        addPerson(t.dm(), 1, "Ali");
        const TDatabaseCheck check = CheckDatabase(t.dm());
        QVERIFY2(check.sound(), qPrintable(check.problems.join('\n')));
        const auto people = std::find_if(check.rows.begin(), check.rows.end(),
                                         [](const auto &r) { return r.first == "PersonalInfo_tbl"; });
        // Must come before people is used: a missing table would leave it at the end of the list.
        QVERIFY(people != check.rows.end());
        QCOMPARE(people->second, qint64(1));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc include below is required because
// the Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestBackup)
#include "tst_backup.moc"
