/*
 * Keeps payslip arithmetic within MaxAmount on both sides of zero. The calculating routines end in
 * a range test that raises EAmountTooLarge with the line's caption; parse and grouped hand reading
 * and formatting to the shared number routines.
 */
#include "payroll/core/Money.h"

#include "common/NumberText.h"

#include "payroll/core/PayrollTexts.h"

EAmountTooLarge::EAmountTooLarge(const QString &line)
    : RostivalError(PayrollText::MsgAmountTooLarge.arg(line))
    , m_line(line)
{
}

namespace Money {

qint64 checked(qint64 value, const QString &line)
{
    if (value > MaxAmount || value < -MaxAmount)
        throw EAmountTooLarge(line);
    return value;
}

qint64 mul(qint64 a, qint64 b, const QString &line)
{
    qint64 r = 0;
    // Overflow is tested before the range, because a wrapped result could fall back inside the
    // limits and pass checked.
    if (__builtin_mul_overflow(a, b, &r))
        throw EAmountTooLarge(line);
    return checked(r, line);
}

qint64 add(qint64 a, qint64 b, const QString &line)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        throw EAmountTooLarge(line);
    return checked(r, line);
}

qint64 sub(qint64 a, qint64 b, const QString &line)
{
    qint64 r = 0;
    if (__builtin_sub_overflow(a, b, &r))
        throw EAmountTooLarge(line);
    return checked(r, line);
}

qint64 mulDiv(qint64 a, qint64 b, qint64 d, const QString &line)
{
    // The product may pass 64 bits before the division brings it back (minutes × rate).
    const __int128 product = static_cast<__int128>(a) * b;
    // The divisor must not be zero. 350 div 60 gives 5, and -350 div 60 gives -5. The range is
    // tested on the quotient, before it is narrowed to 64 bits.
    const __int128 q = product / d; // truncates toward zero
    if (q > MaxAmount || q < -MaxAmount)
        throw EAmountTooLarge(line);
    return static_cast<qint64>(q);
}

qint64 parse(const QString &text, bool *ok)
{
    // The program's one reading of typed amounts, up to what a payslip keeps.
    const TNumberRead read = ReadMoney(text, false, MaxAmount);
    if (ok)
        *ok = read.ok();
    return read.ok() ? read.value : 0;
}

qint64 parseOrZero(const QString &text)
{
    return parse(text);
}

QString text(qint64 amount)
{
    return QString::number(amount);
}

QString grouped(qint64 amount)
{
    return FormatMoney(amount);
}

} // namespace Money
