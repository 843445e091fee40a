/*
 * Fills a test database with the little data that leave and mission tests need and builds the
 * inputs they pass to AddLeave and AddMission. The order follows the IDs: a period is inserted
 * first, its ID goes into the shifts, and both IDs go into attendance rows and absence inputs.
 * World runs these steps once and keeps the IDs, so its own hourly() and daily() ask only for
 * dates and hours. The input builders store nothing themselves.
 */
#pragma once
// Seeding of the leave and mission tests: employees, periods, shifts, attendance rows and
// records written through the subsystems' own routines (attendance rows directly, as the
// attendance windows store them).
#include "app/core/DataModule.h"
#include "leave/core/LeaveRecords.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

namespace leave_test {

inline void addPerson(TDM &dm, int code, const QString &name, const QString &lastName,
                      const QString &unit = QString(), const QString &nationalCode = QString(),
                      const QString &post = QString(), const QString &hired = QString())
{
    dm.exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName, Unit, NationalCode, Post, "
                           "DatePickerStart) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            {code, name, lastName, unit, nationalCode, post, hired});
}

// The period spans the whole of 1403, a leap year whose last month has 30 days. The returned ID is
// what shifts and records refer to.
inline int addPeriod(TDM &dm, const QString &title)
{
    return InsertWorkingTime(dm, MakeWorkingTimeMaper(title, QString(), QStringLiteral("1403/01/01"),
                                                      QStringLiteral("1403/12/30")));
}

inline int addShift(TDM &dm, int period, const QString &title)
{
    TWorkingShiftMaper m;
    m.Title = title;
    m.EntryTime = QStringLiteral("08:00");
    m.ExitTime = QStringLiteral("16:00");
    m.EntryTimeSpecific = QStringLiteral("08:00");
    m.ExitTimeSpecific = QStringLiteral("12:00");
    m.WorkingTimeID = period;
    // Works from the times set above, so it has to run after them and before the insert.
    ComputeShiftLengths(m);
    return InsertWorkingShift(dm, m);
}

inline void addAttendance(TDM &dm, int code, int period, int shift, const QString &date)
{
    // Dropping the slashes turns 1403/05/11 into 14030511, the form the range queries compare.
    // Month and day need their leading zeros, or the numbers would not sort as dates.
    QString digits = date;
    digits.remove(QLatin1Char('/'));
    dm.exec(QStringLiteral("INSERT INTO Attendance_tbl (PersonalCode, Date, intDate, WorkingTimeID, WorkingShiftID, "
                           "ArrivalTime1, ExitTime1) VALUES (?, ?, ?, ?, ?, '08:00', '16:00')"),
            {code, date, digits.toInt(), period, shift});
}

// Fills only the fields of an hourly absence; the first and last day keep their defaults, as the
// date and hours do in daily().
inline TAbsenceInput hourly(int code, int period, int shift, const QString &date, const QString &from,
                            const QString &to)
{
    TAbsenceInput in;
    in.PersonalCode = code;
    in.WorkingTimeID = period;
    in.WorkingShiftID = shift;
    in.Type = atHourly;
    in.Date = date;
    in.FromHour = from;
    in.ToHour = to;
    return in;
}

inline TAbsenceInput daily(int code, int period, int shift, const QString &from, const QString &to)
{
    TAbsenceInput in;
    in.PersonalCode = code;
    in.WorkingTimeID = period;
    in.WorkingShiftID = shift;
    in.Type = atDaily;
    in.FromDate = from;
    in.ToDate = to;
    return in;
}

// One employee (1001, and a colleague 1002) in one period with two shifts.
struct World {
    // Held by reference, so the data module must outlive the World.
    TDM &dm;
    int period = 0;
    int shift = 0;
    int otherShift = 0;
    explicit World(TDM &d) : dm(d)
    {
        addPerson(dm, 1001, QStringLiteral("علی"), QStringLiteral("رضایی"), QStringLiteral("مالی"),
                  QStringLiteral("0012345678"), QStringLiteral("حسابدار"), QStringLiteral("1399/07/01"));
        addPerson(dm, 1002, QStringLiteral("مریم"), QStringLiteral("احمدی"));
        period = addPeriod(dm, QStringLiteral("دوره ۱۴۰۳"));
        shift = addShift(dm, period, QStringLiteral("صبح"));
        otherShift = addShift(dm, period, QStringLiteral("عصر"));
    }
    TAbsenceInput hourly(const QString &date, const QString &from, const QString &to) const
    {
        // The qualifier is needed because the member of the same name hides the free function.
        return leave_test::hourly(1001, period, shift, date, from, to);
    }
    TAbsenceInput daily(const QString &from, const QString &to) const
    {
        return leave_test::daily(1001, period, shift, from, to);
    }
    int count(const QString &table) const
    {
        // A table name cannot be bound as a query value, so it is joined to the statement.
        return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
};

} // namespace leave_test
