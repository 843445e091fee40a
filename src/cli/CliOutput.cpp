#include "cli/CliOutput.h"

QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usageError(const QString &usage)
{
    err() << "Usage:\n" << usage;
    if (!usage.endsWith(QLatin1Char('\n')))
        err() << "\n";
    err().flush();
    return 2;
}
