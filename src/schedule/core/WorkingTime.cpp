#include "schedule/core/WorkingTime.h"

#include "schedule/core/ScheduleTexts.h"

namespace {

void bindValues(TQuery &q, const TWorkingTimeMaper &m)
{
    q.addBindValue(m.Title);
    q.addBindValue(m.StartDate);
    q.addBindValue(m.intStartDate);
    q.addBindValue(m.EndDate);
    q.addBindValue(m.intEndDate);
    q.addBindValue(m.Description);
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
    m.intStartDate = DateTextToInt(startDate);
    m.intEndDate = DateTextToInt(endDate);
    return m;
}

TScheduleCheck ValidationWorkingTime(const QString &title)
{
    if (title.isEmpty())
        return TScheduleCheck::fail(ScheduleText::MsgTitleRequired, WorkingTimeControls::Title);
    return TScheduleCheck::pass();
}

int InsertWorkingTime(TDM &dm, const TWorkingTimeMaper &maper)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM WorkingTime_tbl WHERE WorkingTimeID = 0"));
    q->open();
    q->append();
    q->setValue(QStringLiteral("Title"), maper.Title);
    q->setValue(QStringLiteral("StartDate"), maper.StartDate);
    q->setValue(QStringLiteral("intStartDate"), maper.intStartDate);
    q->setValue(QStringLiteral("EndDate"), maper.EndDate);
    q->setValue(QStringLiteral("intEndDate"), maper.intEndDate);
    q->setValue(QStringLiteral("Description"), maper.Description);
    q->post();
    return int(q->asInteger(QStringLiteral("WorkingTimeID")));
}

void EditWorkingTime(TDM &dm, int workingTimeId, const TWorkingTimeMaper &maper)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("UPDATE WorkingTime_tbl SET Title = ?, StartDate = ?, intStartDate = ?, "
                             "EndDate = ?, intEndDate = ?, Description = ? WHERE WorkingTimeID = %1")
                  .arg(workingTimeId));
    bindValues(*q, maper);
    q->execSql();
}
