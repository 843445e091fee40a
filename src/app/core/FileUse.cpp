/*
 * Takes an advisory flock on a companion file and keeps it for the object's lifetime, handing it
 * over when the object is moved. A refused lock is reported only through held(), so callers must
 * look at it. Off Unix no lock is taken and held() is simply true.
 */
#include "app/core/FileUse.h"

#include <QDir>
#include <QFile>
#include <QThread>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>
#endif

QString TFileUse::lockPath(const QString &databasePath) { return databasePath + QStringLiteral(".lock"); }

TFileUse::TFileUse(const QString &databasePath, Mode mode, int waitMs)
{
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(lockPath(databasePath));
    m_fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // flock needs no write access, so a lock file this user may only read still serves.
    if (m_fd < 0)
        m_fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        // A folder that cannot be written (a read-only copy): nobody can replace the file there
        // either, so there is nothing to keep out.
        m_held = mode == Mode::Shared;
        return;
    }
    const int operation = (mode == Mode::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    // Exclusive gets one try. Shared with the default 3000 ms tries at 0, 50, ... 3000, which is
    // 61 tries and 60 sleeps.
    for (int waited = 0;; waited += 50) {
        if (::flock(m_fd, operation) == 0) {
            m_held = true;
            return;
        }
        if (mode == Mode::Exclusive || waited >= waitMs)
            break;
        QThread::msleep(50);
    }
    ::close(m_fd);
    m_fd = -1;
#else
    Q_UNUSED(databasePath);
    Q_UNUSED(mode);
    Q_UNUSED(waitMs);
    m_held = true;
#endif
}

TFileUse::~TFileUse() { release(); }

TFileUse::TFileUse(TFileUse &&other) noexcept : m_fd(other.m_fd), m_held(other.m_held)
{
    other.m_fd = -1;
    other.m_held = false;
}

TFileUse &TFileUse::operator=(TFileUse &&other) noexcept
{
    if (this != &other) {
        // The lock held so far is dropped first, or its descriptor would leak. The source is then
        // emptied so its destructor does not close the descriptor now owned here.
        release();
        m_fd = other.m_fd;
        m_held = other.m_held;
        other.m_fd = -1;
        other.m_held = false;
    }
    return *this;
}

void TFileUse::release()
{
#ifdef Q_OS_UNIX
    if (m_fd >= 0)
        ::close(m_fd); // closing drops the lock
#endif
    m_fd = -1;
    m_held = false;
}

QString FileUseText::inUse(const QString &databasePath)
{
    return QStringLiteral("Another program is using the database %1 (Rostival or a command on this computer); "
                          "close it and try again. Nothing was changed.")
        .arg(QDir::toNativeSeparators(databasePath));
}
