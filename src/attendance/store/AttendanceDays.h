#pragma once
// Which days hold attendance: the questions leave's checks and the payroll run ask of the
// attendance rows. It sits below both attendance's logic and leave, so the two read each
// other's rows without a cycle between their libraries.
#include "app/core/DataModule.h"

#include <QSet>

// Whether the person has attendance under the period and shift on a day of [from, to]
// (YYYYMMDD, both included).
bool AttendanceOnDays(TDM &dm, qint64 personalCode, qint64 workingTimeId, qint64 workingShiftId, qint64 from,
                      qint64 to);
// The people with attendance under the period and shift on a day of [from, to].
QSet<qint64> PeopleWithAttendance(TDM &dm, qint64 workingTimeId, qint64 workingShiftId, qint64 from, qint64 to);
