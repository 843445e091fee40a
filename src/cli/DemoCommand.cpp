/*
 * Builds a demonstration company in a home and reports what was made. Options and the password are
 * checked first; then the ini file is ensured, the database is created when absent and opened, and
 * the company is filled in. The administrator comes last, and only when the database has no user
 * yet. The summary returned by the filling supplies the printed counts and a ready evaluate
 * command. The exit code is 0 when done, 1 when the home or the database fails, 2 for an empty
 * password.
 */
#include "cli/DemoCommand.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "demo/core/DemoCompany.h"
#include "users/core/Users.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <limits>

const char *const kDemoUsage =
    "  demo [--people N] [--months M] [--seed S] [--admin-password P]\n"
    "                Fill a new home with a demonstration company: company details,\n"
    "                reference lists, N employees (25) with pay figures, a day shift and a\n"
    "                night shift across midnight in two work periods, Fridays and official\n"
    "                holidays, and M solar months (3, up to today) of attendance, hourly and\n"
    "                daily leave and missions. The same seed S (1) gives the same company.\n"
    "                Creates the administrator admin when there is none, with the password P\n"
    "                (\"admin\" when not given: a demonstration home, not an office's).\n";

int commandDemo(const AppHome &home, const QStringList &arguments)
{
    CliOptions o(QStringLiteral("demo"));
    o.option("--people").option("--months").option("--seed").option("--admin-password").parse(arguments);
    DemoOptions options;
    // An option left out keeps the default that DemoOptions carries. The usage text repeats these
    // defaults, so the two change together.
    if (o.has("--people"))
        options.people = int(o.number("--people", 1, 5000));
    if (o.has("--months"))
        options.months = int(o.number("--months", 1, 24));
    // The upper bound is the largest uint, so a seed within the range survives the cast unchanged.
    if (o.has("--seed"))
        options.seed = uint(o.number("--seed", 0, std::numeric_limits<uint>::max()));
    const QString adminPassword = o.has("--admin-password") ? o.text("--admin-password") : kDemoAdminPassword;
    // Checked before the ini file and the database are touched, so this refusal leaves the home as
    // it was.
    if (adminPassword.isEmpty()) {
        err() << "--admin-password needs a password\n";
        return 2;
    }

    if (!home.ensureIni()) {
        err() << "Cannot write " << home.iniPath() << "\n";
        return 1;
    }
    try {
        // An existing database is kept and filled as it is. Creating has to come before the TDM
        // below opens it.
        if (!TDM::databaseExists(home.databaseSettings()))
            TDM::createDatabase(home.databaseSettings());
        TDM dm(home.databaseSettings());
        if (!dm.DataModuleCreate()) {
            err() << "Cannot open the database: " << dm.lastError() << "\n";
            return 1;
        }
        const DemoSummary s = FillDemoCompany(dm, options);
        // Counted before the administrator is created: the messages below use it to tell whether
        // the password took effect, and a later count would include the new user.
        const bool newAdmin = UserCount(dm) == 0;
        if (newAdmin)
            CreateAdministrator(dm, kDemoAdminUser, QStringLiteral("مدیر سیستم"), adminPassword);
        out() << "Filled " << QDir::toNativeSeparators(home.dir()) << " with a demonstration company:\n"
              << "  " << (s.dayPeople.size() + s.nightPeople.size()) << " employees ("
              << s.dayPeople.size() << " on the day shift, " << s.nightPeople.size() << " on the night shift)\n"
              << "  days " << s.fromDate << " to " << s.toDate << ": " << s.attendanceRows << " attendance rows, "
              << s.leaveRows << " leave and " << s.missionRows << " mission records, " << s.holidays << " holidays\n"
              << "  day shift: period " << s.dayPeriodId << ", shift " << s.dayShiftId
              << "; night shift: period " << s.nightPeriodId << ", shift " << s.nightShiftId << "\n";
        // A password the user chose is never echoed; the published demonstration one is.
        if (newAdmin && adminPassword == kDemoAdminPassword)
            out() << "  log in as " << kDemoAdminUser << " with the password " << kDemoAdminPassword << "\n";
        else if (newAdmin)
            out() << "  log in as " << kDemoAdminUser << " with the password you gave\n";
        // first() needs a list that is not empty. Person, period and shift all come from the day
        // side, so the printed command names a matching set.
        if (!s.dayPeople.isEmpty())
            out() << "Try: rostival-cli --home " << QDir::toNativeSeparators(home.dir()) << " evaluate --person "
                  << s.dayPeople.first() << " --period " << s.dayPeriodId << " --shift " << s.dayShiftId
                  << " --from " << s.fromDate << " --to " << s.toDate << " --explain\n";
        return 0;
    } catch (const RostivalError &e) {
        err() << "The demonstration company was not made: " << e.message() << "\n";
        return 1;
    }
}
