/*
 * Does the payslip arithmetic in whole numbers: rates times quantities, durations to minutes and
 * back, leave balances and the final sums. Money carries out the multiplications and sums, and the
 * `line` given to it names the amount in an error. Durations are turned into minutes first, and
 * ForMinutes then prices them.
 */
#include "payroll/core/PayslipMath.h"

#include "payroll/core/PayrollTexts.h"
#include "schedule/core/Durations.h"

#include <QRegularExpression>

#include <QStringList>

namespace PayslipMath {

qint64 Product(qint64 quantity, qint64 rate, const QString &line)
{
    return Money::mul(quantity, rate, line);
}

qint64 PercentOf(qint64 base, qint64 percent, const QString &line)
{
    // 7 percent of 1050 is 7350 / 100 = 73; the half is dropped, not rounded up.
    return Money::mulDiv(base, percent, 100, line);
}

qint64 ForMinutes(qint64 minutes, qint64 ratePerHour, const QString &line)
{
    // 50 minutes at 100 an hour give 5000 / 60 = 83. Dividing the rate first would give 1 a minute
    // and only 50.
    return Money::mulDiv(minutes, ratePerHour, 60, line);
}

namespace {

// Accepts ASCII digits only, so Persian digits fail, as does an empty part such as the hours of
// ":30".
bool allDigits(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// A third part is allowed but never read: "8:30:15" gives 510. A minus sign is no digit, so
// "-01:30" gives 0 and negative DurationText output does not convert back.
qint64 MinutesOrZero(const QString &duration, const QString &line)
{
    const QStringList parts = duration.trimmed().split(u':');
    if (parts.size() < 2 || parts.size() > 3)
        return 0;
    const QString h = parts.at(0).trimmed();
    const QString m = parts.at(1).trimmed();
    if (!allDigits(h) || !allDigits(m) || m.size() > 2)
        return 0;
    const int minutes = m.toInt();
    if (minutes > 59)
        return 0;
    // More digits than the bound has can only be beyond it (and would not fit 64 bits).
    const QString significant = QString(h).remove(QRegularExpression(QStringLiteral("^0+(?=.)")));
    if (significant.size() > 9)
        throw EDurationTooLong(duration, line);
    // At most nine digits remain here, so the product fits easily in 64 bits before the real bound
    // is tested.
    const qint64 total = significant.toLongLong() * 60 + minutes;
    if (total > MaxDurationMinutes)
        throw EDurationTooLong(duration, line);
    return total;
}

QString DurationText(qint64 minutes)
{
    // The sign is taken off first, otherwise both quotient and remainder would carry it; -90
    // becomes "-01:30" and -30 keeps its sign as "-00:30".
    const bool negative = minutes < 0;
    const qint64 total = negative ? -minutes : minutes;
    const QString text = QStringLiteral("%1:%2")
                             .arg(total / 60, 2, 10, QLatin1Char('0'))
                             .arg(total % 60, 2, 10, QLatin1Char('0'));
    return negative ? QStringLiteral("-") + text : text;
}

TLeaveDays LeaveDaysBalance(qint64 allowed, qint64 taken)
{
    TLeaveDays r;
    if (allowed > taken)
        r.left = allowed - taken;
    else if (allowed < taken)
        r.excess = taken - allowed;
    return r;
}

TLeaveMinutes LeaveMinutesBalance(qint64 allowed, qint64 taken)
{
    TLeaveMinutes r;
    if (allowed > taken)
        r.left = allowed - taken;
    else if (allowed < taken)
        r.excess = taken - allowed;
    return r;
}

bool AllowedLeaveHoursAccepted(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() != 2)
        return false;
    const QString &h = parts.at(0);
    const QString &m = parts.at(1);
    if (!allDigits(h) || h.size() > 3 || !allDigits(m) || m.size() != 2)
        return false;
    // Hours and minutes are bounded separately, so "24:59" passes. Nothing is trimmed, so " 8:30"
    // is refused here though MinutesOrZero reads it.
    return h.toInt() <= 24 && m.toInt() <= 59;
}

TPayslipSums FinalSums(const TPayslipAmounts &a)
{
    using namespace PayrollText;
    TPayslipSums s;
    const qint64 earnings[] = {a.ChildSallery, a.HomeSallery, a.TotalReward, a.Grocery, a.OtherAdd,
                               a.PriceMissionHour, a.PriceMissionDay, a.PriceEzafekar,
                               a.PriceEzafekarHoliday, a.TotalBimeSallery, a.TotalBaseSalary,
                               a.TotalBaseYears};
    for (qint64 v : earnings)
        s.positive = Money::add(s.positive, v, SideEarnings);
    const qint64 deductions[] = {a.TotalBimeSallery, a.Vam, a.MosaedeFraction, a.OtherFraction,
                                 a.PriceGhayBat, a.PriceKasreKar};
    for (qint64 v : deductions)
        s.negative = Money::add(s.negative, v, SideDeductions);
    // Not held at zero: earnings of 3200 and deductions of 3700 give a net of -500.
    s.net = Money::sub(s.positive, s.negative, SideNet);
    return s;
}

} // namespace PayslipMath
