#include "schedule/core/WorkingShift.h"

#include "schedule/core/Durations.h"
#include "schedule/core/ScheduleTexts.h"

void ComputeShiftLengths(TWorkingShiftMaper &maper)
{
    const int entry = TimeOfDayMinutes(maper.EntryTime);
    const int exit = TimeOfDayMinutes(maper.ExitTime);
    const int entrySpecific = TimeOfDayMinutes(maper.EntryTimeSpecific);
    const int exitSpecific = TimeOfDayMinutes(maper.ExitTimeSpecific);
    maper.TimeDiff = TimeOfDayText(MinutesBetween(entry, exit));
    maper.TimeDiffSpecific = TimeOfDayText(MinutesBetween(entrySpecific, exitSpecific));
}

bool ShiftTimeTextAccepted(const QString &time)
{
    // Compared as texts, the way the boxes are read.
    const QString hour = time.left(2);
    const QString minute = time.mid(3, 2);
    return hour > QStringLiteral("0") && hour <= QStringLiteral("24") && !(minute < QStringLiteral("0"))
        && !(minute > QStringLiteral("59"));
}

TScheduleCheck ValidationWorkingShift(const TWorkingShiftMaper &maper)
{
    if (maper.Title.isEmpty())
        return TScheduleCheck::fail(ScheduleText::MsgTitleRequired, WorkingShiftControls::Title);
    const std::pair<const QString *, const QString *> times[] = {
        {&maper.EntryTime, &WorkingShiftControls::EntryTime},
        {&maper.ExitTime, &WorkingShiftControls::ExitTime},
        {&maper.EntryTimeSpecific, &WorkingShiftControls::EntryTimeSpecific},
        {&maper.ExitTimeSpecific, &WorkingShiftControls::ExitTimeSpecific},
    };
    for (const auto &[time, control] : times)
        if (!ShiftTimeTextAccepted(*time))
            return TScheduleCheck::fail(ScheduleText::MsgWrongTime, *control);
    return TScheduleCheck::pass();
}

int InsertWorkingShift(TDM &dm, const TWorkingShiftMaper &maper)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM WorkingShift_tbl WHERE WorkingShiftID = 0"));
    q->open();
    q->append();
    q->setValue(QStringLiteral("WorkingTimeID"), maper.WorkingTimeID);
    q->setValue(QStringLiteral("Title"), maper.Title);
    q->setValue(QStringLiteral("EntryTime"), maper.EntryTime);
    q->setValue(QStringLiteral("ExitTime"), maper.ExitTime);
    q->setValue(QStringLiteral("TimeDiff"), maper.TimeDiff);
    q->setValue(QStringLiteral("EntryTimeSpecific"), maper.EntryTimeSpecific);
    q->setValue(QStringLiteral("ExitTimeSpecific"), maper.ExitTimeSpecific);
    q->setValue(QStringLiteral("TimeDiffSpecific"), maper.TimeDiffSpecific);
    q->setValue(QStringLiteral("Description"), maper.Description);
    q->post();
    return int(q->asInteger(QStringLiteral("WorkingShiftID")));
}

void EditWorkingShift(TDM &dm, int workingShiftId, const TWorkingShiftMaper &maper)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("UPDATE WorkingShift_tbl SET Title = ?, EntryTime = ?, ExitTime = ?, TimeDiff = ?, "
                             "EntryTimeSpecific = ?, ExitTimeSpecific = ?, TimeDiffSpecific = ?, Description = ? "
                             "WHERE WorkingShiftID = %1")
                  .arg(workingShiftId));
    q->addBindValue(maper.Title);
    q->addBindValue(maper.EntryTime);
    q->addBindValue(maper.ExitTime);
    q->addBindValue(maper.TimeDiff);
    q->addBindValue(maper.EntryTimeSpecific);
    q->addBindValue(maper.ExitTimeSpecific);
    q->addBindValue(maper.TimeDiffSpecific);
    q->addBindValue(maper.Description);
    q->execSql();
}

std::optional<TShiftTimes> ShiftTimesOf(TDM &dm, int workingTimeId, int workingShiftId)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT Title, EntryTime, ExitTime, EntryTimeSpecific, ExitTimeSpecific "
                             "FROM WorkingShift_tbl WHERE WorkingShiftID = %1 AND WorkingTimeID = %2")
                  .arg(workingShiftId)
                  .arg(workingTimeId));
    q->open();
    if (q->isEmpty())
        return std::nullopt;
    return TShiftTimes{q->asString(QStringLiteral("Title")), q->asString(QStringLiteral("EntryTime")),
                       q->asString(QStringLiteral("ExitTime")), q->asString(QStringLiteral("EntryTimeSpecific")),
                       q->asString(QStringLiteral("ExitTimeSpecific"))};
}
