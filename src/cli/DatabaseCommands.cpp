#include "cli/DatabaseCommands.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/DatabaseCopy.h"

#include <QFile>
#include <QSettings>
#include <QTextStream>

#include <cstdio>

const char *const kDatabaseUsage =
    "  rekey [--key-stdin]\n"
    "                Give the encrypted database file a new key and write it to Rostival.ini.\n"
    "                The new key is random, or read from standard input with --key-stdin.\n"
    "                If Rostival.ini cannot be written, the file keeps its old key.\n"
    "  migrate --to-server | --to-file\n"
    "                Copy every table of this home's database file into the empty server\n"
    "                database of the [Database] section of Rostival.ini (--to-server), or from\n"
    "                that server into a new database file (--to-file), in one transaction; the\n"
    "                row counts of every table are compared afterwards. On success the home is\n"
    "                switched to the copy (Backend= in Rostival.ini).\n";

namespace {

bool setBackend(const AppHome &home, const QString &backend)
{
    QSettings ini(home.iniPath(), QSettings::IniFormat);
    ini.setValue(QStringLiteral("Database/Backend"), backend);
    ini.sync();
    return ini.status() == QSettings::NoError;
}

} // namespace

int commandRekey(const AppHome &home, const QStringList &args)
{
    CliOptions o(QStringLiteral("rekey"));
    const bool fromStdin = o.flag("--key-stdin").parse(args).has("--key-stdin");
    DatabaseSettings settings = home.databaseSettings();
    if (settings.backend != DatabaseSettings::Backend::SqlCipher) {
        err() << "This home keeps its data on a server; the server's own password is changed there.\n";
        return 1;
    }
    QString newKey;
    if (fromStdin) {
        QTextStream in(stdin);
        newKey = in.readLine();
        if (newKey.size() < 8) {
            err() << "The new key must have at least 8 characters.\n";
            return 1;
        }
    } else {
        newKey = AppHome::newDatabaseKey();
    }
    const QString oldKey = settings.fileKey;
    try {
        TDM dm(settings);
        if (!dm.DataModuleCreate()) {
            err() << "Cannot open the database: " << dm.lastError() << "\n";
            return 1;
        }
        dm.rekey(newKey);
        // The file has its new key; if the ini cannot follow, the file goes back to the old
        // one, so the pair that worked before still works.
        if (!home.setDatabasePassword(newKey) || home.databasePassword() != newKey) {
            dm.rekey(oldKey);
            err() << "Cannot write " << home.iniPath() << "; the database keeps its old key.\n";
            return 1;
        }
    } catch (const RostivalError &e) {
        err() << "Cannot change the key: " << e.message() << "\n";
        return 1;
    }
    TDM check(home.databaseSettings());
    if (!check.DataModuleCreate()) {
        err() << "The database does not open with its new key: " << check.lastError() << "\n";
        return 1;
    }
    out() << "The database has a new key, written to " << home.iniPath() << ".\n";
    return 0;
}

int commandMigrate(const AppHome &home, const QStringList &args)
{
    CliOptions o(QStringLiteral("migrate"));
    o.flag("--to-server").flag("--to-file").parse(args);
    if (o.has("--to-server") == o.has("--to-file")) {
        err() << "migrate takes --to-server or --to-file\n";
        return 2;
    }
    const bool toServer = o.has("--to-server");
    DatabaseSettings file = home.databaseSettings();
    file.backend = DatabaseSettings::Backend::SqlCipher;
    DatabaseSettings server = home.databaseSettings();
    server.backend = DatabaseSettings::Backend::PostgreSql;
    if (server.name.isEmpty()) {
        err() << "Rostival.ini names no server database ([Database] Name=).\n";
        return 1;
    }
    const DatabaseSettings &source = toServer ? file : server;
    const DatabaseSettings &target = toServer ? server : file;
    try {
        if (!TDM::databaseExists(source)) {
            err() << "There is no database at " << source.describe() << " to copy.\n";
            return 1;
        }
        if (TDM::databaseExists(target)) {
            err() << "The target " << target.describe() << " holds a database already; it must be empty.\n";
            return 1;
        }
        TDM from(source);
        if (!from.DataModuleCreate()) {
            err() << "Cannot open " << source.describe() << ": " << from.lastError() << "\n";
            return 1;
        }
        TDM::createDatabase(target);
        QVector<TableCopyCount> counts;
        try {
            TDM to(target);
            counts = CopyDatabase(from, to, [](const QString &table) { out() << "Copying " << table << "...\n"; out().flush(); });
        } catch (...) {
            if (!toServer)
                QFile::remove(target.path);
            throw;
        }
        qint64 rows = 0;
        for (const TableCopyCount &c : counts) {
            out() << "  " << c.table << ": " << c.copied << " rows\n";
            rows += c.copied;
        }
        if (!setBackend(home, toServer ? QStringLiteral("postgresql") : QStringLiteral("sqlcipher"))) {
            err() << "The copy is complete, but " << home.iniPath() << " could not be switched to it.\n";
            return 1;
        }
        out() << rows << " rows copied to " << target.describe() << "; the home now uses it.\n";
        return 0;
    } catch (const RostivalError &e) {
        err() << "The copy failed and nothing was switched: " << e.message() << "\n";
        return 1;
    }
}
