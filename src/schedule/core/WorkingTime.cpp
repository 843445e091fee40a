/*
 * Stores, checks and reads work periods. The entry window's texts pass through
 * CheckWorkingTimeDates and ValidationWorkingTime, become a record in MakeWorkingTimeMaper, and
 * are written by InsertWorkingTime or EditWorkingTime. Each date is kept twice, as text and as an
 * integer, and both forms are written together so they stay in step. Other subsystems read periods
 * as TWorkPeriod values or join the title in by SQL.
 */
#include "schedule/core/WorkingTime.h"

#include "app/core/RecordWrite.h"

#include "schedule/core/ScheduleTexts.h"

namespace {

// Used by both the insert and the edit, so a new column has to be added only here to reach both.
void setColumns(TQuery &q, const TWorkingTimeMaper &m)
{
    q.setValue(QStringLiteral("Title"), m.Title);
    q.setValue(QStringLiteral("StartDate"), m.StartDate);
    q.setValue(QStringLiteral("intStartDate"), m.intStartDate);
    q.setValue(QStringLiteral("EndDate"), m.EndDate);
    q.setValue(QStringLiteral("intEndDate"), m.intEndDate);
    q.setValue(QStringLiteral("Description"), m.Description);
}

} // namespace

TWorkingTimeMaper MakeWorkingTimeMaper(const QString &title, const QString &description,
                                       const QString &startDate, const QString &endDate)
{
    TWorkingTimeMaper m;
    m.Title = title;
    m.Description = description;
    m.StartDate = startDate;
    m.EndDate = endDate;
    // Raises for an incomplete date, so no half-filled record is returned. "1403/01/05" becomes
    // 14030105, and such integers sort in date order.
    m.intStartDate = DateTextToInt(startDate);
    m.intEndDate = DateTextToInt(endDate);
    return m;
}

TCheck CheckWorkingTimeDates(const QString &startDate, const QString &endDate)
{
    // The start is checked first and its failure returned at once, so with two bad dates the start
    // box is the one named.
    const TCheck start = CheckDateBox(startDate, ScheduleText::ColStartDate, WorkingTimeFields::StartDate);
    if (!start.passed())
        return start;
    return CheckDateBox(endDate, ScheduleText::ColEndDate, WorkingTimeFields::EndDate);
}

TCheck ValidationWorkingTime(const QString &title)
{
    // The title is not trimmed, which is why a title of blanks passes.
    if (title.isEmpty())
        return TCheck::fail(ScheduleText::MsgTitleRequired, WorkingTimeFields::Title);
    return TCheck::pass();
}

int InsertWorkingTime(TDM &dm, const TWorkingTimeMaper &maper)
{
    return int(InsertRecord(dm, QStringLiteral("WorkingTime_tbl"), QStringLiteral("WorkingTimeID"),
                            [&](TQuery &q) { setColumns(q, maper); }));
}

void EditWorkingTime(TDM &dm, int workingTimeId, const TWorkingTimeMaper &maper)
{
    UpdateRecord(dm, QStringLiteral("WorkingTime_tbl"), QStringLiteral("WorkingTimeID"), workingTimeId,
                 [&](TQuery &q) { setColumns(q, maper); });
}

void OpenWorkingTimeList(TQuery &query)
{
    query.setSql(QStringLiteral("SELECT * FROM WorkingTime_tbl ORDER BY WorkingTimeID"));
    query.open();
}

void DeleteWorkingTime(TDM &dm, int workingTimeId)
{
    dm.exec(QStringLiteral("DELETE FROM WorkingTime_tbl WHERE WorkingTimeID = ?"), {workingTimeId});
}

bool WorkingTimeExists(TDM &dm, int workingTimeId)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM WorkingTime_tbl WHERE WorkingTimeID = ?"), {workingTimeId})
               .toInt()
        > 0;
}

namespace {

TWorkPeriod periodOfRow(TQuery &q)
{
    // Filled by position in the member order of TWorkPeriod, from the columns that kPeriodColumns
    // selects.
    return {int(q.asInteger(QStringLiteral("WorkingTimeID"))), q.asString(QStringLiteral("Title")),
            q.asString(QStringLiteral("StartDate")), q.asString(QStringLiteral("EndDate"))};
}

const QString kPeriodColumns = QStringLiteral("SELECT WorkingTimeID, Title, StartDate, EndDate FROM WorkingTime_tbl");

} // namespace

QVector<TWorkPeriod> ListWorkPeriods(TDM &dm)
{
    QVector<TWorkPeriod> periods;
    TQuery q(dm);
    q.setSql(kPeriodColumns + QStringLiteral(" ORDER BY WorkingTimeID"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        periods.push_back(periodOfRow(q));
    return periods;
}

std::optional<TWorkPeriod> WorkPeriodOf(TDM &dm, int workingTimeId)
{
    TQuery q(dm);
    q.setSql(kPeriodColumns + QStringLiteral(" WHERE WorkingTimeID = ?"));
    q.addBindValue(workingTimeId);
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return periodOfRow(q);
}

QString JoinWorkPeriod(const QString &alias, const QString &periodColumn)
{
    // A left join, so rows whose period has been deleted stay in the list.
    return QStringLiteral(" LEFT JOIN WorkingTime_tbl %1 ON %1.WorkingTimeID = %2").arg(alias, periodColumn);
}
