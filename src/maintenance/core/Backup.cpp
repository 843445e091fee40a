/*
 * Writes database backups, restores one, and lists and prunes those in the Backup folder. The
 * manual, daily and before-delete backups all pass through WriteBackup, which builds a partial
 * file and then renames it over the target. RestoreBackup works in stages: copy the chosen file,
 * check and upgrade the copy, keep the present data, and only then replace the database file or,
 * on a server, its rows. The kind of a backup and its day are carried by the file name alone, so
 * naming, listing and pruning must agree.
 */
#include "maintenance/core/Backup.h"

#include "app/core/DatabaseCopy.h"
#include "app/core/FileUse.h"
#include "calendar/core/SolarDate.h"
#include "app/core/SafeFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

// kindOf and PruneAutomaticBackups recognise files by these texts. With a changed prefix, backups
// already on disk would list as Other, and old automatic ones would no longer be pruned.
const QString kAutomaticPrefix = QStringLiteral("RostivalDB-auto-");
const QString kBeforeDeletePrefix = QStringLiteral("RostivalDB-before-delete-");
const QString kBackupSuffix = QStringLiteral(".bak");

// "1405-09-24": a solar date fit for a file name that sorts by date.
QString solarFileDate(const QDate &date)
{
    // The slashes have to go because in a path they would separate folders.
    return Date_GregorianToSolar(date.toString(QStringLiteral("yyyy/MM/dd"))).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// A file the engine wrote or opened, with what it leaves beside it.
void removeWithJournal(const QString &path)
{
    // The results are ignored on purpose of the callers: a file that is not there is as good as
    // removed.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
    QFile::remove(TFileUse::lockPath(path));
}

// Keeps the database in use as before-restore: through the engine when it still reads (a
// consistent copy even while others write), else its bytes as they are (a damaged database
// is what a restore is often for). Nothing to keep when there is no database file.
bool keepCurrent(TDM &dm, const AppHome &home, QString *error)
{
    const QString kept = BeforeRestorePath(home);
    const TBackupOutcome copied = WriteBackup(dm, kept);
    if (copied.ok)
        return true;
    *error = copied.error;
    // The byte copy below needs a database file, which a server backend does not have, so there
    // the failed snapshot is final.
    if (dm.settings().backend != DatabaseSettings::Backend::SqlCipher)
        return false;
    const QString database = dm.databasePath();
    if (!QFileInfo::exists(database))
        return true;
    // This program's own connection is closed first so that it cannot change the file during the
    // copy. The earlier kept copy is replaced only once the new one is complete.
    dm.closeConnection();
    const QString partial = PartialNameBeside(kept);
    QFile::remove(partial);
    if (!CopyFileSynced(database, partial) || !ReplaceFile(partial, kept)) {
        QFile::remove(partial);
        return false;
    }
    SyncFolder(QFileInfo(kept).absolutePath());
    return true;
}

TBackupKind kindOf(const QString &fileName)
{
    if (fileName.startsWith(kAutomaticPrefix))
        return TBackupKind::Automatic;
    if (fileName.startsWith(kBeforeDeletePrefix))
        return TBackupKind::BeforeDeleteAll;
    return TBackupKind::Other;
}

} // namespace

// The suffix is added to whatever was chosen: "june" becomes "june.bak". ListBackups finds files
// in the Backup folder by this ending.
QString BackupFileName(const QString &chosen) { return chosen + kBackupSuffix; }

TBackupOutcome WriteBackup(TDM &dm, const QString &target, const std::function<void(const QString &)> &onTable)
{
    TBackupOutcome out;
    out.path = QFileInfo(target).absoluteFilePath();
    if (QFileInfo(out.path).isDir()) {
        out.error = QStringLiteral("'%1' is a folder.").arg(QDir::toNativeSeparators(out.path));
        return out;
    }
    // The snapshot goes to a neighbouring name, so an earlier backup at the target stays whole if
    // writing fails. Remains of an interrupted run under that name are cleared first.
    const QString partial = PartialNameBeside(out.path);
    removeWithJournal(partial);
    try {
        // The backup is written with the database's own key. RestoreBackup opens it with the key
        // then in force, so the two must be the same.
        dm.writeSnapshot(partial, dm.settings().fileKey, onTable);
    } catch (const RostivalError &e) {
        out.error = e.message();
        return out;
    }
    // The contents must reach the disk before the rename; otherwise a power cut could leave the
    // final name on an incomplete file.
    if (!SyncFile(partial) || !ReplaceFile(partial, out.path)) {
        removeWithJournal(partial);
        out.error = QStringLiteral("Cannot write '%1'.").arg(QDir::toNativeSeparators(out.path));
        return out;
    }
    QFile::remove(TFileUse::lockPath(partial));
    SyncFolder(QFileInfo(out.path).absolutePath());
    out.ok = true;
    return out;
}

// The texts for CannotKeepCurrent and CannotReplace tell the user that the data is untouched, so
// return these two only where nothing in the database has changed.
QString RestoreRefusalText(TRestoreRefusal refusal)
{
    switch (refusal) {
    case TRestoreRefusal::None: return {};
    case TRestoreRefusal::Unreadable: return QStringLiteral("فایل انتخاب شده خوانده نشد");
    case TRestoreRefusal::NotADatabase:
        return QStringLiteral("فایل انتخاب شده پشتیبان این برنامه نیست یا با کلید دیگری رمزگذاری شده است");
    case TRestoreRefusal::Damaged: return QStringLiteral("فایل پشتیبان آسیب دیده است");
    case TRestoreRefusal::NotThisProgram: return QStringLiteral("فایل انتخاب شده اطلاعات این برنامه را ندارد");
    case TRestoreRefusal::NewerVersion: return QStringLiteral("فایل پشتیبان با نسخه جدیدتری از برنامه ساخته شده است");
    case TRestoreRefusal::CannotKeepCurrent:
        return QStringLiteral("از اطلاعات کنونی نسخه‌ای نگه داشته نشد؛ اطلاعات دست نخورده است");
    case TRestoreRefusal::InUse:
        return QStringLiteral("برنامه دیگری در حال نوشتن در پایگاه داده است؛ آن را ببندید و دوباره تلاش کنید");
    case TRestoreRefusal::CannotReplace: return QStringLiteral("پایگاه داده جایگزین نشد؛ اطلاعات دست نخورده است");
    }
    return {};
}

TRestoreOutcome RestoreBackup(TDM &dm, const AppHome &home, const QString &file)
{
    // The restore closes or overwrites what dm works on, which would cut through unfinished work.
    if (dm.inTransaction())
        return {TRestoreRefusal::InUse, QStringLiteral("a transaction is open")};
    if (!QDir().mkpath(home.dataDir()))
        return {TRestoreRefusal::CannotReplace, QStringLiteral("Cannot create %1").arg(home.dataDir())};

    // Everything is checked on a copy in Data/, never on the chosen file itself: the file the
    // checks passed is the file that is put in place.
    DatabaseSettings staged;
    staged.path = PartialNameBeside(home.databasePath());
    staged.fileKey = dm.settings().fileKey;
    removeWithJournal(staged.path);
    // This runs on every return. It is declared before staging, so staging is destroyed first and
    // its connection is gone when the file is removed. After a successful swap the copy has
    // already moved away.
    struct Cleanup {
        QString path;
        ~Cleanup() { removeWithJournal(path); }
    } cleanup{staged.path};
    if (!QFileInfo(file).isFile() || !CopyFileSynced(file, staged.path))
        return {TRestoreRefusal::Unreadable, QDir::toNativeSeparators(file)};

    const TDM::FileCheck check = TDM::checkDatabaseFile(staged.path, staged.fileKey);
    switch (check.verdict) {
    case TDM::FileVerdict::Sound: break;
    case TDM::FileVerdict::NotADatabase: return {TRestoreRefusal::NotADatabase, check.detail};
    case TDM::FileVerdict::Damaged: return {TRestoreRefusal::Damaged, check.detail};
    case TDM::FileVerdict::NotThisProgram: return {TRestoreRefusal::NotThisProgram, check.detail};
    case TDM::FileVerdict::NewerVersion: return {TRestoreRefusal::NewerVersion, check.detail};
    }

    // Opening brings a backup of an older version up to this one, on the copy.
    auto staging = std::make_unique<TDM>(staged);
    if (!staging->DataModuleCreate())
        return {TRestoreRefusal::Damaged, staging->lastError()};

    QString error;
    // The order matters: a refused backup does not disturb the kept copy, and restoring the
    // before-restore file itself works because its bytes were staged before this overwrites it.
    if (!keepCurrent(dm, home, &error))
        return {TRestoreRefusal::CannotKeepCurrent, error};

    if (dm.settings().backend != DatabaseSettings::Backend::SqlCipher) {
        // The server's tables take the backup's rows in one transaction: all or none.
        try {
            CopyDatabase(*staging, dm);
        } catch (const RostivalError &e) {
            return {TRestoreRefusal::CannotReplace, e.message()};
        }
        return {};
    }

    // Both connections must end before the swap: staging has the file about to be moved open, dm
    // the one about to be replaced. Nothing below opens dm again, whether the restore succeeds or
    // is refused.
    staging.reset();
    const QString database = dm.databasePath();
    dm.closeConnection();
    // The file is replaced only while no other connection has it open (they would go on
    // writing to the old one), and never under a write in progress (its journal).
    TFileUse alone;
    // alone is declared outside this block so that the exclusive hold lasts until the function
    // returns, past the replacement. Without a database file there is nothing to hold.
    if (QFileInfo::exists(database)) {
        alone = TFileUse(database, TFileUse::Mode::Exclusive);
        if (!alone.held())
            return {TRestoreRefusal::InUse, FileUseText::inUse(database)};
    }
    // SQLite applies a leftover rollback journal to the file that bears the matching name, which
    // would damage the restored database.
    if (QFileInfo::exists(database + QStringLiteral("-journal")))
        return {TRestoreRefusal::InUse, QDir::toNativeSeparators(database + QStringLiteral("-journal"))};
    if (!SyncFile(staged.path) || !ReplaceFile(staged.path, database))
        return {TRestoreRefusal::CannotReplace, QDir::toNativeSeparators(database)};
    SyncFolder(home.dataDir());
    return {};
}

QString BackupFolder(const AppHome &home) { return home.dir() + QStringLiteral("/Backup"); }

QString BeforeRestorePath(const AppHome &home) { return home.dataDir() + QStringLiteral("/RostivalDB.before-restore.db"); }

QVector<TBackupEntry> ListBackups(const AppHome &home)
{
    QVector<TBackupEntry> entries;
    const QFileInfoList files = QDir(BackupFolder(home)).entryInfoList({QStringLiteral("*") + kBackupSuffix}, QDir::Files);
    for (const QFileInfo &info : files)
        entries.push_back({info.absoluteFilePath(), kindOf(info.fileName()), info.lastModified(), info.size()});
    // This copy lies in the data folder and does not end in .bak, so the search above cannot find
    // it.
    const QFileInfo beforeRestore(BeforeRestorePath(home));
    if (beforeRestore.isFile())
        entries.push_back({beforeRestore.absoluteFilePath(), TBackupKind::BeforeRestore, beforeRestore.lastModified(),
                           beforeRestore.size()});
    std::sort(entries.begin(), entries.end(), [](const TBackupEntry &a, const TBackupEntry &b) {
        // Newest first; equal times are ordered by path, which keeps the order the same from call
        // to call.
        return a.made != b.made ? a.made > b.made : a.path > b.path;
    });
    return entries;
}

QString BackupTimeText(const QDateTime &made)
{
    return Date_GregorianToSolar(made.date().toString(QStringLiteral("yyyy/MM/dd"))) + QLatin1Char(' ')
        + made.time().toString(QStringLiteral("HH:mm"));
}

TBackupOutcome WriteBackupBeforeDeleteAll(TDM &dm, const AppHome &home, const QDateTime &now)
{
    const QString folder = BackupFolder(home);
    if (!QDir().mkpath(folder))
        return {false, folder, QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(folder))};
    // The time keeps several backups of one day apart: at 14:05:09 the name ends in "-140509.bak".
    // A second one within the same second would replace the first.
    const QString name = kBeforeDeletePrefix + solarFileDate(now.date()) + QLatin1Char('-')
        + now.time().toString(QStringLiteral("HHmmss")) + kBackupSuffix;
    return WriteBackup(dm, folder + QLatin1Char('/') + name);
}

int AutomaticBackupsKept(const AppHome &home)
{
    bool ok = false;
    const int keep = home.setting(QStringLiteral("AutomaticBackups"), QStringLiteral("14")).trimmed().toInt(&ok);
    // " 7 " gives 7 and "0" gives 0, which turns automatic backups off; "abc" or "-3" falls back
    // to 14.
    return ok && keep >= 0 ? keep : 14;
}

static QString automaticBackupPath(const AppHome &home, const QDate &day)
{
    return BackupFolder(home) + QLatin1Char('/') + kAutomaticPrefix + solarFileDate(day) + kBackupSuffix;
}

bool AutomaticBackupDue(const AppHome &home, const QDate &today)
{
    // There is one file name per day, so its existence means today's backup is done.
    return AutomaticBackupsKept(home) > 0 && !QFileInfo::exists(automaticBackupPath(home, today));
}

TBackupOutcome WriteAutomaticBackup(const AppHome &home, const QDate &today,
                                    const std::function<void(const QString &)> &onTable)
{
    const QString target = automaticBackupPath(home, today);
    if (!QDir().mkpath(BackupFolder(home)))
        return {false, target, QStringLiteral("Cannot create %1").arg(QDir::toNativeSeparators(BackupFolder(home)))};
    // The backup uses a connection of its own, opened from the settings in home, so no caller's
    // TDM is involved.
    TDM own(home.databaseSettings());
    if (!own.DataModuleCreate())
        return {false, target, own.lastError()};
    const TBackupOutcome out = WriteBackup(own, target, onTable);
    // Pruning waits for success, so failing runs do not eat up the older backups. The new file
    // counts too: with 14 kept, the fifteenth newest goes.
    if (out.ok)
        PruneAutomaticBackups(home, AutomaticBackupsKept(home));
    return out;
}

void PruneAutomaticBackups(const AppHome &home, int keep)
{
    // The date in the name sorts them; the newest come first.
    const QStringList names = QDir(BackupFolder(home)).entryList({kAutomaticPrefix + QStringLiteral("*") + kBackupSuffix},
                                                                 QDir::Files, QDir::Name | QDir::Reversed);
    // With 16 files and keep 14, indexes 14 and 15 are removed, the two oldest. A negative keep
    // counts as 0 and removes every automatic backup; other kinds do not match the name pattern.
    for (int i = qMax(keep, 0); i < names.size(); ++i) {
        const QString path = BackupFolder(home) + QLatin1Char('/') + names.at(i);
        QFile::remove(path);
        // An open of the backup (a restore from the list, a check) left its lock file beside it.
        QFile::remove(TFileUse::lockPath(path));
    }
}

TDatabaseCheck CheckDatabase(TDM &dm)
{
    TDatabaseCheck out;
    // The rows are counted even when problems were reported, so the result carries both.
    out.problems = dm.integrityProblems(true);
    out.rows = dm.rowCounts();
    return out;
}
