#include "app/core/DatabaseMove.h"
#include "app/core/SafeFiles.h"

#include "app/core/FileUse.h"
#include "app/core/Schema.h"
#include "common/CrashPoint.h"
#include "common/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

// The mark of a copy the home is not switched to yet.
const QString kUnfinishedMark = QStringLiteral("rostival_migration");

bool hasTable(const QStringList &tables, const QString &name)
{
    for (const QString &t : tables)
        if (t.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool holdsOurTables(const QStringList &tables)
{
    for (const TableDef &table : SchemaTables())
        if (hasTable(tables, table.name))
            return true;
    return false;
}

void removeFile(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(TFileUse::lockPath(path));
}

// Empties a server database that holds only a copy of ours that was never finished.
void dropUnfinishedCopy(TDM &server)
{
    const QStringList present = server.tableNames();
    server.transaction([&] {
        // Every table the schema made, the empty scratch tables included.
        for (const TableDef &table : SchemaTables())
            if (hasTable(present, table.name))
                server.exec(QStringLiteral("DROP TABLE %1").arg(table.name));
        server.exec(QStringLiteral("DROP TABLE IF EXISTS rostival_schema"));
        server.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kUnfinishedMark));
    });
}

bool setBackend(const AppHome &home, const QString &backend)
{
    QSettings ini(home.iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Database/Backend"), backend);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace

TDatabaseMove MoveHomeDatabase(const AppHome &home, bool toServer, const std::function<void(const QString &)> &onTable)
{
    DatabaseSettings file = home.databaseSettings();
    file.backend = DatabaseSettings::Backend::SqlCipher;
    DatabaseSettings server = home.databaseSettings();
    server.backend = DatabaseSettings::Backend::PostgreSql;
    if (server.name.isEmpty())
        throw EDatabaseError(QStringLiteral("Rostival.ini names no server database ([Database] Name=)."));
    if (home.usesServer() == toServer)
        throw EDatabaseError(QStringLiteral("The home uses %1 already.").arg((toServer ? server : file).describe()));
    // The source is taken alone: no other program on this computer keeps writing to the file.
    file.exclusiveUse = toServer;
    const DatabaseSettings &source = toServer ? file : server;
    DatabaseSettings target = toServer ? server : file;
    TDatabaseMove move;
    move.target = target.describe();

    if (!TDM::databaseExists(source))
        throw EDatabaseError(QStringLiteral("There is no database at %1 to copy.").arg(source.describe()));

    // The target: empty, or holding only an unfinished copy of ours, which goes.
    const QString finalPath = file.path;
    if (toServer) {
        TDM existing(target);
        existing.openEmpty(false);
        const QStringList tables = existing.tableNames();
        if (hasTable(tables, kUnfinishedMark)) {
            dropUnfinishedCopy(existing);
            move.cleanedUnfinishedCopy = true;
        } else if (holdsOurTables(tables)) {
            throw EDatabaseError(QStringLiteral("The target %1 holds a database already; it must be empty.").arg(move.target));
        }
    } else {
        target.path = finalPath + QStringLiteral(".migrating");
        if (QFileInfo::exists(target.path)) {
            removeFile(target.path);
            move.cleanedUnfinishedCopy = true;
        }
        if (QFileInfo::exists(finalPath)) {
            bool ours = false;
            {
                // Read as it is, whatever the ini says the home uses now.
                DatabaseSettings probe = file;
                probe.keySource.clear();
                TDM existing(probe);
                try {
                    existing.openEmpty(false);
                    ours = hasTable(existing.tableNames(), kUnfinishedMark);
                } catch (const EDatabaseError &) {
                }
            }
            if (!ours)
                throw EDatabaseError(QStringLiteral("The target %1 exists already; move it away first.").arg(move.target));
            removeFile(finalPath);
            move.cleanedUnfinishedCopy = true;
        }
        if (!MakeOwnerOnlyFolder(QFileInfo(finalPath).absolutePath()))
            throw EDatabaseError(QStringLiteral("Cannot create the folder of %1.").arg(move.target));
    }

    TDM from(source);
    if (!from.DataModuleCreate())
        throw EDatabaseError(QStringLiteral("Cannot open %1: %2").arg(source.describe(), from.lastError()));

    const QStringList sourceTables = from.tableNames();
    from.transaction([&] {
        if (!toServer) {
            // Writers on every computer wait from here to the end of the move; what is read is
            // then the one state of the data.
            QStringList locked;
            for (const TableDef &table : SchemaTables())
                if (!table.perSession && hasTable(sourceTables, table.name))
                    locked << table.name;
            from.exec(QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(locked.join(QLatin1String(", "))));
        }
        {
            TDM to(target);
            try {
                to.openEmpty(!toServer);
                to.transaction([&] {
                    to.createSchema();
                    to.exec(QStringLiteral("CREATE TABLE %1 (Source VARCHAR(255))").arg(kUnfinishedMark));
                    move.counts = CopyDatabase(from, to, onTable);
                    CrashPoint("migrate:copied");
                });
            } catch (...) {
                to.closeConnection();
                if (!toServer)
                    removeFile(target.path);
                throw;
            }
        }
        CrashPoint("migrate:target-committed");
        if (!toServer) {
            QFile::setPermissions(target.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            SyncToDisk(target.path);
            if (!ReplaceFile(target.path, finalPath)) {
                removeFile(target.path);
                throw EDatabaseError(QStringLiteral("Cannot put the copy in place as %1.").arg(QDir::toNativeSeparators(finalPath)));
            }
            QFile::remove(TFileUse::lockPath(target.path));
            SyncToDisk(QFileInfo(finalPath).absolutePath());
            // Computers still pointed at the server are refused from the commit on, instead of
            // writing where nobody reads any more. (A stopped earlier run may have left the
            // triggers: they are made again.)
            from.exec(QStringLiteral(
                "CREATE OR REPLACE FUNCTION rostival_moved() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                "RAISE EXCEPTION 'This database was moved to a file; it takes no more changes. Point this computer "
                "at the office''s data again (Rostival.ini, [Database]).'; END $$"));
            for (const TableDef &table : SchemaTables())
                if (!table.perSession && hasTable(sourceTables, table.name)) {
                    from.exec(QStringLiteral("DROP TRIGGER IF EXISTS rostival_moved ON %1").arg(table.name));
                    from.exec(QStringLiteral("CREATE TRIGGER rostival_moved BEFORE INSERT OR UPDATE OR DELETE OR "
                                             "TRUNCATE ON %1 FOR EACH STATEMENT EXECUTE FUNCTION rostival_moved()")
                                  .arg(table.name));
                }
            // The server is left (committed below) before the ini names the file: stopped in
            // between, the home still names a server that refuses every write, and the next run
            // copies it again; no write made meanwhile on another computer is lost.
            return;
        }
        if (!setBackend(home, QStringLiteral("postgresql")))
            throw EDatabaseError(QStringLiteral("The copy is complete, but %1 could not be switched to it.")
                                     .arg(QDir::toNativeSeparators(home.iniPath())));
        CrashPoint("migrate:switched");
    });

    if (!toServer) {
        CrashPoint("migrate:server-left");
        if (!setBackend(home, QStringLiteral("sqlcipher"))) {
            // The home stays on the server: it takes writes again.
            try {
                from.transaction([&] {
                    for (const TableDef &table : SchemaTables())
                        if (!table.perSession && hasTable(sourceTables, table.name))
                            from.exec(QStringLiteral("DROP TRIGGER IF EXISTS rostival_moved ON %1").arg(table.name));
                });
            } catch (const EDatabaseError &) {
            }
            throw EDatabaseError(QStringLiteral("The copy is complete, but %1 could not be switched to it.")
                                     .arg(QDir::toNativeSeparators(home.iniPath())));
        }
        CrashPoint("migrate:switched");
    }

    // The copy is the home's now: it loses the mark of an unfinished one.
    DatabaseSettings finished = toServer ? server : file;
    finished.exclusiveUse = false;
    TDM done(finished);
    if (done.DataModuleCreate())
        done.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(kUnfinishedMark));
    return move;
}
