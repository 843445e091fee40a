/*
 * Lays out the holiday list and supplies its data in two ways. MakeReport fills a complete report
 * from a query the caller has already opened, while RegisterPrints gives the registry a function
 * that looks up the rows and shift itself from two keys. Both use the same Template, and values
 * reach its header by object name, so the names given there and the names filled later must agree.
 */
#include "schedule/core/HolyDayPrint.h"

#include "app/core/DataModule.h"
#include "calendar/core/SolarDate.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/PrintRegistry.h"
#include "schedule/core/HolyDay.h"
#include "schedule/core/ScheduleTexts.h"
#include "schedule/core/WorkingShift.h"

#include <climits>

using namespace ScheduleText;

namespace HolyDayPrint {

namespace {

rpt::ReportObject headerText(const QString &name, const QRectF &geometry, const QString &content, bool bold)
{
    rpt::ReportObject o;
    o.kind = rpt::ObjectKind::Text;
    o.name = name;
    o.geometry = geometry;
    o.text = content;
    o.hAlign = rpt::HAlign::Start;
    o.font.bold = bold;
    // Without wrapping, a long shift title stays on its single line and does not run into the rule
    // below.
    o.wordWrap = false;
    return o;
}

QString field(const char *name)
{
    // Builds the expression for a dataset column: DateHoliday becomes
    // [frxDBDataset1."DateHoliday"]. The dataset must be added to the report under that same name.
    return QStringLiteral("[%1.\"%2\"]").arg(Dataset, QLatin1String(name));
}

} // namespace

rpt::ReportTemplate Template()
{
    rpt::FrameOptions options;
    options.name = TemplateName;
    options.title = RptTitle;
    options.page = rpt::pageOf(QStringLiteral("Letter"), false);
    options.dataset = Dataset;
    QVector<rpt::ListColumn> columns;
    columns << rpt::ListColumn{RptDate, field("DateHoliday"), 30, rpt::HAlign::Center, {}, {}}
            << rpt::ListColumn{RptDescription, field("Description"), 120, rpt::HAlign::Start, {}, {}};
    rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);

    // Under the frame's title: the shift and its ordinary hours, right to left.
    rpt::Band *header = t.findBand(QStringLiteral("PageHeader1"));
    const double w = t.page.bodyWidth();
    const double y = 23, h = 7;
    double right = w;
    // Places a bold caption and, to its left, an empty named object for the value, then moves the
    // right edge past both plus a gap of 6. With body width w, the first caption spans w-24 to w,
    // its value w-86 to w-24, and the next caption ends at w-92. The three pairs together need a
    // width of 166.
    auto pair = [&](const QString &caption, double captionWidth, const QString &name, double valueWidth) {
        header->objects << headerText(QString(), QRectF(right - captionWidth, y, captionWidth, h), caption, true);
        right -= captionWidth;
        header->objects << headerText(name, QRectF(right - valueWidth, y, valueWidth, h), QString(), false);
        right -= valueWidth + 6;
    };
    pair(RptShiftTitle, 24, ShiftTitleField, 62);
    pair(RptFromHour, 18, FromHourField, 16);
    pair(RptToHour, 18, ToHourField, 16);
    // The frame's rule goes under that line.
    for (rpt::ReportObject &o : header->objects)
        if (o.kind == rpt::ObjectKind::Line)
            o.geometry.moveTop(y + h + 1);
    // With y 23 and h 7 the rule sits at 31 and the band ends at 33, leaving 2 below the rule
    // before the rows.
    header->heightMm = y + h + 3;
    return t;
}

// The query must be open and select DateHoliday and Description, the columns the template prints.
rpt::Report MakeReport(TDM &dm, TQuery &holidays, const QString &shiftTitle, const QString &fromHour,
                       const QString &toHour)
{
    rpt::Report report(Template());
    report.addDataset(rpt::datasetFromQuery(Dataset, holidays));
    report.addDataset(rpt::settingsDataset(dm));
    report.setField(DateField, Date_CurrentDate(dbSolar));
    report.setField(ShiftTitleField, shiftTitle);
    report.setField(FromHourField, fromHour);
    report.setField(ToHourField, toHour);
    return report;
}

void RegisterPrints()
{
    rpt::RegisterPrint(
        {TemplateName, rpt::PlainTitle(RptTitle), &Template,
         {{QStringLiteral("period"), QStringLiteral("WorkingTimeID of the work period"), QStringLiteral("1")},
          {QStringLiteral("shift"), QStringLiteral("WorkingShiftID of the shift"), QStringLiteral("1")}},
         [](TDM &dm, const rpt::PrintArguments &a) {
             // The lower bound of 1 matches what HolyDayListSql treats as a chosen key, and
             // INT_MAX keeps the cast to int in range.
             const int period = int(a.number(QStringLiteral("period"), 1, 1, INT_MAX));
             const int shift = int(a.number(QStringLiteral("shift"), 1, 1, INT_MAX));
             TQuery q(dm);
             q.setSql(HolyDayListSql(period, shift));
             q.open();
             // The shift as the window shows it: its title, and its hours when it is of the period.
             const std::optional<TShiftTimes> times = ShiftTimesOf(dm, period, shift);
             // When no shift times are found, title and hours print blank, while the holiday rows
             // are still listed.
             return rpt::PrintData{{rpt::datasetFromQuery(Dataset, q)},
                                   {{ShiftTitleField, times ? times->Title : QString()},
                                    {FromHourField, times ? times->EntryTime : QString()},
                                    {ToHourField, times ? times->ExitTime : QString()}},
                                   {}};
         }});
}

} // namespace HolyDayPrint
