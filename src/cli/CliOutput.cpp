/*
 * Gives the commands one shared, buffered stream each for standard output and standard error, made
 * on first use, and helpers that report misuse or a missing database.
 */
#include "cli/CliOutput.h"

#include "app/core/DataModule.h"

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

bool requireDatabase(const AppHome &home)
{
    bool present = false;
    // An exception here counts as "not present", so an unreachable server gets the same message as
    // a missing database.
    try {
        present = TDM::databaseExists(home.databaseSettings());
    } catch (const RostivalError &) {
    }
    if (!present)
        err() << "No database at " << home.databaseSettings().describe() << " (run init first)\n";
    return present;
}
