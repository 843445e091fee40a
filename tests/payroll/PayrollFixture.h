#pragma once
// A small company for the payroll tests: the settings' name, one work period with one shift,
// employees with their pay figures, and payslips written through the subsystem's own routine.
#include "app/core/DataModule.h"
#include "payroll/core/Fasical.h"

#include <QString>

namespace payroll_test {

struct Person {
    qint64 code;
    QString name, lastName;
    qint64 baseSalary = 0, baseYears = 0, overtimeAmount = 0;
};

inline void setCompany(TDM &dm, const QString &name, const QString &footer)
{
    dm.exec(QStringLiteral("UPDATE Setting SET CompanyName = ?, PrintText = ?"), {name, footer});
}

inline qint64 addPeriod(TDM &dm, const QString &title)
{
    dm.exec(QStringLiteral("INSERT INTO WorkingTime_tbl (Title, StartDate, intStartDate, EndDate, intEndDate) "
                           "VALUES (?, '1403/01/01', 14030101, '1403/12/29', 14031229)"),
            {title});
    return dm.scalar(QStringLiteral("SELECT MAX(WorkingTimeID) FROM WorkingTime_tbl")).toLongLong();
}

inline qint64 addShift(TDM &dm, qint64 period, const QString &title, const QString &length = QStringLiteral("08:00"))
{
    dm.exec(QStringLiteral("INSERT INTO WorkingShift_tbl (WorkingTimeID, Title, EntryTime, ExitTime, TimeDiff, "
                           "EntryTimeSpecific, ExitTimeSpecific, TimeDiffSpecific) "
                           "VALUES (?, ?, '08:00', '16:00', ?, '08:00', '12:00', '04:00')"),
            {period, title, length});
    return dm.scalar(QStringLiteral("SELECT MAX(WorkingShiftID) FROM WorkingShift_tbl")).toLongLong();
}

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
    dm.exec(QStringLiteral("UPDATE PersonalInfo_tbl SET %1 = ? WHERE PersonalCode = ?").arg(column), {value, code});
}

inline void addAttendance(TDM &dm, qint64 code, qint64 period, qint64 shift, const QString &date,
                          const QString &presence)
{
    QString digits = date;
    digits.remove(QLatin1Char('/'));
    dm.exec(QStringLiteral("INSERT INTO Attendance_tbl (PersonalCode, Date, intDate, WorkingTimeID, WorkingShiftID, "
                           "ArrivalTime1, ExitTime1, TimeDiff1, ArrivalTime2, ExitTime2, TimeDiff2, ArrivalTime3, "
                           "ExitTime3, TimeDiff3, TimeAttendance, StatusSpecificTime) "
                           "VALUES (?, ?, ?, ?, ?, '08:00', '16:00', ?, '00:00', '00:00', '00:00', '00:00', '00:00', "
                           "'00:00', ?, 0)"),
            {code, date, digits.toLongLong(), period, shift, presence, presence});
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
    m.GhayBat = absenceAmount > 0 ? 1 : 0;
    m.RatioGhayBat = absenceAmount;
    m.UnderText = QStringLiteral("با تشکر از زحمات شما");
    ApplyAmountRules(m);
    ApplyLeaveBalances(m);
    ApplyFinalSums(m);
    return InsertFasical(dm, m);
}

inline int count(TDM &dm, const QString &sql) { return dm.scalar(sql).toInt(); }

} // namespace payroll_test
