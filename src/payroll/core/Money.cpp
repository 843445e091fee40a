#include "payroll/core/Money.h"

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
    const __int128 q = product / d; // truncates toward zero
    if (q > MaxAmount || q < -MaxAmount)
        throw EAmountTooLarge(line);
    return static_cast<qint64>(q);
}

qint64 parse(const QString &text, bool *ok)
{
    if (ok)
        *ok = false;
    qint64 value = 0;
    int digits = 0;
    const QString t = text.trimmed();
    for (const QChar c : t) {
        const char16_t u = c.unicode();
        int d = -1;
        if (u >= u'0' && u <= u'9')
            d = u - u'0';
        else if (u >= 0x06F0 && u <= 0x06F9) // Persian digits
            d = u - 0x06F0;
        else if (u >= 0x0660 && u <= 0x0669) // Arabic-Indic digits
            d = u - 0x0660;
        else if (u == u',' || u == 0x066C) // thousands separators
            continue;
        else
            return 0;
        if (++digits > 15)
            return 0;
        value = value * 10 + d;
    }
    if (digits == 0)
        return 0;
    if (ok)
        *ok = true;
    return value;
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
    QString digits = QString::number(amount < 0 ? -amount : amount);
    for (int i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return amount < 0 ? QStringLiteral("-") + digits : digits;
}

} // namespace Money
