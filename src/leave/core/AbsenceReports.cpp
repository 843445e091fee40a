/*
 * Supplies the leave and mission reports with their wording, grid columns, rows, totals, print
 * templates and registered prints. The subject or its description is passed in, so leave and
 * missions share one path. Rows come from OpenAbsenceList() through openList() into memory
 * datasets; the history splits them into hourly and daily sets and sums them, while the overall
 * and short reports use the list whole. A template finds its data by dataset, field and memo
 * names, so those in AbsenceReportTemplate() must agree with what historyData() and
 * AbsenceReportList() deliver. AbsenceTotalsInRange() stands apart and queries the table itself.
 */
#include "leave/core/AbsenceReports.h"

#include "calendar/core/SolarDate.h"
#include "leave/core/LeaveRecords.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/PrintRegistry.h"
#include "reports/engine/core/ReportBuilders.h"
#include "schedule/core/Durations.h"

#include <algorithm>

using namespace AbsenceReportTexts;

namespace {

// leaveWords() and missionWords() fill the same fields; one left out here would give the leave
// reports an empty caption.
TAbsenceReportWords leaveWords()
{
    TAbsenceReportWords w;
    w.historyCaption = QStringLiteral("سوابق مرخصی کارمندان");
    w.overallCaption = QStringLiteral("گزارش کلی مرخصی کارمندان");
    w.shortCaption = QStringLiteral("گزارش خلاصه مرخصی کارمندان");
    w.hourlyListTitle = QStringLiteral("لیست مرخصی های ساعتی");
    w.dailyListTitle = QStringLiteral("لیست مرخصی های روزانه");
    w.hourlyTotalCaption = QStringLiteral("مجموع مرخصی های ساعتی :");
    w.dailyTotalCaption = QStringLiteral("مجموع مرخصی های روزانه :");
    w.kindCaption = QStringLiteral("نوع مرخصی");
    w.historyTitle = QStringLiteral("((گزارش سوابق مرخصی کارمندان))");
    w.hourlyTotalPrintCaption = QStringLiteral(": مجموع مرخصی های ساعتی");
    w.dailyTotalPrintCaption = QStringLiteral(": مجموع مرخصی های روزانه");
    // A caption belongs to the field at the same position in AbsenceListColumns(), so moving,
    // adding or removing one here needs the same change in the leave branch there.
    w.overallGrid = {QStringLiteral("کد کارمند"), QStringLiteral("نام"), QStringLiteral("نام خانوادگی"),
                     QStringLiteral("دوره"), QStringLiteral("شیفت"), QStringLiteral("نوع مرخصی"),
                     QStringLiteral("تاریخ مرخصی"), QStringLiteral("از ساعت(مرخصی ساعتی)"),
                     QStringLiteral("تا ساعت (مرخصی ساعتی)"), QStringLiteral("مجموع (مرخصی ساعتی)"),
                     QStringLiteral("از تاریخ (مرخصی روزانه)"), QStringLiteral("تا تاریخ (مرخصی روزانه)"),
                     QStringLiteral("مجموع (مرخصی روزانه)"), QStringLiteral("توضیحات")};
    // Days come before hours here, whereas the mission list has hours first; AbsenceListColumns()
    // orders TDay and THour to match.
    w.shortGrid = {QStringLiteral("کد کارمند"), QStringLiteral("نام"), QStringLiteral("نام خانوادگی"),
                   QStringLiteral("دوره"), QStringLiteral("شیفت"), QStringLiteral("تعداد روز مرخصی کارمند"),
                   QStringLiteral("مجموع ساعت مرخصی کارمند")};
    w.overallTitle = QStringLiteral("((گزارش مرخصی کارمندان))");
    w.overallDateCaption = QStringLiteral("تاریخ مرخصی");
    w.dailyNote = QStringLiteral("( مرخصی روزانه )");
    w.shortTitle = QStringLiteral("((گزارش مرخصی کارمندان))");
    w.shortHoursCaption = QStringLiteral("مجموع مرخصی های ساعتی");
    w.shortDaysCaption = QStringLiteral("مجموع مرخصی های روزانه");
    return w;
}

TAbsenceReportWords missionWords()
{
    TAbsenceReportWords w;
    w.historyCaption = QStringLiteral("سوابق ماموریت کارمندان");
    w.overallCaption = QStringLiteral("گزارش کلی ماموریت کارمندان");
    w.shortCaption = QStringLiteral("خلاصه گزارش ماموریت کارمندان");
    w.hourlyListTitle = QStringLiteral("لیست ماموریت های ساعتی");
    w.dailyListTitle = QStringLiteral("لیست ماموریت های روزانه");
    w.hourlyTotalCaption = QStringLiteral("مجموع ماموریت های ساعتی :");
    w.dailyTotalCaption = QStringLiteral("مجموع ماموریت های روزانه :");
    w.kindCaption = QStringLiteral("نوع ماموریت");
    w.historyTitle = QStringLiteral("((گزارش سوابق ماموریت کارمندان))");
    w.hourlyTotalPrintCaption = QStringLiteral(": مجموع ماموریت های ساعتی");
    w.dailyTotalPrintCaption = QStringLiteral(": مجموع ماموریت های روزانه");
    // The order differs from the leave grid: shift, period and kind close the list, with shift
    // ahead of period. The mission branch of AbsenceListColumns() follows it position by position.
    w.overallGrid = {QStringLiteral("کد کارمند"), QStringLiteral("نام"), QStringLiteral("نام خانوادگی"),
                     QStringLiteral("از ساعت(ماموریت ساعتی)"), QStringLiteral("تا ساعت (ماموریت ساعتی)"),
                     QStringLiteral("مدت زمان ماموریت (ساعتی)"), QStringLiteral("از تاریخ (ماموریت روزانه)"),
                     QStringLiteral("تا تاریخ(ماموریت روزانه)"), QStringLiteral("مدت زمان ماموریت (روزانه)"),
                     QStringLiteral("توضیحات"), QStringLiteral("شیفت"), QStringLiteral("دوره"),
                     QStringLiteral("نوع ماموریت")};
    w.shortGrid = {QStringLiteral("کد کارمند"), QStringLiteral("نام"), QStringLiteral("نام خانوادگی"),
                   QStringLiteral("دوره"), QStringLiteral("شیفت"), QStringLiteral("مجموع ساعت ماموریت"),
                   QStringLiteral("تعداد روز ماموریت")};
    w.overallTitle = QStringLiteral("((گزارش ماموریت کارمندان))");
    w.overallDateCaption = QStringLiteral("تاریخ ماموریت");
    w.dailyNote = QStringLiteral("( ماموریت روزانه )");
    w.shortTitle = QStringLiteral("((گزارش خلاصه ماموریت کارمندان))");
    w.shortHoursCaption = QStringLiteral("مجموع ماموریت های ساعتی");
    w.shortDaysCaption = QStringLiteral("مجموع ماموریت های روزانه");
    return w;
}

// Rows of `all` whose type column holds `type`, as a dataset of its own.
std::shared_ptr<rpt::MemoryDataset> rowsOfType(const rpt::MemoryDataset &all, const QString &name,
                                               const QString &typeColumn, int type)
{
    // Keeps all the fields, the type column included, so the split sets can serve the same column
    // lists as the whole one.
    auto out = std::make_shared<rpt::MemoryDataset>(name, all.fieldNames());
    for (int r = 0; r < all.rowCount(); ++r) {
        // toInt() gives 0 for a null or unreadable type, so such a row goes into neither the
        // hourly nor the daily set.
        if (all.value(r, typeColumn).toInt() != type)
            continue;
        QVector<QVariant> values;
        for (const QString &f : all.fieldNames())
            values << all.value(r, f);
        out->appendRow(values);
    }
    return out;
}

// The name given here becomes the dataset's name, by which template expressions refer to it.
std::shared_ptr<rpt::MemoryDataset> openList(TDM &dm, const TAbsenceKindInfo &info, const TAbsenceFilter &filter,
                                             const QString &name)
{
    TQuery q(dm);
    OpenAbsenceList(q, info, filter);
    return rpt::datasetFromQuery(name, q);
}

// Splits a date kept as YYYYMMDD: for 14040105, dividing by 10000 gives 1404, 14040105 / 100 % 100
// gives 1 and the remainder by 100 gives 5, padded to 1404/01/05. AbsenceTotalsInRange() needs it
// because AbsenceDays() is given its dates as text.
QString intToDateText(int value)
{
    return QStringLiteral("%1/%2/%3")
        .arg(value / 10000, 4, 10, QLatin1Char('0'))
        .arg(value / 100 % 100, 2, 10, QLatin1Char('0'))
        .arg(value % 100, 2, 10, QLatin1Char('0'));
}

} // namespace

// Both sets are built on the first call and live until the program ends, so callers may keep the
// reference.
const TAbsenceReportWords &AbsenceReportWords(TAbsenceSubject subject)
{
    static const TAbsenceReportWords leave = leaveWords();
    static const TAbsenceReportWords mission = missionWords();
    return subject == TAbsenceSubject::Leave ? leave : mission;
}

// Gives the name without its rpt prefix. The template and the registration both put the prefix
// before this result, so they agree as long as both use this function: the overall leave report
// becomes rptLeaveKol in either place.
QString AbsenceReportName(TAbsenceReportPair pair, TAbsenceSubject subject)
{
    const bool leave = subject == TAbsenceSubject::Leave;
    switch (pair) {
    case TAbsenceReportPair::History:
        return leave ? QStringLiteral("Leave") : QStringLiteral("Mission");
    case TAbsenceReportPair::Overall:
        return leave ? QStringLiteral("LeaveKol") : QStringLiteral("MissionKol");
    case TAbsenceReportPair::Short:
        return leave ? QStringLiteral("LeaveShort") : QStringLiteral("MissionShort");
    }
    return {};
}

QString TAbsenceHistory::hoursText() const
{
    return GetHour(minutes);
}

// Reads one person's records once and derives both lists and both totals from them. The filter's
// person is applied even when byPerson is off, so the caller must set PersonalCode. Its dates are
// ignored and the history covers all dates, but a period and shift in the filter still count.
TAbsenceHistory AbsenceHistory(TDM &dm, const TAbsenceKindInfo &info, const TAbsenceFilter &filter)
{
    TAbsenceFilter f = filter;
    f.byPerson = true;
    f.byDate = false;
    // This dataset name is temporary: rowsOfType() names the two sets that leave the function.
    const auto all = openList(dm, info, f, AbsenceReportData::Hourly);
    TAbsenceHistory h;
    h.hourly = rowsOfType(*all, AbsenceReportData::Hourly, info.typeColumn, atHourly);
    h.daily = rowsOfType(*all, AbsenceReportData::Daily, info.typeColumn, atDaily);
    double days = 0;   // Mission_tbl keeps TDay as decimal text
    for (int r = 0; r < all->rowCount(); ++r) {
        const QString hours = all->value(r, QStringLiteral("THour")).toString().trimmed();
        // Hours are added for a row that has them whatever its type, while days are added for
        // daily rows alone.
        if (!hours.isEmpty())
            h.minutes += GetMinute(hours);
        if (all->value(r, info.typeColumn).toInt() == atDaily)
            days += all->value(r, QStringLiteral("TDay")).toString().toDouble();
    }
    // The fraction is dropped after the sum, not record by record: 1.5 and 1.5 give 3, while 1.5
    // and 1 give 2.
    h.days = int(days);
    return h;
}

// Hourly and daily records stay together in one set here. It bears the hourly name because the
// overall and short templates read their fields from AbsenceReportData::Hourly.
std::shared_ptr<rpt::MemoryDataset> AbsenceReportList(TDM &dm, const TAbsenceKindInfo &info,
                                                      const TAbsenceFilter &filter)
{
    return openList(dm, info, filter, AbsenceReportData::Hourly);
}

rpt::GridColumns AbsenceHistoryHourlyColumns(TAbsenceSubject subject)
{
    const TAbsenceKindInfo &info = AbsenceKindInfo(subject);
    return {{info.dateColumn, kDate},
            {QStringLiteral("FromHour"), kFromHour},
            {QStringLiteral("ToHour"), kToHour},
            {QStringLiteral("THour"), kSumHours},
            {AbsenceListField::KindTitle, AbsenceReportWords(subject).kindCaption},
            {QStringLiteral("Description"), kDescription}};
}

rpt::GridColumns AbsenceHistoryDailyColumns(TAbsenceSubject subject)
{
    return {{QStringLiteral("FromDate"), kFromDate},
            {QStringLiteral("ToDate"), kToDate},
            {QStringLiteral("TDay"), kSumDays},
            {AbsenceListField::KindTitle, AbsenceReportWords(subject).kindCaption},
            {QStringLiteral("Description"), kDescription}};
}

// Pairs field names with the captions of the word set by position. The field order is spelled out
// per branch because the caption lists differ by subject and by report.
rpt::GridColumns AbsenceListColumns(TAbsenceReportPair pair, TAbsenceSubject subject)
{
    using namespace AbsenceListField;
    const TAbsenceReportWords &w = AbsenceReportWords(subject);
    const QString code = QStringLiteral("PersonalCode");
    QStringList fields;
    QStringList captions;
    if (pair == TAbsenceReportPair::Short) {
        captions = w.shortGrid;
        fields = {code, Name, LastName, WorkingTimeTitle, WorkingShiftTitle};
        fields << (subject == TAbsenceSubject::Leave ? QStringList{QStringLiteral("TDay"), QStringLiteral("THour")}
                                                      : QStringList{QStringLiteral("THour"), QStringLiteral("TDay")});
    } else if (subject == TAbsenceSubject::Leave) {
        captions = w.overallGrid;
        fields = {code, Name, LastName, WorkingTimeTitle, WorkingShiftTitle, KindTitle,
                  AbsenceKindInfo(subject).dateColumn, QStringLiteral("FromHour"), QStringLiteral("ToHour"),
                  QStringLiteral("THour"), QStringLiteral("FromDate"), QStringLiteral("ToDate"),
                  QStringLiteral("TDay"), QStringLiteral("Description")};
    } else {
        captions = w.overallGrid;
        fields = {code, Name, LastName, QStringLiteral("FromHour"), QStringLiteral("ToHour"), QStringLiteral("THour"),
                  QStringLiteral("FromDate"), QStringLiteral("ToDate"), QStringLiteral("TDay"),
                  QStringLiteral("Description"), WorkingShiftTitle, WorkingTimeTitle, KindTitle};
    }
    rpt::GridColumns columns;
    // Stops at the shorter list, so a mismatch loses the last columns instead of reading past an
    // end.
    for (int i = 0; i < fields.size() && i < captions.size(); ++i)
        columns << rpt::GridColumn{fields[i], captions[i]};
    return columns;
}

// Adds up one person's absences in one period and shift between two YYYYMMDD dates, which belong
// to the range themselves. An hourly record counts when its day is in the range; a daily record
// counts with the part that overlaps it.
TAbsenceRangeTotals AbsenceTotalsInRange(TDM &dm, const TAbsenceKindInfo &info, qint64 personalCode,
                                         int workingTimeId, int workingShiftId, int fromInt, int toInt)
{
    TAbsenceRangeTotals totals;
    const QString sql = QStringLiteral("SELECT %1 AS Kind, THour, intFromDate, intToDate FROM %2 "
                                       "WHERE PersonalCode = ? AND WorkingTimeID = ? AND WorkingShiftID = ? AND "
                                       "((%1 = 1 AND %3 BETWEEN ? AND ?) OR "
                                       "(%1 = 2 AND intFromDate <= ? AND intToDate >= ?))")
                            .arg(info.typeColumn, info.table, info.intDateColumn);
    // Seven values for seven question marks: the overlap test compares a record's start with toInt
    // and its end with fromInt, hence the reversed last pair.
    dm.forEachRow(sql, {personalCode, workingTimeId, workingShiftId, fromInt, toInt, toInt, fromInt},
                  [&](const TRow &row) {
                      if (row.asInteger(QStringLiteral("Kind")) == atHourly) {
                          // Set even when the duration is zero, so a caller can tell a zero total
                          // from having no hourly record at all.
                          totals.anyHourly = true;
                          totals.hourlyMinutes += GetMinute(row.asString(QStringLiteral("THour")));
                          return;
                      }
                      // Clips the record to the range, since TDay would also count its days
                      // outside. A record from 14040128 to 14040203 in the range 14040201 to
                      // 14040231 is counted from 1404/02/01 to 1404/02/03.
                      const int first = std::max<int>(int(row.asInteger(QStringLiteral("intFromDate"))), fromInt);
                      const int last = std::min<int>(int(row.asInteger(QStringLiteral("intToDate"))), toInt);
                      // A record whose start lies after its end can still pass the SQL test:
                      // 14040210 to 14040205 within that same range gives a first above last and
                      // adds nothing.
                      if (first <= last)
                          totals.days += AbsenceDays(intToDateText(first), intToDateText(last));
                  });
    return totals;
}

// The history is built from two lists over two datasets; the overall and short reports are single
// lists over the set from AbsenceReportList(). The template's name is the one RegisterPrints()
// registers.
rpt::ReportTemplate AbsenceReportTemplate(TAbsenceReportPair pair, TAbsenceSubject subject)
{
    const TAbsenceReportWords &w = AbsenceReportWords(subject);
    const TAbsenceKindInfo &info = AbsenceKindInfo(subject);
    const QString ds = AbsenceReportData::Hourly;
    const auto f = [](const QString &dataset, const QString &field) { return rpt::fieldExpr(dataset, field); };
    rpt::FrameOptions options;
    options.name = QStringLiteral("rpt") + AbsenceReportName(pair, subject);

    if (pair == TAbsenceReportPair::History) {
        options.title = w.historyTitle;
        options.page = rpt::pageOf(QStringLiteral("Letter"), false);
        options.dataset = AbsenceReportData::Daily;
        const QString dd = AbsenceReportData::Daily;
        QVector<rpt::ListColumn> daily = {
            {kFromDate, f(dd, QStringLiteral("FromDate")), 22, rpt::HAlign::Center, {}, {}},
            {kToDate, f(dd, QStringLiteral("ToDate")), 22, rpt::HAlign::Center, {}, {}},
            {kDayCount, f(dd, QStringLiteral("TDay")), 16, rpt::HAlign::Center, {}, {}},
            {w.kindCaption, f(dd, AbsenceListField::KindTitle), 30, rpt::HAlign::Start, {}, {}},
            {kDescription, f(dd, QStringLiteral("Description")), 60, rpt::HAlign::Start, {}, {}},
        };
        rpt::ReportTemplate t = rpt::buildListTemplate(options, daily);
        rpt::addListHeading(t, w.dailyListTitle);
        // A copy, so the title and page stay the same and just the dataset changes.
        rpt::FrameOptions hourlyOptions = options;
        hourlyOptions.dataset = ds;
        QVector<rpt::ListColumn> hourly = {
            {kDate, f(ds, info.dateColumn), 22, rpt::HAlign::Center, {}, {}},
            {kFromHour, f(ds, QStringLiteral("FromHour")), 16, rpt::HAlign::Center, {}, {}},
            {kToHour, f(ds, QStringLiteral("ToHour")), 16, rpt::HAlign::Center, {}, {}},
            {kDuration, f(ds, QStringLiteral("THour")), 16, rpt::HAlign::Center, {}, {}},
            {w.kindCaption, f(ds, AbsenceListField::KindTitle), 30, rpt::HAlign::Start, {}, {}},
            {kDescription, f(ds, QStringLiteral("Description")), 50, rpt::HAlign::Start, {}, {}},
        };
        rpt::appendList(t, rpt::buildListTemplate(hourlyOptions, hourly), w.hourlyListTitle, QStringLiteral("H"));
        // These memo names are the keys historyData() fills, so a name has to be changed in both
        // places together.
        rpt::addInfoBand(t, {{kEmployeeNameCaption, QStringLiteral("MemoPersonalName"), {}, {}},
                             {kEmployeeCodeCaption, QStringLiteral("MemoPersonalCode"), {}, {}},
                             {w.hourlyTotalPrintCaption, QStringLiteral("MemoHour"), {}, kHourUnit},
                             {w.dailyTotalPrintCaption, QStringLiteral("MemoDay"), {}, kDayUnit}});
        return t;
    }

    if (pair == TAbsenceReportPair::Overall) {
        options.title = w.overallTitle;
        options.page = rpt::pageOf(QStringLiteral("Letter"), true);
        const QString nl = QStringLiteral("\n");
        // One table holds both kinds of record, so the second caption line tells which kind a date
        // column belongs to. Dates that do not apply arrive empty from AbsenceListSql().
        QVector<rpt::ListColumn> columns = {
            {w.kindCaption, f(ds, AbsenceListField::KindTitle), 28, rpt::HAlign::Start, {}, {}},
            {w.overallDateCaption + nl + kHourlyNote, f(ds, info.dateColumn), 22, rpt::HAlign::Center, {}, {}},
            {kFromHour, f(ds, QStringLiteral("FromHour")), 16, rpt::HAlign::Center, {}, {}},
            {kToHour, f(ds, QStringLiteral("ToHour")), 16, rpt::HAlign::Center, {}, {}},
            {kDuration, f(ds, QStringLiteral("THour")), 16, rpt::HAlign::Center, {}, {}},
            {kFromDate + nl + w.dailyNote, f(ds, QStringLiteral("FromDate")), 24, rpt::HAlign::Center, {}, {}},
            {kToDate + nl + w.dailyNote, f(ds, QStringLiteral("ToDate")), 24, rpt::HAlign::Center, {}, {}},
            {kDayCount, f(ds, QStringLiteral("TDay")), 14, rpt::HAlign::Center, {}, {}},
            {kDescription, f(ds, QStringLiteral("Description")), 50, rpt::HAlign::Start, {}, {}},
        };
        rpt::ReportTemplate t = rpt::buildListTemplate(options, columns);
        // Unlike in the history, these values are read from fields of the dataset, so listData()
        // passes no memo values.
        rpt::addInfoBand(t, {{kEmployeeCodeCaption, {}, f(ds, QStringLiteral("PersonalCode")), {}},
                             {kPeriodNameCaption, {}, f(ds, AbsenceListField::WorkingTimeTitle), {}},
                             {kShiftNameCaption, {}, f(ds, AbsenceListField::WorkingShiftTitle), {}}});
        return t;
    }

    options.title = w.shortTitle;
    options.page = rpt::pageOf(QStringLiteral("Letter"), false);
    QVector<rpt::ListColumn> columns = {
        {kEmployeeName, f(ds, AbsenceListField::LastName), 30, rpt::HAlign::Start, {}, {}},
        {kPeriodName, f(ds, AbsenceListField::WorkingTimeTitle), 25, rpt::HAlign::Start, {}, {}},
        {kShiftName, f(ds, AbsenceListField::WorkingShiftTitle), 25, rpt::HAlign::Start, {}, {}},
        {w.shortHoursCaption, f(ds, QStringLiteral("THour")), 36, rpt::HAlign::Center, {}, {}},
        {w.shortDaysCaption, f(ds, QStringLiteral("TDay")), 36, rpt::HAlign::Center, {}, {}},
    };
    return rpt::buildListTemplate(options, columns);
}

namespace AbsenceReportPrints {

namespace {

// The person and the period and shift of a print's arguments, as the windows' filters.
TAbsenceFilter filterOf(const rpt::PrintArguments &a)
{
    TAbsenceFilter f;
    f.PersonalCode = a.person();
    // A code of 0 or less counts as no person given and leaves the person condition off.
    f.byPerson = f.PersonalCode > 0;
    const rpt::PrintArguments::PeriodShift ps = a.periodShift();
    f.byPeriodShift = ps.given;
    f.WorkingTimeID = ps.period;
    f.WorkingShiftID = ps.shift;
    return f;
}

// The lowest personnel code among the table's records; 0 when there is none.
int firstPersonWithRecords(TDM &dm, const TAbsenceKindInfo &info)
{
    const auto all = AbsenceReportList(dm, info, TAbsenceFilter{});
    int first = 0;
    for (int r = 0; r < all->rowCount(); ++r) {
        const int code = all->value(r, QStringLiteral("PersonalCode")).toInt();
        // Codes of 0 or less are passed over, as 0 marks that nothing has been found yet: codes
        // 12, 0 and 7 give 12, then 7.
        if (code > 0 && (first == 0 || code < first))
            first = code;
    }
    return first;
}

// Unlike listData(), this does not require rows: a person asked for by code who has no records
// gets empty lists and zero totals.
rpt::PrintData historyData(TDM &dm, const TAbsenceKindInfo &info, const rpt::PrintArguments &a)
{
    TAbsenceFilter f = filterOf(a);
    // byPerson may stay false here, since AbsenceHistory() switches it on itself.
    if (!f.byPerson)
        f.PersonalCode = firstPersonWithRecords(dm, info);
    // The code is still 0 when none was given and the table has no record with a code above 0.
    if (f.PersonalCode == 0)
        rpt::RefuseNothingToPrint();
    const TAbsenceHistory h = AbsenceHistory(dm, info, f);
    // The name as the employee box shows it: from the records, else from the person.
    QString name;
    // The hourly set is asked first, and the daily one if that gave no name. The rows all belong
    // to the same person, so row 0 is enough.
    for (const auto &rows : {h.hourly, h.daily})
        if (name.isEmpty() && rows->rowCount() > 0)
            name = rows->value(0, AbsenceListField::FullName).toString();
    if (name.isEmpty())
        name = EmployeeCard(dm, f.PersonalCode).LastName;
    return rpt::PrintData{{h.hourly, h.daily},
                          {{QStringLiteral("MemoDay"), QString::number(h.days)},
                           {QStringLiteral("MemoHour"), h.hoursText()},
                           {QStringLiteral("MemoPersonalCode"), QString::number(f.PersonalCode)},
                           {QStringLiteral("MemoPersonalName"), name}},
                          {}};
}

// The overall and short prints share these rows. The date condition is switched on in either case,
// with ThisMonth() passed to range() as the default.
rpt::PrintData listData(TDM &dm, const TAbsenceKindInfo &info, const rpt::PrintArguments &a)
{
    TAbsenceFilter f = filterOf(a);
    const TSolarRange days = a.range(rpt::ThisMonth());
    f.byDate = true;
    f.FromDate = days.from.text();
    f.ToDate = days.to.text();
    return rpt::PrintData{{rpt::RequireRows(AbsenceReportList(dm, info, f))}, {}, {}};
}

} // namespace

void RegisterPrints()
{
    for (TAbsenceSubject subject : {TAbsenceSubject::Leave, TAbsenceSubject::Mission}) {
        // Points to a static description, so the lambdas may copy the pointer and use it after
        // this loop has ended.
        const TAbsenceKindInfo *info = &AbsenceKindInfo(subject);
        const TAbsenceReportWords &w = AbsenceReportWords(subject);
        const QString records = subject == TAbsenceSubject::Leave ? QStringLiteral("the leave records")
                                                                  : QStringLiteral("the mission records");
        // The lambdas capture by value because they can run after this function has returned, when
        // subject and pair no longer exist.
        rpt::RegisterPrint({QStringLiteral("rpt") + AbsenceReportName(TAbsenceReportPair::History, subject),
                            w.historyCaption,
                            [subject] { return AbsenceReportTemplate(TAbsenceReportPair::History, subject); },
                            QVector<rpt::PrintParameter>{rpt::PersonParameter(
                                QStringLiteral("the lowest personnel code with a record"))}
                                + rpt::PeriodShiftParameters(),
                            [info](TDM &dm, const rpt::PrintArguments &a) { return historyData(dm, *info, a); }});
        // These two differ in name, caption and template alone. They take month parameters, which
        // the history lacks because it ignores dates.
        for (TAbsenceReportPair pair : {TAbsenceReportPair::Overall, TAbsenceReportPair::Short})
            rpt::RegisterPrint({QStringLiteral("rpt") + AbsenceReportName(pair, subject),
                                pair == TAbsenceReportPair::Overall ? w.overallCaption : w.shortCaption,
                                [pair, subject] { return AbsenceReportTemplate(pair, subject); },
                                QVector<rpt::PrintParameter>{rpt::PersonParameter()} + rpt::PeriodShiftParameters()
                                    + rpt::MonthParameters(records),
                                [info](TDM &dm, const rpt::PrintArguments &a) { return listData(dm, *info, a); }});
    }
}

} // namespace AbsenceReportPrints
