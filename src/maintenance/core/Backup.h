#pragma once
// Backups of the database and their restore.
//
// A backup is a copy the engine makes of the open database while others go on writing: an
// encrypted database file of this program under the installation's key, written under a
// temporary name, synced and renamed into place. A restore takes such a file only after it
// has opened with the key, passed the engine's check and shown this program's tables; the
// database it replaces is kept as Data/RostivalDB.before-restore.db. Both work the same on
// the embedded file and on a server, so a backup taken on one restores onto the other.
#include "app/core/DataModule.h"
#include "app/core/Home.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVector>
#include <functional>

// The file a backup to `chosen` goes to: the name with ".bak" appended, also when it ends
// in ".bak" already.
QString BackupFileName(const QString &chosen);

struct TBackupOutcome {
    bool ok = false;
    QString path;  // the file written (or that would have been)
    QString error; // why it failed, in the engine's or the system's words
};

// Writes a backup of `dm`'s database to `target` exactly, replacing a file of that name only
// once the new one is complete and on disk. `onTable` names each table copied from a server.
TBackupOutcome WriteBackup(TDM &dm, const QString &target,
                           const std::function<void(const QString &table)> &onTable = {});

enum class TRestoreRefusal {
    None,
    Unreadable,        // the chosen file cannot be read
    NotADatabase,      // no database under the installation's key (another key, plain, junk)
    Damaged,           // the engine's check finds damage
    NotThisProgram,    // a database without this program's tables (an empty file too)
    NewerVersion,      // made by a newer version of the program
    CannotKeepCurrent, // the database in use could not be kept as before-restore
    InUse,             // another program is writing to the database
    CannotReplace,     // the replacement itself failed (the database is as it was)
};

struct TRestoreOutcome {
    TRestoreRefusal refusal = TRestoreRefusal::None;
    QString detail; // the engine's or the system's words
    bool ok() const { return refusal == TRestoreRefusal::None; }
};

// The second line of a refused restore's message: why, in the program's words.
QString RestoreRefusalText(TRestoreRefusal refusal);

// Puts the backup `file` in place of the home's database (see the top of this file). On the
// file home the connection is closed and reopens on the restored file at the next query; on
// a server the backup's rows replace every table's in one transaction. A refused restore
// leaves the database exactly as it was.
TRestoreOutcome RestoreBackup(TDM &dm, const AppHome &home, const QString &file);

// <home>/Backup: the program's own backups (automatic ones, the one before Delete all).
QString BackupFolder(const AppHome &home);
// <home>/Data/RostivalDB.before-restore.db: the database the latest restore replaced.
QString BeforeRestorePath(const AppHome &home);

enum class TBackupKind { Automatic, BeforeDeleteAll, BeforeRestore, Other };

struct TBackupEntry {
    QString path;
    TBackupKind kind = TBackupKind::Other;
    QDateTime made; // when the file was written
    qint64 size = 0;
};

// The backups the program keeps: the files of the Backup folder and the database the latest
// restore replaced, newest first.
QVector<TBackupEntry> ListBackups(const AppHome &home);

// A solar date and time as the backup list shows it, "1405/09/24 14:30".
QString BackupTimeText(const QDateTime &made);

// Writes the backup that goes before Delete all: Backup/RostivalDB-before-delete-<solar date
// and time>.bak.
TBackupOutcome WriteBackupBeforeDeleteAll(TDM &dm, const AppHome &home, const QDateTime &now);

// Automatic backups: one a day, Backup/RostivalDB-auto-<solar date>.bak, the latest N kept.
// N is the installation setting AutomaticBackups (default 14; 0 turns them off).
int AutomaticBackupsKept(const AppHome &home);
// True when automatic backups are on and none was written on `today` yet.
bool AutomaticBackupDue(const AppHome &home, const QDate &today);
// Writes today's automatic backup from a connection of its own (so it may run on another
// thread than `dm`'s owner's) and removes the automatic backups beyond the latest N.
TBackupOutcome WriteAutomaticBackup(const AppHome &home, const QDate &today,
                                    const std::function<void(const QString &table)> &onTable = {});
// Removes the oldest automatic backups until at most `keep` remain.
void PruneAutomaticBackups(const AppHome &home, int keep);

// The verdict of `check`: the engine's findings (empty when sound) and each table's rows.
struct TDatabaseCheck {
    QStringList problems;
    QVector<QPair<QString, qint64>> rows;
    bool sound() const { return problems.isEmpty(); }
};
TDatabaseCheck CheckDatabase(TDM &dm);
