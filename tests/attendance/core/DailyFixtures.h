/*
 * Fills the attendance tables with rows whose values a test chooses or a seed decides. A period
 * comes first, its key goes into a shift, and both keys go into the holiday, attendance, leave and
 * mission rows, because the look-ups filter on both. The single-row builders, apart from the one
 * for holidays, collect a column map and pass it to appendRow, while generate writes its people's
 * days with direct inserts. Days are stored twice, as text and as the integer made by intDate, and
 * the two must agree.
 */
#pragma once
// Small builders of the rows the daily status engine reads, and a seeded generator of many
// people's month (attendance, holidays, hourly and daily leave and missions, odd days).
#include "app/core/DataModule.h"
#include "calendar/core/SolarDate.h"
#include "schedule/core/Durations.h"

#include <QRandomGenerator>
#include <QVariantMap>

namespace daily_fixture {

// Appends one row through an editable query and returns its key.
inline qint64 appendRow(TDM &dm, const QString &table, const QString &key, const QVariantMap &values)
{
    TQuery q(dm);
    // The condition is meant to match no row: the query opens empty and serves only to supply the
    // columns for append. Table and key are put into the text because SQL cannot bind names.
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE %2 = -1").arg(table, key));
    q.open();
    q.append();
    for (auto it = values.begin(); it != values.end(); ++it)
        q.setValue(it.key(), it.value());
    q.post();
    // Read after post from the same query, which still stands on the new row, so the caller gets
    // the key without a second look-up.
    return q.asInteger(key);
}

// The period spans the whole solar year 1403, up to 1403/12/30, since that year is a leap year.
// Another title does not move the dates, so test days should lie in 1403.
inline int period(TDM &dm, const QString &title = QStringLiteral("1403"))
{
    return int(appendRow(dm, QStringLiteral("WorkingTime_tbl"), QStringLiteral("WorkingTimeID"),
                         {{QStringLiteral("Title"), title},
                          {QStringLiteral("StartDate"), QStringLiteral("1403/01/01")},
                          {QStringLiteral("intStartDate"), 14030101},
                          {QStringLiteral("EndDate"), QStringLiteral("1403/12/30")},
                          {QStringLiteral("intEndDate"), 14031230}}));
}

// The durations are stored as given and not worked out from the entry and exit times. A shift made
// with "07:00" still runs from 08:00 to 16:00, so code that reads TimeDiff and code that reads the
// clock times see different lengths.
inline int shift(TDM &dm, int periodId, const QString &timeDiff = QStringLiteral("08:00"),
                 const QString &timeDiffSpecific = QStringLiteral("06:00"), const QString &title = QStringLiteral("روزکار"))
{
    return int(appendRow(dm, QStringLiteral("WorkingShift_tbl"), QStringLiteral("WorkingShiftID"),
                         {{QStringLiteral("WorkingTimeID"), periodId},
                          {QStringLiteral("Title"), title},
                          {QStringLiteral("EntryTime"), QStringLiteral("08:00")},
                          {QStringLiteral("ExitTime"), QStringLiteral("16:00")},
                          {QStringLiteral("TimeDiff"), timeDiff},
                          {QStringLiteral("EntryTimeSpecific"), QStringLiteral("08:00")},
                          {QStringLiteral("ExitTimeSpecific"), QStringLiteral("14:00")},
                          {QStringLiteral("TimeDiffSpecific"), timeDiffSpecific}}));
}

inline void holiday(TDM &dm, int periodId, int shiftId, const QString &date)
{
    // The key is supplied here as the highest one plus 1. On an empty table MAX is null, which
    // converts to 0, so the first holiday gets key 1.
    const QVariant next = dm.scalar(QStringLiteral("SELECT MAX(HoliDayID) FROM aHoliday"));
    dm.exec(QStringLiteral("INSERT INTO aHoliday (HoliDayID, WorkingTimeID, WorkingShiftID, DateHoliday, "
                           "intDateHoliday, Description) VALUES (?, ?, ?, ?, ?, ?)"),
            {next.toLongLong() + 1, periodId, shiftId, date, intDate(date).toInt(), QStringLiteral("تعطیل")});
}

// One attendance row; `pairs` holds up to three (arrival, exit) pairs; the pair lengths and the
// total are computed unless `total` gives the stored total as is.
inline qint64 attendance(TDM &dm, qint64 person, int periodId, int shiftId, const QString &date,
                         const QList<QPair<QString, QString>> &pairs, bool special = false,
                         const QVariant &total = {})
{
    // The special flag goes into both Status and StatusSpecificTime, so the two columns agree in
    // every row built here.
    QVariantMap v{{QStringLiteral("PersonalCode"), person},
                  {QStringLiteral("Date"), date},
                  {QStringLiteral("intDate"), intDate(date).toInt()},
                  {QStringLiteral("WeekDay"), SolarWeekdayName(date)},
                  {QStringLiteral("WorkingTimeID"), periodId},
                  {QStringLiteral("WorkingShiftID"), shiftId},
                  {QStringLiteral("Status"), special ? 1 : 0},
                  {QStringLiteral("StatusSpecificTime"), special}};
    int sum = 0;
    // The loop runs three times whatever the number of pairs: missing pairs are stored as "00:00"
    // with length 0 instead of null, and pairs after the third are ignored.
    for (int i = 0; i < 3; ++i) {
        const QString n = QString::number(i + 1);
        const QString in = i < pairs.size() ? pairs[i].first : QStringLiteral("00:00");
        const QString out = i < pairs.size() ? pairs[i].second : QStringLiteral("00:00");
        const int len = i < pairs.size() ? MinutesBetween(in, out) : 0;
        // With 08:00 to 12:00 and 13:00 to 17:00 the lengths are 240 and 240, so sum ends at 480
        // minutes; the break is not counted.
        sum += len;
        v.insert(QStringLiteral("ArrivalTime") + n, in);
        v.insert(QStringLiteral("ExitTime") + n, out);
        v.insert(QStringLiteral("TimeDiff") + n, TimeOfDayText(len));
    }
    // A default QVariant is invalid and means "use the sum". A given value is stored unchanged,
    // even if it contradicts the pairs, which lets a test write an inconsistent or malformed
    // total.
    v.insert(QStringLiteral("TimeAttendance"), total.isValid() ? total : QVariant(GetHour(sum)));
    return appendRow(dm, QStringLiteral("Attendance_tbl"), QStringLiteral("ID"), v);
}

// A day's attendance of the given total presence, as one pair from 08:00.
inline qint64 presence(TDM &dm, qint64 person, int periodId, int shiftId, const QString &date,
                       const QString &total, bool special = false)
{
    // The total becomes an exit time counted from 08:00: "07:30" is 450 minutes, so the exit is
    // 480 + 450 = 930 minutes, or 15:30.
    const int minutes = GetMinute(total);
    return attendance(dm, person, periodId, shiftId, date,
                      {{QStringLiteral("08:00"), TimeOfDayText(8 * 60 + minutes)}}, special);
}

// Hourly leave (mission) of `hours` on `date`.
inline qint64 hourly(TDM &dm, bool mission, qint64 person, int periodId, int shiftId, const QString &date,
                     const QString &hours, const QString &fromHour = QStringLiteral("10:00"))
{
    // This filler stands for "no day range". Its integer 13000000 lies below every day of 1403, so
    // a look-up for intToDate on or after such a day does not match an hourly record.
    const QString none = QStringLiteral("1300/00/00");
    // Leave and missions share this layout and differ in the names of three columns and in TDay,
    // which is text for a mission and a number for leave. Type 1 marks an hourly record; daily
    // writes 2.
    QVariantMap v{{QStringLiteral("PersonalCode"), person},
                  {QStringLiteral("WorkingTimeID"), periodId},
                  {QStringLiteral("WorkingShiftID"), shiftId},
                  {mission ? QStringLiteral("MissionType") : QStringLiteral("LeaveType"), 1},
                  {mission ? QStringLiteral("MissionDate") : QStringLiteral("LeaveDate"), date},
                  {mission ? QStringLiteral("intMissionDate") : QStringLiteral("intLeaveDate"), intDate(date).toInt()},
                  {QStringLiteral("FromDate"), none},
                  {QStringLiteral("intFromDate"), 13000000},
                  {QStringLiteral("ToDate"), none},
                  {QStringLiteral("intToDate"), 13000000},
                  {QStringLiteral("FromHour"), fromHour},
                  {QStringLiteral("ToHour"), fromHour},
                  {QStringLiteral("THour"), hours},
                  {QStringLiteral("TDay"), mission ? QVariant(QStringLiteral("1")) : QVariant(1)}};
    try { // a malformed duration (for tests of bad rows) keeps ToHour as FromHour
        // Replaces the ToHour set above: from 10:00 with "02:00" it becomes 12:00. The conversion
        // runs before the insert, so when it throws the map is unchanged and the malformed text
        // still reaches THour.
        v.insert(QStringLiteral("ToHour"), TimeOfDayText(GetMinute(fromHour) + GetMinute(hours)));
    } catch (const EConvertError &) {
    }
    return appendRow(dm, mission ? QStringLiteral("Mission_tbl") : QStringLiteral("Leave_tbl"), QStringLiteral("ID"), v);
}

// Daily leave (mission) from `from` to `to`.
inline qint64 daily(TDM &dm, bool mission, qint64 person, int periodId, int shiftId, const QString &from,
                    const QString &to)
{
    // Both end days count, hence the plus 1: from 1403/02/01 to 1403/02/03 the difference is 2 and
    // the leave lasts 3 days.
    const int days = Date_DaysBetween(from, to, dbSolar) + 1;
    // The mirror image of hourly: here the single-day column gets the 1300/00/00 filler and the
    // range is real, so a look-up by exact day misses this record and one by range finds it.
    QVariantMap v{{QStringLiteral("PersonalCode"), person},
                  {QStringLiteral("WorkingTimeID"), periodId},
                  {QStringLiteral("WorkingShiftID"), shiftId},
                  {mission ? QStringLiteral("MissionType") : QStringLiteral("LeaveType"), 2},
                  {mission ? QStringLiteral("MissionDate") : QStringLiteral("LeaveDate"), QStringLiteral("1300/00/00")},
                  {mission ? QStringLiteral("intMissionDate") : QStringLiteral("intLeaveDate"), 13000000},
                  {QStringLiteral("FromDate"), from},
                  {QStringLiteral("intFromDate"), intDate(from).toInt()},
                  {QStringLiteral("ToDate"), to},
                  {QStringLiteral("intToDate"), intDate(to).toInt()},
                  {QStringLiteral("FromHour"), QStringLiteral("00:00")},
                  {QStringLiteral("ToHour"), QStringLiteral("00:00")},
                  {QStringLiteral("THour"), QStringLiteral("00:00")},
                  {QStringLiteral("TDay"), mission ? QVariant(QString::number(days)) : QVariant(days)}};
    return appendRow(dm, mission ? QStringLiteral("Mission_tbl") : QStringLiteral("Leave_tbl"), QStringLiteral("ID"), v);
}

// A seeded month (or more) for `people` people (codes 1001 …) of one period and shift, with
// holidays on Fridays and a few more, mostly full days, some short and long days, special
// days, absences, one to three pairs a day, hourly and daily leave and missions (some days
// with two hourly records, some daily records overlapping), and a few records under another
// shift that the run must not see. Written with plain bound inserts in one transaction.
struct Generated {
    // otherShiftId belongs to the same period as shiftId, so only the shift filter keeps its
    // records out of a run.
    int periodId = 0, shiftId = 0, otherShiftId = 0;
    QVector<qint64> people;
};

// Repeatable for a given seed as long as the draws are made in the same order. Adding, removing or
// moving one rnd call changes the data that follows it, and with it any result a test expects for
// that seed.
inline Generated generate(TDM &dm, int people, const QString &from, int days, quint32 seed)
{
    Generated g;
    g.periodId = period(dm);
    g.shiftId = shift(dm, g.periodId);
    g.otherShiftId = shift(dm, g.periodId, QStringLiteral("07:00"), QStringLiteral("05:00"), QStringLiteral("شب کار"));
    QRandomGenerator rnd(seed);
    // One transaction covers the whole load, which spares a commit for each of the many inserts.
    dm.transaction([&] {
        QStringList dates;
        for (QString d = from; dates.size() < days; d = Date_MoveDate(d, 1, dbSolar))
            dates << d;
        // Keys are counted from 1 here instead of being read from the table, so aHoliday must hold
        // no rows with these keys beforehand.
        qint64 holidayId = 0;
        for (const QString &d : dates) {
            // The draw is skipped when the weekday test already holds, so the number of draws
            // depends on the start date too. Other days become holidays with a chance of 1 in 30.
            if (SolarDayOfWeek(d) == 6 || rnd.bounded(30) == 0)
                dm.exec(QStringLiteral("INSERT INTO aHoliday (HoliDayID, WorkingTimeID, WorkingShiftID, DateHoliday, "
                                       "intDateHoliday) VALUES (?, ?, ?, ?, ?)"),
                        {++holidayId, g.periodId, g.shiftId, d, intDate(d).toInt()});
        }
        const QString attendanceSql = QStringLiteral(
            "INSERT INTO Attendance_tbl (PersonalCode, Date, intDate, WeekDay, WorkingTimeID, WorkingShiftID, "
            "ArrivalTime1, ExitTime1, TimeDiff1, ArrivalTime2, ExitTime2, TimeDiff2, ArrivalTime3, ExitTime3, "
            "TimeDiff3, TimeAttendance, Status, StatusSpecificTime) VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        const QString none = QStringLiteral("1300/00/00");
        auto insertHourly = [&](bool mission, qint64 person, int shiftId, const QString &d) {
            // Starts fall between 08:00 and 15:59, and lengths run in quarter hours from 15
            // minutes to 15 * 16 = 240, so the latest end is 19:59.
            const int start = 8 * 60 + int(rnd.bounded(8 * 60));
            const int length = 15 * (1 + int(rnd.bounded(16)));
            const QString table = mission ? QStringLiteral("Mission_tbl") : QStringLiteral("Leave_tbl");
            const QString dayCol = mission ? QStringLiteral("MissionDate") : QStringLiteral("LeaveDate");
            const QString kind = mission ? QStringLiteral("MissionType") : QStringLiteral("LeaveType");
            // %2 is used twice, the second time behind "int", so LeaveDate also yields
            // intLeaveDate. The type is a literal 1 among the question marks, which is why there
            // is one bound value fewer than there are columns.
            dm.exec(QStringLiteral("INSERT INTO %1 (PersonalCode, WorkingTimeID, WorkingShiftID, %3, %2, int%2, FromDate, "
                                   "intFromDate, ToDate, intToDate, FromHour, ToHour, THour) VALUES (?,?,?,1,?,?,?,?,?,?,?,?,?)")
                        .arg(table, dayCol, kind),
                    {person, g.periodId, shiftId, d, intDate(d).toInt(), none, 13000000, none, 13000000,
                     TimeOfDayText(start), TimeOfDayText(start + length), TimeOfDayText(length)});
        };
        auto insertDaily = [&](bool mission, qint64 person, int shiftId, const QString &first, int length) {
            // The first day counts, so the range moves by length - 1: a length of 1 ends on the
            // day it starts.
            const QString last = Date_MoveDate(first, length - 1, dbSolar);
            const QString table = mission ? QStringLiteral("Mission_tbl") : QStringLiteral("Leave_tbl");
            const QString dayCol = mission ? QStringLiteral("MissionDate") : QStringLiteral("LeaveDate");
            const QString kind = mission ? QStringLiteral("MissionType") : QStringLiteral("LeaveType");
            dm.exec(QStringLiteral("INSERT INTO %1 (PersonalCode, WorkingTimeID, WorkingShiftID, %3, %2, int%2, FromDate, "
                                   "intFromDate, ToDate, intToDate, FromHour, ToHour, THour) VALUES (?,?,?,2,?,?,?,?,?,?,?,?,?)")
                        .arg(table, dayCol, kind),
                    {person, g.periodId, shiftId, none, 13000000, first, intDate(first).toInt(), last,
                     intDate(last).toInt(), QStringLiteral("00:00"), QStringLiteral("00:00"), QStringLiteral("00:00")});
        };
        for (int p = 0; p < people; ++p) {
            const qint64 code = 1001 + p;
            g.people << code;
            for (const QString &d : dates) {
                // Rolls 0 to 79 give an attendance row, about four days in five, holidays
                // included. The other days have none and count as absence unless leave or a
                // mission covers them.
                const int roll = int(rnd.bounded(100));
                if (roll < 80) {
                    // A working day of one to three pairs around a shift of 8 hours.
                    const int pairCount = 1 + (rnd.bounded(10) == 0 ? 1 + int(rnd.bounded(2)) : 0);
                    int at = 7 * 60 + int(rnd.bounded(90));
                    QVariantList row{code, d, intDate(d).toInt(), SolarWeekdayName(d), g.periodId, g.shiftId};
                    int total = 0;
                    for (int k = 0; k < 3; ++k) {
                        if (k < pairCount) {
                            // A single pair lasts from 6:00 to 9:59 hours and falls on both sides
                            // of the 8-hour shift, giving deficits as well as overtime. With
                            // several pairs each lasts from 2:00 to 5:59.
                            const int length = (pairCount == 1 ? 6 * 60 : 2 * 60) + int(rnd.bounded(4 * 60));
                            const QString in = TimeOfDayText(at), out = TimeOfDayText(at + length);
                            row << in << out << TimeOfDayText(length);
                            total += length;
                            // Half an hour between pairs keeps them apart and in rising order, and
                            // is not part of total.
                            at += length + 30;
                        } else {
                            row << QStringLiteral("00:00") << QStringLiteral("00:00") << QStringLiteral("00:00");
                        }
                    }
                    const bool special = rnd.bounded(15) == 0;
                    // The order follows the end of the column list: TimeAttendance, Status,
                    // StatusSpecificTime. Both flags take the same draw, as in attendance.
                    row << GetHour(total) << (special ? 1 : 0) << (special ? 1 : 0);
                    dm.exec(attendanceSql, row);
                }
                // Leave and missions are drawn whether or not the person attended, so a day can
                // combine presence with hourly and daily records.
                if (rnd.bounded(12) == 0)
                    insertHourly(false, code, g.shiftId, d);
                // Drawn independently of the leave above, so a day may also have this one alone.
                if (rnd.bounded(40) == 0) // a second hourly leave on some days
                    insertHourly(false, code, g.shiftId, d);
                if (rnd.bounded(15) == 0)
                    insertHourly(true, code, g.shiftId, d);
                // A range of up to four days may run past the last generated day or into a range
                // begun on an earlier day; such overlaps exercise the choice of one record among
                // several.
                if (rnd.bounded(60) == 0)
                    insertDaily(false, code, g.shiftId, d, 1 + int(rnd.bounded(4)));
                if (rnd.bounded(80) == 0)
                    insertDaily(true, code, g.shiftId, d, 1 + int(rnd.bounded(3)));
                if (rnd.bounded(50) == 0) // under another shift: never seen by this run
                    insertHourly(false, code, g.otherShiftId, d);
            }
        }
    });
    return g;
}

} // namespace daily_fixture
