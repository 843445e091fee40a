/*
 * Records and lists absences from the command line, with one set of functions for both leave and
 * missions. The two entry points differ only in the TAbsenceKindInfo they pass to dispatch, which
 * picks add or list by the first argument; that info then decides the wording, the kind table and
 * whether a replacement exists. Options are read before the database is opened, and outside the
 * try blocks, so an exception thrown while reading them goes to the caller. Errors of the database
 * work are caught in place and give exit code 1.
 */
#include "cli/LeaveCommands.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "app/core/TableExport.h"
#include "leave/core/AbsenceList.h"
#include "leave/core/LeaveKinds.h"
#include "leave/core/LeaveRecords.h"

#include <QFile>
#include <QTextStream>

const char *const kLeaveUsage =
    "  leave add --person CODE --period ID --shift ID\n"
    "            (--hourly DATE --from-hour HH:MM --to-hour HH:MM | --daily FROM-DATE TO-DATE)\n"
    "            [--kind ID] [--replacement CODE] [--description TEXT] [--cross-midnight]\n"
    "                Record a leave with the checks of the leave window (employee, period,\n"
    "                shift, times, dates, attendance, missions and other leave of the same\n"
    "                employee, period and shift). Dates are solar \"YYYY/MM/DD\". Prints the new\n"
    "                record's ID alone on a line; a refusal prints the window's message on\n"
    "                standard error, writes nothing and exits 1. Hours that run past midnight\n"
    "                on a shift that does not, or last longer than the shift, are refused\n"
    "                (naming the computed length) unless --cross-midnight is given.\n"
    "  mission add   The same options for a mission (--kind is a mission kind; no\n"
    "                --replacement).\n"
    "  leave list | mission list [--person CODE] [--from DATE --to DATE] [--csv]\n"
    "                List the records (every record sharing a day with the range), daily ones\n"
    "                first, tab-separated or as CSV.\n";

namespace {

// Opens the database and reports a failure itself, so callers need only return 1.
bool openDatabase(const AppHome &home, TDM &dm)
{
    if (!dm.DataModuleCreate()) {
        err() << "Cannot open " << home.databaseSettings().describe() << ": " << dm.lastError() << "\n";
        return false;
    }
    return true;
}

// Fills a TAbsenceInput from the options, checks that the IDs named in it exist, and leaves the
// rules about times, dates and overlaps to SaveAbsence. Wrong usage found here gives 2, a refusal
// 1.
int add(const AppHome &home, const TAbsenceKindInfo &info, QStringList args)
{
    const bool leave = info.subject == TAbsenceSubject::Leave;
    const char *word = leave ? "leave" : "mission";
    CliOptions o(QStringLiteral("%1 add").arg(QLatin1String(word)));
    o.option("--person").option("--period").option("--shift").option("--kind").option("--hourly");
    // --daily takes two values, the first and the last day.
    o.option("--from-hour").option("--to-hour").option("--daily", 2).option("--description");
    o.flag("--cross-midnight");
    // Declared for leave only; for a mission PersonalCode2 keeps its initial value and no
    // replacement is checked.
    if (leave)
        o.option("--replacement");
    o.parse(args);
    TAbsenceInput in;
    in.PersonalCode = o.person("--person");
    in.WorkingTimeID = o.id("--period");
    in.WorkingShiftID = o.id("--shift");
    if (o.has("--kind"))
        in.KindID = o.id("--kind");
    if (o.has("--replacement"))
        in.PersonalCode2 = o.person("--replacement");
    const bool hourly = o.has("--hourly"), daily = o.has("--daily");
    // Equal means both or neither was given. Exactly one is needed, because it decides which date
    // fields are filled and which Type is stored.
    if (hourly == daily) {
        err() << word << " add needs either --hourly DATE or --daily FROM-DATE TO-DATE\n";
        return 2;
    }
    if (hourly) {
        in.Date = o.day("--hourly").text();
        // A missing hour is not refused here; the field keeps its initial value and goes to
        // SaveAbsence like that.
        if (o.has("--from-hour"))
            in.FromHour = o.text("--from-hour");
        if (o.has("--to-hour"))
            in.ToHour = o.text("--to-hour");
    } else {
        // Only the last two values count, so a repeated option overrides the earlier one: "--daily
        // A B --daily C D" gives four texts, mid(2) leaves C and D.
        const QStringList days = o.texts("--daily").mid(o.texts("--daily").size() - 2);
        const TSolarRange range = CliOptions::makeRange(QStringLiteral("--daily"), CliOptions::readDay("--daily", days[0]),
                                                        QStringLiteral("--daily"), CliOptions::readDay("--daily", days[1]));
        in.FromDate = range.from.text();
        in.ToDate = range.to.text();
    }
    in.Description = o.text("--description");
    in.Type = daily ? atDaily : atHourly;

    TDM dm(home.databaseSettings());
    if (!openDatabase(home, dm))
        return 1;
    try {
        // The window's boxes only ever hold kinds and colleagues that exist.
        if (in.KindID != 0 && !KindExists(dm, info.kindTable, in.KindID)) {
            err() << "No " << word << " kind has the ID " << in.KindID << "\n";
            return 1;
        }
        RequirePerson(dm, in.PersonalCode);
        RequirePeriod(dm, in.WorkingTimeID);
        RequireShift(dm, in.WorkingShiftID);
        // 0 means that no replacement was named, so there is nobody to look up.
        if (in.PersonalCode2 != 0)
            RequirePerson(dm, in.PersonalCode2);
        const bool crossMidnight = o.has("--cross-midnight");
        // SaveAbsence may need a yes or no before it saves. Nobody can be asked here, so the
        // callback gives the same answer to whatever question comes: yes with --cross-midnight,
        // otherwise no.
        const TAbsenceSave saved =
            SaveAbsence(dm, info, in, 0, [crossMidnight](const QString &) { return crossMidnight; });
        // Two separate outcomes stop the save: a failed check, which --cross-midnight does not
        // lift, and a question answered with no, which it does. Both must be ruled out before the
        // ID is printed.
        if (!saved.check.passed()) {
            err() << saved.check.message << "\n";
            return 1;
        }
        if (saved.declined) {
            err() << saved.question << "\n"
                  << "Not saved: give --cross-midnight to record these hours as they are.\n";
            return 1;
        }
        // The ID stands alone on standard output so that a script can take it as it is.
        out() << saved.id << "\n";
    } catch (const RostivalError &e) {
        err() << e.message() << "\n";
        return 1;
    }
    return 0;
}

// Reads all rows into a TExportRows first and prints afterwards, so a database error in the middle
// prints no partial list.
int list(const AppHome &home, const TAbsenceKindInfo &info, QStringList args)
{
    CliOptions o(QStringLiteral("%1 list").arg(info.subject == TAbsenceSubject::Leave ? QStringLiteral("leave")
                                                                                    : QStringLiteral("mission")));
    o.option("--person").option("--from").option("--to").flag("--csv").parse(args);
    TAbsenceFilter filter;
    const bool csv = o.has("--csv");
    if (o.has("--person")) {
        filter.byPerson = true;
        filter.PersonalCode = o.person("--person");
    }
    // Without a range the date filter stays off and records of all dates are listed.
    if (const auto range = o.range()) {
        filter.byDate = true;
        filter.FromDate = range->from.text();
        filter.ToDate = range->to.text();
    }

    TDM dm(home.databaseSettings());
    if (!openDatabase(home, dm))
        return 1;
    TExportRows rows;
    // These texts are both the printed header and the field names used to read each row, so a
    // header can be changed only together with the field of the query. Their order is the order of
    // the columns.
    rows.header = QStringList{QStringLiteral("ID"), QStringLiteral("PersonalCode"), AbsenceListField::Name,
                              AbsenceListField::LastName, AbsenceListField::WorkingTimeTitle,
                              AbsenceListField::WorkingShiftTitle, AbsenceListField::KindTitle};
    // Missions have no replacement, so these two columns are left out of their header and are not
    // asked of the query.
    if (info.hasReplacement)
        rows.header << QStringLiteral("PersonalCode2") << AbsenceListField::ReplacementLastName;
    rows.header << info.typeColumn << info.dateColumn << QStringLiteral("FromHour") << QStringLiteral("ToHour")
                << QStringLiteral("FromDate") << QStringLiteral("ToDate") << QStringLiteral("THour")
                << QStringLiteral("TDay") << QStringLiteral("Description");
    try {
        TQuery q(dm);
        OpenAbsenceList(q, info, filter);
        for (; !q.eof(); q.next()) {
            QVariantList row;
            for (const QString &field : rows.header)
                row << q.value(field);
            rows.rows << row;
        }
    } catch (const RostivalError &e) {
        err() << e.message() << "\n";
        return 1;
    }
    if (csv) {
        // The CSV is written through a second handle on the same standard output. Flushing first
        // keeps anything still buffered in out() ahead of it, and the bytes from CsvBytes bypass
        // the text stream.
        out().flush();
        QFile stdoutFile;
        if (!stdoutFile.open(stdout, QIODevice::WriteOnly))
            return 1;
        stdoutFile.write(CsvBytes(rows));
        return 0;
    }
    out() << rows.header.join(QLatin1Char('\t')) << "\n";
    for (const QVariantList &row : rows.rows) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << v.toString();
        out() << cells.join(QLatin1Char('\t')) << "\n";
    }
    return 0;
}

// Takes the subcommand off its own copy of the arguments, so add and list see only their options.
// With no arguments the name is empty, matches neither and leads to the usage text.
int dispatch(const AppHome &home, const TAbsenceKindInfo &info, QStringList args)
{
    const QString sub = args.isEmpty() ? QString() : args.takeFirst();
    if (sub == QLatin1String("add"))
        return add(home, info, args);
    if (sub == QLatin1String("list"))
        return list(home, info, args);
    err() << "Usage:\n" << kLeaveUsage;
    return 2;
}

} // namespace

int commandLeave(const AppHome &home, const QStringList &arguments)
{
    return dispatch(home, LeaveKindInfo(), arguments);
}

int commandMission(const AppHome &home, const QStringList &arguments)
{
    return dispatch(home, MissionKindInfo(), arguments);
}
