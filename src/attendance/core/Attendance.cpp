/*
 * Turns one person's typed day into a row of Attendance_tbl. SaveAttendance drives the path: it
 * clears unticked pairs, normalises the boxes, computes lengths and overtime or shortfall,
 * validates, asks about unusual lengths, then validates again and writes under a lock. The order
 * matters, because the later steps parse times and dates that the earlier ones have checked and
 * rewritten as HH:MM. Wrong user input comes back as a TAttendanceCheck naming a field, while a
 * bad value reaching the lower routines directly raises EConvertError. No state is kept between
 * calls; everything travels in the input, figures and record structs.
 */
#include "attendance/core/Attendance.h"

#include "attendance/core/AttendanceTexts.h"
#include "calendar/core/SolarDate.h"
#include "calendar/core/SolarDay.h"
#include "common/Errors.h"
#include "leave/core/AbsenceRows.h"
#include "schedule/core/Durations.h"
#include "schedule/core/HolyDay.h"
#include "schedule/core/ScheduleTexts.h"
#include "schedule/core/WorkingShift.h"

using namespace AttendanceText;

namespace {

int solarDateToInt(const QString &date)
{
    // Tested before converting, so a text that is no program date raises an error carrying the
    // column, the value and the permitted years instead of reaching intDate.
    if (!IsProgramDate(date))
        throw EConvertError(QStringLiteral("'%1' is not a valid date").arg(date),
                            QStringLiteral("«%1»: «%2» روزی از سال های %3 تا %4 شمسی نیست (به شکل سال/ماه/روز)")
                                .arg(ColDate, date)
                                .arg(TSolarDay::FirstYear)
                                .arg(TSolarDay::LastYear));
    return intDate(date).toInt();
}

// Insert and edit both write through here, so a column added here reaches both. Some names differ
// between record and table: PersonalNameID goes to PersonalCode, EzafeKar to TotalEzafeKar,
// KasreKar to TotalKasrKar. The special-day flag comes separately because the record holds only
// Status.
void setRowValues(TQuery &q, const TAttendanceMaper &m, bool specialDay)
{
    q.setValue(QStringLiteral("PersonalCode"), m.PersonalNameID);
    q.setValue(QStringLiteral("Date"), m.Date);
    q.setValue(QStringLiteral("intDate"), m.intDate);
    q.setValue(QStringLiteral("WeekDay"), m.WeekDay);
    q.setValue(QStringLiteral("WorkingTimeID"), m.WorkingTimeID);
    q.setValue(QStringLiteral("WorkingShiftID"), m.WorkingShiftID);
    q.setValue(QStringLiteral("ArrivalTime1"), m.ArrivalTime1);
    q.setValue(QStringLiteral("ExitTime1"), m.ExitTime1);
    q.setValue(QStringLiteral("TimeDiff1"), m.TimeDiff1);
    q.setValue(QStringLiteral("ArrivalTime2"), m.ArrivalTime2);
    q.setValue(QStringLiteral("ExitTime2"), m.ExitTime2);
    q.setValue(QStringLiteral("TimeDiff2"), m.TimeDiff2);
    q.setValue(QStringLiteral("ArrivalTime3"), m.ArrivalTime3);
    q.setValue(QStringLiteral("ExitTime3"), m.ExitTime3);
    q.setValue(QStringLiteral("TimeDiff3"), m.TimeDiff3);
    q.setValue(QStringLiteral("TimeAttendance"), m.TimeAttendance);
    q.setValue(QStringLiteral("TotalEzafeKar"), m.EzafeKar);
    q.setValue(QStringLiteral("TotalKasrKar"), m.KasreKar);
    q.setValue(QStringLiteral("Status"), m.Status);
    q.setValue(QStringLiteral("StatusSpecificTime"), specialDay);
}

} // namespace

TShiftLengths ShiftLengthsOf(TDM &dm, int workingShiftId)
{
    const auto shift = WorkShiftOf(dm, workingShiftId);
    if (!shift)
        return {};
    // Filled by position: the order must follow the fields of TShiftLengths. All four are texts,
    // so a swap would compile unnoticed.
    return {shift->TimeDiff, shift->TimeDiffSpecific, shift->EntryTime, shift->ExitTime};
}

// Counts all three pairs without looking at PairTicked, so a caller must first set unused pairs to
// 00:00, as SaveAttendance does.
TAttendanceFigures ComputeAttendance(const TAttendanceInput &input)
{
    solarDateToInt(input.Date); // a date box without a valid date stops here
    TAttendanceFigures f;
    int total = 0;
    for (int k = 0; k < 3; ++k) {
        const int in = TimeOfDayMinutes(input.Arrival[k]);
        const int out = TimeOfDayMinutes(input.Exit[k]);
        const int length = MinutesBetween(in, out);
        f.TimeDiff[k] = TimeOfDayText(length);
        total += length;
    }
    // The total is a time of day: 24 hours or more start again from 00:00.
    f.TimeAttendance = TimeOfDayText(total);

    // A shift without a length is measured against the day's own total, so on an ordinary day both
    // overtime and shortfall come out as 00:00.
    f.strTime = input.strTime.trimmed().isEmpty() ? f.TimeAttendance : input.strTime;
    QString reference = f.strTime;
    if (input.SpecialDay) {
        // A special day has no such fallback: without a special length there is nothing to measure
        // against, so the computation stops.
        if (input.strTimeKhas.trimmed().isEmpty())
            throw EConvertError(QStringLiteral("'' is not a valid time"),
                                QStringLiteral("«%1» و «%2» این شیفت خالی است؛ آن ها را در پنجره شیفت ها وارد کنید")
                                    .arg(ScheduleText::ColEntryTimeSpecific, ScheduleText::ColExitTimeSpecific));
        reference = input.strTimeKhas;
    }
    // Example: 08:00-12:00 and 13:00-17:30 give 240 + 270 = 510 minutes, 08:30. Against a length
    // of 08:00 (480) the overtime is 00:30 and the shortfall 00:00. At most one of the two differs
    // from 00:00.
    const int t = TimeOfDayMinutes(f.TimeAttendance);
    const int s = TimeOfDayMinutes(reference);
    f.EzafeKar = t > s ? TimeOfDayText(t - s) : EmptyAttendanceTime;
    f.KasreKar = t < s ? TimeOfDayText(s - t) : EmptyAttendanceTime;
    return f;
}

// "00:00" passes because "00" sorts after its own prefix "0". "8:00" fails because its first two
// characters, "8:", sort after "24", and " 8:00" fails because a blank sorts before "0". Times
// should therefore be in HH:MM form before they get here; CheckAttendanceBoxes does that in a
// save.
bool AttendanceTimeTextAccepted(const QString &time)
{
    // Compared as texts, the way the boxes are read: a one-digit hour leaves a blank in front.
    const QString hour = time.left(2);
    const QString minute = time.mid(3, 2);
    return hour > QStringLiteral("0") && hour <= QStringLiteral("24") && !(minute < QStringLiteral("0"))
        && !(minute > QStringLiteral("59"));
}

// With exceptId 0 the last condition excludes nothing, which relies on no row having ID 0.
bool DayRecorded(TDM &dm, int personalCode, int intDate, int workingTimeId, int workingShiftId, int exceptId)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Attendance_tbl WHERE PersonalCode = ? AND intDate = ? "
                                    "AND WorkingTimeID = ? AND WorkingShiftID = ? AND ID <> ?"),
                     {personalCode, intDate, workingTimeId, workingShiftId, exceptId})
               .toInt()
        > 0;
}

// Leave and mission share one look-up and differ only in the subject passed, so a change to the
// covering rule belongs in DailyAbsenceCovers.
bool DailyLeaveCovers(TDM &dm, int personalCode, int intDate, int workingTimeId, int workingShiftId)
{
    return DailyAbsenceCovers(dm, TAbsenceSubject::Leave, personalCode, intDate, workingTimeId, workingShiftId);
}

bool DailyMissionCovers(TDM &dm, int personalCode, int intDate, int workingTimeId, int workingShiftId)
{
    return DailyAbsenceCovers(dm, TAbsenceSubject::Mission, personalCode, intDate, workingTimeId, workingShiftId);
}

TAttendanceCheck ValidationAttendanceValues(const TAttendanceInput &input)
{
    using namespace AttendanceFields;
    if (input.PersonalCode == 0)
        return {MsgChoosePerson, Person};
    if (input.WorkingTimeID == 0)
        return {MsgChoosePeriod, WorkingTime};
    if (input.WorkingShiftID == 0)
        return {MsgChooseShift, WorkingShift};
    // All six texts are tested, unticked pairs included, before the next loop converts any of them
    // to minutes.
    for (int k = 0; k < 3; ++k) {
        if (!AttendanceTimeTextAccepted(input.Arrival[k]))
            return {MsgWrongTime, Arrival[k]};
        if (!AttendanceTimeTextAccepted(input.Exit[k]))
            return {MsgWrongTime, Exit[k]};
    }
    // Only ticked pairs count here, since an unused pair holds 00:00 twice. A pair ticked but left
    // at 00:00-00:00 is refused at this point, with its arrival named as the field.
    for (int k = 0; k < 3; ++k)
        if (input.PairTicked[k] && TimeOfDayMinutes(input.Arrival[k]) == TimeOfDayMinutes(input.Exit[k]))
            return {MsgEqualTimes, Arrival[k]};
    if (!input.PairTicked[0])
        return {MsgFirstPairRequired, Pair[0]};
    return {};
}

TAttendanceCheck ValidationAttendance(TDM &dm, TFormMode mode, const TAttendanceInput &input, int editedId)
{
    using namespace AttendanceFields;
    TAttendanceCheck values = ValidationAttendanceValues(input);
    // The look-ups below need a chosen person, period and shift, so they are skipped when the
    // window's own values fail.
    if (!values.passed())
        return values;
    const int day = solarDateToInt(input.Date);
    // One row per person, day, period and shift: a new row may not add a second one, and an
    // edit may not move its row onto a day another row already holds.
    if (DayRecorded(dm, input.PersonalCode, day, input.WorkingTimeID, input.WorkingShiftID,
                    mode == fmEdit ? editedId : 0))
        return {MsgDayRecorded, Date};
    if (DailyLeaveCovers(dm, input.PersonalCode, day, input.WorkingTimeID, input.WorkingShiftID))
        return {MsgDailyLeave, Date};
    if (DailyMissionCovers(dm, input.PersonalCode, day, input.WorkingTimeID, input.WorkingShiftID))
        return {MsgDailyMission, Date};
    return {};
}

int StatusResult(TDM &dm, int workingTimeId, int workingShiftId, int intDate, bool specialDay)
{
    // The && skips the holiday query on a special day, where its answer could not change the
    // result.
    return StatusOfDay(specialDay, !specialDay && IsHoliday(dm, workingTimeId, workingShiftId, intDate));
}

int StatusOfDay(bool specialDay, bool holiday)
{
    // Special is tested first, so a special day that falls on a holiday gives 1, not 2.
    if (specialDay)
        return 1;
    return holiday ? 2 : 0;
}

TAttendanceMaper MakeAttendanceMaper(const TAttendanceInput &input, const TAttendanceFigures &figures, int status,
                                     bool holiday)
{
    TAttendanceMaper m;
    m.ArrivalTime1 = input.Arrival[0];
    m.ExitTime1 = input.Exit[0];
    m.ArrivalTime2 = input.Arrival[1];
    m.ExitTime2 = input.Exit[1];
    m.ArrivalTime3 = input.Arrival[2];
    m.ExitTime3 = input.Exit[2];
    m.Date = input.Date;
    m.TimeDiff1 = figures.TimeDiff[0];
    m.TimeDiff2 = figures.TimeDiff[1];
    m.TimeDiff3 = figures.TimeDiff[2];
    m.TimeAttendance = figures.TimeAttendance;
    m.EzafeKar = figures.EzafeKar;
    // Only the shortfall is dropped. Four hours worked against 08:00 would be 04:00 short but is
    // stored as 00:00 on a holiday; overtime stays as computed.
    m.KasreKar = holiday ? EmptyAttendanceTime : figures.KasreKar;
    m.WorkingTimeID = input.WorkingTimeID;
    m.WorkingShiftID = input.WorkingShiftID;
    m.PersonalNameID = input.PersonalCode;
    // The numeric date and the weekday are both derived from the same text, so the three date
    // columns of a row agree.
    m.intDate = solarDateToInt(input.Date);
    m.WeekDay = SolarWeekdayName(input.Date);
    m.Status = status;
    return m;
}

int InsertAttendance(TDM &dm, const TAttendanceMaper &maper, bool specialDay)
{
    auto q = dm.borrowQry1();
    // Matches no row on purpose: the query is opened only to get the table's columns for append.
    q->setSql(QStringLiteral("SELECT * FROM Attendance_tbl WHERE ID = 0"));
    q->open();
    q->append();
    setRowValues(*q, maper, specialDay);
    q->post();
    // Read after post, from the row just written, since the ID is not among the values set here.
    return int(q->asInteger(QStringLiteral("ID")));
}

void EditAttendance(TDM &dm, int id, const TAttendanceMaper &maper, bool specialDay)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM Attendance_tbl WHERE ID = %1").arg(id));
    q->open();
    // The row may have been deleted since the window loaded it; without this test there would be
    // no row to edit.
    if (q->isEmpty())
        throw EDatabaseError(QStringLiteral("The attendance row %1 no longer exists").arg(id), ERecordGone().message());
    q->edit();
    setRowValues(*q, maper, specialDay);
    q->post();
}

QString AttendanceLengthQuestion(TDM &dm, const TAttendanceInput &input)
{
    const TShiftSpan shift = ShiftSpanOf(dm, input.WorkingShiftID);
    qint64 total = 0;
    for (int k = 0; k < 3; ++k) {
        // An unticked pair is neither questioned nor counted.
        if (!input.PairTicked[k])
            continue;
        const QString pair =
            UnusualIntervalQuestion(input.Arrival[k], input.Exit[k], shift, 0, ScheduleText::LimitWorkingDay);
        // The first odd pair ends the search, so the user gets one question at most.
        if (!pair.isEmpty())
            return pair;
        total += MinutesBetween(input.Arrival[k], input.Exit[k]);
    }
    // Catches days whose pairs look normal one by one: 06:00-15:00 and 15:00-23:00 make 540 + 480
    // = 1020 minutes, above the limit of 960. This sum does not wrap at 24 hours as the stored
    // total does.
    return LongLengthQuestion(total, LongestWorkingDayMinutes, ScheduleText::LimitWorkingDay);
}

TAttendanceCheck CheckAttendanceBoxes(TAttendanceInput &input)
{
    using namespace AttendanceFields;
    bool dateRead = false;
    try {
        // The length is tested first, so a date without its leading zeros, such as 1403/1/5, is
        // refused before the calendar is asked.
        dateRead = input.Date.size() == 10 && Date_IsValidDate(input.Date, dbSolar);
    } catch (const RostivalError &) {
        dateRead = false; // not even digits where the numbers go
    }
    if (!dateRead)
        return {MsgWrongDate + u'\n' + DetailWrongDate.arg(LblDate, input.Date), Date};
    const QString pairLabel[3] = {LblPair1, LblPair2, LblPair3};
    for (int k = 0; k < 3; ++k) {
        // Pointers let the loop rewrite each box in place. If parsing throws, the assignment never
        // happens, so *time still holds the typed text for the message.
        for (QString *time : {&input.Arrival[k], &input.Exit[k]}) {
            try {
                *time = TimeOfDayText(TimeOfDayMinutes(*time));
            } catch (const EConvertError &) {
                // Comparing addresses, not texts, tells which box failed even when both hold the
                // same text.
                const bool arrival = time == &input.Arrival[k];
                const QString box = pairLabel[k] + QStringLiteral("، ") + (arrival ? LblFromHour : LblToHour).trimmed();
                return {MsgWrongTime + u'\n' + DetailWrongTime.arg(box, *time), arrival ? Arrival[k] : Exit[k]};
            }
        }
    }
    // ComputeAttendance would throw for this same case; catching it here gives a message tied to a
    // field.
    if (input.SpecialDay && input.strTimeKhas.trimmed().isEmpty())
        return {MsgNoSpecialLength, SpecialDay};
    return {};
}

TAttendanceSave SaveAttendance(TDM &dm, TFormMode mode, const TAttendanceInput &input, int editedId,
                               const TConfirm &confirm)
{
    TAttendanceInput in = input;
    TAttendanceSave result;
    // Unticked pairs are stored unused, whatever their boxes hold.
    for (int k = 0; k < 3; ++k)
        if (!in.PairTicked[k]) {
            // Done before the boxes are checked, so leftover text in an unticked pair cannot block
            // the save.
            in.Arrival[k] = EmptyAttendanceTime;
            in.Exit[k] = EmptyAttendanceTime;
        }
    result.check = CheckAttendanceBoxes(in);
    if (!result.check.passed())
        return result;
    const TAttendanceFigures figures = ComputeAttendance(in);
    in.strTime = figures.strTime;
    // Asked before the transaction, so no lock is held while the user thinks; the checks run
    // again inside it.
    result.check = ValidationAttendance(dm, mode, in, editedId);
    if (!result.check.passed())
        return result;
    const QString question = AttendanceLengthQuestion(dm, in);
    // An empty confirm counts as a no, so a caller that cannot ask never writes an unusual day.
    if (!question.isEmpty() && !(confirm && confirm(question))) {
        result.declined = true;
        return result;
    }
    // Checked and written in one transaction holding the person's days, so a leave or mission
    // saved at the same moment elsewhere is either seen by the check or sees this row.
    dm.transaction([&] {
        // The lock must come before the second validation; otherwise another save could slip in
        // between the check and the write.
        dm.lockPersonDays(in.PersonalCode);
        result.check = ValidationAttendance(dm, mode, in, editedId);
        // Leaves only the lambda. The failed check is already in result, and id stays 0.
        if (!result.check.passed())
            return;
        const int day = solarDateToInt(in.Date);
        // Looked up even on a special day, unlike in StatusResult, because the record also needs
        // it to drop the shortfall.
        const bool holiday = IsHoliday(dm, in.WorkingTimeID, in.WorkingShiftID, day);
        const int status = StatusOfDay(in.SpecialDay, holiday);
        const TAttendanceMaper maper = MakeAttendanceMaper(in, figures, status, holiday);
        if (mode == fmEdit) {
            EditAttendance(dm, editedId, maper, in.SpecialDay);
            result.id = editedId;
        } else {
            result.id = InsertAttendance(dm, maper, in.SpecialDay);
        }
    });
    return result;
}

std::array<bool, 3> PairTicksOf(const std::array<QString, 3> &arrival, const std::array<QString, 3> &exit)
{
    auto used = [&](int k) {
        return arrival[k].trimmed() != EmptyAttendanceTime || exit[k].trimmed() != EmptyAttendanceTime;
    };
    // The first pair follows the second because a save requires it ticked. Arrivals 00:00, 13:00,
    // 00:00 with exits 00:00, 17:00, 00:00 give true, true, false. The third pair has no such
    // effect.
    return {used(0) || used(1), used(1), used(2)};
}

QString StatusName(int status)
{
    switch (status) {
    case 0: return StatusNormal;
    case 1: return StatusSpecial;
    case 2: return StatusHolidayWorked;
    default: return {};
    }
}
