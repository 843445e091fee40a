// rostival-cli: the same logic as the program, without windows.
#include "cli/Commands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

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

} // namespace

int main(int argc, char *argv[])
{
    // Reports (and the payslip prints) lay out text with fonts and paint pages: that needs Qt
    // Gui, without a screen.
    std::unique_ptr<QCoreApplication> app;
    if (commandWord(argc, argv) == QLatin1String("report") || commandWord(argc, argv) == QLatin1String("payslip")) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("rostival-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ROSTIVAL_VERSION));
    return runCli(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
}
