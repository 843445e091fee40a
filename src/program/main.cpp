// Rostival: the program.
#include "app/ui/MainWindow.h"
#include "app/ui/RostivalApplication.h"
#include "program/Startup.h"

int main(int argc, char *argv[])
{
    RostivalApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rostival"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ROSTIVAL_VERSION));

    auto session = StartRostival(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
    session->main->showMaximized();
    const int code = app.exec();
    session.reset();
    return code;
}
