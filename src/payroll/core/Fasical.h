#pragma once
// Payslips (Fasical_tbl): the record the payslip window saves, the computation of a whole
// payslip from an employee's pay figures and a range's quantities, and the writes.
#include "app/core/DataModule.h"
#include "payroll/core/PayslipMath.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QVector>
#include <optional>

// One payslip, column by column (every column the program writes). Amounts, rates and day
// counts are whole numbers; durations are "HH:MM" texts whose hours are not limited to two
// digits; dates are "YYYY/MM/DD" beside their YYYYMMDD integers.
struct TFasicalMaper {
    qint64 PersonalCode = 0;
    qint64 WorkingShiftID = 0;
    qint64 WorkingTimeID = 0;
    QString StartDate, FinishDate;
    qint64 intStartDate = 0, intFinishDate = 0;

    // Tab of pay figures.
    qint64 BaseSallery = 0;         // daily base pay
    qint64 TotalDay = 0;            // days worked (the factor of both day lines)
    qint64 TotalBaseSalary = 0;     // base pay amount
    qint64 BaseYears = 0;           // daily seniority pay
    qint64 TotalBaseYears = 0;      // seniority amount
    qint64 BimeSallery = 0;         // insurance base
    qint64 PercentBimeSallery = 0;
    qint64 TotalBimeSallery = 0;    // insurance amount
    qint64 Reward = 0;              // production bonus base (column RewardPrice)
    qint64 RatioReward = 0;         // its factor
    qint64 TotalReward = 0;         // its amount
    qint64 HomeSallery = 0, Grocery = 0, ChildSallery = 0, OtherAdd = 0;
    qint64 OtherFraction = 0, Vam = 0, MosaedeFraction = 0;
    QString UnderText;

    // Tab of work figures.
    qint64 LeaveDay = 0;            // allowed leave days
    QString LeaveHour = QStringLiteral("00:00");
    qint64 DayLeaveRafte = 0;       // daily leave taken
    QString HourLeaveRafte = QStringLiteral("00:00");
    qint64 LeaveDayMazad = 0;       // excess
    QString LeaveHourMazad = QStringLiteral("00:00");
    qint64 DayLeaveMande = 0;       // allowance left
    QString HourLeaveMande = QStringLiteral("00:00");
    QString MissionHour = QStringLiteral("00:00");
    qint64 RatioMissionHour = 0, PriceMissionHour = 0;
    qint64 MissionDay = 0, RatioMissionDay = 0, PriceMissionDay = 0;
    qint64 GhayBat = 0, RatioGhayBat = 0, PriceGhayBat = 0;
    QString Ezafekar = QStringLiteral("00:00");
    qint64 RatioEzafekar = 0, PriceEzafekar = 0;
    QString EzafekarHoliday = QStringLiteral("00:00");
    qint64 RatioEzafekarHoliday = 0, PriceEzafekarHoliday = 0;
    QString KasreKar = QStringLiteral("00:00");
    qint64 RatioKasreKar = 0, PriceKasreKar = 0;

    // Sums.
    qint64 PositivePrice = 0, NegativePrice = 0, TotalPrice = 0;
};

// The columns of Fasical_tbl as the record holds them: numbers (some kept in text columns, as
// the table has them), and texts.
struct TFasicalNumberColumn { const char *column; qint64 TFasicalMaper::*member; bool storedAsText; };
struct TFasicalTextColumn { const char *column; QString TFasicalMaper::*member; };
const QVector<TFasicalNumberColumn> &FasicalNumberColumns();
const QVector<TFasicalTextColumn> &FasicalTextColumns();
// Each stored column of the record with its value as text, in the table's column order (what
// the command line prints of a payslip).
QVector<QPair<QString, QString>> FasicalColumnTexts(const TFasicalMaper &m);

// What a check of the payslip window returns: the message to show and the field that failed
// (FasicalFields).
struct TPayrollCheck {
    QString message;  // empty: passed
    QString field;    // may be empty
    bool passed() const { return message.isEmpty(); }
};

namespace FasicalFields {
inline const QString PersonalName = QStringLiteral("PersonalCode");
inline const QString WorkingTime = QStringLiteral("WorkingTimeID");
inline const QString WorkingShift = QStringLiteral("WorkingShiftID");
inline const QString LeaveHour = QStringLiteral("LeaveHour");
} // namespace FasicalFields

// True when `text` is a solar date "YYYY/MM/DD" (a blank or half-typed date box is none).
bool IsSolarDate(const QString &text);

// Person, period and shift must be chosen (keys above 0), in that order.
TPayrollCheck ValidationFasical(qint64 personalCode, qint64 workingTimeId, qint64 workingShiftId);

// The employee's pay figures and rates; nothing when no person has that code.
std::optional<TPayFigures> LoadPayFigures(TDM &dm, qint64 personalCode);

// The same for many employees with one read (payroll runs), by PersonalCode.
QHash<qint64, TPayFigures> LoadPayFiguresOf(TDM &dm, const QVector<qint64> &personalCodes);

// The ten amounts of a payslip that follow a quantity and a rate. The window recomputes one
// when a box it is made of changes; the core computes them all. Both go through LineAmount.
enum class TAmountLine {
    BaseSalary,      // days worked × daily base pay
    BaseYears,       // days worked × daily seniority pay
    Insurance,       // insurance base × percentage ÷ 100
    Reward,          // bonus base × factor
    MissionDay,      // mission days × amount per day
    Absence,         // absence days × amount per day
    MissionHour,     // mission minutes × amount per hour ÷ 60
    Overtime,        // overtime minutes × amount per hour ÷ 60
    HolidayOvertime, // holiday overtime minutes × amount per hour ÷ 60
    Deficit,         // deficit minutes × amount per hour ÷ 60
};
// The line's name, as messages about it say.
QString AmountLineName(TAmountLine line);
// Whether the line's quantity is a duration (whole minutes) rather than a count.
bool AmountLineByMinutes(TAmountLine line);
// The amount of `line` from its quantity (minutes for the lines by the hour) and its rate;
// raises EAmountTooLarge naming the line.
qint64 LineAmount(TAmountLine line, qint64 quantity, qint64 rate);

// Every amount from its quantity and rate (LineAmount of each line).
void ApplyAmountRules(TFasicalMaper &m);
// Days and hours left or beyond the allowance.
void ApplyLeaveBalances(TFasicalMaper &m);
// The three sums from the amounts.
void ApplyFinalSums(TFasicalMaper &m);
PayslipMath::TPayslipAmounts AmountsOf(const TFasicalMaper &m);

// What a computation is asked for beside the quantities: who, which period and shift, the range,
// the allowance and the note.
struct TPayslipRequest {
    qint64 personalCode = 0;
    qint64 workingTimeId = 0;
    qint64 workingShiftId = 0;
    QString fromDate, toDate;        // "YYYY/MM/DD"
    qint64 allowedLeaveDays = 0;
    QString allowedLeaveHours = QStringLiteral("00:00");
    QString underText;
};

// A whole payslip: the pay figures and rates into their fields, the quantities into theirs,
// then every amount, the leave balances and the sums.
TFasicalMaper ComputePayslip(const TPayslipRequest &request, const TPayFigures &figures,
                             const TPayslipQuantities &quantities);

// Raises EAmountTooLarge for the first amount, rate or sum of `m` beyond MaxAmount.
void CheckAmounts(const TFasicalMaper &m);

// The payslip of row `query` stands on (a list or a SELECT * of Fasical_tbl).
TFasicalMaper FasicalFromQuery(const TQuery &query);

// Appends a row with every written column; returns its FiscalID. Raises EAmountTooLarge
// (nothing written) for an amount too large to keep.
qint64 InsertFasical(TDM &dm, const TFasicalMaper &m);
// Rewrites every written column of row `fiscalId`; raises when there is no such row.
void EditFasical(TDM &dm, qint64 fiscalId, const TFasicalMaper &m);
void DeleteFasical(TDM &dm, qint64 fiscalId);

// Appends many payslips through one query (payroll runs).
class TFasicalWriter {
public:
    explicit TFasicalWriter(TDM &dm);
    qint64 append(const TFasicalMaper &m);

private:
    TQuery m_query;
};

// The payslip list: every column of Fasical_tbl with the shift's and the period's titles
// (ShiftTitle, PeriodTitle) and the employee's Name, LastName, NationalCode, EnsuranceNum,
// Unit, Post, AccountNumber, CartBank and TotalLeaveDay; left joins, so a payslip whose
// employee, shift or period is gone still shows.
struct TFasicalFilter {
    bool byPerson = false;
    qint64 personalCode = 0;
    bool byDate = false;
    qint64 fromInt = 0, toInt = 0;   // YYYYMMDD, both included
};
// Sets the list's SQL and binds the filter's values (the caller opens it).
void PrepareFasicalList(TQuery &query, const TFasicalFilter &filter = {});
