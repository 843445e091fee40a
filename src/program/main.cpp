// Rostival: the program.
#include "program/MainWindow.h"
#include "app/ui/RostivalApplication.h"
#include "program/Startup.h"

#include <QScreen>
#include <QTimer>

#include <cstdio>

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
    // A supervisor (the start-up test, a kiosk script) can ask to hear when the dashboard is up
    // and the program waits for the user.
    if (qEnvironmentVariableIsSet("ROSTIVAL_NOTIFY_SHOWN")) {
        QTimer::singleShot(0, session->main.get(), [main = session->main.get()] {
            if (main->isVisible()) {
                std::fputs("Rostival: dashboard shown\n", stdout);
                std::fflush(stdout);
            }
        });
    }
    const int code = app.exec();
    session.reset();
    return code;
}
