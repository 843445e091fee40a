/*
 * Changes how a home keeps its data: one command gives the database file a new key, the other
 * copies the data between the file and a server. Both check their options first, leave the work to
 * a single function, and report its outcome. Failures arrive as exceptions and exit with 1, while
 * notes about leftovers of an earlier run do not change the exit code.
 */
#include "cli/DatabaseCommands.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/DatabaseMove.h"
#include "app/core/FileRekey.h"

#include <QFile>
#include <QSettings>
#include <QTextStream>

#include <cstdio>

const char *const kDatabaseUsage =
    "  rekey [--key-stdin]\n"
    "                Give the encrypted database file a new key and write it to Rostival.ini.\n"
    "                The new key is random, or read from standard input with --key-stdin.\n"
    "                The file is copied under the new key and checked, Rostival.ini keeps\n"
    "                both keys until the copy has replaced the file, so an interruption\n"
    "                never loses the key. Refused while another program uses the database.\n"
    "  migrate --to-server | --to-file\n"
    "                Copy every table of this home's database file into the empty server\n"
    "                database of the [Database] section of Rostival.ini (--to-server), or from\n"
    "                that server into a new database file (--to-file), in one transaction; the\n"
    "                row counts of every table are compared afterwards. On success the home is\n"
    "                switched to the copy (Backend= in Rostival.ini). Writers wait while the\n"
    "                source is read; the file must not be open in another program. A copy that\n"
    "                was stopped half-way is removed by the next run. A server left behind\n"
    "                refuses further changes.\n";


int commandRekey(const AppHome &home, const QStringList &args)
{
    CliOptions o(QStringLiteral("rekey"));
    const bool fromStdin = o.flag("--key-stdin").parse(args).has("--key-stdin");
    // Tested before the key is read, so a home on a server is refused without waiting for input.
    if (home.usesServer()) {
        err() << "This home keeps its data on a server; the server's own password is changed there.\n";
        return 1;
    }
    QString newKey;
    if (fromStdin) {
        QTextStream in(stdin);
        // readLine drops the line end, so it does not count towards the length. End of input gives
        // an empty string of size 0, which the test below refuses; 7 characters are refused and 8
        // pass.
        newKey = in.readLine();
        if (newKey.size() < 8) {
            err() << "The new key must have at least 8 characters.\n";
            return 1;
        }
    } else {
        // The generated key does not go through the length test, which applies to typed keys only.
        newKey = AppHome::newDatabaseKey();
    }
    try {
        // Both flags of the outcome are only notes: the new key is in force whenever this call
        // returns, and the command still exits with 0.
        const TRekeyOutcome outcome = RekeyHomeDatabase(home, newKey);
        if (outcome.finishedAnEarlierChange)
            out() << "An earlier change of key had not been finished; the file was opened with the previous key.\n";
        if (!outcome.previousKeyDropped)
            err() << "Note: " << home.iniPath() << " still names the previous key (PreviousDatabasePassword); "
                  << "it is no longer needed.\n";
    } catch (const RostivalError &e) {
        err() << "Cannot change the key: " << e.message() << "\n";
        return 1;
    }
    out() << "The database has a new key, written to " << home.iniPath() << ".\n";
    return 0;
}

int commandMigrate(const AppHome &home, const QStringList &args)
{
    CliOptions o(QStringLiteral("migrate"));
    o.flag("--to-server").flag("--to-file").parse(args);
    // Equal answers mean both or neither was given, and both cases are refused. After this line
    // one flag is enough to tell the direction.
    if (o.has("--to-server") == o.has("--to-file")) {
        err() << "migrate takes --to-server or --to-file\n";
        return 2;
    }
    const bool toServer = o.has("--to-server");
    try {
        // Flushed for each table so that the progress of a long copy is seen as it happens.
        const TDatabaseMove move = MoveHomeDatabase(home, toServer, [](const QString &table) {
            out() << "Copying " << table << "...\n";
            out().flush();
        });
        if (move.cleanedUnfinishedCopy)
            out() << "An unfinished copy of an earlier run was removed from " << move.target << ".\n";
        // Adds up the copied rows for the closing line: tables with 10, 0 and 5 rows give 15. A
        // 64-bit sum leaves room for large tables.
        qint64 rows = 0;
        for (const TableCopyCount &c : move.counts) {
            out() << "  " << c.table << ": " << c.copied << " rows\n";
            rows += c.copied;
        }
        out() << rows << " rows copied to " << move.target << "; the home now uses it.\n";
        return 0;
    } catch (const RostivalError &e) {
        // The message holds only while MoveHomeDatabase switches the home after the copy has
        // succeeded, and not before.
        err() << "The copy failed and nothing was switched: " << e.message() << "\n";
        return 1;
    }
}
