/*
 * Computes one employee's leave, mission and attendance totals, stores them as the single row of
 * tempRptKol, and describes that row for grid and print. A search goes through RunOverallReport,
 * which computes and then replaces the row; OverallReportRows reads it back with names and titles
 * joined in. The column list and the print template refer to that query's fields by name, so a
 * renamed alias must be changed in all three places.
 */
#include "reports/core/OverallReport.h"

#include "attendance/core/AttendanceReport.h"
#include "leave/core/AbsenceReports.h"
#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/ReportBuilders.h"
#include "schedule/core/Durations.h"

// Stops at the first missing choice, so one message is given at a time. An id of zero or less
// counts as not chosen. RunOverallReport does not call this, so the caller has to check first.
TCheck ValidationOverallReport(const TOverallReportInput &input)
{
    if (input.personalCode <= 0)
        return TCheck::fail(QStringLiteral("لطفا نام کارمند را انتخاب نمایید"), QStringLiteral("PersonalCode"));
    if (input.workingTimeId <= 0)
        return TCheck::fail(QStringLiteral("انتخاب دوره کاری الزامی میباشد"), QStringLiteral("WorkingTimeID"));
    if (input.workingShiftId <= 0)
        return TCheck::fail(QStringLiteral("انتخاب شیفت کاری الزامی میباشد"), QStringLiteral("WorkingShiftID"));
    return TCheck::pass();
}

// Only reads; the scratch table is untouched. Leave and missions go through the same range routine
// and differ only in the kind passed, and all three queries use the same person, period, shift and
// dates.
TOverallTotals ComputeOverallTotals(TDM &dm, const TOverallReportInput &in)
{
    TOverallTotals t;
    const TAbsenceRangeTotals leave = AbsenceTotalsInRange(dm, LeaveKindInfo(), in.personalCode, in.workingTimeId,
                                                           in.workingShiftId, in.fromInt, in.toInt);
    const TAbsenceRangeTotals mission = AbsenceTotalsInRange(dm, MissionKindInfo(), in.personalCode,
                                                             in.workingTimeId, in.workingShiftId, in.fromInt, in.toInt);
    const TAttendanceRangeTotals attendance = AttendanceTotalsInRange(dm, in.personalCode, in.workingTimeId,
                                                                      in.workingShiftId, in.fromInt, in.toInt);
    // The flag, not the minutes, decides: without an hourly record the text stays empty, while
    // records that add up to zero are still formatted. For example, 1650 minutes become "27:30".
    if (leave.anyHourly)
        t.leaveHour = GetHour(leave.hourlyMinutes);
    // Days are copied without a flag, so no daily leave shows as 0 rather than as an empty cell.
    t.leaveDay = leave.days;
    if (mission.anyHourly)
        t.missionHour = GetHour(mission.hourlyMinutes);
    t.missionDay = mission.days;
    // One flag covers both attendance totals: overtime and shortfall are either both filled or
    // both empty.
    if (attendance.any) {
        t.overtime = GetHour(attendance.overtimeMinutes);
        t.shortfall = GetHour(attendance.shortfallMinutes);
    }
    return t;
}

void ClearOverallReport(TDM &dm)
{
    dm.exec(QStringLiteral("DELETE FROM tempRptKol"));
}

TOverallTotals RunOverallReport(TDM &dm, const TOverallReportInput &in)
{
    // Computed before the delete, so if this throws the previous search's row is still there.
    const TOverallTotals t = ComputeOverallTotals(dm, in);
    // The table holds at most one row: the last search's.
    dm.transaction([&] {
        // Delete and insert share the transaction, so the old row does not go without the new one
        // taking its place.
        dm.exec(QStringLiteral("DELETE FROM tempRptKol"));
        // Values are bound by position: the nine below must keep the order of the nine columns
        // named here. Overtime goes to totalEzafekar and shortfall to totalKasrekar.
        dm.exec(QStringLiteral("INSERT INTO tempRptKol (PersonalCode, workingTimeID, workingShiftID, totalLeaveHour, "
                               "totalLeaveDay, totalMissionHour, totalMissionDay, totalEzafekar, totalKasrekar) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {in.personalCode, in.workingTimeId, in.workingShiftId, t.leaveHour, t.leaveDay, t.missionHour,
                 t.missionDay, t.overtime, t.shortfall});
    });
    return t;
}

std::shared_ptr<rpt::MemoryDataset> OverallReportRows(TDM &dm)
{
    TQuery q(dm);
    // Left joins keep the result row even when its employee, period or shift no longer exists; the
    // joined name or title is then null. Both titles come from columns called Title, hence the
    // aliases.
    q.setSql(QStringLiteral("SELECT R.PersonalCode, P.Name, P.LastName, T.Title AS WorkingTimeTitle, "
                            "S.Title AS WorkingShiftTitle, R.totalLeaveHour, R.totalLeaveDay, R.totalMissionHour, "
                            "R.totalMissionDay, R.totalEzafekar, R.totalKasrekar, R.workingTimeID, R.workingShiftID "
                            "FROM tempRptKol R "
                            "LEFT JOIN PersonalInfo_tbl P ON P.PersonalCode = R.PersonalCode "
                            "LEFT JOIN WorkingTime_tbl T ON T.WorkingTimeID = R.workingTimeID "
                            "LEFT JOIN WorkingShift_tbl S ON S.WorkingShiftID = R.workingShiftID"));
    q.open();
    return rpt::datasetFromQuery(OverallReportData::Dataset, q);
}

// Each first string must match a column name or alias selected in OverallReportRows. The period
// and shift ids are selected there too but get no grid column.
rpt::GridColumns OverallReportColumns()
{
    return {{QStringLiteral("PersonalCode"), QStringLiteral("کد کارمند")},
            {QStringLiteral("Name"), QStringLiteral("نام")},
            {QStringLiteral("LastName"), QStringLiteral("نام خانوادگی")},
            {QStringLiteral("WorkingTimeTitle"), QStringLiteral("دوره کاری")},
            {QStringLiteral("WorkingShiftTitle"), QStringLiteral("شیفت کاری")},
            {QStringLiteral("totalLeaveHour"), QStringLiteral("مجموع مرخصی ساعت")},
            {QStringLiteral("totalLeaveDay"), QStringLiteral("مجموع مرخصی روزانه")},
            {QStringLiteral("totalMissionHour"), QStringLiteral("مجموع ماموریت ساعت")},
            {QStringLiteral("totalMissionDay"), QStringLiteral("مجموع ماموریت روزانه")},
            {QStringLiteral("totalEzafekar"), QStringLiteral("مجموع اضافه کار")},
            {QStringLiteral("totalKasrekar"), QStringLiteral("مجموع کسر کار")}};
}

rpt::ReportTemplate OverallReportTemplate()
{
    // The same dataset name OverallReportRows gives its rows; the template's field expressions
    // find their data through it.
    const QString ds = OverallReportData::Dataset;
    const auto f = [&](const char *field) { return rpt::fieldExpr(ds, QLatin1String(field)); };
    rpt::FrameOptions options;
    // Gives "rptKoli", the name the template is known by.
    options.name = QStringLiteral("rpt") + OverallReportData::ReportName;
    options.title = QStringLiteral("((گزارش کلی کارمندان))");
    options.page = rpt::pageOf(QStringLiteral("Letter"), true);
    // Cells hold field expressions, not values, so the template can be built before any search.
    // First and last name share one column here, and shift comes before period, unlike in the
    // grid. The widths add up to 211 (seven of 18, two of 25, one of 35), so widening one column
    // takes room from the page.
    QVector<rpt::ListColumn> columns = {
        {QStringLiteral("کد کارمند"), f("PersonalCode"), 18, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("نام ونام خانوادگی"), f("Name") + QStringLiteral(" ") + f("LastName"), 35, rpt::HAlign::Start, {}, {}},
        {QStringLiteral("شیفت کاری"), f("WorkingShiftTitle"), 25, rpt::HAlign::Start, {}, {}},
        {QStringLiteral("دوره کاری"), f("WorkingTimeTitle"), 25, rpt::HAlign::Start, {}, {}},
        {QStringLiteral("مجموع مرخصی"), f("totalLeaveHour"), 18, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("مجموع مرخصی روزانه"), f("totalLeaveDay"), 18, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("مجموع ماموریت"), f("totalMissionHour"), 18, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("مجموع ماموریت روزانه"), f("totalMissionDay"), 18, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("مجموع اضافه کار"), f("totalEzafekar"), 18, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("مجموع کسر کار"), f("totalKasrekar"), 18, rpt::HAlign::Center, {}, {}},
    };
    return rpt::buildListTemplate(options, columns);
}
