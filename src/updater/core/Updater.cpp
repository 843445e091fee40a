/*
 * Replaces the main program's executable with the one in a downloaded zip and starts it, or puts
 * the old one back when a step fails. FormCreate fills the fields from the command line and then
 * waits, verifies, backs up, installs and starts, in that order, because each step relies on the
 * one before. A failing step throws RostivalError, which brings FormCreate to Rollback. The Try...
 * methods return a bool instead and repeat the single attempts of TUpdaterFiles, so a file held
 * for a moment does not end the run.
 */
#include "updater/core/Updater.h"

#include "common/Errors.h"
#include "common/FileDigest.h"
#include "platform/core/Processes.h"
#include "platform/core/Shell.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QTime>

#include <zip.h>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {
// The arg() overload with several strings fills the places in one pass, so a path that itself
// contains "%1" is not substituted again.
QString copyFailed(const QString &source, const QString &target, const QString &why)
{
    return QStringLiteral("کپی فایل «%1» به «%2» ناموفق بود: %3").arg(source, target, why);
}

QString deleteFailed(const QString &path, const QString &why)
{
    return QStringLiteral("حذف فایل «%1» ناموفق بود: %2").arg(path, why);
}

QString renameFailed(const QString &oldName, const QString &newName, const QString &why)
{
    return QStringLiteral("تغییر نام فایل «%1» به «%2» ناموفق بود: %3").arg(oldName, newName, why);
}

// Closes a libzip archive or entry when the scope ends.
struct ZipArchive {
    zip_t *archive = nullptr;
    ~ZipArchive()
    {
        // The pointer is null when zip_open failed. zip_discard closes the archive without writing
        // anything back.
        if (archive)
            zip_discard(archive);
    }
};
struct ZipEntry {
    zip_file_t *file = nullptr;
    ~ZipEntry()
    {
        if (file)
            zip_fclose(file);
    }
};
} // namespace

// `error` is written without a null test on failure, so callers must pass a valid pointer; on
// success it is left alone.
bool TUpdaterFiles::remove(const QString &path, QString *error)
{
    QFile file(path);
    if (file.remove())
        return true;
    *error = file.errorString();
    return false;
}

// QFile::copy does not overwrite, which is why TryCopyFileWithRetry removes an existing target
// before it calls this.
bool TUpdaterFiles::copy(const QString &source, const QString &target, QString *error)
{
    QFile file(source);
    if (file.copy(target))
        return true;
    *error = file.errorString();
    return false;
}

bool TUpdaterFiles::rename(const QString &oldName, const QString &newName, QString *error)
{
    QFile file(oldName);
    if (file.rename(newName))
        return true;
    *error = file.errorString();
    return false;
}

bool TUpdaterFiles::scheduleRemoveAtRestart(const QString &)
{
    return false;
}

// ---------------------------------------------------------------------------------------------

TUpdater::TUpdater(TUpdaterUi &ui, TUpdaterFiles &files, TUpdaterTiming timing)
    : m_ui(ui), m_files(files), m_timing(timing), m_tempFolder(QDir::tempPath())
{
}

QString TUpdater::backupFolder() const { return QDir(m_tempFolder).filePath(QStringLiteral("QuilmexUpdater")); }
QString TUpdater::extractFolder() const { return QDir(m_tempFolder).filePath(QStringLiteral("QuilmexExtract")); }

bool TUpdater::FormCreate(const QStringList &arguments)
{
    // Four arguments are required and the process id is an optional fifth. Nothing has been
    // touched yet, so this exit needs no rollback.
    if (arguments.size() < 4) {
        m_ui.showMessage(QStringLiteral("پارامترهای اجرای Updater ناقص است."));
        return false;
    }
    FMainApp = QFileInfo(arguments.at(0)).absoluteFilePath();
    FDownloadedFile = QFileInfo(arguments.at(1)).absoluteFilePath();
    FTargetVersion = arguments.at(2);
    FExpectedSHA256 = arguments.at(3).trimmed().toLower();
    bool numeric = false;
    // A missing or non-numeric id becomes 0, which makes WaitForProcessExit look for the program
    // by its path instead.
    FProcessId = arguments.size() > 4 ? arguments.at(4).trimmed().toLongLong(&numeric) : 0;
    if (!numeric)
        FProcessId = 0;
    FInstallDir = QFileInfo(FMainApp).absolutePath();
    // Cleared before the steps begin, so a failure ahead of BackupCurrentFile cannot make Rollback
    // use a copy from an earlier call.
    FBackupFile.clear();
    m_backupMade = false;
    m_ui.setStatus(QStringLiteral("در حال بروزرسانی..."));

    try {
        // The second word keeps its zero-width non-joiner.
        Log(QStringLiteral("منتظر بسته\u200Cشدن برنامه اصلی..."));
        WaitForProcessExit(FMainApp, m_timing.waitTimeoutMs);
        Log(QStringLiteral("در حال بررسی Hash..."));
        VerifyDownloadedFile();
        Log(QStringLiteral("در حال تهیه Backup..."));
        BackupCurrentFile();
        Log(QStringLiteral("در حال نصب نسخه جدید..."));
        InstallUpdate();
        Log(QStringLiteral("بروزرسانی موفق بود."));
        RunMainApp();
        return true;
    } catch (const RostivalError &e) {
        Log(QStringLiteral("خطا: ") + e.message());
        // Comes before the message box, which waits for the user: the old program is back in place
        // by the time the failure is read.
        Rollback();
        m_ui.showMessage(QStringLiteral("بروزرسانی انجام نشد.") + QLatin1Char('\n') + e.message());
        return false;
    }
}

void TUpdater::Log(const QString &text)
{
    m_ui.addLogLine(QTime::currentTime().toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" - ") + text);
}

void TUpdater::WaitForProcessExit(const QString &path, int timeoutMs)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        const bool running = FProcessId != 0 ? IsProcessRunningByPID(FProcessId) : IsProcessRunningByPath(path);
        if (!running)
            return;
        // Tested after the look, so a program that ended during the last pause still counts as
        // closed. With the default 120000 ms the message says 120 seconds.
        if (waited.elapsed() > timeoutMs)
            throw RostivalError(QStringLiteral("برنامه اصلی تا %1 ثانیه بسته نشد.").arg(timeoutMs / 1000));
        // The window stays responsive between the looks.
        QDeadlineTimer pauseEnd(m_timing.waitPollMs);
        while (!pauseEnd.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            // Sleeps in slices of at most 50 ms, and less at the end: with 20 ms left of the pause
            // it sleeps 20.
            QThread::msleep(quint64(qMin<qint64>(50, qMax<qint64>(0, pauseEnd.remainingTime()))));
        }
    }
}

bool TUpdater::IsProcessRunningByPID(qint64 pid) const { return Processes::IsRunning(pid); }

bool TUpdater::IsProcessRunningByPath(const QString &path) const { return Processes::IsProgramRunning(path); }

QString TUpdater::CalculateSHA256(const QString &path) const
{
    if (!QFileInfo(path).isFile())
        throw RostivalError(QStringLiteral("فایل برای محاسبه Hash پیدا نشد: ") + path);
    const QString digest = Sha256OfFile(path);
    if (digest.isEmpty())
        throw RostivalError(QFile(path).errorString());
    return digest;
}

void TUpdater::VerifyDownloadedFile()
{
    // A SHA-256 digest is 32 bytes, so 64 hexadecimal digits. Testing the length first avoids
    // reading the whole package for a value that cannot match.
    if (FExpectedSHA256.size() != 64)
        throw RostivalError(QStringLiteral("مقدار SHA-256 دریافتی نامعتبر است."));
    const QString actual = CalculateSHA256(FDownloadedFile).trimmed().toLower();
    Log(QStringLiteral("Hash مورد انتظار: ") + FExpectedSHA256);
    Log(QStringLiteral("Hash فایل دانلودشده: ") + actual);
    if (actual.compare(FExpectedSHA256, Qt::CaseInsensitive) != 0)
        throw RostivalError(QStringLiteral("Hash فایل صحیح نیست. نصب متوقف شد."));
    Log(QStringLiteral("اعتبارسنجی Hash موفق بود."));
}

void TUpdater::ensureOwnFolder(const QString &path) const
{
    // The temporary folder may be shared with other users: our folders there must be real
    // folders of our own, never a link or a folder someone else prepared.
    const QFileInfo info(path);
    // exists() follows links and is false for a link whose target is gone, so isSymLink() is asked
    // as well.
    if (info.exists() || info.isSymLink()) {
        bool ours = info.isDir() && !info.isSymLink();
#ifdef Q_OS_UNIX
        ours = ours && info.ownerId() == ::getuid();
#endif
        if (!ours)
            throw RostivalError(QStringLiteral("پوشه «%1» قابل استفاده نیست.").arg(path));
        return;
    }
    if (!QDir().mkpath(path))
        throw RostivalError(QStringLiteral("ساخت پوشه «%1» ناموفق بود.").arg(path));
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

void TUpdater::BackupCurrentFile()
{
    ensureOwnFolder(backupFolder());
    FBackupFile = QDir(backupFolder()).filePath(QFileInfo(FMainApp).fileName() + QStringLiteral(".backup"));
    QString error;
    // The copy of an earlier run has the same name and must go first.
    if (QFileInfo::exists(FBackupFile) && !TryDeleteFileWithRetry(FBackupFile, 20, 500, true, &error))
        throw RostivalError(error);
    if (!TryCopyFileWithRetry(FMainApp, FBackupFile, 500, 20, false, &error))
        throw RostivalError(error);
    // Set only after the copy succeeded. FBackupFile already has its value before that, so the
    // path alone does not prove that a copy was made.
    m_backupMade = true;
    Log(QStringLiteral("نسخه قبلی Backup شد: ") + FBackupFile);
}

void TUpdater::extractEntry(const QString &entryName, const QString &target)
{
    int openError = 0;
    ZipArchive zip{zip_open(QFile::encodeName(FDownloadedFile).constData(), ZIP_RDONLY, &openError)};
    if (!zip.archive)
        return; // not an archive: nothing is unpacked, which the caller reports
    // The one entry named exactly like the executable, at the archive's top: the file written
    // is always `target`, never a path taken from the archive.
    const zip_int64_t index = zip_name_locate(zip.archive, entryName.toUtf8().constData(), 0);
    // A missing entry throws here with its own message. The other failures return quietly, and
    // InstallUpdate notices them by the absent file.
    if (index < 0)
        throw RostivalError(QStringLiteral("فایل اجرایی در داخل فایل zip یافت نشد."));
    zip_stat_t stat;
    zip_stat_init(&stat);
    // Declared after the archive and so destroyed before it: the entry is closed while its archive
    // is still open.
    ZipEntry entry{zip_fopen_index(zip.archive, zip_uint64_t(index), 0)};
    if (!entry.file || zip_stat_index(zip.archive, zip_uint64_t(index), 0, &stat) != 0)
        return;
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return;
    QByteArray block(65536, Qt::Uninitialized);
    zip_uint64_t written = 0;
    bool good = true;
    for (;;) {
        const zip_int64_t n = zip_fread(entry.file, block.data(), zip_uint64_t(block.size()));
        if (n < 0) { // a damaged entry (the checksum is tested at its end)
            good = false;
            break;
        }
        if (n == 0)
            break;
        if (out.write(block.constData(), n) != n) {
            good = false;
            break;
        }
        written += zip_uint64_t(n);
    }
    // Closed before the check, because some systems refuse to delete a file that is still open.
    out.close();
    if (!good || ((stat.valid & ZIP_STAT_SIZE) && written != stat.size))
        QFile::remove(target); // half a file is no executable
}

// Unpacks into the temporary folder, copies the result beside the executable as ".new", and only
// then deletes the old executable and renames. The slow copy is thus finished while the old
// program still exists, and the executable is missing only between the delete and the rename.
void TUpdater::InstallUpdate()
{
    if (!QFileInfo(FDownloadedFile).isFile())
        throw RostivalError(QStringLiteral("فایل zip دانلودشده پیدا نشد."));
    ensureOwnFolder(extractFolder());
    const QString exeName = QFileInfo(FMainApp).fileName();
    const QString unpacked = QDir(extractFolder()).filePath(exeName);
    TryDeleteFileWithRetry(unpacked, 5, 200);
    extractEntry(exeName, unpacked);
    if (!QFileInfo(unpacked).isFile())
        throw RostivalError(QStringLiteral("خطا در استخراج فایل از zip."));

    const QString newFile = FMainApp + QStringLiteral(".new");
    QString error;
    if (!TryDeleteFileWithRetry(newFile, 20, 500, true, &error))
        throw RostivalError(error);
    // The new executable gets the old one's permissions (its executable bit above all).
    const QFileDevice::Permissions permissions = QFile::permissions(FMainApp);
    if (!TryCopyFileWithRetry(unpacked, newFile, 500, 20, false, &error))
        throw RostivalError(error);
    QFile::setPermissions(newFile, permissions);
    // Deletion at restart is not accepted here: the old file would stay for now, and the rename
    // below fails on an existing name.
    if (!TryDeleteFileWithRetry(FMainApp, 20, 500, false, &error))
        throw RostivalError(error);
    // If this fails, no executable is left under the program's name; the exception leads to
    // Rollback, which copies the backup there.
    if (!TryRenameFileWithRetry(newFile, FMainApp, 500, 20, &error))
        throw RostivalError(error);
    Log(QStringLiteral("نسخه جدید نصب شد."));
    pause(m_timing.settleMs);

    // From here on the new version is in place, so a leftover file is only logged as a warning and
    // does not throw, which would undo a good installation.
    if (TryDeleteFileWithRetry(unpacked, 20, 400))
        Log(QStringLiteral("فایل exe موقت حذف شد."));
    else
        Log(QStringLiteral("هشدار: فایل exe موقت حذف نشد."));
    if (QFileInfo::exists(FDownloadedFile)) {
        if (TryDeleteFileWithRetry(FDownloadedFile, 20, 400))
            Log(QStringLiteral("فایل zip دانلودشده حذف شد."));
        else
            Log(QStringLiteral("هشدار: فایل zip دانلودشده حذف نشد."));
    }
}

void TUpdater::Rollback()
{
    // Also the path taken when waiting or verifying failed: the executable was not touched then,
    // and there is nothing to put back.
    if (!m_backupMade || !QFileInfo(FBackupFile).isFile()) {
        Log(QStringLiteral("فایل Backup برای Rollback پیدا نشد: ") + FBackupFile);
        return;
    }
    // The result is not needed: the copy below removes an existing target itself, and an
    // executable that is already gone counts as deleted.
    TryDeleteFileWithRetry(FMainApp, 20, 500, false);
    if (!TryCopyFileWithRetry(FBackupFile, FMainApp, 500, 20, false)) {
        Log(QStringLiteral("Rollback ناموفق بود."));
        return;
    }
    Log(QStringLiteral("Rollback با موفقیت انجام شد."));
    // Runs inside FormCreate's catch block, so an exception leaving here would skip the message to
    // the user.
    try {
        RunMainApp();
    } catch (const RostivalError &e) {
        Log(QStringLiteral("اجرای برنامه بعد از Rollback ناموفق بود: ") + e.message());
    }
}

void TUpdater::RunMainApp()
{
    if (!Shell::startProgram(FMainApp, {}, FInstallDir))
        throw RostivalError(QStringLiteral("اجرای نسخه جدید ناموفق بود."));
}

// ---------------------------------------------------------------------------------------------

void TUpdater::pause(int delayMs) const
{
    // Scales every fixed delay, the settling time included. A scale of 0 gives no sleep at all,
    // while the number of attempts is unchanged.
    const auto scaled = qint64(double(delayMs) * m_timing.retryDelayScale);
    if (scaled > 0)
        QThread::msleep(quint64(scaled));
}

// Takes the attempts before the delay, the reverse of the copy and rename methods. There is no
// pause after the last attempt: 20 attempts at 500 ms wait 19 times, about 9.5 seconds.
bool TUpdater::TryDeleteFileWithRetry(const QString &path, int attempts, int delayMs, bool mayScheduleAtRestart,
                                      QString *error)
{
    // A file that is not there counts as deleted. The link test keeps a dangling link from passing
    // as absent.
    if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
        return true;
    QString why;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (m_files.remove(path, &why))
            return true;
        if (attempt < attempts)
            pause(delayMs);
    }
    if (mayScheduleAtRestart && m_files.scheduleRemoveAtRestart(path))
        return true;
    if (error)
        *error = deleteFailed(path, why);
    return false;
}

bool TUpdater::TryCopyFileWithRetry(const QString &source, const QString &target, int delayMs, int attempts,
                                    bool failIfExists, QString *error)
{
    QString why;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        bool removed = true;
        // Repeated in each attempt, since a failed copy may have left a target behind. With
        // `failIfExists` true an existing target stays and makes the copy fail.
        if (!failIfExists && QFileInfo::exists(target))
            removed = m_files.remove(target, &why);
        if (removed && m_files.copy(source, target, &why))
            return true;
        if (attempt < attempts)
            pause(delayMs);
    }
    if (error)
        *error = copyFailed(source, target, why);
    return false;
}

// An existing `newName` is not removed here, so the caller has to clear the name first, as
// InstallUpdate does.
bool TUpdater::TryRenameFileWithRetry(const QString &oldName, const QString &newName, int delayMs, int attempts,
                                      QString *error)
{
    QString why;
    for (int attempt = 1; attempt <= attempts; ++attempt) {
        if (m_files.rename(oldName, newName, &why))
            return true;
        if (attempt < attempts)
            pause(delayMs);
    }
    if (error)
        *error = renameFailed(oldName, newName, why);
    return false;
}
