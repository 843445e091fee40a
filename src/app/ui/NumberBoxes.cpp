#include "app/ui/NumberBoxes.h"

#include "common/NumberText.h"
#include "common/TextFold.h"

#include <QLineEdit>

namespace {

bool isSeparator(QChar c)
{
    return c == u',' || c == QChar(0x066C) || c == QChar(0x060C);
}

} // namespace

TNumberBoxValidator::TNumberBoxValidator(TNumberBoxKind kind, QObject *parent)
    : QValidator(parent)
    , m_kind(kind)
{
}

QValidator::State TNumberBoxValidator::validate(QString &input, int &pos) const
{
    input = LatinDigits(input);
    if (m_kind == TNumberBoxKind::Code)
        return Acceptable;

    const bool signAllowed = m_kind != TNumberBoxKind::Whole;
    // Digits before the cursor, so the cursor keeps its place among them after regrouping.
    int digitsBeforeCursor = 0;
    QString digits;
    bool negative = false;
    for (int i = 0; i < input.size(); ++i) {
        const QChar c = input[i];
        if (c.isDigit() && c.unicode() < 0x80) {
            digits += c;
            if (i < pos)
                ++digitsBeforeCursor;
        } else if ((c == u'-' || c == QChar(0x2212)) && signAllowed && digits.isEmpty() && !negative) {
            negative = true;
        } else if (c == u' ' || (m_kind == TNumberBoxKind::Money && isSeparator(c))) {
            continue;
        } else {
            return Invalid;
        }
    }
    if (m_kind != TNumberBoxKind::Money)
        return digits.isEmpty() && !negative ? Intermediate : Acceptable;

    // Money: the digits in groups of three.
    QString grouped;
    for (int i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0)
            grouped += u',';
        grouped += digits[i];
    }
    input = (negative ? QStringLiteral("-") : QString()) + grouped;
    int newPos = negative ? 1 : 0;
    for (int seen = 0; newPos < input.size() && seen < digitsBeforeCursor; ++newPos)
        if (input[newPos].isDigit())
            ++seen;
    pos = newPos;
    return digits.isEmpty() ? Intermediate : Acceptable;
}

void MakeNumberBox(QLineEdit *box, TNumberBoxKind kind)
{
    box->setValidator(new TNumberBoxValidator(kind, box));
    box->setMaxLength(32767);
    // Digits read left to right and sit at the right edge, as numbers do in a Persian form.
    box->setLayoutDirection(Qt::LeftToRight);
    box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (kind == TNumberBoxKind::Money) {
        // An amount set by the program shows its separators too.
        QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) {
            QString fixed = text;
            int pos = box->cursorPosition();
            box->validator()->validate(fixed, pos);
            if (fixed != text) {
                box->setText(fixed);
                box->setCursorPosition(pos);
            }
        });
    }
}
