/*
 * Stores and reads work shifts, and judges whether the times entered for a shift or for a record
 * under it are plausible. For a save, ComputeShiftLengths fills the two lengths into the record,
 * the checks name the first box at fault, and InsertWorkingShift or EditWorkingShift writes the
 * values through the shared setColumns. The checks return their result instead of showing it,
 * while a time that cannot be converted raises unless the method catches it. Other subsystems read
 * shifts as TWorkShift values, which all come from one column list and one row reader.
 */
#include "schedule/core/WorkingShift.h"

#include "app/core/RecordWrite.h"

#include "schedule/core/Durations.h"
#include "schedule/core/ScheduleTexts.h"

// Converts all four times before it assigns a length, so a time that raises leaves both lengths as
// they were. An exit before the entry counts into the next day: 08:00 to 07:00 is 480 to 420
// minutes and gives 23 hours.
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
    // Skips the character at index 2; the separator itself is not compared.
    const QString minute = time.mid(3, 2);
    // Text order, not number order: "00" passes because it is longer than "0" and so sorts after
    // it, while " 8" fails because a blank sorts before the digits. An empty minute part sorts
    // before "0" and fails too.
    return hour > QStringLiteral("0") && hour <= QStringLiteral("24") && !(minute < QStringLiteral("0"))
        && !(minute > QStringLiteral("59"));
}

TCheck ValidationWorkingShift(const TWorkingShiftMaper &maper)
{
    if (maper.Title.isEmpty())
        return TCheck::fail(ScheduleText::MsgTitleRequired, WorkingShiftFields::Title);
    // Pairs of pointers into the record and to the field names, so no text is copied. The order is
    // the order of the checks, and so decides which box is named when several are wrong.
    const std::pair<const QString *, const QString *> times[] = {
        {&maper.EntryTime, &WorkingShiftFields::EntryTime},
        {&maper.ExitTime, &WorkingShiftFields::ExitTime},
        {&maper.EntryTimeSpecific, &WorkingShiftFields::EntryTimeSpecific},
        {&maper.ExitTimeSpecific, &WorkingShiftFields::ExitTimeSpecific},
    };
    for (const auto &[time, control] : times)
        if (!ShiftTimeTextAccepted(*time))
            return TCheck::fail(ScheduleText::MsgWrongTime, *control);
    return TCheck::pass();
}

TCheck CheckShiftTimesOfDay(const TWorkingShiftMaper &maper)
{
    const std::pair<const QString *, const QString *> times[] = {
        {&maper.EntryTime, &WorkingShiftFields::EntryTime},
        {&maper.ExitTime, &WorkingShiftFields::ExitTime},
        {&maper.EntryTimeSpecific, &WorkingShiftFields::EntryTimeSpecific},
        {&maper.ExitTimeSpecific, &WorkingShiftFields::ExitTimeSpecific},
    };
    for (const auto &[time, control] : times) {
        try {
            // Called only for the exception it may raise; the minutes are not needed here.
            TimeOfDayMinutes(*time);
        } catch (const RostivalError &) {
            return TCheck::fail(ScheduleText::MsgWrongTime, *control);
        }
    }
    return TCheck::pass();
}

namespace {

// The columns that an insert and an edit have in common. WorkingTimeID is left out so that an edit
// cannot move a shift to another period; the insert sets it itself.
void setColumns(TQuery &q, const TWorkingShiftMaper &m)
{
    q.setValue(QStringLiteral("Title"), m.Title);
    q.setValue(QStringLiteral("EntryTime"), m.EntryTime);
    q.setValue(QStringLiteral("ExitTime"), m.ExitTime);
    q.setValue(QStringLiteral("TimeDiff"), m.TimeDiff);
    q.setValue(QStringLiteral("EntryTimeSpecific"), m.EntryTimeSpecific);
    q.setValue(QStringLiteral("ExitTimeSpecific"), m.ExitTimeSpecific);
    q.setValue(QStringLiteral("TimeDiffSpecific"), m.TimeDiffSpecific);
    q.setValue(QStringLiteral("Description"), m.Description);
}

} // namespace

int InsertWorkingShift(TDM &dm, const TWorkingShiftMaper &maper)
{
    return int(InsertRecord(dm, QStringLiteral("WorkingShift_tbl"), QStringLiteral("WorkingShiftID"), [&](TQuery &q) {
        q.setValue(QStringLiteral("WorkingTimeID"), maper.WorkingTimeID);
        setColumns(q, maper);
    }));
}

void EditWorkingShift(TDM &dm, int workingShiftId, const TWorkingShiftMaper &maper)
{
    // The period of a shift is not changed by an edit.
    UpdateRecord(dm, QStringLiteral("WorkingShift_tbl"), QStringLiteral("WorkingShiftID"), workingShiftId,
                 [&](TQuery &q) { setColumns(q, maper); });
}

std::optional<TShiftTimes> ShiftTimesOf(TDM &dm, int workingTimeId, int workingShiftId)
{
    auto q = dm.borrowQry1();
    // Both values are ints, so putting them into the SQL text needs no quoting. Asking for the
    // period as well makes a shift of another period come back as nothing.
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

void OpenWorkingShiftList(TQuery &query)
{
    // The period's title gets its own name because s.* already brings a column called Title. The
    // left join keeps shifts whose period is 0 or has been deleted.
    query.setSql(QStringLiteral("SELECT s.*, t.Title AS WorkingTimeTitle FROM WorkingShift_tbl s "
                                "LEFT JOIN WorkingTime_tbl t ON t.WorkingTimeID = s.WorkingTimeID "
                                "ORDER BY s.WorkingShiftID"));
    query.open();
}

void DeleteWorkingShift(TDM &dm, int workingShiftId)
{
    dm.exec(QStringLiteral("DELETE FROM WorkingShift_tbl WHERE WorkingShiftID = ?"), {workingShiftId});
}

bool WorkingShiftExists(TDM &dm, int workingShiftId)
{
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM WorkingShift_tbl WHERE WorkingShiftID = ?"),
                     {workingShiftId})
               .toInt()
        > 0;
}

// The times and the stored length are read in separate try blocks, so an unreadable time does not
// lose a usable length, nor the other way round. `found` tells a missing shift from one whose
// values could not be read.
TShiftSpan ShiftSpanOf(TDM &dm, int workingShiftId)
{
    TShiftSpan span;
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT EntryTime, ExitTime, TimeDiff FROM WorkingShift_tbl WHERE WorkingShiftID = %1")
                  .arg(workingShiftId));
    q->open();
    if (q->isEmpty())
        return span;
    span.found = true;
    try {
        const int entry = TimeOfDayMinutes(q->asString(QStringLiteral("EntryTime")));
        const int exit = TimeOfDayMinutes(q->asString(QStringLiteral("ExitTime")));
        // Strictly earlier: a shift with equal entry and exit does not count as crossing midnight.
        span.crossesMidnight = exit < entry;
    } catch (const RostivalError &) {
        span.crossesMidnight = false;
    }
    try {
        span.lengthMinutes = GetMinute(q->asString(QStringLiteral("TimeDiff")));
    } catch (const RostivalError &) {
        span.lengthMinutes = 0;
    }
    return span;
}

QString LongLengthQuestion(qint64 minutes, qint64 limitMinutes, const QString &limitName)
{
    // A length equal to the limit raises no question; one minute more does.
    if (limitMinutes <= 0 || minutes <= limitMinutes)
        return {};
    return ScheduleText::QuestionTooLong.arg(GetHour(minutes), limitName);
}

QString UnusualIntervalQuestion(const QString &from, const QString &to, const TShiftSpan &shift,
                                qint64 limitMinutes, const QString &limitName)
{
    const int a = TimeOfDayMinutes(from);
    const int b = TimeOfDayMinutes(to);
    const int length = MinutesBetween(a, b);
    // Asked before the length limit, so an interval that is both past midnight and too long gets
    // this one question. With 08:00 to 07:00, a is 480 and b is 420, and a day shift is asked
    // about 23 hours; a night shift goes on to the limit. A shift that was not found has
    // crossesMidnight false and is treated as a day shift.
    if (a > b && !shift.crossesMidnight)
        return ScheduleText::QuestionPastMidnight.arg(TimeOfDayText(a), TimeOfDayText(b), GetHour(length));
    return LongLengthQuestion(length, limitMinutes, limitName);
}

namespace {

// Has to contain each column that shiftOfRow reads. Callers append their WHERE or ORDER BY with a
// leading blank.
const QString kShiftColumns = QStringLiteral(
    "SELECT WorkingShiftID, WorkingTimeID, Title, EntryTime, ExitTime, EntryTimeSpecific, ExitTimeSpecific, "
    "TimeDiff, TimeDiffSpecific FROM WorkingShift_tbl");

TWorkShift shiftOfRow(TQuery &q)
{
    auto text = [&](const char *column) { return q.asString(QLatin1String(column)); };
    // Filled by position, so the order here must match the members of TWorkShift; swapping two of
    // the text members would still compile.
    return {int(q.asInteger(QStringLiteral("WorkingShiftID"))),
            int(q.asInteger(QStringLiteral("WorkingTimeID"))),
            text("Title"),
            text("EntryTime"),
            text("ExitTime"),
            text("EntryTimeSpecific"),
            text("ExitTimeSpecific"),
            text("TimeDiff"),
            text("TimeDiffSpecific")};
}

// Opens the query itself: the SQL and its bound values have to be set before the call.
std::optional<TWorkShift> firstShift(TQuery &q)
{
    q.open();
    if (q.isEmpty())
        return std::nullopt;
    return shiftOfRow(q);
}

} // namespace

QVector<TWorkShift> ListWorkShifts(TDM &dm)
{
    QVector<TWorkShift> shifts;
    TQuery q(dm);
    q.setSql(kShiftColumns + QStringLiteral(" ORDER BY WorkingShiftID"));
    q.open();
    for (q.first(); !q.eof(); q.next())
        shifts.push_back(shiftOfRow(q));
    return shifts;
}

std::optional<TWorkShift> WorkShiftOf(TDM &dm, int workingShiftId)
{
    TQuery q(dm);
    q.setSql(kShiftColumns + QStringLiteral(" WHERE WorkingShiftID = ?"));
    q.addBindValue(workingShiftId);
    return firstShift(q);
}

std::optional<TWorkShift> WorkShiftOf(TDM &dm, int workingTimeId, int workingShiftId)
{
    TQuery q(dm);
    q.setSql(kShiftColumns + QStringLiteral(" WHERE WorkingShiftID = ? AND WorkingTimeID = ?"));
    // Bound in the order of the question marks: first the shift, then the period.
    q.addBindValue(workingShiftId);
    q.addBindValue(workingTimeId);
    return firstShift(q);
}

QString JoinWorkShift(const QString &alias, const QString &shiftColumn)
{
    // Both names go into the SQL as they are, so they must be valid identifiers, and the alias
    // must not be used elsewhere in the same statement.
    return QStringLiteral(" LEFT JOIN WorkingShift_tbl %1 ON %1.WorkingShiftID = %2").arg(alias, shiftColumn);
}
