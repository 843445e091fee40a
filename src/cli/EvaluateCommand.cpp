#include "cli/EvaluateCommand.h"

#include "cli/CliOutput.h"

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

QString csvField(const QString &text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\n'))
        return text;
    QString quoted = text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// The day columns of the printed forms: the scratch result's columns (no PersonalCode, which
// every row of one run shares).
QStringList dayColumns()
{
    QStringList columns = DailyStatusRow::columnNames();
    columns.removeAll(QStringLiteral("PersonalCode"));
    return columns;
}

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
        for (const QString &c : dayColumns())
            day.insert(c, QJsonValue::fromVariant(r.value(c)));
        if (explain)
            day.insert(QStringLiteral("Explanation"), r.Explanation);
        days.append(day);
    }
    const QJsonObject doc{{QStringLiteral("days"), days}, {QStringLiteral("totals"), totalsJson(run.totals)}};
    out() << QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Indented));
}

void printCsv(const DailyStatusRun &run, bool explain)
{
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
    QVector<int> widths;
    for (const QString &c : columns) {
        int w = int(c.size());
        for (const DailyStatusRow &r : run.rows)
            w = qMax(w, int(r.value(c).toString().size()));
        widths << w;
    }
    auto line = [&](const std::function<QString(const QString &)> &cell) {
        QStringList cells;
        for (int i = 0; i < columns.size(); ++i)
            cells << (i + 1 < columns.size() ? cell(columns[i]).leftJustified(widths[i]) : cell(columns[i]));
        out() << cells.join(QStringLiteral("  ")) << "\n";
    };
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
    QString person, period, shift, from, to, format = QStringLiteral("table");
    bool explain = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &opt = arguments.at(i);
        QString *into = nullptr;
        if (opt == u"--person") into = &person;
        else if (opt == u"--period") into = &period;
        else if (opt == u"--shift") into = &shift;
        else if (opt == u"--from") into = &from;
        else if (opt == u"--to") into = &to;
        else if (opt == u"--format") into = &format;
        else if (opt == u"--explain") {
            explain = true;
            continue;
        } else {
            err() << "Unknown option of evaluate: " << opt << "\n\nUsage:\n" << kEvaluateUsage;
            return 2;
        }
        if (i + 1 >= arguments.size()) {
            err() << opt << " needs a value\n";
            return 2;
        }
        *into = arguments.at(++i);
    }

    bool okPerson = false, okPeriod = false, okShift = false;
    const qint64 personalCode = person.toLongLong(&okPerson);
    const int periodId = period.toInt(&okPeriod);
    const int shiftId = shift.toInt(&okShift);
    if (!okPerson || !okPeriod || !okShift || from.isEmpty() || to.isEmpty()) {
        err() << "evaluate needs --person, --period and --shift as whole numbers and --from and --to\n\nUsage:\n"
              << kEvaluateUsage;
        return 2;
    }
    for (const QString &date : {from, to}) {
        if (!IsProgramDate(date)) {
            err() << "Not a solar date YYYY/MM/DD of the years " << FIRST_PROGRAM_YEAR << "-" << LAST_PROGRAM_YEAR
                  << ": " << date << "\n";
            return 2;
        }
    }
    if (format != u"table" && format != u"csv" && format != u"json") {
        err() << "--format takes table, csv or json, not " << format << "\n";
        return 2;
    }
    if (!requireDatabase(home))
        return 1;

    try {
        TDM dm(home.databaseSettings());
        if (!dm.DataModuleCreate()) {
            err() << "Cannot open the database: " << dm.lastError() << "\n";
            return 1;
        }
        const struct {
            const char *what, *table, *key;
            qint64 value;
        } checks[] = {{"person", "PersonalInfo_tbl", "PersonalCode", personalCode},
                      {"work period", "WorkingTime_tbl", "WorkingTimeID", periodId},
                      {"shift", "WorkingShift_tbl", "WorkingShiftID", shiftId}};
        for (const auto &c : checks) {
            const QVariant found = dm.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                                                 .arg(QLatin1String(c.table), QLatin1String(c.key)),
                                             {c.value});
            if (found.toInt() == 0) {
                err() << "No " << c.what << " " << c.value << " in " << c.table << "\n";
                return 1;
            }
        }
        TDailyStatusEngine engine(dm);
        const DailyStatusRun run = engine.Run({personalCode, periodId, shiftId, from, to});
        if (format == u"json")
            printJson(run, explain);
        else if (format == u"csv")
            printCsv(run, explain);
        else
            printTable(run, explain);
        out().flush();
        return 0;
    } catch (const RostivalError &e) {
        err() << "The evaluation was refused: " << e.message() << "\n";
        return 1;
    }
}
