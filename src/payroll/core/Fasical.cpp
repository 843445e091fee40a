/*
 * Builds payslips and moves them between memory and Fasical_tbl. ComputePayslip copies the
 * request, pay figures and quantities into a record, then derives the amounts, the leave balances
 * and last the sums, which read the amounts. Two column lists pair table columns with record
 * members; reading, writing and text output all walk them, so a column is described in one place.
 * Inserts and edits pass CheckAmounts before they touch a query.
 */
#include "payroll/core/Fasical.h"

#include "app/core/Schema.h"
#include "calendar/core/SolarDate.h"
#include "calendar/core/SolarDay.h"
#include "payroll/core/PayrollTexts.h"
#include "personnel/core/People.h"
#include "schedule/core/WorkingShift.h"
#include "schedule/core/WorkingTime.h"

#include <QStringList>

using namespace PayrollText;
using namespace PayslipMath;

// Pairs each numeric column with its record member. FasicalFromQuery, writeColumns,
// FasicalColumnTexts and SamePayslip all loop over this list, so a number left out of it is
// neither loaded, saved, printed nor compared.
const QVector<TFasicalNumberColumn> &FasicalNumberColumns()
{
    using M = TFasicalMaper;
    // The flag is true for the four day counts that the table keeps as text; they are converted on
    // the way in and out. Column and member names may differ, as RewardPrice and Reward do, so the
    // pairing must be written out.
    static const QVector<TFasicalNumberColumn> columns = {
        {"PersonalCode", &M::PersonalCode, false},
        {"WorkingShiftID", &M::WorkingShiftID, false},
        {"WorkingTimeID", &M::WorkingTimeID, false},
        {"intStartDate", &M::intStartDate, false},
        {"intFinishDate", &M::intFinishDate, false},
        {"BaseSallery", &M::BaseSallery, false},
        {"TotalDay", &M::TotalDay, false},
        {"TotalBaseSalary", &M::TotalBaseSalary, false},
        {"BaseYears", &M::BaseYears, false},
        {"TotalBaseYears", &M::TotalBaseYears, false},
        {"ChildSallery", &M::ChildSallery, false},
        {"HomeSallery", &M::HomeSallery, false},
        {"Grocery", &M::Grocery, false},
        {"OtherAdd", &M::OtherAdd, false},
        {"RewardPrice", &M::Reward, false},
        {"RatioReward", &M::RatioReward, false},
        {"TotalReward", &M::TotalReward, false},
        {"BimeSallery", &M::BimeSallery, false},
        {"PercentBimeSallery", &M::PercentBimeSallery, false},
        {"TotalBimeSallery", &M::TotalBimeSallery, false},
        {"MosaedeFraction", &M::MosaedeFraction, false},
        {"OtherFraction", &M::OtherFraction, false},
        {"Vam", &M::Vam, false},
        {"LeaveDay", &M::LeaveDay, true},
        {"DayLeaveRafte", &M::DayLeaveRafte, false},
        {"LeaveDayMazad", &M::LeaveDayMazad, true},
        {"DayLeaveMande", &M::DayLeaveMande, false},
        {"MissionDay", &M::MissionDay, true},
        {"RatioMissionDay", &M::RatioMissionDay, false},
        {"PriceMissionDay", &M::PriceMissionDay, false},
        {"RatioMissionHour", &M::RatioMissionHour, false},
        {"PriceMissionHour", &M::PriceMissionHour, false},
        {"GhayBat", &M::GhayBat, true},
        {"RatioGhayBat", &M::RatioGhayBat, false},
        {"PriceGhayBat", &M::PriceGhayBat, false},
        {"RatioEzafekar", &M::RatioEzafekar, false},
        {"PriceEzafekar", &M::PriceEzafekar, false},
        {"RatioEzafekarHoliday", &M::RatioEzafekarHoliday, false},
        {"PriceEzafekarHoliday", &M::PriceEzafekarHoliday, false},
        {"RatioKasreKar", &M::RatioKasreKar, false},
        {"PriceKasreKar", &M::PriceKasreKar, false},
        {"PositivePrice", &M::PositivePrice, false},
        {"NegativePrice", &M::NegativePrice, false},
        {"TotalPrice", &M::TotalPrice, false},
    };
    return columns;
}

// The text counterpart of the list above: dates, durations and the note, copied as they stand with
// no conversion. Both lists are built on first use and live until the program ends, so the
// returned references stay valid.
const QVector<TFasicalTextColumn> &FasicalTextColumns()
{
    using M = TFasicalMaper;
    static const QVector<TFasicalTextColumn> columns = {
        {"StartDate", &M::StartDate},
        {"FinishDate", &M::FinishDate},
        {"LeaveHour", &M::LeaveHour},
        {"HourLeaveRafte", &M::HourLeaveRafte},
        {"LeaveHourMazad", &M::LeaveHourMazad},
        {"HourLeaveMande", &M::HourLeaveMande},
        {"MissionHour", &M::MissionHour},
        {"Ezafekar", &M::Ezafekar},
        {"EzafekarHoliday", &M::EzafekarHoliday},
        {"KasreKar", &M::KasreKar},
        {"UnderText", &M::UnderText},
    };
    return columns;
}

bool IsSolarDate(const QString &text)
{
    return IsProgramDate(text);
}

// Stops at the first missing key, so one message and one field come back at a time: person 12 with
// period 0 and shift 0 reports the period only. A default result, with its empty message, counts
// as passed.
TPayrollCheck ValidationFasical(qint64 personalCode, qint64 workingTimeId, qint64 workingShiftId)
{
    if (personalCode <= 0)
        return {MsgChoosePerson, FasicalFields::PersonalName};
    if (workingTimeId <= 0)
        return {MsgChoosePeriod, FasicalFields::WorkingTime};
    if (workingShiftId <= 0)
        return {MsgChooseShift, FasicalFields::WorkingShift};
    return {};
}

// Works in two passes: the values are gathered by lower-cased column name, then the schema's
// columns are walked to give the output its order and spelling. Schema columns that the record
// does not hold, such as FiscalID, are left out.
QVector<QPair<QString, QString>> FasicalColumnTexts(const TFasicalMaper &m)
{
    QHash<QString, QString> byColumn;
    for (const TFasicalNumberColumn &c : FasicalNumberColumns())
        byColumn.insert(QString::fromLatin1(c.column).toLower(), QString::number(m.*c.member));
    for (const TFasicalTextColumn &c : FasicalTextColumns())
        byColumn.insert(QString::fromLatin1(c.column).toLower(), m.*c.member);
    QVector<QPair<QString, QString>> out;
    for (const ColumnDef &c : FindTable(QStringLiteral("Fasical_tbl"))->columns)
        if (byColumn.contains(c.name.toLower()))
            out.push_back({c.name, byColumn.value(c.name.toLower())});
    return out;
}

namespace {

// The personnel columns to read. figuresOf fetches its values by these same names, so a figure
// added there must be added here too, or the row will not have been asked for it.
const char *const kFigureColumns[] = {
    "BaseSalary", "BaseYears", "RightOfChildren", "RightOfHome", "ProductionReward", "RightOfInsurance", "Beans",
    "Additions", "Loan", "Help", "Other", "RewardRatio", "PremiumPercent", "MissionAmountHour", "MissionAmountDay",
    "MissingAmount", "OvertimeAmount", "KasreKarAmount", "HolydayOvertimeAmount"};

QStringList figureColumns()
{
    QStringList columns;
    for (const char *c : kFigureColumns)
        columns << QLatin1String(c);
    return columns;
}

// The figures of one personnel row.
TPayFigures figuresOf(const TRow &q)
{
    // Each name must match an entry of kFigureColumns letter for letter, including the spelling of
    // HolydayOvertimeAmount.
    auto v = [&](const char *column) { return q.asInteger(QLatin1String(column)); };
    TPayFigures f;
    f.BaseSalary = v("BaseSalary");
    f.BaseYears = v("BaseYears");
    f.RightOfChildren = v("RightOfChildren");
    f.RightOfHome = v("RightOfHome");
    f.ProductionReward = v("ProductionReward");
    f.RightOfInsurance = v("RightOfInsurance");
    f.Beans = v("Beans");
    f.Additions = v("Additions");
    f.Loan = v("Loan");
    f.Help = v("Help");
    f.Other = v("Other");
    f.RewardRatio = v("RewardRatio");
    f.PremiumPercent = v("PremiumPercent");
    f.MissionAmountHour = v("MissionAmountHour");
    f.MissionAmountDay = v("MissionAmountDay");
    f.MissingAmount = v("MissingAmount");
    f.OvertimeAmount = v("OvertimeAmount");
    f.KasreKarAmount = v("KasreKarAmount");
    f.HolydayOvertimeAmount = v("HolydayOvertimeAmount");
    return f;
}

} // namespace

// The optional is filled only if the callback runs, so a code without a row yields an empty
// result, which a caller can tell apart from a person whose figures are all zero.
std::optional<TPayFigures> LoadPayFigures(TDM &dm, qint64 personalCode)
{
    std::optional<TPayFigures> figures;
    ForEachPersonalRow(dm, {personalCode}, figureColumns(), [&](const TRow &row) { figures = figuresOf(row); });
    return figures;
}

// A code without a row gets no entry, and a code given twice still ends as one entry. The key
// comes from PersonalCode, which is not among figureColumns, so this relies on ForEachPersonalRow
// to supply it with the row.
QHash<qint64, TPayFigures> LoadPayFiguresOf(TDM &dm, const QVector<qint64> &personalCodes)
{
    QHash<qint64, TPayFigures> out;
    ForEachPersonalRow(dm, personalCodes, figureColumns(), [&](const TRow &row) {
        out.insert(row.asInteger(QStringLiteral("PersonalCode")), figuresOf(row));
    });
    return out;
}

QString AmountLineName(TAmountLine line)
{
    // There is no default branch, so a compiler can warn when a new line is added to the enum
    // without a name here. The empty text after the switch covers values outside the enum.
    switch (line) {
    case TAmountLine::BaseSalary: return LineBaseSallery;
    case TAmountLine::BaseYears: return LineBaseYears;
    case TAmountLine::Insurance: return LineBime;
    case TAmountLine::Reward: return LineReward;
    case TAmountLine::MissionDay: return LineMissionDay;
    case TAmountLine::Absence: return LineGhayBat;
    case TAmountLine::MissionHour: return LineMissionHour;
    case TAmountLine::Overtime: return LineEzafekar;
    case TAmountLine::HolidayOvertime: return LineEzafekarHoliday;
    case TAmountLine::Deficit: return LineKasreKar;
    }
    return {};
}

// Decides two things that must agree: that the quantity is in minutes, and that LineAmount treats
// the rate as a price per hour. A new line by the hour belongs here and needs a duration member in
// kMaperLines.
bool AmountLineByMinutes(TAmountLine line)
{
    return line == TAmountLine::MissionHour || line == TAmountLine::Overtime
        || line == TAmountLine::HolidayOvertime || line == TAmountLine::Deficit;
}

// Picks one of three rules. Insurance takes a percentage: a base of 5,000,000 at 7 gives 350,000.
// Lines by the hour take minutes: 90 minutes at 100,000 an hour give 150,000. The rest multiply:
// 26 days at 200,000 give 5,200,000. The name is passed along so that an error can say which line
// grew too large.
qint64 LineAmount(TAmountLine line, qint64 quantity, qint64 rate)
{
    const QString name = AmountLineName(line);
    if (line == TAmountLine::Insurance)
        return PercentOf(quantity, rate, name);
    if (AmountLineByMinutes(line))
        return ForMinutes(quantity, rate, name);
    return Product(quantity, rate, name);
}

namespace {

// Where each line's quantity, rate and amount sit in the record. The lines by the hour keep
// their quantity as a duration text.
struct TMaperLine {
    TAmountLine line;
    qint64 TFasicalMaper::*amount;
    qint64 TFasicalMaper::*rate;
    // Exactly one of count and duration is set in each row; the other is null and must not be
    // followed.
    qint64 TFasicalMaper::*count;
    QString TFasicalMaper::*duration;
};

// Base salary and seniority share TotalDay as their quantity. For insurance the base stands as the
// count and the percentage as the rate, which is the order LineAmount expects. No row's amount is
// another row's input, so the rows may be worked in any order.
const TMaperLine kMaperLines[] = {
    {TAmountLine::BaseSalary, &TFasicalMaper::TotalBaseSalary, &TFasicalMaper::BaseSallery, &TFasicalMaper::TotalDay, nullptr},
    {TAmountLine::BaseYears, &TFasicalMaper::TotalBaseYears, &TFasicalMaper::BaseYears, &TFasicalMaper::TotalDay, nullptr},
    {TAmountLine::Insurance, &TFasicalMaper::TotalBimeSallery, &TFasicalMaper::PercentBimeSallery, &TFasicalMaper::BimeSallery, nullptr},
    {TAmountLine::Reward, &TFasicalMaper::TotalReward, &TFasicalMaper::RatioReward, &TFasicalMaper::Reward, nullptr},
    {TAmountLine::MissionDay, &TFasicalMaper::PriceMissionDay, &TFasicalMaper::RatioMissionDay, &TFasicalMaper::MissionDay, nullptr},
    {TAmountLine::Absence, &TFasicalMaper::PriceGhayBat, &TFasicalMaper::RatioGhayBat, &TFasicalMaper::GhayBat, nullptr},
    {TAmountLine::MissionHour, &TFasicalMaper::PriceMissionHour, &TFasicalMaper::RatioMissionHour, nullptr, &TFasicalMaper::MissionHour},
    {TAmountLine::Overtime, &TFasicalMaper::PriceEzafekar, &TFasicalMaper::RatioEzafekar, nullptr, &TFasicalMaper::Ezafekar},
    {TAmountLine::HolidayOvertime, &TFasicalMaper::PriceEzafekarHoliday, &TFasicalMaper::RatioEzafekarHoliday, nullptr, &TFasicalMaper::EzafekarHoliday},
    {TAmountLine::Deficit, &TFasicalMaper::PriceKasreKar, &TFasicalMaper::RatioKasreKar, nullptr, &TFasicalMaper::KasreKar},
};

} // namespace

// Recomputes the amounts from what the record holds now and overwrites the old ones. If a line
// raises an error, the lines before it have already been changed; ComputePayslip works on a local
// record, so its caller never receives such a half-done one.
void ApplyAmountRules(TFasicalMaper &m)
{
    for (const TMaperLine &l : kMaperLines) {
        // A null count marks a line by the hour, whose duration text is turned into minutes first:
        // "01:30" becomes 90. The line's name goes with the text as well as with the amount.
        const qint64 quantity = l.count ? m.*l.count : MinutesOrZero(m.*l.duration, AmountLineName(l.line));
        m.*l.amount = LineAmount(l.line, quantity, m.*l.rate);
    }
}

// Balances days against days and hours against hours; neither side borrows from the other. The
// allowed and taken fields must be filled before the call, and the left and excess fields are
// overwritten.
void ApplyLeaveBalances(TFasicalMaper &m)
{
    const TLeaveDays days = LeaveDaysBalance(m.LeaveDay, m.DayLeaveRafte);
    m.DayLeaveMande = days.left;
    m.LeaveDayMazad = days.excess;
    // The texts are balanced as whole minutes and turned back into text afterwards, because the
    // record stores durations as "HH:MM".
    const TLeaveMinutes hours = LeaveMinutesBalance(MinutesOrZero(m.LeaveHour, LineLeaveAllowed), MinutesOrZero(m.HourLeaveRafte, LineLeaveTaken));
    m.HourLeaveMande = DurationText(hours.left);
    m.LeaveHourMazad = DurationText(hours.excess);
}

// Hands over finished amounts, not the rates and quantities behind them: TotalBaseSalary goes in,
// BaseSallery does not. The record must therefore have been through ApplyAmountRules first, or the
// sums would be made of old or zero amounts.
TPayslipAmounts AmountsOf(const TFasicalMaper &m)
{
    TPayslipAmounts a;
    a.ChildSallery = m.ChildSallery;
    a.HomeSallery = m.HomeSallery;
    a.TotalReward = m.TotalReward;
    a.Grocery = m.Grocery;
    a.OtherAdd = m.OtherAdd;
    a.PriceMissionHour = m.PriceMissionHour;
    a.PriceMissionDay = m.PriceMissionDay;
    a.PriceEzafekar = m.PriceEzafekar;
    a.PriceEzafekarHoliday = m.PriceEzafekarHoliday;
    a.TotalBimeSallery = m.TotalBimeSallery;
    a.TotalBaseSalary = m.TotalBaseSalary;
    a.TotalBaseYears = m.TotalBaseYears;
    a.Vam = m.Vam;
    a.MosaedeFraction = m.MosaedeFraction;
    a.OtherFraction = m.OtherFraction;
    a.PriceGhayBat = m.PriceGhayBat;
    a.PriceKasreKar = m.PriceKasreKar;
    return a;
}

// Must follow any change to an amount, since the three sums are stored in the record and do not
// update themselves.
void ApplyFinalSums(TFasicalMaper &m)
{
    const TPayslipSums s = FinalSums(AmountsOf(m));
    m.PositivePrice = s.positive;
    m.NegativePrice = s.negative;
    m.TotalPrice = s.net;
}

// Needs no database: all inputs come as arguments, and the result is a new record that the caller
// may show or save. Fields that are not inputs start from the record's defaults and are filled by
// the three steps at the end.
TFasicalMaper ComputePayslip(const TPayslipRequest &r, const TPayFigures &f, const TPayslipQuantities &q)
{
    TFasicalMaper m;
    m.PersonalCode = r.personalCode;
    m.WorkingTimeID = r.workingTimeId;
    m.WorkingShiftID = r.workingShiftId;
    m.StartDate = r.fromDate;
    m.FinishDate = r.toDate;
    // The integer form lets SQL compare dates as plain numbers: "1403/02/05" becomes 14030205, and
    // a later date is a larger number. It must be set together with the text, because the list
    // filter and the search for paid people look only at the integers.
    m.intStartDate = intDate(r.fromDate).toLongLong();
    m.intFinishDate = intDate(r.toDate).toLongLong();
    m.UnderText = r.underText;
    m.LeaveDay = r.allowedLeaveDays;
    // Stored as every duration is, "HH:MM" ("1:30" typed is 01:30).
    m.LeaveHour = DurationText(MinutesOrZero(r.allowedLeaveHours, LineLeaveAllowed));

    // Pay figures.
    m.BaseSallery = f.BaseSalary;
    // The figures and the record use different names for the same values from here on, so follow
    // the assignments and not the spelling: Beans goes to Grocery, Loan to Vam, Help to
    // MosaedeFraction and Additions to OtherAdd.
    m.ChildSallery = f.RightOfChildren;
    m.HomeSallery = f.RightOfHome;
    m.Reward = f.ProductionReward;
    m.BimeSallery = f.RightOfInsurance;
    m.BaseYears = f.BaseYears;
    m.Grocery = f.Beans;
    m.OtherAdd = f.Additions;
    m.Vam = f.Loan;
    m.MosaedeFraction = f.Help;
    m.OtherFraction = f.Other;

    // Work figures.
    m.TotalDay = q.daysWorked;
    m.GhayBat = q.absences;
    m.DayLeaveRafte = q.leaveDays;
    m.MissionDay = q.missionDays;
    // The quantities arrive in minutes but the record keeps text, which ApplyAmountRules reads
    // back into minutes. Long totals keep their hours: 6,030 minutes is 100:30.
    m.HourLeaveRafte = DurationText(q.leaveMinutes);
    m.MissionHour = DurationText(q.missionMinutes);
    m.Ezafekar = DurationText(q.overtimeMinutes);
    m.EzafekarHoliday = DurationText(q.holidayOvertimeMinutes);
    m.KasreKar = DurationText(q.deficitMinutes);

    // Rates.
    m.RatioReward = f.RewardRatio;
    // These are the rates that kMaperLines pairs with the quantities above. They are copied into
    // the payslip, so a saved one keeps the rates it was computed with even if the personnel row
    // changes later.
    m.PercentBimeSallery = f.PremiumPercent;
    m.RatioMissionHour = f.MissionAmountHour;
    m.RatioMissionDay = f.MissionAmountDay;
    m.RatioGhayBat = f.MissingAmount;
    m.RatioEzafekar = f.OvertimeAmount;
    m.RatioKasreKar = f.KasreKarAmount;
    m.RatioEzafekarHoliday = f.HolydayOvertimeAmount;

    // The sums must come after the amounts they add up. The leave balances feed neither, so their
    // place between the two is free.
    ApplyAmountRules(m);
    ApplyLeaveBalances(m);
    ApplyFinalSums(m);
    return m;
}

// Looks at the values as they stand, whatever route filled the record, so a save is guarded even
// when ComputePayslip did not make it. Several values share one caption: a daily base pay and its
// total both report the base salary line. When more than one is too large, the order of the list
// decides which is named.
void CheckAmounts(const TFasicalMaper &m)
{
    // The line each stored number belongs to, for the message.
    const QVector<QPair<qint64, QString>> values = {
        {m.BaseSallery, LineBaseSallery}, {m.TotalBaseSalary, LineBaseSallery},
        {m.BaseYears, LineBaseYears}, {m.TotalBaseYears, LineBaseYears},
        {m.BimeSallery, LineBime}, {m.PercentBimeSallery, LineBime}, {m.TotalBimeSallery, LineBime},
        {m.Reward, LineReward}, {m.RatioReward, LineReward}, {m.TotalReward, LineReward},
        {m.HomeSallery, LineHome}, {m.Grocery, LineGrocery}, {m.ChildSallery, LineChild},
        {m.OtherAdd, LineOtherAdd}, {m.OtherFraction, LineOtherFraction}, {m.Vam, LineVam},
        {m.MosaedeFraction, LineMosaede},
        {m.RatioMissionHour, LineMissionHour}, {m.PriceMissionHour, LineMissionHour},
        {m.MissionDay, LineMissionDay}, {m.RatioMissionDay, LineMissionDay}, {m.PriceMissionDay, LineMissionDay},
        {m.GhayBat, LineGhayBat}, {m.RatioGhayBat, LineGhayBat}, {m.PriceGhayBat, LineGhayBat},
        {m.RatioEzafekar, LineEzafekar}, {m.PriceEzafekar, LineEzafekar},
        {m.RatioEzafekarHoliday, LineEzafekarHoliday}, {m.PriceEzafekarHoliday, LineEzafekarHoliday},
        {m.RatioKasreKar, LineKasreKar}, {m.PriceKasreKar, LineKasreKar},
        {m.PositivePrice, SideEarnings}, {m.NegativePrice, SideDeductions}, {m.TotalPrice, SideNet},
    };
    // Only the exception matters here; the returned value is the one passed in.
    for (const auto &[value, line] : values)
        Money::checked(value, line);
}

// The reverse of writeColumns, driven by the same lists. It reads the current row without moving
// the query, and each listed column must be in the result under its own name.
TFasicalMaper FasicalFromQuery(const TQuery &query)
{
    TFasicalMaper m;
    for (const TFasicalNumberColumn &c : FasicalNumberColumns()) {
        const QString column = QLatin1String(c.column);
        // Columns kept as text go through the money reader: "3" gives 3, and a blank gives 0
        // instead of an error.
        m.*c.member = c.storedAsText ? Money::parseOrZero(query.asString(column)) : query.asInteger(column);
    }
    for (const TFasicalTextColumn &c : FasicalTextColumns())
        m.*c.member = query.asString(QLatin1String(c.column));
    return m;
}

namespace {

// Fills the row that the query is adding or editing, so it belongs between append or edit and
// post. FiscalID is in neither list, which leaves the row's key untouched.
void writeColumns(TQuery &q, const TFasicalMaper &m)
{
    for (const TFasicalNumberColumn &c : FasicalNumberColumns()) {
        const qint64 value = m.*c.member;
        // Both branches are wrapped in QVariant so that the conditional has one type; the text
        // branch matches the column's type in the table.
        q.setValue(QLatin1String(c.column), c.storedAsText ? QVariant(QString::number(value)) : QVariant(value));
    }
    for (const TFasicalTextColumn &c : FasicalTextColumns())
        q.setValue(QLatin1String(c.column), m.*c.member);
}

// Selects on a key no payslip is expected to have, which gives an empty result with all the
// table's columns: enough to append to without loading existing payslips.
const QString kEmptySelect = QStringLiteral("SELECT * FROM Fasical_tbl WHERE FiscalID = -1");

} // namespace

qint64 InsertFasical(TDM &dm, const TFasicalMaper &m)
{
    // Checked before the query is borrowed, so a refused record leaves nothing half written.
    CheckAmounts(m);
    auto q = dm.borrowQry1();
    q->setSql(kEmptySelect);
    q->open();
    q->append();
    writeColumns(*q, m);
    q->post();
    // The key was not among the values written; it is read from the row the query stands on after
    // post.
    return q->asInteger(QStringLiteral("FiscalID"));
}

void EditFasical(TDM &dm, qint64 fiscalId, const TFasicalMaper &m)
{
    CheckAmounts(m);
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM Fasical_tbl WHERE FiscalID = :id"));
    q->bindValue(QStringLiteral(":id"), fiscalId);
    q->open();
    // Without a row there is nothing to edit, for example when someone else has deleted the
    // payslip meanwhile. The error carries a detail naming the key and, separately, the general
    // message for a vanished record.
    if (q->isEmpty())
        throw EDatabaseError(QStringLiteral("Fasical_tbl: no payslip with FiscalID %1").arg(fiscalId),
                             ERecordGone().message());
    q->edit();
    writeColumns(*q, m);
    q->post();
}

// Deleting a key that has no row is not an error here; the number of rows removed is not passed
// on. UndoPayrollRun is the one to use when that count is needed.
void DeleteFasical(TDM &dm, qint64 fiscalId)
{
    dm.exec(QStringLiteral("DELETE FROM Fasical_tbl WHERE FiscalID = ?"), {fiscalId});
}

// Opens the empty selection once, and each append then adds its row through this open query.
// InsertFasical instead sets up its query again for each payslip.
TFasicalWriter::TFasicalWriter(TDM &dm)
    : m_query(dm)
{
    m_query.setSql(kEmptySelect);
    m_query.open();
}

qint64 TFasicalWriter::append(const TFasicalMaper &m)
{
    // Must precede m_query.append, so that a refused record does not leave the shared query with a
    // row begun but not posted.
    CheckAmounts(m);
    m_query.append();
    writeColumns(m_query, m);
    m_query.post();
    return m_query.asInteger(QStringLiteral("FiscalID"));
}

void PrepareFasicalList(TQuery &query, const TFasicalFilter &filter)
{
    // Every column of the payslip but its own (never written) NationalCode, which would hide
    // the employee's.
    QStringList columns;
    // The columns come from the schema, so a new one appears in the list without a change here.
    // The "f." prefix keeps names that also exist in the joined tables unambiguous.
    if (const TableDef *t = FindTable(QStringLiteral("Fasical_tbl")))
        for (const ColumnDef &c : t->columns)
            if (c.name.compare(QLatin1String("NationalCode"), Qt::CaseInsensitive) != 0)
                columns << QStringLiteral("f.") + c.name;
    // The condition "1 = 1" is there so that each filter can add its own " AND ..." whether or not
    // another came before it.
    QString sql = QStringLiteral(
                      "SELECT %1, s.Title AS ShiftTitle, t.Title AS PeriodTitle, p.Name, p.LastName, "
                      "p.NationalCode, p.EnsuranceNum, p.Unit, p.Post, p.AccountNumber, p.CartBank, "
                      "p.TotalLeaveDay "
                      "FROM Fasical_tbl f")
                      .arg(columns.join(QLatin1String(", ")))
                  + JoinWorkShift(QStringLiteral("s"), QStringLiteral("f.WorkingShiftID"))
                  + JoinWorkPeriod(QStringLiteral("t"), QStringLiteral("f.WorkingTimeID"))
                  + JoinPerson(QStringLiteral("p"), QStringLiteral("f.PersonalCode")) + QStringLiteral(" WHERE 1 = 1");
    if (filter.byPerson)
        sql += QStringLiteral(" AND f.PersonalCode = :code");
    // Both ends of the payslip must lie within the range. With 14030101 to 14030131, a payslip for
    // 14030110 to 14030120 shows, while one for 14030125 to 14030205 does not.
    if (filter.byDate)
        sql += QStringLiteral(" AND f.intStartDate BETWEEN :from1 AND :to1"
                              " AND f.intFinishDate BETWEEN :from2 AND :to2");
    sql += QStringLiteral(" ORDER BY f.FiscalID");
    query.setSql(sql);
    // Values are bound after setSql, under the same conditions that put their placeholders into
    // the text, so the two sets of conditions must change together.
    if (filter.byPerson)
        query.bindValue(QStringLiteral(":code"), filter.personalCode);
    if (filter.byDate) {
        // The same two limits are bound under four names because each placeholder in the text has
        // a name of its own.
        query.bindValue(QStringLiteral(":from1"), filter.fromInt);
        query.bindValue(QStringLiteral(":to1"), filter.toInt);
        query.bindValue(QStringLiteral(":from2"), filter.fromInt);
        query.bindValue(QStringLiteral(":to2"), filter.toInt);
    }
}
