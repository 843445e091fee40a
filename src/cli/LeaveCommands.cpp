#include "cli/LeaveCommands.h"

#include "cli/CliOutput.h"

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

bool openDatabase(const AppHome &home, TDM &dm)
{
    if (!dm.DataModuleCreate()) {
        err() << "Cannot open " << home.databaseSettings().describe() << ": " << dm.lastError() << "\n";
        return false;
    }
    return true;
}

bool toNumber(const QString &text, const char *option, int *value)
{
    bool ok = false;
    const int n = text.toInt(&ok);
    if (!ok) {
        err() << option << " needs a whole number, not \"" << text << "\"\n";
        return false;
    }
    *value = n;
    return true;
}

int add(const AppHome &home, const TAbsenceKindInfo &info, QStringList args)
{
    const bool leave = info.subject == TAbsenceSubject::Leave;
    const char *word = leave ? "leave" : "mission";
    TAbsenceInput in;
    bool hourly = false, daily = false, crossMidnight = false;
    while (!args.isEmpty()) {
        const QString opt = args.takeFirst();
        auto take = [&](QString *into) {
            if (args.isEmpty()) {
                err() << opt << " needs a value\n";
                return false;
            }
            *into = args.takeFirst();
            return true;
        };
        QString v;
        if (opt == QLatin1String("--person")) {
            if (!take(&v) || !toNumber(v, "--person", &in.PersonalCode))
                return 2;
        } else if (opt == QLatin1String("--period")) {
            if (!take(&v) || !toNumber(v, "--period", &in.WorkingTimeID))
                return 2;
        } else if (opt == QLatin1String("--shift")) {
            if (!take(&v) || !toNumber(v, "--shift", &in.WorkingShiftID))
                return 2;
        } else if (opt == QLatin1String("--kind")) {
            if (!take(&v) || !toNumber(v, "--kind", &in.KindID))
                return 2;
        } else if (opt == QLatin1String("--replacement") && leave) {
            if (!take(&v) || !toNumber(v, "--replacement", &in.PersonalCode2))
                return 2;
        } else if (opt == QLatin1String("--hourly")) {
            hourly = true;
            if (!take(&in.Date))
                return 2;
        } else if (opt == QLatin1String("--from-hour")) {
            if (!take(&in.FromHour))
                return 2;
        } else if (opt == QLatin1String("--to-hour")) {
            if (!take(&in.ToHour))
                return 2;
        } else if (opt == QLatin1String("--daily")) {
            daily = true;
            if (!take(&in.FromDate) || !take(&in.ToDate))
                return 2;
        } else if (opt == QLatin1String("--cross-midnight")) {
            crossMidnight = true;
        } else if (opt == QLatin1String("--description")) {
            if (!take(&in.Description))
                return 2;
        } else {
            err() << "Unknown option of " << word << " add: " << opt << "\n";
            return 2;
        }
    }
    if (hourly == daily) {
        err() << word << " add needs either --hourly DATE or --daily FROM-DATE TO-DATE\n";
        return 2;
    }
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
        if (in.PersonalCode2 != 0
            && dm.scalar(QStringLiteral("SELECT COUNT(*) FROM PersonalInfo_tbl WHERE PersonalCode = ?"),
                         {in.PersonalCode2})
                       .toInt()
                == 0) {
            err() << "No employee has the code " << in.PersonalCode2 << "\n";
            return 1;
        }
        const TAbsenceSave saved =
            SaveAbsence(dm, info, in, 0, [crossMidnight](const QString &) { return crossMidnight; });
        if (!saved.check.passed()) {
            err() << saved.check.message << "\n";
            return 1;
        }
        if (saved.declined) {
            err() << saved.question << "\n"
                  << "Not saved: give --cross-midnight to record these hours as they are.\n";
            return 1;
        }
        out() << saved.id << "\n";
    } catch (const RostivalError &e) {
        err() << e.message() << "\n";
        return 1;
    }
    return 0;
}

int list(const AppHome &home, const TAbsenceKindInfo &info, QStringList args)
{
    TAbsenceFilter filter;
    bool csv = false;
    while (!args.isEmpty()) {
        const QString opt = args.takeFirst();
        auto take = [&](QString *into) {
            if (args.isEmpty()) {
                err() << opt << " needs a value\n";
                return false;
            }
            *into = args.takeFirst();
            return true;
        };
        QString v;
        if (opt == QLatin1String("--person")) {
            filter.byPerson = true;
            if (!take(&v) || !toNumber(v, "--person", &filter.PersonalCode))
                return 2;
        } else if (opt == QLatin1String("--from")) {
            filter.byDate = true;
            if (!take(&filter.FromDate))
                return 2;
        } else if (opt == QLatin1String("--to")) {
            filter.byDate = true;
            if (!take(&filter.ToDate))
                return 2;
        } else if (opt == QLatin1String("--csv")) {
            csv = true;
        } else {
            err() << "Unknown option of list: " << opt << "\n";
            return 2;
        }
    }
    if (filter.byDate && (filter.FromDate.isEmpty() || filter.ToDate.isEmpty())) {
        err() << "--from and --to go together\n";
        return 2;
    }

    TDM dm(home.databaseSettings());
    if (!openDatabase(home, dm))
        return 1;
    TExportRows rows;
    rows.header = QStringList{QStringLiteral("ID"), QStringLiteral("PersonalCode"), AbsenceListField::Name,
                              AbsenceListField::LastName, AbsenceListField::WorkingTimeTitle,
                              AbsenceListField::WorkingShiftTitle, AbsenceListField::KindTitle};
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
