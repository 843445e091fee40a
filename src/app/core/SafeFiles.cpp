/*
 * Stateless steps for replacing a file on disk, on Windows and POSIX; the disk operations report
 * failure only as false, so the caller must keep their order and stop at the first that fails.
 */
#include "app/core/SafeFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#else
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#endif

QString PartialNameBeside(const QString &target)
{
    // Target "a.db" in process 4120 gives "a.db.partial-4120" on each call, so a process can
    // prepare only one replacement of a target at a time.
    return target + QStringLiteral(".partial-%1").arg(QCoreApplication::applicationPid());
}

bool SyncFile(const QString &path)
{
    QFile file(path);
    // ReadWrite keeps the contents, which WriteOnly alone would truncate.
    if (!file.open(QIODevice::ReadWrite))
        return false;
#ifdef Q_OS_WIN
    return _commit(file.handle()) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

bool SyncFolder(const QString &folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder)
    return true; // a rename is made durable with the file's own flush there
#else
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
#endif
}

bool ReplaceFile(const QString &from, const QString &to)
{
#ifdef Q_OS_WIN
    return MoveFileExW(reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(from).utf16()),
                       reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(to).utf16()),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
#endif
}

bool CopyFileSynced(const QString &from, const QString &to)
{
    QFile source(from);
    QFile target(to);
    // NewOnly refuses an existing `to`, and returning here skips the removal below, so that file
    // stays.
    if (!source.open(QIODevice::ReadOnly) || !target.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    target.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    bool ok = true;
    while (ok && !source.atEnd()) {
        const QByteArray chunk = source.read(1 << 20);
        // An empty chunk before the end is a failed read, and stopping keeps the loop from
        // spinning. A 2.5 MiB source takes three passes.
        ok = !chunk.isEmpty() && target.write(chunk) == chunk.size();
    }
    // The sync below covers only what flush has handed from Qt's buffer to the system.
    ok = ok && source.error() == QFileDevice::NoError && target.flush();
#ifdef Q_OS_WIN
    ok = ok && _commit(target.handle()) == 0;
#else
    ok = ok && ::fsync(target.handle()) == 0;
#endif
    target.close();
    if (!ok)
        QFile::remove(to);
    return ok;
}
