#pragma once
#include "common/NumberText.h"
// Money of the payslips: whole amounts in 64-bit integers. Every product and sum goes through
// the checked routines here, so an amount never wraps: one beyond MaxAmount raises
// EAmountTooLarge naming the payslip line, and nothing is stored.
//
// MaxAmount is the largest amount with 15 digits: spreadsheets and the printed reports carry
// numbers as doubles, which hold every whole number of that size exactly.
#include "common/Errors.h"

#include <QString>
#include <QtGlobal>

constexpr qint64 MaxAmount = LargestAmount;

class EAmountTooLarge : public RostivalError {
public:
    // `line`: the caption of the payslip line whose amount is too large.
    explicit EAmountTooLarge(const QString &line);
    const QString &line() const { return m_line; }

private:
    QString m_line;
};

namespace Money {

// Raises EAmountTooLarge(line) when |value| > MaxAmount; returns value otherwise.
qint64 checked(qint64 value, const QString &line);
// a × b, a + b, a − b without wrapping; raise EAmountTooLarge(line) beyond MaxAmount.
qint64 mul(qint64 a, qint64 b, const QString &line);
qint64 add(qint64 a, qint64 b, const QString &line);
qint64 sub(qint64 a, qint64 b, const QString &line);
// a × b div d, the product taken in full before the division, which truncates toward zero.
qint64 mulDiv(qint64 a, qint64 b, qint64 d, const QString &line);

// A whole number typed in a box: ASCII, Persian or Arabic-Indic digits, blanks around it
// allowed, thousands separators (",", "٬") ignored. `ok` false (and 0) for anything else,
// a sign included, or for more than 15 digits.
qint64 parse(const QString &text, bool *ok = nullptr);
// The same, 0 when the text holds no number (how a save reads its boxes).
qint64 parseOrZero(const QString &text);
// The digits of an amount, without separators ("-" in front of a negative one).
QString text(qint64 amount);
// The same grouped by thousands with "," (12,500,000), as totals are shown.
QString grouped(qint64 amount);

} // namespace Money
