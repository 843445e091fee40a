// Rostival: the program.
#include "app/ui/MainWindow.h"
#include "app/ui/RostivalApplication.h"
#include "program/Startup.h"

#include <QScreen>

int main(int argc, char *argv[])
{
    RostivalApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Rostival"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ROSTIVAL_VERSION));

    auto session = StartRostival(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
    // Without a window manager (a kiosk, a bare X server) maximising does nothing: start with
    // the screen's whole working area either way.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        session->main->setGeometry(screen->availableGeometry());
    session->main->showMaximized();
    const int code = app.exec();
    session.reset();
    return code;
}
