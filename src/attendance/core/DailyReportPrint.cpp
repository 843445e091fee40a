/*
 * Lays out and fills two prints of an employee's day by day status: a report with a person line
 * and a summary, and a wider list with the single entry and exit times. Both use the same data
 * function: daysData settles the person, period, shift and dates, runs the status engine, and
 * passes the days as a dataset and the totals as named fields. Day columns are found by dataset
 * and field name, summary values by object name, so names in the templates and in the data must be
 * changed together.
 */
#include "attendance/core/DailyReportPrint.h"

#include "attendance/core/DailyReportTexts.h"
#include "personnel/core/PersonalInfo.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/PrintRegistry.h"

#include <climits>

namespace DailyReportPrint {

namespace {

// Used in the field expressions; DaysDataset names its dataset from the same constant, which keeps
// the two matched.
const QString &kDataset = Dataset;

// Names of the summary fields of the daily template, in the order of the summary captions
// (four rows of three, right to left).
const QStringList kSummaryFields = {
    QStringLiteral("memoTatil"), QStringLiteral("memoGheybat"), QStringLiteral("memoDayLeave"),
    QStringLiteral("memoHolidayOverTime"), QStringLiteral("memoLowTime"), QStringLiteral("memoDayMission"),
    QStringLiteral("memoTimeAttendance"), QStringLiteral("memoLeaveHour"), QStringLiteral("memoMissionHour"),
    QStringLiteral("memoTotalDay"), QStringLiteral("memoTatilBa"), QStringLiteral("memoOverTime"),
};

// Makes a text object for a single line, as word wrap is off. An object with a name can be filled
// from the print's fields; captions get an empty one.
rpt::ReportObject textObject(const QString &name, const QRectF &geometry, const QString &content,
                             rpt::HAlign align = rpt::HAlign::Start, bool bold = false)
{
    rpt::ReportObject o;
    o.kind = rpt::ObjectKind::Text;
    o.name = name;
    o.geometry = geometry;
    o.text = content;
    o.hAlign = align;
    o.font.bold = bold;
    o.wordWrap = false;
    return o;
}

// field("Status") gives the dataset name, a dot and "Status" in quotes, all within square
// brackets. The two-value arg() replaces both places at once, so a percent sign in the dataset
// name would do no harm.
QString field(const char *name)
{
    return QStringLiteral("[%1.\"%2\"]").arg(kDataset, QLatin1String(name));
}

// The column heads of a list template made by the common builder, replaced by this report's
// own captions (right to left, the row number first).
// Heads get room for two lines; data rows are `rowMm` high (a long status still grows its row).
void setHeads(rpt::ReportTemplate &t, const QStringList &heads, double rowMm)
{
    // The bands are looked up by the names the list builder gives them; if one is not found, its
    // part is skipped without an error.
    if (rpt::Band *header = t.findBand(QStringLiteral("ColumnHeader1"))) {
        header->heightMm = 13.5;
        for (int i = 0; i < header->objects.size(); ++i) {
            // The object index equals the caption index, the row number being 0. With fewer
            // captions than objects the remaining heads keep the builder's text.
            if (i < heads.size())
                header->objects[i].text = heads[i];
            header->objects[i].geometry.setHeight(13.5);
            header->objects[i].font.sizePt = 7.5;
        }
    }
    if (rpt::Band *data = t.findBand(QStringLiteral("MasterData1"))) {
        // The band and its objects get the same height, otherwise the cells would not fill the
        // row.
        data->heightMm = rowMm;
        for (rpt::ReportObject &o : data->objects) {
            o.geometry.setHeight(rowMm);
            o.font.sizePt = 8;
        }
    }
}

} // namespace

// Starts from the common list and adds a person line and a summary. The summary goes in before the
// last band, which relies on the builder ending with the page footer; another band added after it
// would shift that place.
rpt::ReportTemplate Template()
{
    using namespace DailyReportTexts;
    rpt::FrameOptions options;
    options.name = ReportTemplateName;
    options.title = kReportTitle;
    options.page = rpt::pageOf(QStringLiteral("A4"), false, 5);
    // Captions start at index 1 because index 0 is the row number, which the builder adds itself.
    // The widths add up to 179.
    const QVector<rpt::ListColumn> columns = {
        {kReportHeads[1], field("RegisterDate"), 20, rpt::HAlign::Center, {}, {}},
        {kReportHeads[2], field("WeekDay"), 18, rpt::HAlign::Center, {}, {}},
        {kReportHeads[3], field("Status"), 46, rpt::HAlign::Start, {}, {}},
        {kReportHeads[4], field("TimeAttendance"), 16, rpt::HAlign::Center, {}, {}},
        {kReportHeads[5], field("EmpTotalLeave"), 15, rpt::HAlign::Center, {}, {}},
        {kReportHeads[6], field("EmpTotalMission"), 15, rpt::HAlign::Center, {}, {}},
        {kReportHeads[7], field("OverTimeHoliday"), 17, rpt::HAlign::Center, {}, {}},
        {kReportHeads[8], field("OverTime"), 17, rpt::HAlign::Center, {}, {}},
        {kReportHeads[9], field("LowTime"), 15, rpt::HAlign::Center, {}, {}},
    };
    rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);
    setHeads(t, kReportHeads, 6.3);
    const double w = t.page.bodyWidth();

    // The person line under the frame's header: the first row's code and name.
    if (rpt::Band *header = t.findBand(QStringLiteral("PageHeader1"))) {
        // Makes room for the person line, which starts at 24 and is 6 high, so it ends at 30
        // inside the 31. The caption takes the rightmost 30 and the value the 80 to its left.
        header->heightMm = 31;
        header->objects << textObject(QString(), QRectF(w - 30, 24, 30, 6), kReportPersonCaption, rpt::HAlign::Start, true);
        header->objects << textObject(QStringLiteral("MemoPersonal"), QRectF(w - 110, 24, 80, 6),
                                      field("PersonalCode") + QStringLiteral("  ") + field("PersonalName"));
    }

    // The summary: four rows of three caption and value pairs, right to left.
    rpt::Band summary;
    summary.kind = rpt::BandKind::ReportSummary;
    summary.name = QStringLiteral("ReportSummary1");
    // Four rows of 7 plus 4 for margins: the first row starts at 3, below the rule at 1.5, and the
    // last ends at 31 of 32.
    summary.heightMm = 4 * 7 + 4;
    const double pairW = w / 3, valueW = 20, rowH = 7;
    // kSummaryFields is read with the same index, so it needs at least as many entries as there
    // are captions, in the same order.
    for (int i = 0; i < kSummaryCaptions.size(); ++i) {
        const int row = i / 3, col = i % 3;
        // Columns count from the right edge. With w = 180 a pair is 60 wide; item 4 falls in row
        // 1, column 1, so right is 120 and y is 10, the caption covers 80 to 120 and its value 60
        // to 80.
        const double right = w - col * pairW;
        const double y = 3 + row * rowH;
        rpt::ReportObject caption = textObject(QString(), QRectF(right - (pairW - valueW), y, pairW - valueW, rowH),
                                               kSummaryCaptions[i], rpt::HAlign::Start, true);
        // Left without content; the text comes from the field of the same name that SummaryFields
        // produces.
        rpt::ReportObject value = textObject(kSummaryFields[i], QRectF(right - pairW, y, valueW, rowH), QString(),
                                             rpt::HAlign::Start);
        summary.objects << caption << value;
    }
    rpt::ReportObject rule;
    rule.kind = rpt::ObjectKind::Line;
    rule.geometry = QRectF(0, 1.5, w, 0);
    summary.objects.prepend(rule);
    // Before the page footer.
    t.bands.insert(t.bands.size() - 1, summary);
    return t;
}

// One line per day with all three pairs of times. Unlike Template() it adds no person line and no
// summary band, so the person stands in columns of each row.
rpt::ReportTemplate ListTemplate()
{
    using namespace DailyReportTexts;
    rpt::FrameOptions options;
    options.name = ListTemplateName;
    options.title = kListTitle;
    options.page = rpt::pageOf(QStringLiteral("A4"), true, 5);
    options.fontSizePt = 8;
    // Field names, widths and kListHeads run in parallel, and the loop below counts to a fixed 15.
    // A new column needs an entry in each of them and a higher count. For i = 2 the caption is
    // kListHeads[3], the field Status and the width 44.
    const char *fields[] = {"RegisterDate", "WeekDay", "Status", "PersonalCode", "PersonalName",
                            "ArrivalTime1", "ExitTime1", "TimeDiff1", "ArrivalTime2", "ExitTime2", "TimeDiff2",
                            "ArrivalTime3", "ExitTime3", "TimeDiff3", "TimeAttendance"};
    const double widths[] = {19, 16, 44, 14, 24, 12, 12, 12, 12, 12, 12, 12, 12, 12, 16};
    QVector<rpt::ListColumn> columns;
    for (int i = 0; i < 15; ++i)
        columns << rpt::ListColumn{kListHeads[i + 1], field(fields[i]), widths[i],
                                   i == 2 || i == 4 ? rpt::HAlign::Start : rpt::HAlign::Center, {}, {}};
    rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);
    setHeads(t, kListHeads, 6.3);
    return t;
}

// Values are appended by position, so they are collected by walking the same field list the
// dataset was made with. PersonalName comes from the argument and is the same on each row; the
// other fields, Explanation included, are asked of the row. Without rows the dataset still has its
// fields.
rpt::DatasetPtr DaysDataset(const QVector<DailyStatusRow> &rows, const QString &personalName)
{
    QStringList fields = DailyStatusRow::columnNames();
    fields << QStringLiteral("PersonalName") << QStringLiteral("Explanation");
    auto ds = std::make_shared<rpt::MemoryDataset>(Dataset, fields);
    for (const DailyStatusRow &r : rows) {
        QVector<QVariant> values;
        for (const QString &f : fields)
            values << (f == u"PersonalName" ? QVariant(personalName) : r.value(f));
        ds->appendRow(values);
    }
    return ds;
}

// The first six names take day counts, the last six durations written by GetHour. One pass fills
// both halves: i = 3 sets memoGheybat from absences and names[9], memoOverTime, from
// overtimeMinutes. The order differs from kSummaryFields, which does not matter because values are
// matched by name, but names must stay in step with the two arrays here.
QHash<QString, QString> SummaryFields(const DailyTotals &t)
{
    const int counts[] = {t.daysWorked, t.holidaysWorked, t.holidays, t.absences, t.leaveDays, t.missionDays};
    const qint64 minutes[] = {t.leaveMinutes, t.missionMinutes, t.presenceMinutes,
                              t.overtimeMinutes, t.holidayOvertimeMinutes, t.deficitMinutes};
    // In the order of the totals panel.
    const QStringList names = {QStringLiteral("memoTotalDay"), QStringLiteral("memoTatilBa"),
                               QStringLiteral("memoTatil"), QStringLiteral("memoGheybat"),
                               QStringLiteral("memoDayLeave"), QStringLiteral("memoDayMission"),
                               QStringLiteral("memoLeaveHour"), QStringLiteral("memoMissionHour"),
                               QStringLiteral("memoTimeAttendance"), QStringLiteral("memoOverTime"),
                               QStringLiteral("memoHolidayOverTime"), QStringLiteral("memoLowTime")};
    QHash<QString, QString> out;
    for (int i = 0; i < 6; ++i) {
        out.insert(names[i], QString::number(counts[i]));
        out.insert(names[6 + i], TDailyStatusEngine::GetHour(minutes[i]));
    }
    return out;
}

namespace {

// The window's search with the print's parameters; a person, period and shift left out are
// the first person and that person's own period and shift (else the first ones).
rpt::PrintData daysData(TDM &dm, const rpt::PrintArguments &a)
{
    qint64 code = 0;
    if (a.has(QStringLiteral("person"))) {
        code = a.number(QStringLiteral("person"), 0, 1, INT_MAX);
    } else {
        TQuery people(dm);
        PreparePersonalSearch(people, {});
        people.open();
        qint64 lowest = 0;
        // Finds the lowest code without relying on the query's order; 0 stands for none found yet.
        // Codes 12, 7, 30 give 12, then 7, then still 7. With no people it stays 0 and the check
        // below refuses the print.
        for (people.first(); !people.eof(); people.next()) {
            const qint64 c = people.asInteger(PersonalFields::PersonalCode);
            if (lowest == 0 || c < lowest)
                lowest = c;
        }
        code = lowest;
    }
    const std::optional<TPersonalMaper> person = code > 0 ? LoadPersonalByCode(dm, code) : std::nullopt;
    // A code the caller gave and nobody has is a bad value; a missing person without a given code
    // means there is nothing to print.
    if (!person)
        throw rpt::PrintRefusal{a.has(QStringLiteral("person")) ? rpt::PrintRefusal::BadValue
                                                                 : rpt::PrintRefusal::NothingToPrint,
                                code > 0 ? QStringLiteral("No person has the code %1").arg(code)
                                         : QStringLiteral("No person to report on")};
    // A given period wins, then the person's own, and 1 when the person has none; the shift is
    // settled the same way.
    const int period = int(a.number(QStringLiteral("period"), person->WorkingTimeID > 0 ? person->WorkingTimeID : 1, 1,
                                       INT_MAX));
    const int shift = int(a.number(QStringLiteral("shift"), person->WorkingShiftID > 0 ? person->WorkingShiftID : 1, 1,
                                   INT_MAX));
    const TSolarRange days = a.range(rpt::ThisMonthToToday());
    const DailyStatusRun run = TDailyStatusEngine(dm).Run({code, period, shift, days.from.text(), days.to.text()});
    rpt::PrintData data;
    data.datasets << DaysDataset(run.rows, person->LastName);
    data.fields = SummaryFields(run.totals);
    // No entry is made for a range without days. Such a range is not refused here, in contrast to
    // the attendance report, and prints with its totals.
    if (!run.rows.isEmpty())
        data.fields.insert(QStringLiteral("MemoPersonal"), QString::number(code) + QStringLiteral("  ") + person->LastName);
    return data;
}

} // namespace

void RegisterPrints()
{
    // Shared by both prints. The last text of each entry only describes the default; the default
    // itself is applied in daysData, so the two must be changed together.
    const QVector<rpt::PrintParameter> parameters{
        {QStringLiteral("person"), QStringLiteral("personnel code"), QStringLiteral("the first person")},
        {QStringLiteral("period"), QStringLiteral("WorkingTimeID of the work period"),
         QStringLiteral("the person's own period")},
        {QStringLiteral("shift"), QStringLiteral("WorkingShiftID of the shift"), QStringLiteral("the person's own shift")},
        {QStringLiteral("from"), QStringLiteral("first day"), QStringLiteral("the first day of this month")},
        {QStringLiteral("to"), QStringLiteral("last day"), QStringLiteral("today")},
    };
    // Both registrations hand over the same data function and differ in name, title and template,
    // so a change to daysData affects both prints.
    rpt::RegisterPrint({ReportTemplateName, rpt::PlainTitle(DailyReportTexts::kReportTitle), &Template, parameters,
                        &daysData});
    rpt::RegisterPrint({ListTemplateName, rpt::PlainTitle(DailyReportTexts::kListTitle), &ListTemplate, parameters,
                        &daysData});
}

} // namespace DailyReportPrint
