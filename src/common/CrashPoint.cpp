/*
 * Stops the process at a named moment, comparing the name with an environment variable read once,
 * at the first call.
 */
#include "common/CrashPoint.h"

#include <QByteArray>
#include <QtGlobal>

#include <csignal>
#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

void CrashPoint(const char *name)
{
    static const QByteArray wanted = qgetenv("ROSTIVAL_CRASH_AT");
    if (wanted.isEmpty() || wanted != name)
        return;
#ifdef Q_OS_UNIX
    ::kill(::getpid(), SIGKILL);
#endif
    std::abort();
}
