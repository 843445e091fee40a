/*
 * Reads typed whole numbers and money amounts digit by digit, and writes amounts with separators.
 * Both readers trim the text and share readDigits(), which tells empty text, text that is no
 * number and a number too large apart; signs are handled by ReadMoney() alone.
 */
#include "common/NumberText.h"

#include "common/TextFold.h"

namespace {

bool isGroupSeparator(QChar c)
{
    return c == u',' || c == QChar(0x066C) || c == QChar(0x060C);
}

// Reads the digits of `text` (already trimmed, sign removed) into a value no larger than
// `largest`; separators between digits only when `groups` allows them.
TNumberRead readDigits(QStringView text, qint64 largest, bool groups)
{
    TNumberRead read;
    if (text.isEmpty())
        return read;
    qint64 value = 0;
    bool tooLarge = false;
    int digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const int d = DigitValue(c);
        if (d < 0) {
            // A separator stands between two digits only.
            if (groups && isGroupSeparator(c) && i > 0 && i + 1 < text.size() && DigitValue(text[i - 1]) >= 0
                && DigitValue(text[i + 1]) >= 0)
                continue;
            read.outcome = TNumberRead::NotANumber;
            return read;
        }
        ++digits;
        // Tested before multiplying, so the product cannot overflow. With a largest value of 255
        // and 25 read so far, a 5 passes (25 > 25 is false) and a 6 does not (25 > 24). The loop
        // still runs on, so a letter further along makes the text NotANumber rather than TooLarge.
        if (!tooLarge && value > (largest - d) / 10)
            tooLarge = true;
        if (!tooLarge)
            value = value * 10 + d;
    }
    if (digits == 0) {
        read.outcome = TNumberRead::NotANumber;
        return read;
    }
    read.outcome = tooLarge ? TNumberRead::TooLarge : TNumberRead::Ok;
    read.value = tooLarge ? 0 : value;
    return read;
}

} // namespace

TNumberRead ReadWholeNumber(const QString &text, qint64 largest)
{
    return readDigits(QStringView(text).trimmed(), largest, false);
}

TNumberRead ReadMoney(const QString &text, bool allowNegative, qint64 largest)
{
    QStringView digits = QStringView(text).trimmed();
    const bool negative = allowNegative && !digits.isEmpty() && (digits[0] == u'-' || digits[0] == QChar(0x2212));
    if (negative)
        digits = digits.mid(1).trimmed();
    else if (digits.isEmpty())
        return {};
    TNumberRead read = readDigits(digits, largest, true);
    // A lone minus sign is a typing error, not an empty box.
    if (negative && read.outcome == TNumberRead::Empty)
        read.outcome = TNumberRead::NotANumber;
    if (negative)
        read.value = -read.value;
    return read;
}

QString FormatMoney(qint64 amount)
{
    const bool negative = amount < 0;
    // The magnitude as text first: -min() has no qint64 of its own.
    QString digits = QString::number(amount);
    if (negative)
        digits.remove(0, 1);
    // Works from the right so that earlier positions stay valid: "1250000" becomes "1250,000" and
    // then "1,250,000". Stopping at 0 keeps a separator from leading the number.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return negative ? QLatin1Char('-') + digits : digits;
}
