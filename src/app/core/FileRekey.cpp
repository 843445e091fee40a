/*
 * Rewrites an encrypted database file under a new key by exporting it into a sibling file,
 * checking that file and renaming it over the original. One connection, source, stays open until
 * after the rename, because its exclusive transactions keep other writers out. The row counts and
 * schema version read from it early on are the yardstick for checking the copy. A failure caught
 * between the attach and the rename removes the copy and leaves the original file in place; after
 * the rename nothing is undone.
 */
#include "app/core/FileRekey.h"
#include "app/core/SafeFiles.h"

#include "app/core/Connection.h"
#include "app/core/FileUse.h"
#include "app/core/Schema.h"
#include "common/CrashPoint.h"
#include "common/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

namespace {

QString scalarText(DbConnection &c, const QString &sql)
{
    auto stmt = c.prepare(sql);
    return stmt->step() ? stmt->value(0).toString() : QString();
}

// Rows of every table of the file, by table.
QMap<QString, qint64> rowCounts(DbConnection &c, const QString &schema = QStringLiteral("main"))
{
    QMap<QString, qint64> counts;
    QStringList tables;
    {
        auto list = c.prepare(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' "
                                             "AND name NOT LIKE 'sqlite_%'").arg(schema));
        while (list->step())
            tables << list->value(0).toString();
    }
    for (const QString &t : tables)
        counts.insert(t, scalarText(c, QStringLiteral("SELECT COUNT(*) FROM %1.%2").arg(schema, c.quoteName(t))).toLongLong());
    return counts;
}

void removeCopy(const QString &copy)
{
    // Runs before an export as well as after a failure: SQLite could take a journal left by a
    // stopped run for the new file's own and roll it back into it.
    QFile::remove(copy);
    QFile::remove(copy + QStringLiteral("-journal"));
    QFile::remove(TFileUse::lockPath(copy));
}

bool isNotADatabase(const EDatabaseError &e) { return (e.engineCode() & 0xff) == 26; /* SQLITE_NOTADB */ }

} // namespace

TRekeyOutcome RekeyHomeDatabase(const AppHome &home, const QString &newKey)
{
    DatabaseSettings settings = home.databaseSettings();
    if (settings.backend != DatabaseSettings::Backend::SqlCipher)
        throw EDatabaseError(QStringLiteral("This home keeps its data on a server; the server's own password is changed there."));
    if (!settings.keyProblem.isEmpty())
        throw EDatabaseError(settings.keyProblem);
    if (newKey.isEmpty())
        throw EDatabaseError(QStringLiteral("The new key is empty."));

    // 1. The file alone, opened with the ini's key or, after an unfinished change, the previous.
    TRekeyOutcome outcome;
    settings.exclusiveUse = true;
    const QString previous = settings.previousFileKey;
    // Cleared so that the open cannot fall back by itself: this routine has to know which key
    // worked, as that key goes into the ini as the old one.
    settings.previousFileKey.clear();
    std::unique_ptr<DbConnection> source;
    try {
        source = DbConnection::open(settings);
    } catch (const EDatabaseError &e) {
        // A wrong key shows up as SQLITE_NOTADB, the only failure worth a second try; others, such
        // as a file in use, go straight to the caller.
        if (!isNotADatabase(e) || previous.isEmpty())
            throw;
        settings.fileKey = previous;
        source = DbConnection::open(settings);
        outcome.finishedAnEarlierChange = true;
    }
    const QString oldKey = settings.fileKey;
    const QString path = settings.path;
    const QString copy = path + QStringLiteral(".rekeying");
    const QString nativePath = QDir::toNativeSeparators(path);

    // 2. The export, under an exclusive lock on both files.
    removeCopy(copy);
    {
        // Made empty and owner-only before the engine writes a byte of it.
        QFile made(copy);
        if (!made.open(QIODevice::WriteOnly))
            throw EDatabaseError(QStringLiteral("Cannot write %1.").arg(QDir::toNativeSeparators(copy)));
        made.close();
        QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
    const int version = source->schemaVersion();
    const QMap<QString, qint64> sourceRows = rowCounts(*source);
    // The low byte is SQLite's primary code, so extended forms count too: 261
    // (SQLITE_BUSY_RECOVERY) & 0xff is 5.
    auto busy = [&](const EDatabaseError &e) {
        return (e.engineCode() & 0xff) == 5 /* SQLITE_BUSY */ || (e.engineCode() & 0xff) == 6 /* SQLITE_LOCKED */;
    };
    QString dataVersion;
    try {
        auto attach = source->prepare(QStringLiteral("ATTACH DATABASE ? AS rekeyed KEY ?"));
        attach->bind(1, copy);
        attach->bind(2, newKey);
        while (attach->step()) {
        }
        attach.reset();
        try {
            source->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        } catch (const EDatabaseError &e) {
            if (busy(e))
                throw EDatabaseError(FileUseText::inUse(path), e.engineCode());
            throw;
        }
        dataVersion = scalarText(*source, QStringLiteral("PRAGMA main.data_version"));
        try {
            source->execute(QStringLiteral("SELECT sqlcipher_export('rekeyed')"));
            // sqlcipher_export leaves user_version behind, so it is set by hand from the version
            // read before the export.
            source->execute(QStringLiteral("PRAGMA rekeyed.user_version = %1").arg(version));
            // Comparing the maps checks table names as well as counts: a table absent from the
            // copy makes them differ even if it had no rows.
            if (rowCounts(*source, QStringLiteral("rekeyed")) != sourceRows)
                throw EDatabaseError(QStringLiteral("The copy under the new key does not hold every row."));
            CrashPoint("rekey:exporting");
            source->execute(QStringLiteral("COMMIT"));
        } catch (...) {
            try {
                source->execute(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
            throw;
        }
        // SQLite refuses to detach inside a transaction, hence the commit first and a second
        // transaction afterwards.
        source->execute(QStringLiteral("DETACH DATABASE rekeyed"));
        // The file stays locked against writers until the copy is in its place; a write by a
        // program outside our lock between the two transactions shows in data_version.
        source->execute(QStringLiteral("BEGIN EXCLUSIVE"));
        if (scalarText(*source, QStringLiteral("PRAGMA main.data_version")) != dataVersion)
            throw EDatabaseError(FileUseText::inUse(path));
    } catch (...) {
        // After an inner rollback or a failed BEGIN no transaction is left and this one fails;
        // that is swallowed so the first error reaches the caller.
        try {
            source->execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        // Closed before the removal, since the copy may still be attached to this connection.
        source.reset();
        removeCopy(copy);
        throw;
    }

    // Returns the exception instead of throwing it, so callers write throw giveUp(...). By then
    // the lock on the original is released and the copy removed.
    auto giveUp = [&](const QString &message) {
        try {
            source->execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        source.reset();
        removeCopy(copy);
        return EDatabaseError(message);
    };

    // The copy opens with the new key alone and is sound.
    try {
        // Fresh settings carry no previous key, so only the new key can open the copy. The
        // connection closes with this block, before the file is renamed.
        DatabaseSettings check;
        check.path = copy;
        check.fileKey = newKey;
        auto verify = DbConnection::open(check);
        const QString integrity = scalarText(*verify, QStringLiteral("PRAGMA integrity_check"));
        if (integrity != QLatin1String("ok"))
            throw EDatabaseError(QStringLiteral("the copy fails its integrity check: %1").arg(integrity));
        if (verify->schemaVersion() != version || rowCounts(*verify) != sourceRows)
            throw EDatabaseError(QStringLiteral("the copy does not hold the whole database"));
    } catch (const EDatabaseError &e) {
        throw giveUp(QStringLiteral("The database keeps its old key: %1").arg(e.message()));
    }
    // The copy's bytes must be on disk before the ini names the new key and the rename drops the
    // original.
    SyncToDisk(copy);
    CrashPoint("rekey:copy-checked");

    // 3. Both keys in the ini.
    if (!home.setDatabaseKeys(newKey, oldKey))
        throw giveUp(QStringLiteral("Cannot write %1; the database keeps its old key.")
                         .arg(QDir::toNativeSeparators(home.iniPath())));

    CrashPoint("rekey:ini-has-both-keys");

    // 4. The copy in the file's place.
    if (!ReplaceFile(copy, path)) {
        // If the ini cannot be put back either, it still holds both keys and the old one works
        // through the fallback; the message then says where it is.
        const bool restored = home.setDatabaseKeys(oldKey, {});
        throw giveUp(QStringLiteral("Cannot put the new file in the place of %1; the database keeps its old key%2.")
                         .arg(nativePath, restored ? QString() : QStringLiteral(" (kept in Rostival.ini as the previous key)")));
    }
    SyncToDisk(QFileInfo(path).absolutePath());
    CrashPoint("rekey:file-replaced");
    try {
        // This transaction wrote nothing and served only as a lock, so a failed rollback loses no
        // data.
        source->execute(QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
    source.reset();
    QFile::remove(TFileUse::lockPath(copy));

    // 5. The previous key is no longer needed.
    outcome.previousKeyDropped = home.setDatabaseKeys(newKey, {});
    return outcome;
}
