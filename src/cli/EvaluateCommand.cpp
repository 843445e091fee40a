/*
 * Evaluates one person's days and prints them as a table, CSV or JSON. The command reads its
 * options, makes sure of the database, checks the codes and lets the engine produce a complete run
 * of day rows and totals; one of three printers then writes that run. The printers only read the
 * run and look up their cells by column name through the row's value(), so a column's name is both
 * its heading and its key.
 */
#include "cli/EvaluateCommand.h"

#include "cli/CliOutput.h"
#include "cli/core/CliOptions.h"

#include "app/core/DataModule.h"
#include "app/core/Home.h"
#include "attendance/core/DailyStatusEngine.h"
#include "calendar/core/SolarDate.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

const char *const kEvaluateUsage =
    "  evaluate --person CODE --period ID --shift ID --from YYYY/MM/DD --to YYYY/MM/DD\n"
    "           [--format table|csv|json] [--explain]\n"
    "                Evaluate a person's days under a work period and shift: one row per day\n"
    "                with its status, day class, times, leave, mission, overtime, holiday\n"
    "                overtime and deficit, then the totals. --explain adds how each day's\n"
    "                status and figures came about. A source row with a malformed time\n"
    "                refuses the run, naming the table, the record and the column.\n";

namespace {

// Text with a comma, a quote or a line break is wrapped in quotes, and other text passes
// unchanged. For example, late, "sick" becomes "late, ""sick""".
QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair is added; the other way round the outer pair
    // would be doubled too.
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The day columns of the printed forms: the scratch result's columns (no PersonalCode, which
// every row of one run shares).
QStringList dayColumns()
{
    // Taken from the row type itself, so a column added there shows up in the CSV and JSON forms
    // without a change here. The table keeps its own shorter list.
    QStringList columns = DailyStatusRow::columnNames();
    columns.removeAll(QStringLiteral("PersonalCode"));
    return columns;
}

// Counts stay plain numbers, while the sums held in minutes go through GetHour, as they do under
// the table, so both forms show the same figures.
QJsonObject totalsJson(const DailyTotals &t)
{
    return QJsonObject{
        {QStringLiteral("daysWorked"), t.daysWorked},
        {QStringLiteral("holidaysWorked"), t.holidaysWorked},
        {QStringLiteral("holidays"), t.holidays},
        {QStringLiteral("absences"), t.absences},
        {QStringLiteral("leaveDays"), t.leaveDays},
        {QStringLiteral("missionDays"), t.missionDays},
        {QStringLiteral("leaveHours"), TDailyStatusEngine::GetHour(t.leaveMinutes)},
        {QStringLiteral("missionHours"), TDailyStatusEngine::GetHour(t.missionMinutes)},
        {QStringLiteral("presence"), TDailyStatusEngine::GetHour(t.presenceMinutes)},
        {QStringLiteral("overtime"), TDailyStatusEngine::GetHour(t.overtimeMinutes)},
        {QStringLiteral("holidayOvertime"), TDailyStatusEngine::GetHour(t.holidayOvertimeMinutes)},
        {QStringLiteral("deficit"), TDailyStatusEngine::GetHour(t.deficitMinutes)},
    };
}

void printJson(const DailyStatusRun &run, bool explain)
{
    QJsonArray days;
    for (const DailyStatusRow &r : run.rows) {
        QJsonObject day;
        // QJsonObject keeps its keys sorted, so the printed order of a day's keys is not the
        // column order; readers have to go by key.
        for (const QString &c : dayColumns())
            day.insert(c, QJsonValue::fromVariant(r.value(c)));
        if (explain)
            day.insert(QStringLiteral("Explanation"), r.Explanation);
        days.append(day);
    }
    const QJsonObject doc{{QStringLiteral("days"), days}, {QStringLiteral("totals"), totalsJson(run.totals)}};
    // toJson gives UTF-8 bytes, which are decoded here before they reach the text stream.
    out() << QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented));
}

void printCsv(const DailyStatusRun &run, bool explain)
{
    // One list drives both the heading and the cells, so the two cannot get out of step.
    // Explanation is fetched by name like the other columns. No totals are written, which keeps
    // each record to the heading's columns.
    QStringList header = dayColumns();
    if (explain)
        header << QStringLiteral("Explanation");
    out() << header.join(u',') << "\n";
    for (const DailyStatusRow &r : run.rows) {
        QStringList fields;
        for (const QString &c : header)
            fields << csvField(r.value(c).toString());
        out() << fields.join(u',') << "\n";
    }
}

void printTable(const DailyStatusRun &run, bool explain)
{
    const QStringList columns = {QStringLiteral("RegisterDate"), QStringLiteral("WeekDay"),
                                 QStringLiteral("TimeSheetID"), QStringLiteral("TimeAttendance"),
                                 QStringLiteral("EmpTotalLeave"), QStringLiteral("EmpTotalMission"),
                                 QStringLiteral("OverTime"), QStringLiteral("OverTimeHoliday"),
                                 QStringLiteral("LowTime"), QStringLiteral("Status")};
    // Each width starts at the heading's length and grows to the longest cell: under Status, 6
    // characters, cells of 4 and 9 give 9. With no rows the heading's length stands.
    QVector<int> widths;
    for (const QString &c : columns) {
        int w = int(c.size());
        for (const DailyStatusRow &r : run.rows)
            w = qMax(w, int(r.value(c).toString().size()));
        widths << w;
    }
    // Lays out one line from a function that gives the text for a column, so the heading and the
    // day rows share the same spacing.
    auto line = [&](const std::function<QString(const QString &)> &cell) {
        QStringList cells;
        // The last column is not padded, which avoids trailing blanks. A cell of 5 characters in a
        // column 7 wide gets 2 blanks, then the 2 that separate columns.
        for (int i = 0; i < columns.size(); ++i)
            cells << (i + 1 < columns.size() ? cell(columns[i]).leftJustified(widths[i]) : cell(columns[i]));
        out() << cells.join(QStringLiteral("  ")) << "\n";
    };
    // For the heading, the cell's text is the column name itself.
    line([](const QString &c) { return c; });
    for (const DailyStatusRow &r : run.rows) {
        line([&](const QString &c) { return r.value(c).toString(); });
        if (explain)
            out() << "    " << r.Explanation << "\n";
    }
    const DailyTotals &t = run.totals;
    out() << "\n"
          << "Days worked: " << t.daysWorked << "   holidays worked: " << t.holidaysWorked
          << "   holidays: " << t.holidays << "   absences: " << t.absences << "\n"
          << "Daily leave days: " << t.leaveDays << "   daily mission days: " << t.missionDays
          << "   leave hours: " << TDailyStatusEngine::GetHour(t.leaveMinutes)
          << "   mission hours: " << TDailyStatusEngine::GetHour(t.missionMinutes) << "\n"
          << "Presence: " << TDailyStatusEngine::GetHour(t.presenceMinutes)
          << "   overtime: " << TDailyStatusEngine::GetHour(t.overtimeMinutes)
          << "   holiday overtime: " << TDailyStatusEngine::GetHour(t.holidayOvertimeMinutes)
          << "   deficit: " << TDailyStatusEngine::GetHour(t.deficitMinutes) << "\n";
}

} // namespace

int commandEvaluate(const AppHome &home, const QStringList &arguments)
{
    CliOptions o(QStringLiteral("evaluate"));
    o.option("--person").option("--period").option("--shift").option("--from").option("--to").option("--format");
    o.flag("--explain").parse(arguments);
    // The options are read ahead of the database check and outside the try below, so whatever they
    // throw goes on to the caller.
    const int personalCode = o.person("--person");
    const int periodId = o.id("--period");
    const int shiftId = o.id("--shift");
    const TSolarRange days = o.requiredRange();
    const QString format = o.choice("--format", {QStringLiteral("table"), QStringLiteral("csv"), QStringLiteral("json")},
                                    QStringLiteral("table"));
    const bool explain = o.has("--explain");
    if (!requireDatabase(home))
        return 1;

    try {
        TDM dm(home.databaseSettings());
        if (!dm.DataModuleCreate()) {
            err() << "Cannot open the database: " << dm.lastError() << "\n";
            return 1;
        }
        // The codes are checked before the engine runs, so that a wrong one ends in a refusal
        // instead of a result.
        RequirePerson(dm, personalCode);
        RequirePeriod(dm, periodId);
        RequireShift(dm, shiftId);
        TDailyStatusEngine engine(dm);
        // The whole run is finished before the first line is printed, so an error in the
        // evaluation leaves no half-written table or JSON behind.
        const DailyStatusRun run = engine.Run({personalCode, periodId, shiftId, days.from.text(), days.to.text()});
        if (format == u"json")
            printJson(run, explain);
        else if (format == u"csv")
            printCsv(run, explain);
        else
            printTable(run, explain);
        // Pushes out text still held in the stream's buffer before the exit code is returned.
        out().flush();
        return 0;
    } catch (const RostivalError &e) {
        err() << "The evaluation was refused: " << e.message() << "\n";
        return 1;
    }
}
