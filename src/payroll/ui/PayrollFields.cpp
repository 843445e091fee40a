/*
 * Holds the number and duration boxes to text that the payroll code can parse. Their validators
 * run while the user types and turn digits into ASCII in place; the money one also regroups the
 * amount. Half-typed durations pass as Intermediate and are completed by fixup when the user
 * leaves the box. The text is the value: value() and minutes() parse it on each call, and m_money
 * just decides how an amount is written and which validator checks it.
 */
#include "payroll/ui/PayrollFields.h"

#include "payroll/core/Money.h"
#include "payroll/core/PayslipMath.h"

#include <QValidator>

namespace {

// Persian and Arabic-Indic digits become ASCII ones as they are typed.
void asciiDigits(QString &input)
{
    // Replaces one character by one, so the length of the text and the cursor position stay valid.
    // U+06F5, for instance, lies 5 above U+06F0 and becomes '5'.
    for (QChar &c : input) {
        const char16_t u = c.unicode();
        if (u >= 0x06F0 && u <= 0x06F9)
            c = QChar(u'0' + (u - 0x06F0));
        else if (u >= 0x0660 && u <= 0x0669)
            c = QChar(u'0' + (u - 0x0660));
    }
}

// Takes up to 15 digits, which fit a qint64, and no sign. Empty input is acceptable on purpose:
// QLineEdit holds back editingFinished for text that is not, and that signal is what puts the "0"
// back.
class NumberValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        asciiDigits(input);
        if (input.size() > 15)
            return Invalid;
        for (const QChar c : input)
            if (c < u'0' || c > u'9')
                return Invalid;
        return Acceptable;
    }
};

// An amount: digits with thousands separators, up to 15 digits, regrouped as it is typed
// with the cursor kept among the same digits.
class MoneyValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &pos) const override
    {
        asciiDigits(input);
        QString digits;
        // Separators move when the text is regrouped, so the cursor is remembered as a count of
        // digits to its left.
        int digitsBeforeCursor = 0;
        for (int i = 0; i < input.size(); ++i) {
            const QChar c = input[i];
            if (c >= u'0' && c <= u'9') {
                digits += c;
                if (i < pos)
                    ++digitsBeforeCursor;
            } else if (c != u',' && c != QChar(0x066C) && c != QChar(0x060C) && c != u' ') {
                return Invalid;
            }
        }
        if (digits.size() > 15)
            return Invalid;
        QString grouped;
        for (int i = 0; i < digits.size(); ++i) {
            // A comma goes in wherever the number of digits still to come is a multiple of 3. For
            // 1234567 that is before the 2 (6 left) and before the 5 (3 left), giving 1,234,567.
            if (i > 0 && (digits.size() - i) % 3 == 0)
                grouped += u',';
            grouped += digits[i];
        }
        input = grouped;
        // Walks over the new text until as many digits have passed as before. Typing 4 after "123"
        // gives "1234" with 4 digits before the cursor; in "1,234" these end at position 5, one
        // further because of the comma.
        int newPos = 0;
        for (int seen = 0; newPos < input.size() && seen < digitsBeforeCursor; ++newPos)
            if (input[newPos] != u',')
                ++seen;
        pos = newPos;
        return Acceptable;
    }
};

// Accepts up to four digits of hours and exactly two of minutes: "100:30" is complete, "8" and
// "8:3" are Intermediate, a second colon is Invalid.
class DurationValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        asciiDigits(input);
        const int colon = input.indexOf(u':');
        const QString hours = colon < 0 ? input : input.left(colon);
        const QString minutes = colon < 0 ? QString() : input.mid(colon + 1);
        auto digits = [](const QString &s) {
            for (const QChar c : s)
                if (c < u'0' || c > u'9')
                    return false;
            return true;
        };
        if (!digits(hours) || !digits(minutes) || hours.size() > 4 || minutes.size() > 2
            || input.count(u':') > 1)
            return Invalid;
        // Minutes above 59 are the window's to refuse, with its message.
        if (colon < 0 || hours.isEmpty() || minutes.size() != 2)
            return Intermediate;
        return Acceptable;
    }
    // QLineEdit calls this when editing ends on text that is not yet acceptable. An empty part
    // counts as 0. Minutes above 59 are not carried into hours: ":75" becomes "00:75", so that the
    // window can still refuse it.
    void fixup(QString &input) const override
    {
        // "8" -> "08:00", "8:3" -> "08:03"; anything else is left for the check to refuse.
        const int colon = input.indexOf(u':');
        const QString h = (colon < 0 ? input : input.left(colon));
        const QString m = colon < 0 ? QStringLiteral("0") : input.mid(colon + 1);
        bool okH = false, okM = false;
        const int hv = h.isEmpty() ? 0 : h.toInt(&okH);
        const int mv = m.isEmpty() ? 0 : m.toInt(&okM);
        if ((h.isEmpty() || okH) && (m.isEmpty() || okM) && mv <= 59)
            input = PayslipMath::DurationText(hv * 60 + mv);
        else if ((h.isEmpty() || okH) && okM && m.size() <= 2)
            input = QStringLiteral("%1:%2").arg(hv, 2, 10, QLatin1Char('0')).arg(mv, 2, 10, QLatin1Char('0'));
    }
};

void shapeBox(QLineEdit *box, const QString &objectName, int chars)
{
    box->setObjectName(objectName);
    // Digits read left to right even in a right-to-left window.
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignCenter);
    box->setMinimumWidth(box->fontMetrics().horizontalAdvance(QString(chars, u'0')) + 16);
}

} // namespace

TNumberEdit::TNumberEdit(const QString &objectName, QWidget *parent)
    : QLineEdit(parent)
{
    shapeBox(this, objectName, 12);
    setValidator(new NumberValidator(this));
    setText(QStringLiteral("0"));
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (text().isEmpty())
            setText(QStringLiteral("0"));
    });
}

qint64 TNumberEdit::value() const
{
    return Money::parseOrZero(text());
}

void TNumberEdit::setValue(qint64 value)
{
    setText(m_money ? Money::grouped(value) : QString::number(value));
}

void TNumberEdit::setMoney(bool money)
{
    if (money == m_money)
        return;
    // Read before the mode changes and written back at the end, when the new validator is in
    // place. An amount of 1250000 then appears as 1,250,000, or loses its commas on the way back.
    const qint64 shown = value();
    m_money = money;
    const QValidator *previous = validator();
    if (money)
        setValidator(new MoneyValidator(this));
    else
        setValidator(new NumberValidator(this));
    // setValidator does not take ownership, so the old validator would otherwise stay as a child
    // of the box until the box is destroyed.
    delete previous;
    // Room for the separators of the largest amount.
    setMinimumWidth(fontMetrics().horizontalAdvance(QStringLiteral("000,000,000,000")) + 16);
    setValue(shown);
}

TDurationEdit::TDurationEdit(const QString &objectName, QWidget *parent)
    : QLineEdit(parent)
{
    shapeBox(this, objectName, 7);
    setValidator(new DurationValidator(this));
    setText(QStringLiteral("00:00"));
    connect(this, &QLineEdit::editingFinished, this, [this] {
        if (text().isEmpty())
            setText(QStringLiteral("00:00"));
    });
}

qint64 TDurationEdit::minutes() const
{
    return PayslipMath::MinutesOrZero(text());
}

void TDurationEdit::setMinutes(qint64 minutes)
{
    setText(PayslipMath::DurationText(minutes));
}
