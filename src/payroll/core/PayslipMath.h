#pragma once
// The arithmetic of a payslip as plain functions of quantities and rates, shared by the
// payslip window, the command line and the payroll run. Amounts are whole numbers in 64 bits
// (Money.h): products are taken in full before a division, which truncates toward zero, and
// an amount too large to keep raises EAmountTooLarge naming its line.
#include "payroll/core/Money.h"

#include <QString>

// What the day evaluation of a date range gives a payslip: the totals of the daily status
// engine (days and whole minutes).
struct TPayslipQuantities {
    int daysWorked = 0;
    int absences = 0;
    int leaveDays = 0;            // daily leave
    int missionDays = 0;          // daily missions
    qint64 leaveMinutes = 0;      // hourly leave
    qint64 missionMinutes = 0;    // hourly missions
    qint64 presenceMinutes = 0;
    qint64 overtimeMinutes = 0;
    qint64 holidayOvertimeMinutes = 0;
    qint64 deficitMinutes = 0;
};

// The quantities out of any totals record shaped like the engine's (the same member names).
template <typename Totals>
TPayslipQuantities QuantitiesOf(const Totals &t)
{
    TPayslipQuantities q;
    q.daysWorked = t.daysWorked;
    q.absences = t.absences;
    q.leaveDays = t.leaveDays;
    q.missionDays = t.missionDays;
    q.leaveMinutes = t.leaveMinutes;
    q.missionMinutes = t.missionMinutes;
    q.presenceMinutes = t.presenceMinutes;
    q.overtimeMinutes = t.overtimeMinutes;
    q.holidayOvertimeMinutes = t.holidayOvertimeMinutes;
    q.deficitMinutes = t.deficitMinutes;
    return q;
}

// The pay figures and rates of an employee's personnel record.
struct TPayFigures {
    qint64 BaseSalary = 0;          // daily base pay
    qint64 BaseYears = 0;           // daily seniority pay
    qint64 RightOfChildren = 0;
    qint64 RightOfHome = 0;
    qint64 ProductionReward = 0;    // production bonus base
    qint64 RightOfInsurance = 0;    // insurance base
    qint64 Beans = 0;               // grocery allowance
    qint64 Additions = 0;
    qint64 Loan = 0;
    qint64 Help = 0;                // advance deduction
    qint64 Other = 0;               // other deductions
    qint64 RewardRatio = 0;         // bonus factor (not a percentage)
    qint64 PremiumPercent = 0;      // insurance percentage
    qint64 MissionAmountHour = 0;
    qint64 MissionAmountDay = 0;
    qint64 MissingAmount = 0;       // per day of absence
    qint64 OvertimeAmount = 0;
    qint64 KasreKarAmount = 0;      // per hour of deficit
    qint64 HolydayOvertimeAmount = 0;
};

namespace PayslipMath {

// quantity × rate (days × daily pay, bonus base × factor, absence days × amount per day).
qint64 Product(qint64 quantity, qint64 rate, const QString &line);
// base × percent div 100 (the insurance amount).
qint64 PercentOf(qint64 base, qint64 percent, const QString &line);
// minutes × amount per hour div 60 (missions by the hour, overtime, holiday overtime, deficit).
qint64 ForMinutes(qint64 minutes, qint64 ratePerHour, const QString &line);

// Whole minutes of a duration "H…H:MM"; 0 for a text that is no duration (an empty or
// half-typed box). A duration beyond MaxDurationHours (schedule/core/Durations.h) raises
// EDurationTooLong whose message names `line` (the box or the stored line it came from).
qint64 MinutesOrZero(const QString &duration, const QString &line = QString());
// Whole minutes as "HH:MM", hours in full (6000 minutes -> "100:00").
QString DurationText(qint64 minutes);

// Leave in days: allowed above taken leaves the difference; taken above allowed is excess.
struct TLeaveDays { qint64 left = 0; qint64 excess = 0; };
TLeaveDays LeaveDaysBalance(qint64 allowed, qint64 taken);

// Leave in hours, the same in whole minutes.
struct TLeaveMinutes { qint64 left = 0; qint64 excess = 0; };
TLeaveMinutes LeaveMinutesBalance(qint64 allowed, qint64 taken);

// The allowed leave hours of a range as typed: hours from 0 to 24 and minutes from 00 to 59,
// digits only (a blank position of the box is refused).
bool AllowedLeaveHoursAccepted(const QString &text);

// The amounts the two sums add up.
struct TPayslipAmounts {
    qint64 ChildSallery = 0, HomeSallery = 0, TotalReward = 0, Grocery = 0, OtherAdd = 0;
    qint64 PriceMissionHour = 0, PriceMissionDay = 0, PriceEzafekar = 0, PriceEzafekarHoliday = 0;
    qint64 TotalBimeSallery = 0, TotalBaseSalary = 0, TotalBaseYears = 0;
    qint64 Vam = 0, MosaedeFraction = 0, OtherFraction = 0, PriceGhayBat = 0, PriceKasreKar = 0;
};
struct TPayslipSums { qint64 positive = 0; qint64 negative = 0; qint64 net = 0; };
// Earnings: allowances, bonus, missions, overtime, insurance, base pay and seniority.
// Deductions: insurance, loan, advance, other deductions, absence and deficit. The insurance
// amount is in both, so it leaves the net unchanged. Net = earnings − deductions.
TPayslipSums FinalSums(const TPayslipAmounts &a);

} // namespace PayslipMath
