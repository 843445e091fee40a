/*
 * Answers whether a process id or an executable is still running, using kill() and the /proc file
 * system. IsRunning looks at one id and rules out a process that has ended but still has an entry,
 * while IsProgramRunning walks the numeric entries of /proc and compares their executables with
 * the wanted path.
 */
#include "platform/core/Processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#endif

namespace {
// The executable of a process as a full path; /proc marks a replaced file " (deleted)".
QString processExecutable(const QString &pidText)
{
    QString target = QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(pidText));
    const QLatin1String deleted(" (deleted)");
    if (target.endsWith(deleted))
        target.chop(deleted.size());
    return target;
}

QString fullPath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty when the file does not exist. The absolute path can still match
    // a process whose executable was deleted.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}
} // namespace

bool Processes::IsRunning(qint64 pid)
{
    if (pid <= 0)
        return false;
#ifdef Q_OS_UNIX
    // Signal 0 delivers nothing and only tests the id. EPERM means the process exists but may not
    // be signalled, so it counts as running.
    if (::kill(pid_t(pid), 0) != 0 && errno != EPERM)
        return false;
    // A process that ended but was not reaped yet is still listed; its state is 'Z'.
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (stat.open(QIODevice::ReadOnly)) {
        const QByteArray line = stat.readAll();
        // The program name stands in parentheses and may itself contain spaces or ')', so the
        // search runs from the end. In "42 (a) b) Z 1" the state is two characters after the last
        // ')'.
        const qsizetype close = line.lastIndexOf(')');
        if (close >= 0 && close + 2 < line.size() && (line.at(close + 2) == 'Z' || line.at(close + 2) == 'X'))
            return false;
    }
    return true;
#else
    return false;
#endif
}

bool Processes::IsProgramRunning(const QString &path)
{
    const QString wanted = fullPath(path);
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : pids) {
        bool numeric = false;
        pid.toLongLong(&numeric);
        if (!numeric)
            continue;
        const QString exe = processExecutable(pid);
        if (!exe.isEmpty() && exe.compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}
