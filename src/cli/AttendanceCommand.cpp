/*
 * Carries out the two attendance subcommands: one turns a file of device punches into attendance
 * rows, the other prints stored rows. The dispatcher at the end takes the first word to pick the
 * subcommand and passes on the rest. An import reads the file, settles its columns and calendar,
 * opens the database and builds a plan, which is then either summarized or written. Results go to
 * standard output and errors to standard error, with exit code 2 for a misused command line and 1
 * for a failed run.
 */
#include "cli/AttendanceCommand.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "attendance/core/AttendanceList.h"
#include "attendance/core/DeviceImport.h"

#include <QFileInfo>
#include <QTextStream>

const char *const kAttendanceUsage =
    "  attendance import FILE [--columns code,date,time[,direction]] [--solar|--gregorian]\n"
    "                    [--period ID --shift ID] [--also-recorded-elsewhere] [--dry-run]\n"
    "                Import the punches of an attendance device: a device log (.dat, one punch a\n"
    "                line: user code, date, time, status columns) or a text / CSV export (.txt,\n"
    "                .csv, a header line). Columns and the calendar of the dates are guessed\n"
    "                unless given (field numbers from 1, or header titles; date and time may be\n"
    "                one field). Device codes map to persons by the code list, else a code equal\n"
    "                to a personnel code is that person. Per person and day the punches pair up\n"
    "                (repeats within 2 minutes count once; a night shift files the row on the\n"
    "                arrival day); rows go to each person's own period and shift, or to the one\n"
    "                given (each person's own: the personnel record's default period and\n"
    "                shift, else those of the person's latest attendance). Days already\n"
    "                recorded or under daily leave or mission are left alone, so a second run\n"
    "                writes nothing; a day recorded under another period or shift is written\n"
    "                only with --also-recorded-elsewhere. Days whose pairs do not fit the\n"
    "                shift are flagged. All rows in one transaction.\n"
    "                --dry-run shows the rows and the summary without writing.\n"
    "  attendance list [--from DATE --to DATE] [--person CODE] [--csv]\n"
    "                List attendance rows (solar dates YYYY/MM/DD, both ends included), oldest\n"
    "                first, tab-separated or as CSV with a header line.\n";

namespace {

bool openDm(const AppHome &home, TDM &dm)
{
    if (dm.DataModuleCreate())
        return true;
    err() << "Cannot open " << home.databaseSettings().describe() << ": " << dm.lastError() << "\n";
    return false;
}

// The command line, the file and its columns are settled before the database is opened, so an
// unusable column list ends without a connection. What RequirePeriod and RequireShift throw is not
// caught here; it passes up to runCli, which turns it into a message and an exit code.
int commandImport(const AppHome &home, const QStringList &args)
{
    CliOptions o(QStringLiteral("attendance import"));
    o.option("--columns").option("--period").option("--shift").flag("--dry-run").flag("--also-recorded-elsewhere").flag("--solar").flag("--gregorian");
    o.words("file").parse(args);
    if (o.words().isEmpty()) {
        err() << "attendance import needs a device file\n";
        return 2;
    }
    // Comparing the two answers refuses exactly the case where one is given without the other;
    // both or neither pass.
    if (o.has("--period") != o.has("--shift")) {
        err() << "--period and --shift go together\n";
        return 2;
    }
    const QString file = o.words().first();
    const QString columns = o.text("--columns");
    // Zero stands for "not given" in both numbers, and the check of the period and shift further
    // down relies on that.
    const int period = o.has("--period") ? o.id("--period") : 0;
    const int shift = o.has("--shift") ? o.id("--shift") : 0;
    const bool dryRun = o.has("--dry-run");
    // The number is cast to TDateSystem below, so 1 and 0 must stay in step with that type's
    // values. With both flags given, --solar is tested first and wins.
    const int dates = o.has("--solar") ? 1 : o.has("--gregorian") ? 0 : -1; // -1: guess

    TPunchFile punches;
    try {
        punches = ReadPunchFile(file);
    } catch (const RostivalError &e) {
        err() << e.message() << "\n";
        return 1;
    }
    TImportOptions options;
    // The guess comes first so that options.columns is filled even without --columns; a given list
    // is then parsed into the same structure.
    options.columns = GuessPunchColumns(punches);
    if (!columns.isEmpty()) {
        QString error;
        if (!ParseColumnList(punches, columns, &options.columns, &error)) {
            err() << error << "\n";
            return 2;
        }
    }
    // Guessed and given columns both pass through this test, because everything after it reads the
    // punches by these positions.
    if (!options.columns.complete()) {
        err() << "Cannot tell the code, date and time columns of " << file << "; give them with --columns\n";
        return 1;
    }
    // The calendar is guessed from the date column, so this has to follow the parsing of
    // --columns; guessing earlier could look at the wrong field.
    options.dates = dates < 0 ? GuessDateSystem(punches, options.columns) : TDateSystem(dates);
    options.workingTimeId = period;
    options.workingShiftId = shift;

    TDM dm(home.databaseSettings());
    if (!openDm(home, dm))
        return 1;
    // The pair check above means that a period given here came with a --shift, so both can be
    // looked up together.
    if (period != 0) {
        RequirePeriod(dm, period);
        RequireShift(dm, shift);
    }

    // Column positions count from 0 and a negative one means the column is absent. Where the
    // header has no title for a position, the number counted from 1 is shown, as --columns takes
    // it: position 2 prints as "3".
    auto columnName = [&](int c) { return c < 0 ? QStringLiteral("none") : punches.header.value(c, QString::number(c + 1)); };
    out() << "Read " << punches.rowCount << " lines of " << QFileInfo(file).fileName() << " (code: "
          << columnName(options.columns.code) << ", date: " << columnName(options.columns.date)
          << ", time: " << columnName(options.columns.time) << ", direction: "
          << columnName(options.columns.direction) << ", dates "
          << (options.dates == TDateSystem::Solar ? "solar" : "Gregorian") << ").\n";

    try {
        TImportPlan plan = PlanImport(dm, punches, options);
        // Only days recorded elsewhere are switched on; other outcomes keep what the plan decided.
        // This precedes both the listing and the write, so a dry run shows the same plan that a
        // real run would write.
        if (o.has("--also-recorded-elsewhere"))
            for (TImportDay &d : plan.days)
                if (d.outcome == TImportOutcome::RecordedElsewhere)
                    d.write = true;
        if (dryRun) {
            for (const TImportDay &d : plan.days) {
                QStringList pairs;
                // arrival and exit run in parallel, and d.pairs says how many entries are in use.
                // Two pairs print as two "arrival-exit" items with a space between them.
                for (int k = 0; k < d.pairs; ++k)
                    pairs << d.arrival[k] + QLatin1Char('-') + d.exit[k];
                out() << "  " << d.personalCode << " " << d.date << " " << pairs.join(QLatin1Char(' '));
                if (!d.writable())
                    out() << "  [not written: " << OutcomeText(d.outcome) << "]";
                if (d.outcome == TImportOutcome::RecordedElsewhere)
                    out() << "  [recorded under: " << d.recordedUnder << "]";
                if (!d.misfit.isEmpty())
                    out() << "  [does not fit the shift: " << d.misfit << "]";
                if (!d.oddPunches.isEmpty())
                    out() << "  [without partner: " << d.oddPunches.join(QLatin1Char(' ')) << "]";
                if (!d.extraPairs.isEmpty())
                    out() << "  [beyond the third pair: " << d.extraPairs.join(QLatin1Char(' ')) << "]";
                out() << "\n";
            }
        }
        // Problems are listed in a real run too. The text field has two uses: for a refused line
        // it holds the line itself, otherwise the device code that matched no person.
        for (const TImportProblem &p : plan.problems) {
            if (p.kind == TImportProblem::BadLine)
                out() << "  line " << p.line << " refused (" << p.reason << "): " << p.text.trimmed() << "\n";
            else
                out() << "  code " << p.text << " is no person (" << p.punches << " punches from line " << p.line
                      << ")\n";
        }
        // badLines may be larger than the listing limit. With a limit of 20, for example, 23
        // refused lines would report 3 more.
        if (plan.badLines > MaxListedProblems)
            out() << "  (" << plan.badLines - MaxListedProblems << " more refused lines not listed)\n";
        // A dry run takes its summary from the plan alone; WriteImport is not called, and it is
        // the step that stores the rows.
        const TImportSummary summary = dryRun ? SummarizePlan(plan) : WriteImport(dm, plan);
        for (const QString &line : SummaryLines(summary, dryRun))
            out() << line << "\n";
    } catch (const RostivalError &e) {
        // One handler covers planning and writing, so the message is true only as long as
        // WriteImport leaves no rows behind when it throws.
        err() << "The import failed and nothing was written: " << e.message() << "\n";
        return 1;
    }
    return 0;
}

// Quotes a value only if it holds a comma, a quote or a line feed; others are returned unchanged.
// For example, a"b becomes "a""b".
QString csvField(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')))
        return value;
    QString v = value;
    // Inner quotes are doubled before the outer pair is added; the other way round the outer pair
    // would be doubled as well.
    v.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

// Builds a filter from the options, then prints the query row by row. The query is declared after
// the data module and so is destroyed before it.
int commandList(const AppHome &home, const QStringList &args)
{
    CliOptions o(QStringLiteral("attendance list"));
    o.option("--from").option("--to").option("--person").flag("--csv").parse(args);
    TAttendanceFilter filter;
    const bool csv = o.has("--csv");
    // Without a range the filter keeps its defaults and byDate is not set, so the dates are filled
    // in only together with the switch that puts them to use.
    if (const auto range = o.range()) {
        filter.byDate = true;
        filter.fromDate = range->from.text();
        filter.toDate = range->to.text();
    }
    if (o.has("--person")) {
        filter.byPerson = true;
        filter.personalCode = o.person("--person");
    }
    TDM dm(home.databaseSettings());
    if (!openDm(home, dm))
        return 1;
    TQuery q(dm);
    SetAttendanceListSql(q, filter);
    q.open();
    // This one list gives both the CSV header and the order of the values, so the two cannot drift
    // apart. Each name has to be a column of the query that SetAttendanceListSql builds.
    const QStringList fields{QStringLiteral("PersonalCode"), QStringLiteral("Name"), QStringLiteral("LastName"),
                             QStringLiteral("Date"), QStringLiteral("WeekDay"), QStringLiteral("StatusName"),
                             QStringLiteral("WorkingTime"), QStringLiteral("WorkingShift"),
                             QStringLiteral("ArrivalTime1"), QStringLiteral("ExitTime1"), QStringLiteral("TimeDiff1"),
                             QStringLiteral("ArrivalTime2"), QStringLiteral("ExitTime2"), QStringLiteral("TimeDiff2"),
                             QStringLiteral("ArrivalTime3"), QStringLiteral("ExitTime3"), QStringLiteral("TimeDiff3"),
                             QStringLiteral("TimeAttendance"), QStringLiteral("TotalEzafeKar"),
                             QStringLiteral("TotalKasrKar")};
    // The header does not depend on the rows, so a CSV listing that finds nothing still has its
    // first line.
    if (csv)
        out() << fields.join(QLatin1Char(',')) << "\n";
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (const QString &f : fields)
            values << (csv ? csvField(q.asString(f)) : q.asString(f));
        out() << values.join(csv ? QLatin1Char(',') : QLatin1Char('\t')) << "\n";
    }
    return 0;
}

} // namespace

int commandAttendance(const AppHome &home, const QStringList &arguments)
{
    // A copy is needed because takeFirst removes the subcommand word. With no arguments the word
    // stays empty, matches neither name and ends at the usage text.
    QStringList rest = arguments;
    const QString sub = rest.isEmpty() ? QString() : rest.takeFirst();
    if (sub == QLatin1String("import"))
        return commandImport(home, rest);
    if (sub == QLatin1String("list"))
        return commandList(home, rest);
    err() << "attendance needs import or list\n\n" << kAttendanceUsage;
    return 2;
}
