/*
 * Works out, for each person and each day of a solar date range, the day's status, leave, mission,
 * overtime and deficit, and sums them into totals. It runs in two stages: Load reads the calendar,
 * shift, holidays, attendance and absences of all requested people into one DailySource, then
 * EvaluatePerson turns that into rows without touching the database. Run and RunMany only chain
 * the two. A source time or daily record date that cannot be read stops the whole Load with an
 * error naming the record, so no partial result comes out. FillLabels reads the finished rows
 * back, so the totals follow what the rows show.
 */
#include "attendance/core/DailyStatusEngine.h"

#include "app/core/SqlText.h"
#include "calendar/core/SolarDate.h"
#include "calendar/core/SolarDay.h"
#include "leave/core/AbsenceRows.h"
#include "schedule/core/Durations.h"
#include "schedule/core/HolyDay.h"
#include "schedule/core/WorkingShift.h"

#include <QStringList>

namespace {

// Written wherever a row has no time or a zero result, so those cells are not left blank.
const QString kZero = QStringLiteral("00:00");
// The placeholder integer date of the side of a leave or mission record that does not apply.
constexpr int kPlaceholderIntDate = 13000000;

// The integer form of a date, used for map keys and range tests. toInt gives 0 for text that is no
// number, so dates are checked before they come here.
int intDay(const QString &date)
{
    return intDate(date).toInt();
}

bool isDateText(const QString &text)
{
    return IsProgramDate(text);
}

// Minutes of a source column's time; a run is refused as a whole when one cannot be read.
int sourceMinutes(const QString &table, qint64 id, const QString &column, const QString &text)
{
    // The too-long case has its own handler so that the message can state the hour limit instead
    // of calling the time unreadable. Both handlers add the table, record and column, which the
    // parser does not know.
    try {
        return int(GetMinute(text)); // bounded by MaxDurationMinutes
    } catch (const EDurationTooLong &) {
        throw EDailySourceError(table, id, column, text, true);
    } catch (const EConvertError &) {
        throw EDailySourceError(table, id, column, text);
    }
}

// "HH:MM:SS" of whole minutes, as overtime and deficit are written.
QString withSeconds(qint64 minutes)
{
    // For example 90 minutes give "01:30" and then "01:30:00".
    return GetHour(minutes) + QStringLiteral(":00");
}

} // namespace

// ---------------------------------------------------------------------------------------------

namespace DailyStatusTexts {

// Translates one digit of the code string that EvaluatePerson builds for a day. These digits are
// not the TimeSheetID classes: code '1' is a holiday, while class 1 is a day outside the holiday
// calendar. A digit without a word, such as '2', gives an empty text.
QString wordOfCode(QChar code)
{
    switch (code.unicode()) {
    case u'1': return QStringLiteral("تعطیل");
    case u'0': return QStringLiteral("روز خاص");
    case u'3': return QStringLiteral("کارکرد عادی");
    case u'5': return QStringLiteral("مرخصی ساعتی");
    case u'6': return QStringLiteral("مرخصی روزانه");
    case u'7': return QStringLiteral("ماموریت ساعتی");
    case u'8': return QStringLiteral("ماموریت روزانه");
    default: return {};
    }
}

QString absence() { return QStringLiteral("غیبت"); }
QString holiday() { return wordOfCode(u'1'); }
QString holidayWorked() { return QStringLiteral("تعطیل با کارکرد"); }
// Has to equal the words of codes '1' and '3' joined by " - ", because EvaluatePerson finds a
// worked holiday by comparing with it. Changing either word or the separator alone would break
// that match.
QString holidayOrdinary() { return QStringLiteral("تعطیل - کارکرد عادی"); }

} // namespace DailyStatusTexts

// ---------------------------------------------------------------------------------------------

EDailySourceError::EDailySourceError(QString table, qint64 recordId, QString column, QString value, bool tooLong)
    : EConvertError((tooLong ? QStringLiteral("مدت بیش از %1 ساعت").arg(MaxDurationHours)
                             : QStringLiteral("زمان یا تاریخ نامعتبر"))
                    + QStringLiteral(" در جدول %1، رکورد %2، ستون %3: «%4». "
                                     "محاسبه انجام نشد؛ ابتدا این رکورد را اصلاح کنید.")
                          .arg(table)
                          .arg(recordId)
                          .arg(column, value))
    , m_table(std::move(table))
    , m_recordId(recordId)
    , m_column(std::move(column))
    , m_value(std::move(value))
{
}

// Names the 20 data columns that value() can answer. Explanation is left out although value()
// knows it, and PersonalName is no field of the row at all. The list is built on the first call
// and lives on, so the reference stays valid.
const QStringList &DailyStatusRow::columnNames()
{
    static const QStringList names = {
        QStringLiteral("RegisterDate"), QStringLiteral("WeekDay"), QStringLiteral("Status"),
        QStringLiteral("TimeSheetID"), QStringLiteral("PersonalCode"),
        QStringLiteral("ArrivalTime1"), QStringLiteral("ExitTime1"), QStringLiteral("TimeDiff1"),
        QStringLiteral("ArrivalTime2"), QStringLiteral("ExitTime2"), QStringLiteral("TimeDiff2"),
        QStringLiteral("ArrivalTime3"), QStringLiteral("ExitTime3"), QStringLiteral("TimeDiff3"),
        QStringLiteral("TimeAttendance"), QStringLiteral("EmpTotalLeave"),
        QStringLiteral("EmpTotalMission"), QStringLiteral("OverTime"),
        QStringLiteral("OverTimeHoliday"), QStringLiteral("LowTime"),
    };
    return names;
}

// Looks a field up by its column name in any letter case; an unknown name gives an invalid
// QVariant, not an error. A new column needs a branch here as well as an entry in columnNames(),
// with the branch spelled in lower case or it never matches.
QVariant DailyStatusRow::value(const QString &column) const
{
    const QString c = column.toLower();
    if (c == u"registerdate") return RegisterDate;
    if (c == u"weekday") return WeekDay;
    if (c == u"status") return Status;
    if (c == u"timesheetid") return TimeSheetID;
    if (c == u"personalcode") return PersonalCode;
    if (c == u"arrivaltime1") return ArrivalTime1;
    if (c == u"exittime1") return ExitTime1;
    if (c == u"timediff1") return TimeDiff1;
    if (c == u"arrivaltime2") return ArrivalTime2;
    if (c == u"exittime2") return ExitTime2;
    if (c == u"timediff2") return TimeDiff2;
    if (c == u"arrivaltime3") return ArrivalTime3;
    if (c == u"exittime3") return ExitTime3;
    if (c == u"timediff3") return TimeDiff3;
    if (c == u"timeattendance") return TimeAttendance;
    if (c == u"emptotalleave") return EmpTotalLeave;
    if (c == u"emptotalmission") return EmpTotalMission;
    if (c == u"overtime") return OverTime;
    if (c == u"overtimeholiday") return OverTimeHoliday;
    if (c == u"lowtime") return LowTime;
    if (c == u"explanation") return Explanation;
    return {};
}

// ---------------------------------------------------------------------------------------------

TDailyStatusEngine::TDailyStatusEngine(TDM &dm) : m_dm(dm) {}

qint64 TDailyStatusEngine::GetMinute(const QString &hhmm)
{
    // The leading :: picks the free function; without it the name would find this member again and
    // recurse without end. GetHour below needs it for the same reason.
    return ::GetMinute(hhmm);
}

QString TDailyStatusEngine::GetHour(qint64 minutes)
{
    return ::GetHour(minutes);
}

// Loads for a single person and evaluates the same code; errors raised by Load pass straight to
// the caller.
DailyStatusRun TDailyStatusEngine::Run(const DailyRunParams &params)
{
    const DailySource source = Load({params.personalCode}, params.workingTimeId, params.workingShiftId,
                                    params.fromDate, params.toDate);
    return EvaluatePerson(source, params.personalCode);
}

// Loads everyone in one go, so the number of statements does not grow with the number of people.
// The runs come in the order of the codes given, a repeated code only once, and progress is first
// called after loading has finished.
QVector<DailyStatusRun> TDailyStatusEngine::RunMany(const QVector<qint64> &personalCodes, int workingTimeId,
                                                    int workingShiftId, const QString &fromDate,
                                                    const QString &toDate,
                                                    const std::function<void(int, int)> &progress)
{
    return Evaluate(Load(personalCodes, workingTimeId, workingShiftId, fromDate, toDate), progress);
}

// Collects everything the evaluation needs. The dates are checked first, then the range is walked
// once for the calendar, and after that each source is read for all people together. A full pass
// adds seven to m_statements: shift, holidays, attendance, and two for each of leave and missions.
DailySource TDailyStatusEngine::Load(const QVector<qint64> &personalCodes, int workingTimeId,
                                     int workingShiftId, const QString &fromDate, const QString &toDate)
{
    // The callers check their dates; a date that is none would otherwise walk from the first
    // day the calendar knows.
    for (const auto &[date, field] : {std::pair{fromDate, QStringLiteral("از تاریخ")},
                                      std::pair{toDate, QStringLiteral("تا تاریخ")}})
        if (!IsProgramDate(date))
            throw EConvertError(QStringLiteral("'%1' is not a valid solar date").arg(date),
                                QStringLiteral("«%1»: «%2» روزی از سال های %3 تا %4 شمسی نیست (به شکل سال/ماه/روز)")
                                    .arg(field, date)
                                    .arg(TSolarDay::FirstYear)
                                    .arg(TSolarDay::LastYear));
    DailySource src;
    src.workingTimeId = workingTimeId;
    src.workingShiftId = workingShiftId;
    // A move by zero days sends both ends through the same function that steps the calendar below,
    // whose results are compared with them as text.
    src.fromDate = Date_MoveDate(fromDate, 0, dbSolar);
    src.toDate = Date_MoveDate(toDate, 0, dbSolar);
    // Keeps the first occurrence of each code and gives everyone an entry, so a person without any
    // records is still evaluated.
    for (qint64 code : personalCodes) {
        if (!src.byPerson.contains(code)) {
            src.people << code;
            src.byPerson.insert(code, {});
        }
    }
    // A reversed range or an empty list of people ends here before any statement is run, leaving
    // the calendar empty.
    if (src.fromDate > src.toDate || src.people.isEmpty())
        return src;
    // The calendar of the range once for everyone.
    for (QString date = src.fromDate; date <= src.toDate; date = Date_MoveDate(date, 1, dbSolar))
        src.days.push_back({date, intDay(date), SolarWeekdayName(date)});

    const int from = intDay(src.fromDate);
    const int to = intDay(src.toDate);
    // Appended right behind "PersonalCode" in the attendance statement, so this text has to supply
    // the rest of that condition.
    const QString people = InIntegers(src.people);
    TQuery q(m_dm);

    // The shift's expected lengths: an empty value, or no row, counts as 00:00.
    const auto shift = WorkShiftOf(m_dm, workingTimeId, workingShiftId);
    ++m_statements;
    // Without a shift the expected length is 00:00, so on a day with attendance the whole sum
    // counts as overtime. shiftFound lets the explanation say why.
    if (shift) {
        src.shiftFound = true;
        src.shiftId = shift->WorkingShiftID;
        const QString normal = shift->TimeDiff;
        const QString special = shift->TimeDiffSpecific;
        // Blank is tested before parsing, so an empty length stays zero while a malformed one
        // stops the run.
        if (!normal.trimmed().isEmpty()) {
            src.shiftMinutes = sourceMinutes(QStringLiteral("WorkingShift_tbl"), src.shiftId,
                                             QStringLiteral("TimeDiff"), normal);
            src.shiftTimeDiff = normal;
        }
        if (!special.trimmed().isEmpty()) {
            src.shiftSpecificMinutes = sourceMinutes(QStringLiteral("WorkingShift_tbl"), src.shiftId,
                                                     QStringLiteral("TimeDiffSpecific"), special);
            src.shiftTimeDiffSpecific = special;
        }
    }

    src.holidays = HolidaysOf(m_dm, workingTimeId, workingShiftId, from, to);
    ++m_statements;

    // Attendance: the first row (by key) of each person and day.
    q.setSql(QStringLiteral(
        "SELECT ID, PersonalCode, intDate, StatusSpecificTime, ArrivalTime1, ExitTime1, TimeDiff1, "
        "ArrivalTime2, ExitTime2, TimeDiff2, ArrivalTime3, ExitTime3, TimeDiff3, TimeAttendance "
        "FROM Attendance_tbl WHERE WorkingTimeID = ? AND WorkingShiftID = ? AND intDate >= ? AND "
        "intDate <= ? AND PersonalCode") + people + QStringLiteral(" ORDER BY ID"));
    // The four values follow the order of the question marks: period, shift, first day, last day.
    q.addBindValue(workingTimeId);
    q.addBindValue(workingShiftId);
    q.addBindValue(from);
    q.addBindValue(to);
    q.open();
    ++m_statements;
    // Index i here is index i of Attendance::times and of the pointer array in EvaluatePerson: 0
    // is the first arrival, 8 the third presence. The three have to keep the same order.
    static const char *const timeColumns[9] = {"ArrivalTime1", "ExitTime1", "TimeDiff1",
                                               "ArrivalTime2", "ExitTime2", "TimeDiff2",
                                               "ArrivalTime3", "ExitTime3", "TimeDiff3"};
    for (; !q.eof(); q.next()) {
        DailySource::Person &person = src.byPerson[q.asInteger(QStringLiteral("PersonalCode"))];
        const int day = int(q.asInteger(QStringLiteral("intDate")));
        // Thanks to ORDER BY ID the row kept is the one with the lowest ID. Later rows of the day
        // are skipped before their total is parsed, so a bad time in them does not stop the run.
        if (person.attendance.contains(day))
            continue;
        DailySource::Attendance a;
        a.id = q.asInteger(QStringLiteral("ID"));
        a.specific = q.asBoolean(QStringLiteral("StatusSpecificTime"));
        for (int i = 0; i < 9; ++i)
            a.times[i] = q.asString(QString::fromLatin1(timeColumns[i]));
        a.timeAttendance = q.asString(QStringLiteral("TimeAttendance"));
        // Only the day's total is converted to minutes. The nine single times are carried as
        // stored text and are not checked.
        a.attendanceMinutes = sourceMinutes(QStringLiteral("Attendance_tbl"), a.id,
                                            QStringLiteral("TimeAttendance"), a.timeAttendance);
        person.attendance.insert(day, a);
    }

    // Leave and missions: hourly records by their day, daily records by their range.
    struct Kind {
        TAbsenceSubject subject;
        QMap<int, QVector<DailySource::Hourly>> DailySource::Person::*hourly;
        QVector<DailySource::Daily> DailySource::Person::*daily;
    };
    // The member pointers tell the loop which fields of Person to fill, so leave and missions
    // share one body. Mixing up a pair would file one kind's records under the other.
    const Kind kinds[2] = {
        {TAbsenceSubject::Leave, &DailySource::Person::hourlyLeave, &DailySource::Person::dailyLeave},
        {TAbsenceSubject::Mission, &DailySource::Person::hourlyMission, &DailySource::Person::dailyMission},
    };
    for (const Kind &kind : kinds) {
        const QString table = AbsenceKindInfo(kind.subject).table;
        for (const THourlyAbsence &row :
             HourlyAbsencesOf(m_dm, kind.subject, src.people, workingTimeId, workingShiftId, from, to)) {
            DailySource::Hourly h;
            h.id = row.ID;
            h.hours = row.THour;
            // Every hourly record of a day is kept, unlike attendance, where one row per day
            // counts.
            h.minutes = sourceMinutes(table, h.id, QStringLiteral("THour"), h.hours);
            (src.byPerson[row.PersonalCode].*kind.hourly)[row.intDate].push_back(h);
        }
        ++m_statements;

        for (const TAbsenceRange &row :
             AbsenceRangesOf(m_dm, kind.subject, src.people, workingTimeId, workingShiftId, from, to)) {
            DailySource::Daily d;
            d.id = row.ID;
            d.intFrom = row.intFromDate;
            d.intTo = row.intToDate;
            // Skipped before the date checks, so the dates of an unused side cannot stop the run.
            // Both ends must hold the placeholder; a record with only one of them goes on to the
            // checks.
            if (d.intFrom == kPlaceholderIntDate && d.intTo == kPlaceholderIntDate)
                continue; // an hourly record's unused side
            d.fromDate = row.FromDate;
            d.toDate = row.ToDate;
            // EvaluatePerson compares these dates as text with the calendar day, so both have to
            // be real dates.
            if (!isDateText(d.fromDate))
                throw EDailySourceError(table, d.id, QStringLiteral("FromDate"), d.fromDate);
            if (!isDateText(d.toDate))
                throw EDailySourceError(table, d.id, QStringLiteral("ToDate"), d.toDate);
            (src.byPerson[row.PersonalCode].*kind.daily).push_back(d);
        }
        ++m_statements;
    }
    return src;
}

// Evaluates already loaded data, one run per entry of people and in that order. For three people
// progress receives (1, 3), (2, 3) and (3, 3), each after that person is done; it may be left
// empty.
QVector<DailyStatusRun> TDailyStatusEngine::Evaluate(const DailySource &source,
                                                     const std::function<void(int, int)> &progress)
{
    QVector<DailyStatusRun> runs;
    runs.reserve(source.people.size());
    for (int i = 0; i < source.people.size(); ++i) {
        runs << EvaluatePerson(source, source.people.at(i));
        if (progress)
            progress(i + 1, int(source.people.size()));
    }
    return runs;
}

namespace {

// The first daily record (by key) whose integer range holds the day; null when none.
const DailySource::Daily *coveringRecord(const QVector<DailySource::Daily> &records, int day)
{
    // Both ends belong to the range. The search stops at the first match, so the order in which
    // Load stored the records decides between overlapping ones. The pointer refers into the given
    // list and is valid only as long as that list is unchanged.
    for (const DailySource::Daily &d : records)
        if (d.intFrom <= day && d.intTo >= day)
            return &d;
    return nullptr;
}

// Lists hourly records for the explanation, each with its record number: 90 and 45 minutes become
// "01:30 (...) + 00:45 (...)".
QString plusList(const QVector<DailySource::Hourly> &rows)
{
    QStringList parts;
    for (const DailySource::Hourly &h : rows)
        parts << QStringLiteral("%1 (ردیف %2)").arg(GetHour(h.minutes)).arg(h.id);
    return parts.join(QStringLiteral(" + "));
}

} // namespace

// Builds one row per calendar day. Each step adds digits to codes and a sentence to why; the
// digits become the status text at the end, so the order of the steps is the order of the words.
// Minutes are kept apart from the row's texts until leave and missions have been settled.
DailyStatusRun TDailyStatusEngine::EvaluatePerson(const DailySource &source, qint64 personalCode)
{
    DailyStatusRun run;
    if (source.fromDate > source.toDate)
        return run;
    // Stands in for a code that was not loaded, whose days are then judged as having no records.
    // Being static, it outlives the reference bound to it.
    static const DailySource::Person nobody;
    const auto found = source.byPerson.constFind(personalCode);
    const DailySource::Person &person = found == source.byPerson.constEnd() ? nobody : *found;

    run.rows.reserve(source.days.size());
    for (const DailySource::Day &calendarDay : source.days) {
        const QString &date = calendarDay.date;
        const int day = calendarDay.intDate;
        DailyStatusRow row;
        row.PersonalCode = personalCode;
        row.RegisterDate = date;
        row.WeekDay = calendarDay.weekDay;
        QStringList why;

        // Holiday calendar.
        QString codes;
        const bool holiday = source.holidays.contains(day);
        if (holiday) {
            codes = QStringLiteral("1");
            why << QStringLiteral("روز تعطیل در تقویم تعطیلات این دوره و شیفت");
        }

        // Attendance.
        const auto att = person.attendance.constFind(day);
        const bool hasAttendance = att != person.attendance.constEnd();
        // Cleared by any attendance, leave or mission found for the day; an absence requires it to
        // be still true.
        bool nothing = !hasAttendance;          // nothing recorded at all (so far)
        const bool specific = hasAttendance && att->specific;
        qint64 attendanceMinutes = 0;
        QString *times[9] = {&row.ArrivalTime1, &row.ExitTime1, &row.TimeDiff1,
                             &row.ArrivalTime2, &row.ExitTime2, &row.TimeDiff2,
                             &row.ArrivalTime3, &row.ExitTime3, &row.TimeDiff3};
        // Added before '3', so the special day word comes ahead of the ordinary work word.
        if (specific)
            codes += u'0';
        if (hasAttendance) {
            for (int i = 0; i < 9; ++i)
                *times[i] = att->times[i];
            row.TimeAttendance = att->timeAttendance;
            attendanceMinutes = att->attendanceMinutes;
            codes += u'3';
            why << QStringLiteral("ردیف حضور %1: حضور کل %2%3")
                       .arg(att->id)
                       .arg(GetHour(attendanceMinutes),
                            specific ? QStringLiteral("، روز خاص") : QString());
        } else {
            for (QString *t : times)
                *t = kZero;
            row.TimeAttendance = kZero;
            why << QStringLiteral("ردیف حضوری ثبت نشده است");
        }
        // The special length applies only if the day's attendance row is marked so; a day without
        // a row uses the normal one.
        const int shiftMinutes = specific ? source.shiftSpecificMinutes : source.shiftMinutes;

        // Leave then missions: hourly records add up; a daily record covering the day marks it
        // and clears the day's presence, its own kind's hours, overtime and deficit.
        qint64 leaveMinutes = 0, missionMinutes = 0;
        const QString kindName[2] = {QStringLiteral("مرخصی"), QStringLiteral("ماموریت")};
        // k = 0 is leave, k = 1 missions. minutes is a reference to that kind's own sum, so
        // clearing it leaves the other kind's hours alone.
        for (int k = 0; k < 2; ++k) {
            const auto &hourlyMap = k == 0 ? person.hourlyLeave : person.hourlyMission;
            const auto &dailyList = k == 0 ? person.dailyLeave : person.dailyMission;
            qint64 &minutes = k == 0 ? leaveMinutes : missionMinutes;
            const auto hourly = hourlyMap.constFind(day);
            if (hourly != hourlyMap.constEnd() && !hourly->isEmpty()) {
                nothing = false;
                // Each record adds its own digit, so two hourly leaves put the hourly leave word
                // into the status twice.
                for (const DailySource::Hourly &h : *hourly) {
                    codes += k == 0 ? u'5' : u'7';
                    minutes += h.minutes;
                }
                // The sum is shown only when there is something to add up: 01:00 and 00:30 are
                // followed by " = 01:30", a single record stands alone.
                why << QStringLiteral("%1 ساعتی: %2%3")
                           .arg(kindName[k], plusList(*hourly),
                                hourly->size() > 1 ? QStringLiteral(" = ") + GetHour(minutes) : QString());
            }
            if (const DailySource::Daily *d = coveringRecord(dailyList, day)) {
                nothing = false;
                // After the integer match the record's written dates must hold the day too; only
                // then is it marked and its presence cleared.
                if (d->fromDate <= date && date <= d->toDate) {
                    codes += k == 0 ? u'6' : u'8';
                    (k == 0 ? row.dailyLeave : row.dailyMission) = true;
                    // The hours added just above are dropped because the daily record replaces
                    // them. The arrival and exit times stay in the row; only the total presence
                    // becomes 00:00.
                    minutes = 0;
                    attendanceMinutes = 0;
                    row.TimeAttendance = kZero;
                    why << QStringLiteral("%1 روزانه ردیف %2 از %3 تا %4: حضور و %1 ساعتی این روز صفر شد")
                               .arg(kindName[k])
                               .arg(d->id)
                               .arg(d->fromDate, d->toDate);
                }
            }
        }
        // Written after the loop, since a daily record may have cleared the minutes.
        row.EmpTotalLeave = GetHour(leaveMinutes);
        row.EmpTotalMission = GetHour(missionMinutes);

        // Overtime and deficit: presence + mission + leave against the expected length.
        const qint64 sum = attendanceMinutes + missionMinutes + leaveMinutes;
        qint64 over = 0, low = 0;
        QString expected;
        if (!source.shiftFound)
            expected = QStringLiteral("شیفت این دوره پیدا نشد: مدت مورد انتظار 00:00");
        else
            expected = QStringLiteral("مدت مورد انتظار %1 (%2)")
                           .arg(GetHour(shiftMinutes),
                                specific ? QStringLiteral("ساعت روز خاص شیفت") : QStringLiteral("ساعت عادی شیفت"));
        // With no attendance row over and low both stay zero, whatever leave or mission hours
        // there are.
        if (!hasAttendance) {
            why << QStringLiteral("بدون ردیف حضور اضافه کار و کسر کار حساب نمی شود");
        } else {
            why << expected;
            const QString arithmetic = QStringLiteral("حضور %1 + ماموریت %2 + مرخصی %3 = %4")
                                           .arg(GetHour(attendanceMinutes), GetHour(missionMinutes),
                                                GetHour(leaveMinutes), GetHour(sum));
            // Presence 07:30, mission 01:00 and leave 00:30 make 540 minutes; against 480 expected
            // that leaves 60 as overtime. An equal sum gives neither overtime nor deficit.
            if (sum > shiftMinutes) {
                over = sum - shiftMinutes;
                why << arithmetic + QStringLiteral("؛ %1 − %2 = %3 %4")
                                        .arg(GetHour(sum), GetHour(shiftMinutes), GetHour(over),
                                             holiday ? QStringLiteral("اضافه کار روز تعطیل")
                                                     : QStringLiteral("اضافه کار"));
            } else if (sum < shiftMinutes && holiday) {
                // Coming in on a day off is never charged: a holiday has no deficit.
                why << arithmetic + QStringLiteral("؛ کمتر از مدت مورد انتظار، ولی روز تعطیل کسر کار ندارد");
            } else if (sum < shiftMinutes) {
                // With 420 minutes against 480 the deficit is 60, written as "01:00".
                low = shiftMinutes - sum;
                why << arithmetic + QStringLiteral("؛ %1 − %2 = %3 کسر کار")
                                        .arg(GetHour(shiftMinutes), GetHour(sum), GetHour(low));
            } else {
                why << arithmetic + QStringLiteral("؛ برابر با مدت مورد انتظار");
            }
        }
        row.LowTime = low > 0 ? GetHour(low) : kZero;
        // Ordinary overtime above zero carries seconds, as in "01:00:00"; holiday overtime does
        // not. FillLabels reads both through GetMinute, which therefore has to accept either form.
        const QString overText = over > 0 ? withSeconds(over) : kZero;
        // A day's overtime goes into one of the two columns and the other gets 00:00, so the two
        // totals never count the same minutes. The class set here, 2 or 1, is provisional and may
        // still become 3 or 4 below.
        if (holiday) {
            row.OverTimeHoliday = over > 0 ? GetHour(over) : kZero;
            row.OverTime = kZero;
            row.TimeSheetID = 2;
        } else {
            row.OverTimeHoliday = kZero;
            row.OverTime = overText;
            row.TimeSheetID = 1;
        }

        // Status text and final class.
        QStringList words;
        for (QChar code : codes)
            words << DailyStatusTexts::wordOfCode(code);
        QString status = words.join(QStringLiteral(" - "));
        // A holiday has already put '1' into codes, so a day off without records cannot become an
        // absence.
        if (codes.isEmpty() && nothing) {
            status = DailyStatusTexts::absence();
            row.TimeSheetID = 4;
        }
        // Equality holds when '1' is the only code, a holiday with nothing else marked. Class 3
        // keeps it out of the days worked.
        if (status == DailyStatusTexts::holiday())
            row.TimeSheetID = 3;
        // Codes "13" join to exactly this text and are renamed to the worked holiday wording. A
        // special day, "103", has another word in between and keeps its joined text.
        if (status == DailyStatusTexts::holidayOrdinary())
            status = DailyStatusTexts::holidayWorked();
        row.Status = status;
        if (codes.isEmpty() && nothing)
            why << QStringLiteral("هیچ ردیف حضور، مرخصی یا ماموریتی برای این روز نیست");
        row.Explanation = why.join(QStringLiteral("؛ "));
        run.rows << row;
    }
    // Has to come last: the totals are taken from the finished rows, classes and texts included.
    run.totals = FillLabels(run.rows);
    return run;
}

// Counts by class: 1 and 2 are days worked, 2 and 3 holidays, 4 absences. Rows of class 1, 1, 2, 3
// and 4 give three days worked, one holiday worked, two holidays and one absence.
DailyTotals TDailyStatusEngine::FillLabels(const QVector<DailyStatusRow> &rows)
{
    DailyTotals t;
    for (const DailyStatusRow &r : rows) {
        if (r.TimeSheetID == 1 || r.TimeSheetID == 2)
            ++t.daysWorked;
        if (r.TimeSheetID == 2)
            ++t.holidaysWorked;
        if (r.TimeSheetID == 2 || r.TimeSheetID == 3)
            ++t.holidays;
        if (r.TimeSheetID == 4)
            ++t.absences;
        // Daily leave and missions are counted by their flags, independent of the class, so such a
        // day can appear in a class count as well.
        if (r.dailyLeave)
            ++t.leaveDays;
        if (r.dailyMission)
            ++t.missionDays;
        // The durations are parsed back from the row texts, so each total matches the sum of its
        // column; rows passed in must hold readable times.
        t.leaveMinutes += GetMinute(r.EmpTotalLeave);
        t.missionMinutes += GetMinute(r.EmpTotalMission);
        t.presenceMinutes += GetMinute(r.TimeAttendance);
        t.overtimeMinutes += GetMinute(r.OverTime);
        t.holidayOvertimeMinutes += GetMinute(r.OverTimeHoliday);
        t.deficitMinutes += GetMinute(r.LowTime);
    }
    return t;
}
