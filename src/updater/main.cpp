// updater: installs a downloaded new version of the main program (see core/Updater.h).
// Command line: main executable, package, version, SHA-256, process id of the main program.
#include "UpdaterWindow.h"

#include <QApplication>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

int main(int argc, char *argv[])
{
#ifdef Q_OS_UNIX
    // A reader of our standard error that went away must not end the run halfway.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Updater"));

    TForm1 form;
    TUpdaterFiles files;
    TUpdater updater(form, files);
    const bool installed = updater.FormCreate(QCoreApplication::arguments().mid(1));
    return installed ? 0 : 1;
}
