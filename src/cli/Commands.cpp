/*
 * Turns a command line into one command call and an exit code. The entry function takes out
 * --home, answers help and version itself, registers the prints, resolves the home and passes the
 * remaining words to a dispatcher that compares the command name. What a command throws comes back
 * to the entry function, which prints it and chooses the code. Setting up a home is done here as
 * well, and the help text is put together from a frame and the usage parts of the commands.
 */
#include "cli/Commands.h"
#include "cli/CliOutput.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "cli/DatabaseCommands.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "cli/AttendanceCommand.h"
#include "cli/BackupCommands.h"
#include "cli/DemoCommand.h"
#include "cli/EvaluateCommand.h"
#include "app/core/HomeCheck.h"
#include "cli/ImportCommand.h"
#include "cli/FinanceCommands.h"
#include "cli/LeaveCommands.h"
#include "cli/PayslipCommand.h"
#include "cli/InsuranceCommands.h"
#include "cli/SettingsCommands.h"
#include "cli/ReportCommand.h"
#include "cli/PrintCommand.h"
#include "prints/core/AllPrints.h"
#include "cli/UserCommands.h"
#include "cli/UpdateCommands.h"
#include "maintenance/core/ProgramVersion.h"
#include "cli/core/CliOptions.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <exception>

namespace {

// Each %NAME% marker is replaced in usageText, and its place here decides where that part appears.
// Markers carry no line break, so a part has to end with its own. The frame is read as Latin-1 but
// the parts as UTF-8, so text beyond ASCII belongs in the parts.
const char *const kUsage =
    "Usage: rostival-cli [--home DIR] COMMAND [OPTIONS]\n"
    "\n"
    "The home folder holds Rostival.ini and Data/RostivalDB.db. It is --home DIR when given,\n"
    "else $ROSTIVAL_HOME, else the folder of the program.\n"
    "\n"
    "Commands:\n"
    "  init [--admin NAME [--full-name FULL]]\n"
    "                Create Rostival.ini (installation settings at their defaults) and the\n"
    "                encrypted database with every table. An existing home is left as it is.\n"
    "                With --admin, also create the first administrator of a database that has\n"
    "                no accounts yet; the password is read from standard input.\n"
    "  user add --name NAME --full-name FULL [--admin]\n"
    "                Add a user account (with its 35 rights rows, full access); the password\n"
    "                is read from standard input.\n"
    "%REPORT%"
    "%PRINT%"
    "%IMPORT%"
    "%DATABASE%"
    "%ATTENDANCE%"
    "%EVALUATE%"
    "%LEAVE%"
    "%DEMO%"
    "%PAYSLIP%"
    "%BACKUP%"
    "%FINANCE%"
    "%INSURANCE%"
    "%SETTINGS%"
    "%RELEASE%"
    "%UPDATE%"
    "\n"
    "Options:\n"
    "  --home DIR    Work on the home folder DIR.\n"
    "  -h, --help    Show this text.\n"
    "  -v, --version Show the version.\n"
    "\n"
    "Dates are solar days from 1300 to 1999, written 1405/08/01, 1405-08-01 or 1405/8/1, in\n"
    "Latin or Persian digits. Mistakes in a command line exit with 2; a person, period or shift\n"
    "the data does not have exits with 1.\n";

// Creates only what is missing, so it can be run on a home that has its settings file but no
// database yet. An empty admin name means that no account is asked for.
int commandInit(const AppHome &home, const QString &admin, const QString &adminFullName)
{
    // This has to come before ensureIni, which would otherwise be called on a home whose settings
    // file counts as lost.
    if (home.iniLost()) {
        err() << IniLostCliText(home) << "\n";
        return 1;
    }
    // Remembered now because the file exists after ensureIni in either case, and the "Created"
    // message must appear only for a new one.
    const bool hadIni = QFileInfo::exists(home.iniPath());
    bool hadDatabase = false;
    // Without a settings file the database counts as missing. An error while looking for it stops
    // the command, unlike in requireDatabase, because going on would mean trying to create a
    // database that may already be there.
    if (hadIni) {
        try {
            hadDatabase = TDM::databaseExists(home.databaseSettings());
        } catch (const RostivalError &e) {
            err() << "Cannot reach the database: " << e.message() << "\n";
            return 1;
        }
    }
    // With both in place the only work left can be the first administrator; without a name this is
    // a success that changes nothing.
    if (hadIni && hadDatabase) {
        if (!admin.isEmpty())
            return commandCreateFirstAdministrator(home, admin, adminFullName);
        out() << "The home " << home.dir() << " is set up already; nothing was changed.\n";
        return 0;
    }
    // The settings file has to be in place before createDatabase, which works from the settings of
    // this home.
    if (!home.ensureIni()) {
        err() << "Cannot write " << home.iniPath() << "\n";
        return 1;
    }
    if (!hadIni)
        out() << "Created " << home.iniPath() << "\n";
    if (!hadDatabase) {
        try {
            TDM::createDatabase(home.databaseSettings());
        } catch (const RostivalError &e) {
            err() << "Cannot create the database: " << e.message() << "\n";
            return 1;
        }
        out() << "Created " << TDM(home.databaseSettings()).describe() << "\n";
        // A copy of every built-in template under its user file name, for the designer.
        QStringList written;
        QString error;
        if (!rpt::installDefaultTemplates(home.reportDir(), &written, &error)) {
            err() << "Cannot write the report templates: " << error << "\n";
            return 1;
        }
        for (const QString &file : written)
            out() << "Created " << file << "\n";
    }
    // The account comes last because it is stored in the database made above.
    if (!admin.isEmpty())
        return commandCreateFirstAdministrator(home, admin, adminFullName);
    return 0;
}

// The usage text with every command's own part in its place.
QString usageText()
{
    // The order of the pairs has no effect, since markers are found by name. A new command part
    // needs both a marker in kUsage and a pair here; a marker without a pair would be printed as
    // it stands.
    const QPair<const char *, const char *> parts[] = {
        {"%REPORT%", kReportUsage},
        {"%PRINT%", kPrintUsage},
        {"%IMPORT%", kImportUsage},
        {"%ATTENDANCE%", kAttendanceUsage},
        {"%DATABASE%", kDatabaseUsage},
        {"%LEAVE%", kLeaveUsage},
        {"%EVALUATE%", kEvaluateUsage},
        {"%DEMO%", kDemoUsage},
        {"%PAYSLIP%", kPayslipUsage},
        {"%BACKUP%", kBackupUsage},
        {"%FINANCE%", kFinanceUsage},
        {"%INSURANCE%", kInsuranceListUsage},
        {"%SETTINGS%", kSettingsUsage},
        {"%RELEASE%", kReleaseUsage},
        {"%UPDATE%", kUpdateUsage},
    };
    QString text = QString::fromLatin1(kUsage);
    for (const auto &[marker, part] : parts)
        text.replace(QLatin1String(marker), QString::fromUtf8(part));
    return text;
}

// Runs one command; a misused or refused one throws CliRefusal.
int runCommand(const AppHome &home, const QString &command, const QStringList &rest)
{
    // Names are compared exactly, including case. Options are declared before parse and read after
    // it, and init takes only the two named here.
    if (command == QLatin1String("init")) {
        CliOptions o(QStringLiteral("init"));
        o.option("--admin").option("--full-name").parse(rest);
        return commandInit(home, o.text("--admin"), o.text("--full-name"));
    }
    // The commands that work in the database: a home that lacks it (or cannot be written) is
    // explained with its repair before anything is tried.
    if (command == QLatin1String("user") || command == QLatin1String("import-xls")) {
        const bool wantsHelp = rest.contains(QLatin1String("--help")) || rest.contains(QLatin1String("-h"));
        const THomeProblem problem = CheckHome(home);
        // A database that cannot be written does not stop the command at this point; the other
        // problems end it with their explanation and exit code 1.
        if (!wantsHelp && problem != THomeProblem::None && problem != THomeProblem::DatabaseNotWritable) {
            err() << HomeProblemCliText(home, problem) << "\n";
            return 1;
        }
    }
    if (command == QLatin1String("user"))
        return commandUser(home, rest);
    if (command == QLatin1String("report"))
        return commandReport(home, rest);
    if (command == QLatin1String("print"))
        return commandPrint(home, rest);
    if (command == QLatin1String("import-xls"))
        return commandImportXls(home, rest);
    if (command == QLatin1String("rekey"))
        return commandRekey(home, rest);
    if (command == QLatin1String("migrate"))
        return commandMigrate(home, rest);
    if (command == QLatin1String("attendance"))
        return commandAttendance(home, rest);
    if (command == QLatin1String("evaluate"))
        return commandEvaluate(home, rest);
    if (command == QLatin1String("demo"))
        return commandDemo(home, rest);
    if (command == QLatin1String("leave"))
        return commandLeave(home, rest);
    if (command == QLatin1String("mission"))
        return commandMission(home, rest);
    if (command == QLatin1String("payslip"))
        return commandPayslip(home, rest);
    if (command == QLatin1String("backup"))
        return commandBackup(home, rest);
    if (command == QLatin1String("restore"))
        return commandRestore(home, rest);
    if (command == QLatin1String("check"))
        return commandCheck(home, rest);
    if (command == QLatin1String("delete-all"))
        return commandDeleteAll(home, rest);
    if (command == QLatin1String("loan"))
        return commandLoan(home, rest);
    if (command == QLatin1String("finance"))
        return commandFinance(home, rest);
    if (command == QLatin1String("warning"))
        return commandWarning(home, rest);
    if (command == QLatin1String("insurance-list"))
        return commandInsuranceList(home, rest);
    if (command == QLatin1String("settings"))
        return commandSettings(home, rest);
    // This command is called without the home, unlike the others, so it has to do its work from
    // its arguments alone.
    if (command == QLatin1String("release"))
        return commandRelease(rest);
    if (command == QLatin1String("update"))
        return commandUpdate(home, rest);

    // The name was split from its arguments by the caller, so both are joined again to show the
    // whole command as typed.
    err() << "Unknown command: " << (QStringList{command} + rest).join(QLatin1Char(' ')) << "\n\n"
          << usageText();
    return 2;
}

} // namespace

// Works in two stages: the options that concern the whole program are handled first, then a single
// command runs inside the try block. Commands therefore need not catch what they cannot answer
// themselves.
int runCli(const QStringList &arguments, const QString &programDir)
{
    QStringList rest;
    // Starts at 1 to skip the program name. --home is taken out wherever it stands: "user --home D
    // add" leaves "user add", so no command has to know the option.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--home")) {
            ++i; // taken by AppHome::resolve
            // A --home at the very end has no value; refusing it here keeps such a line from
            // reaching AppHome::resolve.
            if (i >= arguments.size()) {
                err() << "--home needs a folder\n";
                return 2;
            }
            continue;
        }
        if (arg.startsWith(QLatin1String("--home=")))
            continue;
        rest << arg;
    }

    // A help option anywhere in the line wins, so "report --help" prints this text and runs
    // nothing. An empty line prints the same text but exits with 2, since no command was named.
    if (rest.isEmpty() || rest.contains(QLatin1String("-h")) || rest.contains(QLatin1String("--help"))) {
        out() << usageText();
        return rest.isEmpty() ? 2 : 0;
    }
    // Only the first word is tested, so a -v after a command name is left to that command. This
    // comes before the home is resolved and needs no home.
    if (rest.first() == QLatin1String("-v") || rest.first() == QLatin1String("--version")) {
        // The version stamped in this very file, as the update check reads it.
        out() << "rostival-cli " << ReadExeVersion(QCoreApplication::applicationFilePath()) << "\n";
        return 0;
    }

    // Every print of the program, for report list / defaults, init and print.
    RegisterAllPrints();
    // Resolving takes the full arguments, because rest no longer holds --home.
    const AppHome home(AppHome::resolve(arguments, programDir));
    const QString command = rest.takeFirst();
    // CliRefusal is caught first because it brings its own exit code; the two handlers after it
    // end in 1.
    try {
        return runCommand(home, command, rest);
    } catch (const CliRefusal &refusal) {
        // Flushing the results first keeps them ahead of the error message when both streams go to
        // the same terminal.
        out().flush();
        err() << refusal.message() << "\n";
        err().flush();
        return refusal.exitCode();
    } catch (const RostivalError &e) {
        // Whatever a command meets that it did not answer itself (an engine error, a date
        // beyond the calendar) ends here as a message and exit code 1, never as an abort.
        out().flush();
        err() << "Error: " << e.message() << "\n";
    } catch (const std::exception &e) {
        out().flush();
        err() << "Error: " << e.what() << "\n";
    }
    err().flush();
    return 1;
}
