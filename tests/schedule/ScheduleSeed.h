/*
 * Seeds rows in dependency order on the caller's TDM: the id returned by addPeriod goes into
 * addShift, and both ids go into addHoliday. Nothing is validated here.
 */
#pragma once
// Periods, shifts and holidays seeded through the schedule's own routines, for the schedule's
// tests with and without windows.
#include "schedule/core/HolyDay.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

namespace sched_test {

inline int addPeriod(TDM &dm, const QString &title)
{
    return InsertWorkingTime(dm, MakeWorkingTimeMaper(title, QString(), QStringLiteral("1403/01/01"),
                                                      QStringLiteral("1403/12/29")));
}

inline int addShift(TDM &dm, int period, const QString &title, const QString &entry, const QString &exit,
                    const QString &entrySpecific = QStringLiteral("00:00"),
                    const QString &exitSpecific = QStringLiteral("00:00"))
{
    TWorkingShiftMaper m;
    m.Title = title;
    m.EntryTime = entry;
    m.ExitTime = exit;
    m.EntryTimeSpecific = entrySpecific;
    m.ExitTimeSpecific = exitSpecific;
    m.WorkingTimeID = period;
    // Must run before the insert, since the stored row carries the lengths derived from these four
    // times. With the default special times of 00:00 to 00:00 the special length is 00:00.
    ComputeShiftLengths(m);
    return InsertWorkingShift(dm, m);
}

inline void addHoliday(TDM &dm, int period, int shift, const QString &date, const QString &description = {})
{
    InsertHolyDay(dm, MakeHolyDayMaper(dm, period, shift, date, description));
}

} // namespace sched_test
