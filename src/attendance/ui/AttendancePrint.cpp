/*
 * Describes the printed attendance list as a template: Template sets the page and the columns,
 * buildListTemplate turns them into bands, and one caption is then replaced. The columns refer to
 * the dataset by field name, so the rows supplied at print time must carry the same names.
 */
#include "attendance/ui/AttendancePrint.h"

#include "attendance/core/AttendanceTexts.h"
#include "reports/engine/core/BuiltinTemplates.h"

using namespace AttendanceText;

namespace AttendancePrint {

namespace {

// Builds the expression that a column prints: field("Date") gives [frxDBDataset1."Date"].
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
    auto column = [](const QString &caption, const char *name, double width) {
        return rpt::ListColumn{caption, field(name), width, rpt::HAlign::Center, {}, {}};
    };
    // The 15 widths add up to 230, so widening one column uses up room on the page.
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
    // The row-number caption is found below by the names ColumnHeader1 and Header0. If the builder
    // names them otherwise, its own caption stays.
    rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);
    // This list spells its row-number title with the Arabic yeh.
    if (rpt::Band *header = t.findBand(QStringLiteral("ColumnHeader1")))
        for (rpt::ReportObject &o : header->objects)
            if (o.name == QLatin1String("Header0"))
                o.text = RptRowNumber;
    return t;
}

} // namespace AttendancePrint
