#pragma once
// The leave and mission rows other subsystems read: the day evaluation, the attendance checks,
// the device import and the payroll run. Only leave names its tables in SQL; these functions
// run on the caller's connection, so they see the caller's open transaction.
#include "app/core/DataModule.h"
#include "leave/core/AbsenceKinds.h"

#include <QSet>
#include <QString>
#include <QVector>

// An hourly record: its day and length ("HH:MM" as stored).
struct THourlyAbsence {
    qint64 ID = 0;
    qint64 PersonalCode = 0;
    int intDate = 0;
    QString THour;
};

// A record's run of days. Hourly records keep the placeholder date on this side.
struct TAbsenceRange {
    qint64 ID = 0;
    qint64 PersonalCode = 0;
    int WorkingTimeID = 0;
    int WorkingShiftID = 0;
    QString FromDate, ToDate;
    int intFromDate = 0, intToDate = 0;
};

// The hourly records of `people` under the period and shift whose day lies in [from, to], in
// key order.
QVector<THourlyAbsence> HourlyAbsencesOf(TDM &dm, TAbsenceSubject subject, const QVector<qint64> &people,
                                         int workingTimeId, int workingShiftId, int from, int to);
// The records of `people` under the period and shift whose run of days meets [from, to], in
// key order (hourly records come with their placeholder dates; the caller skips them).
QVector<TAbsenceRange> AbsenceRangesOf(TDM &dm, TAbsenceSubject subject, const QVector<qint64> &people,
                                       int workingTimeId, int workingShiftId, int from, int to);
// Every daily record of any period and shift whose run of days meets [from, to].
QVector<TAbsenceRange> DailyAbsencesBetween(TDM &dm, TAbsenceSubject subject, int from, int to);
// Whether a daily record of the person under the period and shift covers the day.
bool DailyAbsenceCovers(TDM &dm, TAbsenceSubject subject, qint64 personalCode, int intDate, int workingTimeId,
                        int workingShiftId);
// The people with a record of either type under the period and shift that meets [from, to].
QSet<qint64> PeopleWithAbsences(TDM &dm, TAbsenceSubject subject, qint64 workingTimeId, qint64 workingShiftId,
                                qint64 from, qint64 to);
