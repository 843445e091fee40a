/*
 * Works out one person's status for each day of a range, one query at a time, and keeps the result
 * in TempTable. Run calls the daily steps in a fixed order, and they pass data to each other
 * through member fields, not parameters. StatusDay gathers one code character per finding, GetTime
 * turns the gathered times into overtime or deficit, and StatusResult replaces the codes with
 * words before the row is inserted. Rows then reads the table back, and FillLabels totals it with
 * the day counts left by Run, so both belong after a Run on the same object.
 */
#pragma once
// The day-by-day evaluation written step for step as the program's daily status rules read:
// one holiday look-up, one attendance look-up, one shift look-up, two leave and two mission
// look-ups and one appended scratch row per day, all through the scratch table TempTable.
// Tests compare the set-based engine with it; the daily benchmark races the two.
//
// It differs from the rules as first written in two places: several hourly leaves (or
// missions) on one day add up (`sumHourly`, on by default; off gives the last record's time),
// and a holiday has no deficit (working on a day off is never charged).
#include "app/core/DataModule.h"
#include "attendance/core/DailyStatusEngine.h"
#include "calendar/core/SolarDate.h"
#include "schedule/core/Durations.h"

#include <QStringList>

class TDailyStatusReference {
public:
    explicit TDailyStatusReference(TDM &dm, bool sumHourly = true) : m_dm(dm), m_sumHourly(sumHourly) {}

    // Grows with every statement this object executes, including the read in Rows, and is not
    // reset by Run. To measure one run, take the difference or use a new object.
    int statementCount() const { return m_statements; }
    int SumLeaveDay = 0;
    int SumMissionDay = 0;

    // Empties TempTable and appends one row per day; a malformed time stops it where it is
    // (EConvertError), with the rows appended so far left in TempTable.
    void Run(qint64 person, int period, int shift, const QString &from, const QString &to)
    {
        m_person = person;
        m_period = period;
        m_shift = shift;
        exec(QStringLiteral("Delete from TempTable"));
        // Moving by 0 days passes both bounds through the function that also makes the later
        // dates, so the loop compares texts from one source.
        DateFrom = Date_MoveDate(from, 0, dbSolar);
        DateTo = Date_MoveDate(to, 0, dbSolar);
        SumMissionDay = 0;
        SumLeaveDay = 0;
        // The comparison is on text, which follows the calendar because year, month and day are
        // zero-padded and in that order. If from is after to, TempTable stays empty.
        while (DateFrom <= DateTo) {
            // The order matters: HoliDay starts a new StatusDay and the next three steps append to
            // it, GetTime needs their times, and StatusResult may override the TimeSheetID that
            // GetTime sets.
            HoliDay();
            Attendance();
            Leave();
            Mission();
            GetTime();
            StatusResult();
            InsertResult();
            DateFrom = Date_MoveDate(DateFrom, 1, dbSolar);
        }
    }

    // The rows of TempTable in key order, with the daily marks taken from the status words.
    QVector<DailyStatusRow> Rows()
    {
        TQuery q(m_dm);
        // Key order is the order of insertion, and therefore the order of days.
        q.setSql(QStringLiteral("SELECT * FROM TempTable ORDER BY TempTableID"));
        q.open();
        ++m_statements;
        QVector<DailyStatusRow> rows;
        for (; !q.eof(); q.next()) {
            DailyStatusRow r;
            r.PersonalCode = q.asInteger(QStringLiteral("PersonalCode"));
            r.RegisterDate = q.asString(QStringLiteral("RegisterDate"));
            r.WeekDay = q.asString(QStringLiteral("WeekDay"));
            r.Status = q.asString(QStringLiteral("Status"));
            r.TimeSheetID = int(q.asInteger(QStringLiteral("TimeSheetID")));
            r.ArrivalTime1 = q.asString(QStringLiteral("ArrivalTime1"));
            r.ExitTime1 = q.asString(QStringLiteral("ExitTime1"));
            r.TimeDiff1 = q.asString(QStringLiteral("TimeDiff1"));
            r.ArrivalTime2 = q.asString(QStringLiteral("ArrivalTime2"));
            r.ExitTime2 = q.asString(QStringLiteral("ExitTime2"));
            r.TimeDiff2 = q.asString(QStringLiteral("TimeDiff2"));
            r.ArrivalTime3 = q.asString(QStringLiteral("ArrivalTime3"));
            r.ExitTime3 = q.asString(QStringLiteral("ExitTime3"));
            r.TimeDiff3 = q.asString(QStringLiteral("TimeDiff3"));
            r.TimeAttendance = q.asString(QStringLiteral("TimeAttendance"));
            r.EmpTotalLeave = q.asString(QStringLiteral("EmpTotalLeave"));
            r.EmpTotalMission = q.asString(QStringLiteral("EmpTotalMission"));
            r.OverTime = q.asString(QStringLiteral("OverTime"));
            r.OverTimeHoliday = q.asString(QStringLiteral("OverTimeHoliday"));
            r.LowTime = q.asString(QStringLiteral("LowTime"));
            // TempTable has no columns for these marks, so they are recovered by searching the
            // status text for the words of codes 6 and 8.
            r.dailyLeave = r.Status.contains(DailyStatusTexts::wordOfCode(u'6'));
            r.dailyMission = r.Status.contains(DailyStatusTexts::wordOfCode(u'8'));
            rows << r;
        }
        return rows;
    }

    // The totals over TempTable; the day counts of daily leave and missions are the run's.
    DailyTotals FillLabels()
    {
        // The engine's own totalling is applied to the rows read back, then the two day counts are
        // replaced by those that StatusResult kept during Run.
        DailyTotals t = TDailyStatusEngine::FillLabels(Rows());
        t.leaveDays = SumLeaveDay;
        t.missionDays = SumMissionDay;
        return t;
    }

private:
    QString day() const { return intDate(DateFrom); }

    void open(TQuery &q)
    {
        q.open();
        ++m_statements;
    }
    void exec(const QString &sql)
    {
        TQuery q(m_dm);
        q.setSql(sql);
        q.execSql();
        ++m_statements;
    }
    // The rows of the run's period, shift (and person) matching `condition` for the day.
    void lookUp(TQuery &q, const QString &table, const QString &condition, bool byPerson, int times = 1)
    {
        // Values must be bound in the order of the question marks: period, shift, the person if
        // asked for, then the day as often as the condition uses it. Sorting by key makes "first
        // record" mean the one with the lowest key.
        q.setSql(QStringLiteral("SELECT * FROM %1 WHERE WorkingTimeID = ? AND WorkingShiftID = ?%2 AND %3 ORDER BY %4")
                     .arg(table, byPerson ? QStringLiteral(" AND PersonalCode = ?") : QString(), condition,
                          table == u"aHoliday" ? QStringLiteral("HoliDayID") : QStringLiteral("ID")));
        q.addBindValue(m_period);
        q.addBindValue(m_shift);
        if (byPerson)
            q.addBindValue(m_person);
        for (int i = 0; i < times; ++i)
            q.addBindValue(day().toInt());
        open(q);
    }

    void HoliDay()
    {
        // StatusDay still holds the previous day's words at this point, so it must be emptied
        // before new codes are appended.
        StatusDay.clear();
        TimeSheetID.clear();
        Tatil = false;
        TQuery q(m_dm);
        lookUp(q, QStringLiteral("aHoliday"), QStringLiteral("intDateHoliday = ?"), false);
        if (!q.isEmpty()) {
            StatusDay = QStringLiteral("1");
            Tatil = true;
        }
    }

    void Attendance()
    {
        // Two absence flags are needed: a leave or mission record clears gheybat, while gheybat1
        // stays true for a day without an attendance row, and GetTime relies on that.
        gheybat1 = false;
        TQuery q(m_dm);
        lookUp(q, QStringLiteral("Attendance_tbl"), QStringLiteral("intDate = ?"), true);
        // specificTime changes only when a row gives a non-null value; otherwise the earlier
        // choice stays in force for GetShiftTime.
        if (!q.isEmpty() && !q.isNull(QStringLiteral("StatusSpecificTime"))) {
            specificTime = q.asBoolean(QStringLiteral("StatusSpecificTime"));
            if (specificTime)
                StatusDay += u'0';
        }
        if (!q.isEmpty()) {
            gheybat = false;
            // kTimeColumns and times() list the nine values in the same order, so index i names a
            // column and its field.
            for (int i = 0; i < 9; ++i)
                *times()[i] = q.asString(QString::fromLatin1(kTimeColumns[i]));
            // The stored total is taken as it is and not added up from the pairs, so a row whose
            // total disagrees with its pairs is judged by the total.
            TimeAttendance = q.asString(QStringLiteral("TimeAttendance"));
            EmpTotalLeave = kZero();
            EmpTotalMission = kZero();
            // Codes build up in order of discovery: a holiday worked with specific hours reads
            // "103" here, before leave and missions add theirs.
            StatusDay += u'3';
        } else {
            gheybat = true;
            gheybat1 = true;
            for (QString *t : times())
                *t = kZero();
            TimeAttendance = EmpTotalLeave = EmpTotalMission = OverTime = OverTimeHoliDay = LowTime = kZero();
        }
        GetShiftTime();
    }

    void GetShiftTime()
    {
        TQuery q(m_dm);
        q.setSql(QStringLiteral("SELECT * FROM WorkingShift_tbl WHERE WorkingTimeID = ? AND WorkingShiftID = ?"));
        q.addBindValue(m_period);
        q.addBindValue(m_shift);
        open(q);
        // A missing shift or an empty duration counts as "00:00", so any time present on such a
        // day is above the shift length.
        ShiftTime = q.isEmpty() ? QString()
                                : q.asString(specificTime ? QStringLiteral("TimeDiffSpecific") : QStringLiteral("TimeDiff"));
        if (ShiftTime.isEmpty())
            ShiftTime = kZero();
    }

    // Leave (or missions): hourly records of the day, then the first daily record covering it.
    void LeaveOrMission(const QString &table, const QString &dayColumn, QChar hourCode, QChar dayCode,
                        QString &total)
    {
        TQuery q(m_dm);
        lookUp(q, table, dayColumn + QStringLiteral(" = ?"), true);
        if (!q.isEmpty()) {
            gheybat = false;
            int sum = 0;
            for (; !q.eof(); q.next()) {
                // One code per record, so two hourly leaves add "55" and their word appears twice
                // in the status.
                StatusDay += hourCode;
                if (m_sumHourly) {
                    // With "01:30" and "02:00" the sum goes from 90 to 210 minutes and total is
                    // rewritten each time. Without summing, the last record by ID wins. A
                    // malformed duration throws here only when summing; otherwise it surfaces in
                    // GetTime.
                    sum += ::GetMinute(q.asString(QStringLiteral("THour")));
                    total = ::GetHour(sum);
                } else {
                    total = q.asString(QStringLiteral("THour"));
                }
            }
        }
        // The day is bound twice, once for each end of the range. When several daily records cover
        // the day, only the one with the lowest ID is used.
        lookUp(q, table, QStringLiteral("intFromDate <= ? AND intToDate >= ?"), true, 2);
        if (q.isEmpty())
            return;
        q.first();
        gheybat = false;
        const QString to = q.asString(QStringLiteral("ToDate"));
        // Walks the range by its text dates until it meets the day. Each date occurs once, so a
        // record adds at most one day code.
        for (QString d = q.asString(QStringLiteral("FromDate")); d <= to; d = Date_MoveDate(d, 1, dbSolar)) {
            if (d == DateFrom) {
                StatusDay += dayCode;
                // A daily record replaces the day's presence and the hourly time already in total.
                // A daily mission does not touch EmpTotalLeave, because total is then
                // EmpTotalMission. LowTime and OverTime are set again by GetTime.
                total = LowTime = OverTime = TimeAttendance = kZero();
            }
        }
    }
    void Leave() { LeaveOrMission(QStringLiteral("Leave_tbl"), QStringLiteral("intLeaveDate"), u'5', u'6', EmpTotalLeave); }
    void Mission()
    {
        LeaveOrMission(QStringLiteral("Mission_tbl"), QStringLiteral("intMissionDate"), u'7', u'8', EmpTotalMission);
    }

    void GetTime()
    {
        // Leave and missions count as time worked. Presence of 07:00 with 00:30 of leave is 450
        // minutes; against a shift of 480 that leaves a deficit of 30.
        const qint64 s = ::GetMinute(TimeAttendance) + ::GetMinute(EmpTotalMission) + ::GetMinute(EmpTotalLeave);
        const qint64 d = ::GetMinute(ShiftTime);
        if (s > d) {
            LowTime = kZero();
            OverTime = ::GetHour(s - d) + QStringLiteral(":00");
        }
        if (s < d) {
            LowTime = ::GetHour(d - s) + QStringLiteral(":00");
            OverTime = kZero();
        }
        // Without an attendance row there is neither deficit nor overtime, even if hourly leave
        // alone is shorter than the shift.
        if (s == d || gheybat1)
            LowTime = OverTime = kZero();
        // On a holiday the overtime moves to its own field. It must be copied before OverTime is
        // set to zero, or it would be lost.
        if (Tatil) {
            LowTime = kZero();
            OverTimeHoliDay = OverTime;
            OverTime = kZero();
            TimeSheetID = QStringLiteral("2");
        } else {
            OverTimeHoliDay = kZero();
            TimeSheetID = QStringLiteral("1");
        }
    }

    void StatusResult()
    {
        QString output, word;
        for (QChar c : StatusDay) {
            // After the loop word holds the word of the last code and is empty if there were no
            // codes. The test for absence below depends on that.
            word = DailyStatusTexts::wordOfCode(c);
            if (c == u'6')
                ++SumLeaveDay;
            if (c == u'8')
                ++SumMissionDay;
            output += word + QStringLiteral(" - ");
        }
        // Removes the separator after the last word; an empty text stays empty.
        output.chop(3);
        // A holiday without attendance has code 1 and so a word, which keeps it from being
        // reported as absence.
        if (word.isEmpty() && gheybat) {
            output = DailyStatusTexts::absence();
            TimeSheetID = QStringLiteral("4");
        }
        // The whole text must match, so only a holiday with no other finding gets 3; with further
        // words it keeps the 2 set by GetTime.
        if (output == DailyStatusTexts::holiday())
            TimeSheetID = QStringLiteral("3");
        if (output == DailyStatusTexts::holidayOrdinary())
            output = DailyStatusTexts::holidayWorked();
        // From here on StatusDay holds words instead of codes, so this step can run only once per
        // day.
        StatusDay = output;
    }

    void InsertResult()
    {
        TQuery q(m_dm);
        // The columns are grouped by kind, three arrivals, three exits, three lengths, unlike the
        // pair-by-pair order of times(). The list of values below must follow this order exactly.
        q.setSql(QStringLiteral(
            "INSERT INTO TempTable (RegisterDate, Status, PersonalCode, WeekDay, ArrivalTime1, ArrivalTime2, "
            "ArrivalTime3, ExitTime1, ExitTime2, ExitTime3, TimeDiff1, TimeDiff2, TimeDiff3, TimeAttendance, "
            "EmpTotalLeave, EmpTotalMission, OverTimeHoliday, OverTime, LowTime, TimeSheetID) "
            "VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        // The weekday number starts at 1 and the array of names at 0.
        const QString weekDay = IRDaysOfWeek[SolarDayOfWeek(DateFrom) - 1];
        // The five-character columns keep the first five characters, as a narrow column does.
        for (const QVariant &v : QVariantList{DateFrom, StatusDay, m_person, weekDay, ArrivalTime1, ArrivalTime2,
                                              ArrivalTime3, ExitTime1, ExitTime2, ExitTime3, TimeDiff1,
                                              TimeDiff2, TimeDiff3, TimeAttendance, EmpTotalLeave,
                                              EmpTotalMission, OverTimeHoliDay.left(5), OverTime,
                                              LowTime.left(5), TimeSheetID.toInt()})
            q.addBindValue(v);
        q.execSql();
        ++m_statements;
    }

    static QString kZero() { return QStringLiteral("00:00"); }
    static constexpr const char *kTimeColumns[9] = {"ArrivalTime1", "ExitTime1", "TimeDiff1",
                                                    "ArrivalTime2", "ExitTime2", "TimeDiff2",
                                                    "ArrivalTime3", "ExitTime3", "TimeDiff3"};
    // The pointers lead to this object's own fields, so writing through them sets ArrivalTime1 and
    // the others directly.
    std::array<QString *, 9> times()
    {
        return {&ArrivalTime1, &ExitTime1, &TimeDiff1, &ArrivalTime2, &ExitTime2,
                &TimeDiff2, &ArrivalTime3, &ExitTime3, &TimeDiff3};
    }

    TDM &m_dm;
    bool m_sumHourly;
    int m_statements = 0;
    qint64 m_person = 0;
    int m_period = 0, m_shift = 0;

    // TimeSheetID is kept as text during the day and becomes a number when the row is inserted.
    // ShiftTime is read again for each day, since the choice between ordinary and specific hours
    // can change.
    QString DateFrom, DateTo, StatusDay, TimeSheetID, ShiftTime;
    bool Tatil = false, gheybat = false, gheybat1 = false, specificTime = false;
    QString ArrivalTime1, ArrivalTime2, ArrivalTime3, ExitTime1, ExitTime2, ExitTime3;
    QString TimeDiff1, TimeDiff2, TimeDiff3, TimeAttendance;
    QString EmpTotalLeave, EmpTotalMission, OverTime, OverTimeHoliDay, LowTime;
};
