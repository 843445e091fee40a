/*
 * Checks, stores, reloads and deletes hourly and daily absence records in two twin tables, leave
 * and mission. A TAbsenceKindInfo supplies table and column names, so one set of checks serves
 * both. SaveAbsence runs the whole path: validation, a possible question to the user, then
 * validation again and the write under the person's lock. Checked input becomes a TStored, then a
 * TLeaveMaper or TMissionMaper, then a column list for writeRow. The insert and edit functions do
 * not look for conflicts themselves, so validation has to come first.
 */
#include "app/core/InputRules.h"
#include "attendance/store/AttendanceDays.h"
#include "leave/core/LeaveRecords.h"

#include "calendar/core/SolarDate.h"
#include "calendar/core/SolarDay.h"
#include "common/Errors.h"
#include "leave/core/LeaveTexts.h"
#include "personnel/core/People.h"
#include "schedule/core/Durations.h"
#include "schedule/core/ScheduleTexts.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

#include <QPair>
#include <QVector>
#include <algorithm>

using namespace LeaveText;

namespace {

using TColumnValues = QVector<QPair<QString, QVariant>>;

// `sql` is the text that follows FROM: a table name with its WHERE clause. Its question marks are
// filled from `params` by position, so the two have to be changed together.
bool exists(TDM &dm, const QString &sql, const QVariantList &params)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + sql, params).toInt() > 0;
}

// A date box that holds nothing ("1300/00/00", blanks) or no solar date.
TCheck checkDate(const QString &date, const QString &field)
{
    // Slashes and blanks are stripped from a copy, so a mask with nothing typed in it becomes
    // empty and is reported as a missing date, not as a wrong one. The placeholder needs its own
    // comparison because its digits survive the stripping.
    QString digits = date;
    digits.remove(QLatin1Char('/')).remove(QLatin1Char(' '));
    if (digits.isEmpty() || date == PlaceholderDate)
        return TCheck::fail(MsgDateRequired, field);
    if (!IsProgramDate(date))
        return TCheck::fail(MsgWrongDate, field);
    return TCheck::pass();
}

// The number reads as year, month, day (1300/00/00 is 13000000), so numeric order is calendar
// order and SQL can compare ranges. Subtracting two of them does not give a number of days;
// AbsenceDays() counts those.
int intOf(const QString &date)
{
    return DateTextToInt(date);
}

// The same employee, period and shift, with its three bound values.
QString sameOwner()
{
    return QStringLiteral(" WHERE PersonalCode = ? AND WorkingTimeID = ? AND WorkingShiftID = ?");
}

// Same order as the question marks in sameOwner(). Values for conditions added behind that text
// have to follow these three.
QVariantList ownerParams(const TAbsenceInput &in)
{
    return {in.PersonalCode, in.WorkingTimeID, in.WorkingShiftID};
}

// Another hourly record of ours on the day of `in` (or on a neighbouring day running past
// midnight into it) whose hours overlap the hours of `in`.
bool hourlyOverlap(TDM &dm, const TAbsenceKindInfo &info, const TAbsenceInput &in, int editedId)
{
    // Minutes counted from midnight of in.Date. The end may lie beyond the day: 22:00 to 02:00
    // starts at 1320 with length 240 and ends at 1560.
    const int from = TimeOfDayMinutes(in.FromHour);
    const int length = MinutesBetween(from, TimeOfDayMinutes(in.ToHour));
    // Equal start and end times cover no minute, so they cannot collide with anything.
    if (length == 0)
        return false;
    // A record of the day before can run into this day, and this one can run into the day after,
    // so three days are read. The neighbours are found by calendar, since adding 1 to the integer
    // date would fail at a month's end.
    const QString before = Date_MoveDate(in.Date, -1, dbSolar);
    const QString after = Date_MoveDate(in.Date, 1, dbSolar);
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT %1, FromHour, ToHour FROM %2").arg(info.dateColumn, info.table) + sameOwner()
             + QStringLiteral(" AND %1 = %2 AND %3 BETWEEN ? AND ? AND ID <> ?")
                   .arg(info.typeColumn)
                   .arg(int(atHourly))
                   .arg(info.intDateColumn));
    // Binding follows the order of the question marks: the three owner values, the first and last
    // day, then the row to leave out.
    for (const QVariant &v : ownerParams(in))
        q.addBindValue(v);
    q.addBindValue(intOf(before));
    q.addBindValue(intOf(after));
    q.addBindValue(editedId);
    q.open();
    for (; !q.eof(); q.next()) {
        int otherFrom = 0;
        int otherLength = 0;
        int offset = 0;
        try {
            otherFrom = TimeOfDayMinutes(q.asString(QStringLiteral("FromHour")));
            otherLength = MinutesBetween(otherFrom, TimeOfDayMinutes(q.asString(QStringLiteral("ToHour"))));
            // The stored record's day relative to in.Date: -1, 0 or 1 for the days the query
            // returns.
            offset = Date_DaysBetween(in.Date, q.asString(info.dateColumn), dbSolar);
        } catch (const RostivalError &) {
            continue; // a row with times that are none cannot overlap
        }
        if (otherLength == 0)
            continue;
        // Moves the stored record onto the time axis of in.Date. With 01:00 to 03:00 as input (60
        // to 180), a record of the day before from 22:00 to 02:00 starts at -1440 + 1320 = -120
        // and ends at 120, so minutes 60 to 120 are shared.
        const int otherStart = offset * MinutesPerDay + otherFrom;
        // The comparison is strict, so records that only touch are allowed: 08:00 to 10:00 and
        // 10:00 to 12:00 give 600 < 600, which is false.
        if (std::max(from, otherStart) < std::min(from + length, otherStart + otherLength))
            return true;
    }
    return false;
}

// Lists every member, placeholders included, so that an edit also overwrites what the row held
// under its earlier type. TDay is text in the record but goes into this table as a number.
TColumnValues columnsOf(const TLeaveMaper &m)
{
    return {
        {QStringLiteral("Description"), m.Description},
        {QStringLiteral("LeaveDate"), m.LeaveDate},
        {QStringLiteral("intLeaveDate"), m.intLeaveDate},
        {QStringLiteral("FromDate"), m.FromDate},
        {QStringLiteral("intFromDate"), m.intFromDate},
        {QStringLiteral("ToDate"), m.ToDate},
        {QStringLiteral("intToDate"), m.intToDate},
        {QStringLiteral("FromHour"), m.FromHour},
        {QStringLiteral("ToHour"), m.ToHour},
        {QStringLiteral("THour"), m.THour},
        {QStringLiteral("TDay"), m.TDay.toInt()},
        {QStringLiteral("WorkingTimeID"), m.WorkingTimeID},
        {QStringLiteral("WorkingShiftID"), m.WorkingShiftID},
        {QStringLiteral("PersonalCode"), m.PersonalCode},
        {QStringLiteral("LeaveTypeID"), m.LeaveTypeID},
        {QStringLiteral("LeaveType"), m.LeaveType},
        {QStringLiteral("PersonalCode2"), m.PersonalCode2},
    };
}

// Differs from the leave list in two ways besides the names: TDay is passed on as text, and there
// is no PersonalCode2 column.
TColumnValues columnsOf(const TMissionMaper &m)
{
    return {
        {QStringLiteral("Description"), m.Description},
        {QStringLiteral("MissionDate"), m.MissionDate},
        {QStringLiteral("intMissionDate"), m.intMissionDate},
        {QStringLiteral("FromDate"), m.FromDate},
        {QStringLiteral("intFromDate"), m.intFromDate},
        {QStringLiteral("ToDate"), m.ToDate},
        {QStringLiteral("intToDate"), m.intToDate},
        {QStringLiteral("FromHour"), m.FromHour},
        {QStringLiteral("ToHour"), m.ToHour},
        {QStringLiteral("THour"), m.THour},
        {QStringLiteral("TDay"), m.TDay},
        {QStringLiteral("WorkingTimeID"), m.WorkingTimeID},
        {QStringLiteral("WorkingShiftID"), m.WorkingShiftID},
        {QStringLiteral("PersonalCode"), m.PersonalCode},
        {QStringLiteral("MissionTypeID"), m.MissionTypeID},
        {QStringLiteral("MissionType"), m.MissionType},
    };
}

// Appends (id 0) or rewrites the row `id` of `table` on the scratch query; returns its ID.
int writeRow(TDM &dm, const QString &table, int id, const TColumnValues &values)
{
    auto q = dm.borrowQry1();
    // For an append the query asks for ID -1, which is meant to match nothing: it opens the
    // table's columns without loading rows.
    q->setSql(QStringLiteral("SELECT * FROM %1 WHERE ID = %2").arg(table).arg(id > 0 ? id : -1));
    q->open();
    if (id > 0) {
        // An edited row may have been deleted since it was loaded. Raising here keeps the edit
        // from passing silently without a write.
        if (q->isEmpty())
            throw EDatabaseError(QStringLiteral("%1 has no row with ID %2").arg(table).arg(id));
        q->edit();
    } else {
        q->append();
    }
    for (const auto &[column, value] : values)
        q->setValue(column, value);
    q->post();
    // Read after post(), because an appended row gets its ID from the database.
    return int(q->asInteger(QStringLiteral("ID")));
}

// The values both tables store, from checked input.
struct TStored {
    QString date = PlaceholderDate, fromDate = PlaceholderDate, toDate = PlaceholderDate;
    int intDate = PlaceholderIntDate, intFromDate = PlaceholderIntDate, intToDate = PlaceholderIntDate;
    QString fromHour = ZeroHour, toHour = ZeroHour, tHour = ZeroHour;
    int tDay = 1;
};

TStored storedOf(const TAbsenceInput &in)
{
    // Starts from the placeholders and fills only the half that belongs to the type. Leftover
    // hours in daily input, or leftover day dates in hourly input, are therefore not stored.
    TStored s;
    if (in.Type == atDaily) {
        s.fromDate = in.FromDate;
        s.toDate = in.ToDate;
        s.intFromDate = intOf(in.FromDate);
        s.intToDate = intOf(in.ToDate);
        s.tDay = AbsenceDays(in.FromDate, in.ToDate);
    } else {
        s.date = in.Date;
        s.intDate = intOf(in.Date);
        s.fromHour = in.FromHour;
        s.toHour = in.ToHour;
        s.tHour = AbsenceHours(in.FromHour, in.ToHour);
    }
    return s;
}

} // namespace

// "00" passes the hour test because a longer text sorts after its own prefix "0", so 00:15 is
// accepted. Missing minutes sort below "0" and are refused. The size and colon test at the end
// catches short forms such as "12:5", whose minute text "5" lies within the text limits.
bool AbsenceTimeAccepted(const QString &time)
{
    // Compared as texts, the way the boxes are read.
    const QString hour = time.left(2);
    const QString minute = time.mid(3, 2);
    if (!(hour > QStringLiteral("0") && hour <= QStringLiteral("24") && !(minute < QStringLiteral("0"))
          && !(minute > QStringLiteral("59"))))
        return false;
    // "24:00" and anything else that passes as text but is no time of day.
    try {
        TimeOfDayMinutes(time);
    } catch (const RostivalError &) {
        return false;
    }
    return time.size() == 5 && time.at(2) == QLatin1Char(':');
}

QString AbsenceHours(const QString &fromHour, const QString &toHour)
{
    return IntervalText(fromHour, toHour);
}

// The plus one counts both ends, so a leave that starts and ends on the same day is 1 day. The
// dates have to be in order already; ValidationAbsence sees to that.
int AbsenceDays(const QString &fromDate, const QString &toDate)
{
    return Date_DaysBetween(fromDate, toDate, dbSolar) + 1;
}

TCheck ValidationAbsence(TDM &dm, const TAbsenceKindInfo &info, const TAbsenceInput &in, int editedId)
{
    // 1-3: the three boxes, each naming a row that exists.
    if (in.PersonalCode == 0 || !PersonExists(dm, in.PersonalCode))
        return TCheck::fail(info.msgEmployeeRequired, AbsenceFields::Employee);
    if (in.WorkingTimeID == 0 || !WorkingTimeExists(dm, in.WorkingTimeID))
        return TCheck::fail(MsgWorkingTimeRequired, AbsenceFields::WorkingTime);
    if (in.WorkingShiftID == 0 || !WorkingShiftExists(dm, in.WorkingShiftID))
        return TCheck::fail(MsgWorkingShiftRequired, AbsenceFields::WorkingShift);

    // 4: the two time boxes.
    if (!AbsenceTimeAccepted(in.FromHour))
        return TCheck::fail(MsgWrongTime, AbsenceFields::FromHour);
    // The hours are checked for daily input too, although storedOf() does not store them then. The
    // default "00:00" passes.
    if (!AbsenceTimeAccepted(in.ToHour))
        return TCheck::fail(MsgWrongTime, AbsenceFields::ToHour);

    // 5: the dates of the chosen type.
    const bool daily = in.Type == atDaily;
    if (daily) {
        if (TCheck c = checkDate(in.FromDate, AbsenceFields::FromDate); !c.passed())
            return c;
        if (TCheck c = checkDate(in.ToDate, AbsenceFields::ToDate); !c.passed())
            return c;
        // Equal dates are allowed and mean a single day.
        if (intOf(in.FromDate) > intOf(in.ToDate))
            return TCheck::fail(MsgDateOrder, AbsenceFields::ToDate);
    } else if (TCheck c = checkDate(in.Date, info.dateColumn); !c.passed()) {
        return c;
    }

    const QVariantList owner = ownerParams(in);
    const QString mine = info.table + sameOwner();
    // Added only to the checks on our own table. The twin table numbers its rows separately, so
    // leaving out editedId there could hide an unrelated record. For a new record editedId is 0
    // and excludes nothing.
    const QString notEdited = QStringLiteral(" AND ID <> ?");
    if (daily) {
        // Two day ranges share a day when each starts no later than the other ends, which is why
        // `to` is bound before `from` in the daily checks. A stored 14030203 to 14030207 meets a
        // new 14030201 to 14030205, as 14030203 <= 14030205 and 14030207 >= 14030201.
        const int from = intOf(in.FromDate);
        const int to = intOf(in.ToDate);
        // 6: attendance on any of the days.
        if (AttendanceOnDays(dm, in.PersonalCode, in.WorkingTimeID, in.WorkingShiftID, from, to))
            return TCheck::fail(MsgAttendanceExists, QString());
        // 7: the twin's daily records covering any of the days.
        if (exists(dm,
                   info.otherTable + sameOwner()
                       + QStringLiteral(" AND %1 = 2 AND intFromDate <= ? AND intToDate >= ?").arg(info.otherTypeColumn),
                   owner + QVariantList{to, from}))
            return TCheck::fail(info.msgOtherDaily, QString());
        // 9: our hourly records on any of the days.
        if (exists(dm,
                   mine + QStringLiteral(" AND %1 = 1 AND %2 BETWEEN ? AND ?").arg(info.typeColumn, info.intDateColumn)
                       + notEdited,
                   owner + QVariantList{from, to, editedId}))
            return TCheck::fail(info.msgOwnHourly, QString());
        // 10: another daily record of ours sharing a day (its days would count twice).
        if (exists(dm,
                   mine + QStringLiteral(" AND %1 = 2 AND intFromDate <= ? AND intToDate >= ?").arg(info.typeColumn)
                       + notEdited,
                   owner + QVariantList{to, from, editedId}))
            return TCheck::fail(info.msgOwnDaily, QString());
    } else {
        // Bound twice below, as a range of one day: the daily record has to start on or before it
        // and end on or after it.
        const int day = intOf(in.Date);
        // 8: a daily record of ours covering the day.
        if (exists(dm,
                   mine + QStringLiteral(" AND %1 = 2 AND intFromDate <= ? AND intToDate >= ?").arg(info.typeColumn)
                       + notEdited,
                   owner + QVariantList{day, day, editedId}))
            return TCheck::fail(info.msgOwnDaily, QString());
        // 11: another hourly record of ours whose hours overlap.
        if (hourlyOverlap(dm, info, in, editedId))
            return TCheck::fail(info.msgOwnHourly, QString());
    }
    return TCheck::pass();
}

namespace {

// The columns a leave and a mission record share, from the stored side values.
template <class TMaper>
void fillShared(TMaper &m, const TStored &s, const TAbsenceInput &in)
{
    // The two record types have no common base, so the template relies on their members having the
    // same names. A shared column has to be added to both types and to both columnsOf() lists.
    m.FromDate = s.fromDate;
    m.intFromDate = s.intFromDate;
    m.ToDate = s.toDate;
    m.intToDate = s.intToDate;
    m.FromHour = s.fromHour;
    m.ToHour = s.toHour;
    m.THour = s.tHour;
    m.TDay = QString::number(s.tDay);
    m.Description = in.Description;
    m.WorkingTimeID = in.WorkingTimeID;
    m.WorkingShiftID = in.WorkingShiftID;
    m.PersonalCode = in.PersonalCode;
}

} // namespace

TLeaveMaper MakeLeaveMaper(const TAbsenceInput &in)
{
    const TStored s = storedOf(in);
    TLeaveMaper m;
    fillShared(m, s, in);
    m.LeaveDate = s.date;
    m.intLeaveDate = s.intDate;
    m.PersonalCode2 = in.PersonalCode2;
    m.LeaveTypeID = in.KindID;
    m.LeaveType = in.Type;
    return m;
}

TMissionMaper MakeMissionMaper(const TAbsenceInput &in)
{
    const TStored s = storedOf(in);
    TMissionMaper m;
    fillShared(m, s, in);
    m.MissionDate = s.date;
    m.intMissionDate = s.intDate;
    m.MissionTypeID = in.KindID;
    m.MissionType = in.Type;
    return m;
}

int InsertLeave(TDM &dm, const TLeaveMaper &maper)
{
    return writeRow(dm, LeaveKindInfo().table, 0, columnsOf(maper));
}

int InsertMission(TDM &dm, const TMissionMaper &maper)
{
    return writeRow(dm, MissionKindInfo().table, 0, columnsOf(maper));
}

void EditLeave(TDM &dm, int id, const TLeaveMaper &maper)
{
    writeRow(dm, LeaveKindInfo().table, id, columnsOf(maper));
}

void EditMission(TDM &dm, int id, const TMissionMaper &maper)
{
    writeRow(dm, MissionKindInfo().table, id, columnsOf(maper));
}

// Asks for no confirmation and does not report whether a row with this ID existed.
void DeleteAbsence(TDM &dm, const TAbsenceKindInfo &info, int id)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("DELETE FROM %1 WHERE ID = %2").arg(info.table).arg(id));
    q->execSql();
}

// An empty result means there is nothing to ask. Daily input gets no question because its hours
// are not stored; for hourly input the length of the chosen shift is the limit.
QString AbsenceLengthQuestion(TDM &dm, const TAbsenceInput &input)
{
    if (input.Type != atHourly)
        return {};
    const TShiftSpan shift = ShiftSpanOf(dm, input.WorkingShiftID);
    return UnusualIntervalQuestion(input.FromHour, input.ToHour, shift, shift.lengthMinutes,
                                   ScheduleText::LimitShiftLength.arg(GetHour(shift.lengthMinutes)));
}

TAbsenceSave SaveAbsence(TDM &dm, const TAbsenceKindInfo &info, const TAbsenceInput &input, int editedId,
                         const TAbsenceConfirm &confirm)
{
    TAbsenceSave saved;
    // Asked before the transaction, so no lock is held while the user thinks.
    saved.check = ValidationAbsence(dm, info, input, editedId);
    if (!saved.check.passed())
        return saved;
    saved.question = AbsenceLengthQuestion(dm, input);
    // Without a confirm handler a question counts as declined. The check has passed in that case
    // while id stays 0, so callers have to look at `declined` as well.
    if (!saved.question.isEmpty() && !(confirm && confirm(saved.question))) {
        saved.declined = true;
        return saved;
    }
    // The checks and the write are one transaction that holds the person's records: a second
    // writer (another window, another computer) waits, then sees this record and is refused.
    dm.transaction([&] {
        // The lock has to come before the second validation; otherwise another writer could add a
        // record between the check and the write.
        dm.lockPersonDays(input.PersonalCode);
        saved.check = ValidationAbsence(dm, info, input, editedId);
        // Leaves only the lambda: nothing has been written, and the caller gets the failed check
        // with id still 0.
        if (!saved.check.passed())
            return;
        if (info.subject == TAbsenceSubject::Leave) {
            const TLeaveMaper m = MakeLeaveMaper(input);
            if (editedId > 0)
                EditLeave(dm, editedId, m);
            else
                editedId = InsertLeave(dm, m);
        } else {
            const TMissionMaper m = MakeMissionMaper(input);
            if (editedId > 0)
                EditMission(dm, editedId, m);
            else
                editedId = InsertMission(dm, m);
        }
        saved.id = editedId;
    });
    return saved;
}

// Returns false and leaves `*input` untouched when the row does not exist. The values are gathered
// in a local and copied out at the end, so a failed read does not leave the caller with half a
// record.
bool LoadAbsenceInput(TDM &dm, const TAbsenceKindInfo &info, int id, TAbsenceInput *input)
{
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT * FROM %1 WHERE ID = ?").arg(info.table));
    q.addBindValue(id);
    q.open();
    if (q.isEmpty())
        return false;
    TAbsenceInput in;
    in.PersonalCode = int(q.asInteger(QStringLiteral("PersonalCode")));
    in.WorkingTimeID = int(q.asInteger(QStringLiteral("WorkingTimeID")));
    in.WorkingShiftID = int(q.asInteger(QStringLiteral("WorkingShiftID")));
    in.KindID = int(q.asInteger(info.kindIdColumn));
    if (info.hasReplacement)
        in.PersonalCode2 = int(q.asInteger(QStringLiteral("PersonalCode2")));
    // Any stored type other than daily is read as hourly.
    in.Type = q.asInteger(info.typeColumn) == atDaily ? atDaily : atHourly;
    in.Date = q.asString(info.dateColumn);
    in.FromDate = q.asString(QStringLiteral("FromDate"));
    in.ToDate = q.asString(QStringLiteral("ToDate"));
    in.FromHour = q.asString(QStringLiteral("FromHour"));
    in.ToHour = q.asString(QStringLiteral("ToHour"));
    in.Description = q.asString(QStringLiteral("Description"));
    *input = in;
    return true;
}
