/*
 * Defines the printed attendance list and registers it with the report engine. Template lays out
 * the columns, and the registered function turns print arguments into a TAttendanceFilter, runs
 * the list's query and returns the rows as a dataset. The two halves meet only through the dataset
 * name and the column names, so both must change together.
 */
#include "attendance/core/AttendancePrint.h"

#include "attendance/core/AttendanceTexts.h"
#include "attendance/core/AttendanceList.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/PrintRegistry.h"

#include <climits>

using namespace AttendanceText;

namespace AttendancePrint {

namespace {

// Gives a field reference such as [Dataset."Date"], with the value of Dataset in front. The name
// has to be a column of the list's query.
QString field(const char *name)
{
    return QStringLiteral("[%1.\"%2\"]").arg(Dataset, QLatin1String(name));
}

} // namespace

rpt::ReportTemplate Template()
{
    rpt::FrameOptions options;
    options.name = QStringLiteral("rpt") + ReportName;
    options.title = RptTitle;
    options.page = rpt::pageOf(QStringLiteral("A4"), true);
    options.dataset = Dataset;
    options.fontSizePt = 8;
    // LastName and StatusName are aliases made in SetAttendanceListSql, not columns of
    // Attendance_tbl; renaming them there would break this layout.
    auto column = [](const QString &caption, const char *name, double width) {
        return rpt::ListColumn{caption, field(name), width, rpt::HAlign::Center, {}, {}};
    };
    const QVector<rpt::ListColumn> columns{
        column(RptPersonCode, "PersonalCode", 16), column(RptPersonName, "LastName", 30),
        column(RptDate, "Date", 20),               column(RptWeekDay, "WeekDay", 18),
        column(RptStatus, "StatusName", 20),       column(RptIn1, "ArrivalTime1", 12),
        column(RptOut1, "ExitTime1", 12),          column(RptDiff1, "TimeDiff1", 12),
        column(RptIn2, "ArrivalTime2", 12),        column(RptOut2, "ExitTime2", 12),
        column(RptDiff2, "TimeDiff2", 12),         column(RptIn3, "ArrivalTime3", 12),
        column(RptOut3, "ExitTime3", 12),          column(RptDiff3, "TimeDiff3", 12),
        column(RptTotal, "TimeAttendance", 18),
    };
    // The row-number column is not in the list above: the builder adds it, which is why its title
    // is changed afterwards. If the header band is not found, the builder's own title stays.
    rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);
    // This list spells its row-number title with the Arabic yeh.
    if (rpt::Band *header = t.findBand(QStringLiteral("ColumnHeader1")))
        for (rpt::ReportObject &o : header->objects)
            if (o.name == QLatin1String("Header0"))
                o.text = RptRowNumber;
    return t;
}

void RegisterPrints()
{
    // The same name is set in the template's options, so the two should be kept equal.
    rpt::RegisterPrint(
        {QStringLiteral("rpt") + ReportName, rpt::PlainTitle(RptTitle), &Template,
         {{QStringLiteral("from"), QStringLiteral("first day listed"), QStringLiteral("the first day of this month")},
          {QStringLiteral("to"), QStringLiteral("last day listed"), QStringLiteral("the last day of this month")},
          {QStringLiteral("person"), QStringLiteral("the days of one personnel code"), QStringLiteral("everyone")},
          {QStringLiteral("period"), QStringLiteral("WorkingTimeID of one work period (with shift)"),
           QStringLiteral("every period")},
          {QStringLiteral("shift"), QStringLiteral("WorkingShiftID of one shift (with period)"),
           QStringLiteral("every shift")},
          {QStringLiteral("status"), QStringLiteral("status of the day: 0, 1 or 2"), QStringLiteral("every status")}},
         [](TDM &dm, const rpt::PrintArguments &a) {
             const TSolarRange days = a.range(rpt::ThisMonth());
             TAttendanceFilter f;
             // Always on, so a print without dates covers this month rather than the whole table.
             f.byDate = true;
             f.fromDate = days.from.text();
             f.toDate = days.to.text();
             // Presence decides whether a filter applies; the 0 that number falls back to is then
             // ignored. The upper bound INT_MAX keeps the conversion to int from losing digits.
             f.byPerson = a.has(QStringLiteral("person"));
             f.personalCode = int(a.number(QStringLiteral("person"), 0, 1, INT_MAX));
             // Either argument switches on the filter for both columns, which is why each
             // description asks for the other.
             f.byPeriodShift = a.has(QStringLiteral("period")) || a.has(QStringLiteral("shift"));
             f.workingTimeId = int(a.number(QStringLiteral("period"), 0, 1, INT_MAX));
             f.workingShiftId = int(a.number(QStringLiteral("shift"), 0, 1, INT_MAX));
             // Status needs the presence test most, because 0 is both the fallback and a real kind
             // of day.
             f.byStatus = a.has(QStringLiteral("status"));
             f.status = int(a.number(QStringLiteral("status"), 0, 0, 2));
             TQuery q(dm);
             SetAttendanceListSql(q, f);
             q.open();
             // The rows must carry the name used by field and by the template's options, or the
             // columns would find no data.
             return rpt::PrintData{{rpt::datasetFromQuery(Dataset, q)}, {}, {}};
         }});
}

} // namespace AttendancePrint
