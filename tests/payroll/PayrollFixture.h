/*
 * Fills a payroll test database through plain SQL and through the payslip routines themselves. A
 * period comes first, then a shift that refers to it, then people, whose codes link them to
 * attendance and payslips; the add functions for periods, shifts and payslips return the new key
 * for the next call. The functions keep no state of their own: everything goes into the TDM they
 * are given. Dates are stored twice, as text and as a number, and both forms have to agree.
 * seedDemoCompany() runs the whole chain.
 */
#pragma once
// A small company for the payroll tests: the settings' name, one work period with one shift,
// employees with their pay figures, and payslips written through the subsystem's own routine.
#include "app/core/DataModule.h"
#include "payroll/core/Fasical.h"

#include <QString>

namespace payroll_test {

// The amounts default to zero, so a test that needs only a name can give the first three values.
struct Person {
    qint64 code;
    QString name, lastName;
    qint64 baseSalary = 0, baseYears = 0, overtimeAmount = 0;
};

// There is no WHERE and no insert: the settings row must already exist, or nothing is stored.
inline void setCompany(TDM &dm, const QString &name, const QString &footer)
{
    dm.exec(QStringLiteral("UPDATE Setting SET CompanyName = ?, PrintText = ?"), {name, footer});
}

inline qint64 addPeriod(TDM &dm, const QString &title)
{
    dm.exec(QStringLiteral("INSERT INTO WorkingTime_tbl (Title, StartDate, intStartDate, EndDate, intEndDate) "
                           "VALUES (?, '1403/01/01', 14030101, '1403/12/29', 14031229)"),
            {title});
    // The newest row is taken to be the one with the largest key, so nothing else may insert
    // periods in between.
    return dm.scalar(QStringLiteral("SELECT MAX(WorkingTimeID) FROM WorkingTime_tbl")).toLongLong();
}

// `length` goes into TimeDiff only. The shift still runs from 08:00 to 16:00, so another length
// does not move its hours.
inline qint64 addShift(TDM &dm, qint64 period, const QString &title, const QString &length = QStringLiteral("08:00"))
{
    dm.exec(QStringLiteral("INSERT INTO WorkingShift_tbl (WorkingTimeID, Title, EntryTime, ExitTime, TimeDiff, "
                           "EntryTimeSpecific, ExitTimeSpecific, TimeDiffSpecific) "
                           "VALUES (?, ?, '08:00', '16:00', ?, '08:00', '12:00', '04:00')"),
            {period, title, length});
    return dm.scalar(QStringLiteral("SELECT MAX(WorkingShiftID) FROM WorkingShift_tbl")).toLongLong();
}

// The national code, bank details, unit and post are the same for everyone; listFilters() expects
// this very national code.
inline void addPerson(TDM &dm, const Person &p)
{
    dm.exec(QStringLiteral("INSERT INTO PersonalInfo_tbl (PersonalCode, Name, LastName, NationalCode, EnsuranceNum, "
                           "Unit, Post, AccountNumber, CartBank, BaseSalary, BaseYears, OvertimeAmount) "
                           "VALUES (?, ?, ?, '0012345678', '445566', 'واحد مالی', 'کارشناس', '1234-5678', "
                           "'6037-9911-2233-4455', ?, ?, ?)"),
            {p.code, p.name, p.lastName, p.baseSalary, p.baseYears, p.overtimeAmount});
}

inline void setFigure(TDM &dm, qint64 code, const QString &column, qint64 value)
{
    // A column name cannot be bound as a parameter, so it becomes part of the statement's text and
    // must be a real column's name. An unknown code updates no row.
    dm.exec(QStringLiteral("UPDATE PersonalInfo_tbl SET %1 = ? WHERE PersonalCode = ?").arg(column), {value, code});
}

inline void addAttendance(TDM &dm, qint64 code, qint64 period, qint64 shift, const QString &date,
                          const QString &presence)
{
    // "1403/01/02" becomes 14030102, a number that sorts in the same order as the date.
    QString digits = date;
    digits.remove(QLatin1Char('/'));
    // `presence` is stored as both the first interval and the day's total. The arrival and exit
    // times stay 08:00 and 16:00 whatever it says.
    dm.exec(QStringLiteral("INSERT INTO Attendance_tbl (PersonalCode, Date, intDate, WorkingTimeID, WorkingShiftID, "
                           "ArrivalTime1, ExitTime1, TimeDiff1, ArrivalTime2, ExitTime2, TimeDiff2, ArrivalTime3, "
                           "ExitTime3, TimeDiff3, TimeAttendance, StatusSpecificTime) "
                           "VALUES (?, ?, ?, ?, ?, '08:00', '16:00', ?, '00:00', '00:00', '00:00', '00:00', '00:00', "
                           "'00:00', ?, ?)"),
            {code, date, digits.toLongLong(), period, shift, presence, presence, false});
}

// A payslip of `code` for the range with the given sums (the other amounts follow from them).
inline qint64 addPayslip(TDM &dm, qint64 code, qint64 period, qint64 shift, const QString &from, const QString &to,
                         qint64 baseDaily, qint64 days, qint64 absenceAmount = 0)
{
    TFasicalMaper m;
    m.PersonalCode = code;
    m.WorkingTimeID = period;
    m.WorkingShiftID = shift;
    m.StartDate = from;
    m.FinishDate = to;
    m.intStartDate = QString(from).remove(QLatin1Char('/')).toLongLong();
    m.intFinishDate = QString(to).remove(QLatin1Char('/')).toLongLong();
    m.BaseSallery = baseDaily;
    m.TotalDay = days;
    // An absence amount is booked as one day at that price, so the absence line comes out as
    // exactly the amount given.
    m.GhayBat = absenceAmount > 0 ? 1 : 0;
    m.RatioGhayBat = absenceAmount;
    m.UnderText = QStringLiteral("با تشکر از زحمات شما");
    // The order counts: the final sums add up amounts that the rules work out first. With 1000 a
    // day for 31 days, the base pay is 31 000 before anything is summed.
    ApplyAmountRules(m);
    ApplyLeaveBalances(m);
    ApplyFinalSums(m);
    return InsertFasical(dm, m);
}

inline int count(TDM &dm, const QString &sql) { return dm.scalar(sql).toInt(); }

// A small demonstration company: its name and footer text, one period and shift of eight
// hours, three employees with full pay figures and ten days of attendance in 1403/01 with
// some overtime, some deficit and an absence each.
struct DemoCompany {
    qint64 period = 0;
    qint64 shift = 0;
    // In the order the people were added; the attendance loop relies on it.
    QList<qint64> codes;
    QString from = QStringLiteral("1403/01/02");
    QString to = QStringLiteral("1403/01/11");
};

inline DemoCompany seedDemoCompany(TDM &dm)
{
    DemoCompany d;
    setCompany(dm, QStringLiteral("شرکت نمونه رستیوال"), QStringLiteral("نشانی: تهران، خیابان نمونه"));
    d.period = addPeriod(dm, QStringLiteral("سال ۱۴۰۳"));
    d.shift = addShift(dm, d.period, QStringLiteral("شیفت اداری"));
    const Person people[] = {
        {101, QStringLiteral("علی"), QStringLiteral("رضایی"), 3500000, 150000, 400000},
        {102, QStringLiteral("مریم"), QStringLiteral("احمدی"), 4200000, 200000, 450000},
        {103, QStringLiteral("حسین"), QStringLiteral("کریمی"), 2900000, 100000, 350000},
    };
    for (const Person &p : people) {
        addPerson(dm, p);
        d.codes << p.code;
        setFigure(dm, p.code, QStringLiteral("RightOfChildren"), 1200000);
        setFigure(dm, p.code, QStringLiteral("RightOfHome"), 9000000);
        setFigure(dm, p.code, QStringLiteral("Beans"), 11000000);
        setFigure(dm, p.code, QStringLiteral("RightOfInsurance"), 50000000);
        setFigure(dm, p.code, QStringLiteral("PremiumPercent"), 7);
        setFigure(dm, p.code, QStringLiteral("ProductionReward"), 2000000);
        setFigure(dm, p.code, QStringLiteral("RewardRatio"), 2);
        setFigure(dm, p.code, QStringLiteral("MissingAmount"), 1500000);
        setFigure(dm, p.code, QStringLiteral("KasreKarAmount"), 300000);
        setFigure(dm, p.code, QStringLiteral("Loan"), 5000000);
    }
    // Ten days from 1403/01/02; the last one is an absence for everyone.
    const char *presence[] = {"08:00", "09:30", "08:00", "07:00", "08:45", "08:00", "10:00", "08:00", "06:30"};
    // Nine days, 1403/01/02 to 1403/01/10; the tenth gets no row, and that is the absence. Each
    // person starts one place further in the list and wraps round, e.g. day 8 of person 2 takes (8
    // + 2) % 9 = 1, "09:30". So all three total 73:45, against 72:00 for nine shifts.
    for (int day = 0; day < 9; ++day)
        for (int i = 0; i < 3; ++i)
            addAttendance(dm, d.codes.at(i), d.period, d.shift,
                          QStringLiteral("1403/01/%1").arg(day + 2, 2, 10, QLatin1Char('0')),
                          QString::fromLatin1(presence[(day + i) % 9]));
    return d;
}

} // namespace payroll_test
