// rostival-cli: the same logic as the program, without windows.
#include "cli/Commands.h"

#include <QCoreApplication>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("rostival-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ROSTIVAL_VERSION));
    return runCli(QCoreApplication::arguments(), QCoreApplication::applicationDirPath());
}
