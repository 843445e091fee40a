/*
 * Reads attendance rows and their totals from the database and describes how the attendance report
 * looks on screen and on paper. AttendanceReport turns a filter into one query and a dataset; the
 * grid columns and the print template refer to its fields by name, so a field renamed in the
 * SELECT must be renamed in both. The totals and the two text functions run their own queries and
 * share nothing with the report but the database handle. Nothing is cached: a repeated call reads
 * the tables again.
 */
#include "attendance/core/AttendanceReport.h"

#include "reports/engine/core/BuiltinTemplates.h"
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/ReportBuilders.h"
#include "schedule/core/Durations.h"

#include <QStringList>

namespace {

// Blank text comes back empty, not as a zero; the caller tests for that before converting.
QString trimmedOrZero(const QString &s)
{
    return s.trimmed();
}

} // namespace

// The query starts from the employees and left joins the rest, so an employee without attendance
// still gives one row with null attendance columns. The date condition and the period and shift
// condition test columns of A, where a null fails the comparison, so either of them drops such an
// employee. The person condition tests P and keeps him.
std::shared_ptr<rpt::MemoryDataset> AttendanceReport(TDM &dm, const TAttendanceReportFilter &filter)
{
    // Conditions and values grow in the same steps because the placeholders are positional. With
    // dates 14030101 to 14030131 and code 7, the date condition comes before the person condition
    // and the values are 14030101, 14030131, 7.
    QStringList where;
    QVariantList params;
    if (filter.byDate) {
        where << QStringLiteral("A.intDate BETWEEN ? AND ?");
        params << filter.fromInt << filter.toInt;
    }
    if (filter.byPerson) {
        where << QStringLiteral("P.PersonalCode = ?");
        params << filter.personalCode;
    }
    // Period and shift are filtered as a pair; this filter has no way to ask for one of them
    // alone.
    if (filter.byPeriodShift) {
        where << QStringLiteral("A.WorkingTimeID = ? AND A.WorkingShiftID = ?");
        params << filter.workingTimeId << filter.workingShiftId;
    }
    TQuery q(dm);
    // Only fixed conditions are joined into the text; the filter's values are bound. The CASE puts
    // undated employees first whatever order the database gives nulls, and A.ID settles the order
    // of several rows of one employee on one day.
    q.setSql(QStringLiteral("SELECT A.intDate, A.Date, A.TotalKasrKar, A.TotalEzafeKar, P.PersonalCode, P.Name, "
                            "P.LastName, A.ArrivalTime1, A.ExitTime1, A.TimeDiff1, A.ArrivalTime2, A.ExitTime2, "
                            "A.TimeDiff2, A.ArrivalTime3, A.ExitTime3, A.TimeDiff3, A.TimeAttendance, "
                            "T.Title AS WorkingTimeTitle, S.Title AS WorkingShiftTitle "
                            "FROM PersonalInfo_tbl P "
                            "LEFT JOIN Attendance_tbl A ON A.PersonalCode = P.PersonalCode "
                            "LEFT JOIN WorkingTime_tbl T ON T.WorkingTimeID = A.WorkingTimeID "
                            "LEFT JOIN WorkingShift_tbl S ON S.WorkingShiftID = A.WorkingShiftID")
             + (where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + where.join(QStringLiteral(" AND ")))
             + QStringLiteral(" ORDER BY CASE WHEN A.intDate IS NULL THEN 0 ELSE 1 END, A.intDate, P.PersonalCode, A.ID"));
    // Binding must follow the order in which params was filled. Without a filter the list is empty
    // and the WHERE is left out too.
    for (const QVariant &p : params)
        q.addBindValue(p);
    q.open();
    // The dataset gets its name from the same constant that AttendanceReportTemplate puts into its
    // field expressions.
    return rpt::datasetFromQuery(AttendanceReportData::Dataset, q);
}

// Pairs of dataset field and caption, in column order. The query also delivers intDate and the
// period and shift titles, which have no column here.
rpt::GridColumns AttendanceReportColumns()
{
    return {{QStringLiteral("PersonalCode"), QStringLiteral("کد کارمند")},
            {QStringLiteral("Name"), QStringLiteral("نام")},
            {QStringLiteral("LastName"), QStringLiteral("نام خانوادگی")},
            {QStringLiteral("Date"), QStringLiteral("تاریخ")},
            {QStringLiteral("ArrivalTime1"), QStringLiteral("ساعت ورود 1")},
            {QStringLiteral("ExitTime1"), QStringLiteral("ساعت خروج 1")},
            {QStringLiteral("TimeDiff1"), QStringLiteral("زمان حضور 1")},
            {QStringLiteral("ArrivalTime2"), QStringLiteral("زمان ورود 2")},
            {QStringLiteral("ExitTime2"), QStringLiteral("زمان خروج 2")},
            {QStringLiteral("TimeDiff2"), QStringLiteral("زمان حضور 2")},
            {QStringLiteral("ArrivalTime3"), QStringLiteral("زمان ورود 3")},
            {QStringLiteral("ExitTime3"), QStringLiteral("زمان خروج 3")},
            {QStringLiteral("TimeDiff3"), QStringLiteral("زمان حضور 3")},
            {QStringLiteral("TimeAttendance"), QStringLiteral("زمان حضور کل")},
            {QStringLiteral("TotalEzafeKar"), QStringLiteral("مجموع اضافه کار")},
            {QStringLiteral("TotalKasrKar"), QStringLiteral("مجموع کسر کار")}};
}

// The common list builder makes the page from the options and these columns. Their widths add up
// to 222, so widening one has to be weighed against the Letter page.
rpt::ReportTemplate AttendanceReportTemplate()
{
    const QString ds = AttendanceReportData::Dataset;
    rpt::FrameOptions options;
    options.name = QStringLiteral("rpt") + AttendanceReportData::ReportName;
    options.title = QStringLiteral("((گزارش حضور و غیاب کارمندان))");
    options.page = rpt::pageOf(QStringLiteral("Letter"), true);
    options.fontSizePt = 8;
    // Holds ds by reference, so it must not outlive this function.
    const auto f = [&](const char *field) { return rpt::fieldExpr(ds, QLatin1String(field)); };
    QVector<rpt::ListColumn> columns = {
        {QStringLiteral("کد و نام کارمند :"), f("PersonalCode") + QStringLiteral(" ") + f("Name") + QStringLiteral(" ")
                                                  + f("LastName"), 40, rpt::HAlign::Start, {}, {}},
        {QStringLiteral("تاریخ"), f("Date"), 20, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("ورود 1"), f("ArrivalTime1"), 13, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("خروج 1"), f("ExitTime1"), 13, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("حضور 1"), f("TimeDiff1"), 13, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("ورود 2"), f("ArrivalTime2"), 13, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("خروج 2"), f("ExitTime2"), 13, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("حضور 2"), f("TimeDiff2"), 13, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("ورود 3"), f("ArrivalTime3"), 13, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("خروج 3"), f("ExitTime3"), 13, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("حضور 3"), f("TimeDiff3"), 13, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("زمان حضور"), f("TimeAttendance"), 15, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("کسر کار"), f("TotalKasrKar"), 15, rpt::HAlign::Center, {}, {}},
        {QStringLiteral("اضافه کار"), f("TotalEzafeKar"), 15, rpt::HAlign::Center, {}, {}},
    };
    return rpt::buildListTemplate(options, columns);
}

// Overtime and shortfall are summed apart and never set off against each other: two rows with 90
// and 45 minutes of overtime and one shortfall of 30 give 135 and 30. A fromInt above toInt
// matches no row.
TAttendanceRangeTotals AttendanceTotalsInRange(TDM &dm, qint64 personalCode, int workingTimeId, int workingShiftId,
                                               int fromInt, int toInt)
{
    TAttendanceRangeTotals totals;
    dm.forEachRow(QStringLiteral("SELECT TotalEzafeKar, TotalKasrKar FROM Attendance_tbl WHERE PersonalCode = ? "
                                 "AND WorkingTimeID = ? AND WorkingShiftID = ? AND intDate BETWEEN ? AND ?"),
                  {personalCode, workingTimeId, workingShiftId, fromInt, toInt}, [&](const TRow &row) {
                      // Set before the values are looked at, so a row whose two columns are blank
                      // still counts as attendance.
                      totals.any = true;
                      const QString over = trimmedOrZero(row.asString(QStringLiteral("TotalEzafeKar")));
                      const QString under = trimmedOrZero(row.asString(QStringLiteral("TotalKasrKar")));
                      if (!over.isEmpty())
                          totals.overtimeMinutes += GetMinute(over);
                      if (!under.isEmpty())
                          totals.shortfallMinutes += GetMinute(under);
                  });
    return totals;
}

// Without a matching row the lambda never runs and the text stays empty. The pieces carry their
// own spaces, so two spaces stand where they meet, as between the words and the opening bracket.
QString AttendancePeriodText(TDM &dm, int workingTimeId)
{
    QString text;
    dm.forEachRow(QStringLiteral("SELECT Title, StartDate, EndDate FROM WorkingTime_tbl WHERE WorkingTimeID = ?"),
                  {workingTimeId}, [&](const TRow &row) {
                      text = row.asString(QStringLiteral("Title")) + QStringLiteral(" از تاریخ ")
                             + QStringLiteral(" ( ") + row.asString(QStringLiteral("StartDate"))
                             + QStringLiteral(" ) ") + QStringLiteral(" تا تاریخ ") + QStringLiteral(" ( ")
                             + row.asString(QStringLiteral("EndDate")) + QStringLiteral(" ) ");
                  });
    return text;
}

// Built like the period text. The special day hours are appended without a condition, so for a
// shift with both columns empty the last brackets hold just the fixed words.
QString AttendanceShiftText(TDM &dm, int workingShiftId)
{
    QString text;
    dm.forEachRow(QStringLiteral("SELECT Title, EntryTime, ExitTime, EntryTimeSpecific, ExitTimeSpecific "
                                 "FROM WorkingShift_tbl WHERE WorkingShiftID = ?"),
                  {workingShiftId}, [&](const TRow &row) {
                      text = row.asString(QStringLiteral("Title")) + QStringLiteral(" از ساعت ")
                             + QStringLiteral(" ( ") + row.asString(QStringLiteral("EntryTime"))
                             + QStringLiteral(" ) ") + QStringLiteral(" تا ساعت ") + QStringLiteral(" ( ")
                             + row.asString(QStringLiteral("ExitTime")) + QStringLiteral(" ) ")
                             + QStringLiteral("ساعت روز خاص ( از ساعت ")
                             + row.asString(QStringLiteral("EntryTimeSpecific")) + QStringLiteral(" تا ")
                             + row.asString(QStringLiteral("ExitTimeSpecific")) + QStringLiteral(")");
                  });
    return text;
}
