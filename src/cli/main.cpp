// rostival-cli: the same logic as the program, without windows.
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <memory>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The first word that is not the --home option and its folder.
QString commandWord(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--home")) {
            ++i;
            continue;
        }
        if (arg.startsWith(QLatin1String("--home=")))
            continue;
        return arg;
    }
    return {};
}

// Qt's platform layer asks for the session's runtime folder and, when XDG_RUNTIME_DIR is unset
// (a cron job, a service, a shell without a login session), warns on standard error before it
// falls back to <temp>/runtime-<user>. Make that private folder first and name it, so a command
// that succeeds writes nothing on standard error.
void nameRuntimeFolder()
{
#ifdef Q_OS_UNIX
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
        return;
    const passwd *user = getpwuid(getuid());
    if (!user)
        return;
    const QByteArray dir = QFile::encodeName(QDir::tempPath()) + "/runtime-" + user->pw_name;
    mkdir(dir.constData(), 0700);
    struct stat info {};
    if (stat(dir.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()) {
        chmod(dir.constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", dir);
    }
#endif
}

} // namespace

int main(int argc, char *argv[])
{
    // Reports (and the payslip, financial records and warnings prints) lay out text with fonts and paint pages: that needs Qt
    // Gui, without a screen.
    std::unique_ptr<QCoreApplication> app;
    const QString word = commandWord(argc, argv);
    if (word == QLatin1String("report") || word == QLatin1String("print") || word == QLatin1String("payslip") || word == QLatin1String("finance")
        || word == QLatin1String("warning")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        nameRuntimeFolder();
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("rostival-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ROSTIVAL_VERSION));
    return runCli(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
}
