/*
 * Carries out backup, restore, the database check and delete-all as thin layers over the
 * maintenance functions. Each command first settles its arguments, then tests what it needs of the
 * home, then calls one maintenance function and turns the outcome into messages and an exit code
 * of 0 or 1. Misused arguments leave as a CliRefusal for runCli to report. Backup and restore hand
 * over a data module they have not opened, while check and delete-all open it themselves.
 */
#include "cli/BackupCommands.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "maintenance/core/Backup.h"
#include "maintenance/core/DeleteAll.h"
#include "maintenance/core/MaintenanceTexts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>

const char *const kBackupUsage =
    "  backup FILE   Write a backup of the database to FILE.bak (\".bak\" is always appended):\n"
    "                a consistent, encrypted copy taken while the database stays in use,\n"
    "                written under a temporary name and renamed into place when complete.\n"
    "  backup list   List the backups the program keeps (the Backup folder of the home and\n"
    "                the database the latest restore replaced), newest first.\n"
    "  restore FILE  Put the backup FILE in place of the database. The file must open with\n"
    "                this installation's key, pass the engine's check and hold this\n"
    "                program's tables; the database it replaces is kept as\n"
    "                Data/RostivalDB.before-restore.db.\n"
    "  check         Check the database: the engine's integrity check (file) or its\n"
    "                constraints and indexes (server), and the rows of every table.\n"
    "  delete-all    Empty all working data (users, rights and settings are kept) after a\n"
    "                backup to the Backup folder; the password of the first account is\n"
    "                read from standard input.\n";

namespace {

// The one file a command names, or a refusal of the command line.
QString fileOf(const char *command, const QStringList &args)
{
    CliOptions o{QString::fromLatin1(command)};
    const QStringList words = o.words("FILE").parse(args).words();
    // An empty argument counts as no file, so backup "" is refused too. The test for an empty list
    // must come first, since first() needs an element.
    if (words.isEmpty() || words.first().isEmpty())
        throw CliRefusal(CliRefusal::Misused, QStringLiteral("%1 needs a FILE").arg(QLatin1String(command)));
    return words.first();
}

// Parses against a set that declares neither options nor words. Callers run it before looking at
// the database, so a mistake in the command line is reported first.
void takesNothing(const char *command, const QStringList &args)
{
    CliOptions{QString::fromLatin1(command)}.parse(args);
}

// Asks only for the settings file, not for the database, which lets backup list and restore run
// when the database is gone.
bool requireIni(const AppHome &home)
{
    if (QFileInfo::exists(home.iniPath()))
        return true;
    err() << "No " << QDir::toNativeSeparators(home.iniPath()) << " (run init first)\n";
    return false;
}

QString kindText(TBackupKind kind)
{
    switch (kind) {
    case TBackupKind::Automatic: return QStringLiteral("automatic");
    case TBackupKind::BeforeDeleteAll: return QStringLiteral("before delete-all");
    case TBackupKind::BeforeRestore: return QStringLiteral("before restore");
    case TBackupKind::Other: return QStringLiteral("other");
    }
    // Reached only by a value outside the enumerators. Leaving out a default case lets the
    // compiler warn when a new kind has no text.
    return {};
}

int listBackups(const AppHome &home)
{
    const QVector<TBackupEntry> entries = ListBackups(home);
    if (entries.isEmpty()) {
        out() << "No backups in " << QDir::toNativeSeparators(BackupFolder(home)) << "\n";
        return 0;
    }
    // The longest label, "before delete-all", has 17 characters, so a width of 18 keeps the paths
    // in one column. A longer label would need a larger width.
    for (const TBackupEntry &e : entries)
        out() << BackupTimeText(e.made) << "  " << kindText(e.kind).leftJustified(18) << "  "
              << QDir::toNativeSeparators(e.path) << "\n";
    return 0;
}

} // namespace

int commandBackup(const AppHome &home, const QStringList &args)
{
    const QString file = fileOf("backup", args);
    if (!requireIni(home))
        return 1;
    // The comparison is exact, so the bare word list cannot name a backup file, while ./list can.
    // It stands before the database check because listing does not need the database.
    if (file == QLatin1String("list"))
        return listBackups(home);
    if (!requireDatabase(home))
        return 1;
    TDM dm(home.databaseSettings());
    // The flush makes each table name appear while the copy is running; without it the lines could
    // wait in the stream's buffer until the end.
    const TBackupOutcome outcome = WriteBackup(dm, BackupFileName(file), [](const QString &table) {
        out() << "Copying " << table << "...\n";
        out().flush();
    });
    if (!outcome.ok) {
        err() << MaintenanceText::MsgBackupFailed << "\n" << outcome.error << "\n";
        return 1;
    }
    out() << MaintenanceText::MsgBackupDone << "\n" << QDir::toNativeSeparators(outcome.path) << "\n";
    return 0;
}

int commandRestore(const AppHome &home, const QStringList &args)
{
    const QString file = fileOf("restore", args);
    if (!requireIni(home))
        return 1;
    // A missing or damaged database file is what a restore is for: it is not required here.
    TDM dm(home.databaseSettings());
    const TRestoreOutcome outcome = RestoreBackup(dm, home, file);
    if (!outcome.ok()) {
        err() << MaintenanceText::MsgRestoreFailed << "\n" << RestoreRefusalText(outcome.refusal) << "\n";
        // The refusal text is printed in each failure, the detail only when there is one, which
        // avoids an empty line.
        if (!outcome.detail.isEmpty())
            err() << outcome.detail << "\n";
        return 1;
    }
    out() << MaintenanceText::MsgRestoreDone << "\n";
    return 0;
}

// Tells two failures apart by message only: a check that broke off with an exception, and a
// finished check that found problems. Both exit with 1.
int commandCheck(const AppHome &home, const QStringList &args)
{
    takesNothing("check", args);
    if (!requireDatabase(home))
        return 1;
    TDM dm(home.databaseSettings());
    if (!dm.DataModuleCreate()) {
        err() << "Cannot open " << dm.describe() << ": " << dm.lastError() << "\n";
        return 1;
    }
    TDatabaseCheck check;
    try {
        check = CheckDatabase(dm);
    } catch (const RostivalError &e) {
        err() << "The check could not be completed: " << e.message() << "\n";
        return 1;
    }
    // The row counts are printed before the verdict, so a damaged database still shows what could
    // be counted.
    for (const auto &[table, rows] : check.rows)
        out() << "  " << table.leftJustified(20) << rows << " rows\n";
    if (!check.sound()) {
        err() << "The database " << dm.describe() << " is damaged:\n";
        for (const QString &p : check.problems)
            err() << "  " << p << "\n";
        return 1;
    }
    out() << "The database " << dm.describe() << " is sound.\n";
    return 0;
}

int commandDeleteAll(const AppHome &home, const QStringList &args)
{
    takesNothing("delete-all", args);
    if (!requireDatabase(home))
        return 1;
    // The password is read only after the database is known to exist, so a home without one is
    // reported without waiting for input. At end of input readLine gives a null string, which is
    // passed on like any other answer.
    QTextStream in(stdin);
    const QString password = in.readLine();
    TDM dm(home.databaseSettings());
    if (!dm.DataModuleCreate()) {
        err() << "Cannot open " << dm.describe() << ": " << dm.lastError() << "\n";
        return 1;
    }
    TDeleteAllOutcome outcome;
    try {
        // An exception is reported as "Nothing was deleted", so DeleteAllData must undo its work
        // before it throws.
        outcome = DeleteAllData(dm, home, password, QDateTime::currentDateTime());
    } catch (const RostivalError &e) {
        err() << "Nothing was deleted: " << e.message() << "\n";
        return 1;
    }
    // Both failures return inside the switch, so only Done reaches the success text and the path
    // of the backup. A new result needs its own case, or it would be reported as success.
    switch (outcome.result) {
    case TDeleteAllResult::WrongPassword:
        err() << MaintenanceText::MsgWrongPassword << "\n";
        return 1;
    case TDeleteAllResult::BackupFailed:
        err() << MaintenanceText::MsgBackupFailed << "\n" << outcome.error << "\nNothing was deleted.\n";
        return 1;
    case TDeleteAllResult::Done:
        break;
    }
    out() << MaintenanceText::MsgDeleteAllDone << "\n"
          << "Backup: " << QDir::toNativeSeparators(outcome.backupPath) << "\n";
    return 0;
}
