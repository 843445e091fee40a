#include "cli/AttendanceCommand.h"

#include "cli/CliOutput.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "attendance/core/AttendanceList.h"
#include "attendance/core/DeviceImport.h"

#include <QFileInfo>
#include <QTextStream>

const char *const kAttendanceUsage =
    "  attendance import FILE [--columns code,date,time[,direction]] [--solar|--gregorian]\n"
    "                    [--period ID --shift ID] [--dry-run]\n"
    "                Import the punches of an attendance device: a device log (.dat, one punch a\n"
    "                line: user code, date, time, status columns) or a text / CSV export (.txt,\n"
    "                .csv, a header line). Columns and the calendar of the dates are guessed\n"
    "                unless given (field numbers from 1, or header titles; date and time may be\n"
    "                one field). Device codes map to persons by the code list, else a code equal\n"
    "                to a personnel code is that person. Per person and day the punches pair up\n"
    "                (repeats within 2 minutes count once; a night shift files the row on the\n"
    "                arrival day); rows go to each person's own period and shift, or to the one\n"
    "                given. Days already recorded or under daily leave or mission are left\n"
    "                alone, so a second run writes nothing. All rows in one transaction.\n"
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

// The value after an option, either "--opt VALUE" or "--opt=VALUE".
bool optionValue(const QStringList &args, int &i, const QString &name, QString *value)
{
    const QString &arg = args.at(i);
    if (arg == name) {
        if (i + 1 >= args.size()) {
            err() << name << " needs a value\n";
            return false;
        }
        *value = args.at(++i);
        return true;
    }
    *value = arg.mid(name.size() + 1);
    return true;
}

int commandImport(const AppHome &home, const QStringList &args)
{
    QString file, columns;
    int period = 0, shift = 0;
    bool dryRun = false;
    int dates = -1; // -1 guess, 0 Gregorian, 1 solar
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        QString value;
        auto is = [&](const char *name) {
            return arg == QLatin1String(name) || arg.startsWith(QLatin1String(name) + QLatin1Char('='));
        };
        if (arg == QLatin1String("--dry-run")) {
            dryRun = true;
        } else if (arg == QLatin1String("--solar")) {
            dates = 1;
        } else if (arg == QLatin1String("--gregorian")) {
            dates = 0;
        } else if (is("--columns")) {
            if (!optionValue(args, i, QStringLiteral("--columns"), &columns))
                return 2;
        } else if (is("--period") || is("--shift")) {
            const bool isPeriod = is("--period");
            if (!optionValue(args, i, isPeriod ? QStringLiteral("--period") : QStringLiteral("--shift"), &value))
                return 2;
            bool ok = false;
            const int id = value.toInt(&ok);
            if (!ok || id <= 0) {
                err() << (isPeriod ? "--period" : "--shift") << " needs a positive number, not " << value << "\n";
                return 2;
            }
            (isPeriod ? period : shift) = id;
        } else if (arg.startsWith(QLatin1String("--"))) {
            err() << "Unknown option of attendance import: " << arg << "\n";
            return 2;
        } else if (file.isEmpty()) {
            file = arg;
        } else {
            err() << "attendance import takes one file; also given: " << arg << "\n";
            return 2;
        }
    }
    if (file.isEmpty()) {
        err() << "attendance import needs a device file\n";
        return 2;
    }
    if ((period == 0) != (shift == 0)) {
        err() << "--period and --shift go together\n";
        return 2;
    }

    TPunchFile punches;
    try {
        punches = ReadPunchFile(file);
    } catch (const RostivalError &e) {
        err() << e.message() << "\n";
        return 1;
    }
    TImportOptions options;
    options.columns = GuessPunchColumns(punches);
    if (!columns.isEmpty()) {
        QString error;
        if (!ParseColumnList(punches, columns, &options.columns, &error)) {
            err() << error << "\n";
            return 2;
        }
    }
    if (!options.columns.complete()) {
        err() << "Cannot tell the code, date and time columns of " << file << "; give them with --columns\n";
        return 1;
    }
    options.dates = dates < 0 ? GuessDateSystem(punches, options.columns) : TDateSystem(dates);
    options.workingTimeId = period;
    options.workingShiftId = shift;

    TDM dm(home.databaseSettings());
    if (!openDm(home, dm))
        return 1;
    if (period != 0) {
        const int found = dm.scalar(QStringLiteral("SELECT COUNT(*) FROM WorkingShift_tbl WHERE WorkingShiftID = ?"),
                                    {shift}).toInt()
            + dm.scalar(QStringLiteral("SELECT COUNT(*) FROM WorkingTime_tbl WHERE WorkingTimeID = ?"), {period}).toInt();
        if (found != 2) {
            err() << "No such work period " << period << " or shift " << shift << "\n";
            return 1;
        }
    }

    auto columnName = [&](int c) { return c < 0 ? QStringLiteral("none") : punches.header.value(c, QString::number(c + 1)); };
    out() << "Read " << punches.rows.size() << " lines of " << QFileInfo(file).fileName() << " (code: "
          << columnName(options.columns.code) << ", date: " << columnName(options.columns.date)
          << ", time: " << columnName(options.columns.time) << ", direction: "
          << columnName(options.columns.direction) << ", dates "
          << (options.dates == TDateSystem::Solar ? "solar" : "Gregorian") << ").\n";

    try {
        const TImportPlan plan = PlanImport(dm, punches, options);
        if (dryRun) {
            for (const TImportDay &d : plan.days) {
                QStringList pairs;
                for (int k = 0; k < d.pairs; ++k)
                    pairs << d.arrival[k] + QLatin1Char('-') + d.exit[k];
                out() << "  " << d.personalCode << " " << d.date << " " << pairs.join(QLatin1Char(' '));
                if (d.outcome != TImportOutcome::Write)
                    out() << "  [not written: " << OutcomeText(d.outcome) << "]";
                if (!d.oddPunches.isEmpty())
                    out() << "  [without partner: " << d.oddPunches.join(QLatin1Char(' ')) << "]";
                if (!d.extraPairs.isEmpty())
                    out() << "  [beyond the third pair: " << d.extraPairs.join(QLatin1Char(' ')) << "]";
                out() << "\n";
            }
        }
        for (const TImportProblem &p : plan.problems) {
            if (p.kind == TImportProblem::BadLine)
                out() << "  line " << p.line << " refused (" << p.reason << "): " << p.text.trimmed() << "\n";
            else
                out() << "  code " << p.text << " is no person (" << p.punches << " punches from line " << p.line
                      << ")\n";
        }
        const TImportSummary summary = dryRun ? SummarizePlan(plan) : WriteImport(dm, plan);
        for (const QString &line : SummaryLines(summary, dryRun))
            out() << line << "\n";
    } catch (const RostivalError &e) {
        err() << "The import failed and nothing was written: " << e.message() << "\n";
        return 1;
    }
    return 0;
}

QString csvField(const QString &value)
{
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) && !value.contains(QLatin1Char('\n')))
        return value;
    QString v = value;
    v.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + v + QLatin1Char('"');
}

int commandList(const AppHome &home, const QStringList &args)
{
    TAttendanceFilter filter;
    bool csv = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        QString value;
        auto is = [&](const char *name) {
            return arg == QLatin1String(name) || arg.startsWith(QLatin1String(name) + QLatin1Char('='));
        };
        if (arg == QLatin1String("--csv")) {
            csv = true;
        } else if (is("--from") || is("--to")) {
            const bool from = is("--from");
            if (!optionValue(args, i, from ? QStringLiteral("--from") : QStringLiteral("--to"), &value))
                return 2;
            (from ? filter.fromDate : filter.toDate) = value;
            filter.byDate = true;
        } else if (is("--person")) {
            if (!optionValue(args, i, QStringLiteral("--person"), &value))
                return 2;
            bool ok = false;
            filter.personalCode = value.toInt(&ok);
            if (!ok) {
                err() << "--person needs a personnel code, not " << value << "\n";
                return 2;
            }
            filter.byPerson = true;
        } else {
            err() << "Unknown option of attendance list: " << arg << "\n";
            return 2;
        }
    }
    if (filter.byDate && (filter.fromDate.isEmpty() || filter.toDate.isEmpty())) {
        err() << "--from and --to go together\n";
        return 2;
    }
    TDM dm(home.databaseSettings());
    if (!openDm(home, dm))
        return 1;
    TQuery q(dm);
    try {
        SetAttendanceListSql(q, filter);
        q.open();
    } catch (const EConvertError &) {
        err() << "Dates are solar, YYYY/MM/DD\n";
        return 2;
    }
    const QStringList fields{QStringLiteral("PersonalCode"), QStringLiteral("Name"), QStringLiteral("LastName"),
                             QStringLiteral("Date"), QStringLiteral("WeekDay"), QStringLiteral("StatusName"),
                             QStringLiteral("WorkingTime"), QStringLiteral("WorkingShift"),
                             QStringLiteral("ArrivalTime1"), QStringLiteral("ExitTime1"), QStringLiteral("TimeDiff1"),
                             QStringLiteral("ArrivalTime2"), QStringLiteral("ExitTime2"), QStringLiteral("TimeDiff2"),
                             QStringLiteral("ArrivalTime3"), QStringLiteral("ExitTime3"), QStringLiteral("TimeDiff3"),
                             QStringLiteral("TimeAttendance"), QStringLiteral("TotalEzafeKar"),
                             QStringLiteral("TotalKasrKar")};
    if (csv)
        out() << fields.join(QLatin1Char(',')) << "\n";
    for (q.first(); !q.eof(); q.next()) {
        QStringList values;
        for (const QString &f : fields)
            values << (csv ? csvField(q.asString(f)) : q.asString(f));
        out() << values.join(csv ? QLatin1Char(',') : QLatin1Char('\t')) << "\n";
    }
    if (!csv)
        err() << q.recordCount() << (q.recordCount() == 1 ? " row\n" : " rows\n");
    return 0;
}

} // namespace

int commandAttendance(const AppHome &home, const QStringList &arguments)
{
    QStringList rest = arguments;
    const QString sub = rest.isEmpty() ? QString() : rest.takeFirst();
    if (sub == QLatin1String("import"))
        return commandImport(home, rest);
    if (sub == QLatin1String("list"))
        return commandList(home, rest);
    err() << "attendance needs import or list\n\n" << kAttendanceUsage;
    return 2;
}
