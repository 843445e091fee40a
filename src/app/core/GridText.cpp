/*
 * Turns a stored value and its column kind into shown text, an export value, search text and a
 * place in the sort order. FormatGridValue is the centre: search text and text sort keys are built
 * from what it returns, so rows are found and ordered by what the user sees. For the number-like
 * kinds numberOf decides whether a value counts as a number; one that does not is shown as plain
 * text. The only lasting state is a per-thread collator with its cache of sort keys.
 */
#include "app/core/GridText.h"

#include "common/TextFold.h"

#include <QHash>
#include <algorithm>
#include <cmath>
#include <memory>

#include <unicode/ucol.h>

namespace {

bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

// The number a value stands for: numeric types, and text that is a number in C notation.
bool numberOf(const QVariant &v, double *number)
{
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        *number = double(v.toLongLong());
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        *number = v.toDouble();
        return std::isfinite(*number);
    case QMetaType::QString: {
        bool ok = false;
        *number = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(*number);
    }
    default:
        return false;
    }
}

// Below 9.0e15, which is under 2^53, a double holds whole numbers exactly and the cast to
// qlonglong is in range.
bool isIntegral(double d) { return std::abs(d) < 9.0e15 && d == std::floor(d); }

QString groupDigits(qlonglong n)
{
    QString digits = QString::number(n < 0 ? -n : n);
    // Commas go in from the right, so the positions still to come stay valid: 1500000 becomes
    // 1500,000 at i = 4, then 1,500,000 at i = 1.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return n < 0 ? QLatin1Char('-') + digits : digits;
}

// At most two decimals, trailing zeros dropped; grouped thousands when `grouped`.
QString formatDecimal(double d, bool grouped)
{
    // 1234.5 grouped: whole is 1234, cents is 50, the trailing zero goes, and the text is 1,234.5.
    const double rounded = std::round(d * 100.0) / 100.0;
    if (std::abs(rounded) >= 9.0e15)
        return QString::number(rounded, 'f', 0);
    const qlonglong whole = qlonglong(std::trunc(rounded));
    QString text = grouped ? groupDigits(whole) : QString::number(whole);
    // Rounded, not truncated: 0.29 * 100 is slightly under 29 in a double and would lose a cent.
    const int cents = int(std::llround(std::abs(rounded - double(whole)) * 100.0));
    if (cents != 0) {
        // A whole part of 0 carries no sign, so without this -0.25 would show as 0.25.
        if (whole == 0 && rounded < 0)
            text = QLatin1Char('-') + text;
        QString fraction = QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
        if (fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        text += QLatin1Char('.') + fraction;
    }
    return text;
}

// Text is true when it reads true or yes in any letter case, or is a number other than zero; other
// text is false, as is null.
bool truthOf(const QVariant &v)
{
    if (isNullValue(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
            || s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
    }
    double d = 0;
    return numberOf(v, &d) && d != 0.0;
}

QString plainText(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Double:
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 shows as 0.3.
        return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::QByteArray: // pictures and other bytes have no text
        return QString();
    default:
        return v.toString();
    }
}

// The Persian collation of the lists: digits as numbers, letter case ignored, text in
// canonical form first. One per thread, with the keys of texts seen lately (names, titles and
// times repeat a great deal down a long list).
class SortKeys {
public:
    SortKeys()
    {
        UErrorCode status = U_ZERO_ERROR;
        m_collator = ucol_open("fa_IR", &status);
        if (U_FAILURE(status)) {
            m_collator = nullptr;
            return;
        }
        ucol_setAttribute(m_collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        // Secondary strength leaves out the letter-case level, numeric collation puts 2 before 10,
        // and non-ignorable handling makes spaces and punctuation count.
        ucol_setAttribute(m_collator, UCOL_STRENGTH, UCOL_SECONDARY, &status);
        ucol_setAttribute(m_collator, UCOL_NUMERIC_COLLATION, UCOL_ON, &status);
        ucol_setAttribute(m_collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    }
    ~SortKeys()
    {
        if (m_collator)
            ucol_close(m_collator);
    }
    SortKeys(const SortKeys &) = delete;
    SortKeys &operator=(const SortKeys &) = delete;

    QByteArray keyOf(const QString &text)
    {
        if (const auto it = m_seen.constFind(text); it != m_seen.cend())
            return it.value();
        QByteArray key;
        if (!m_collator) {
            // Without a collator the order falls back to that of the UTF-8 bytes.
            key = text.toUtf8();
        } else {
            key.resize(16 + text.size() * 4);
            const auto *chars = reinterpret_cast<const UChar *>(text.utf16());
            int size = ucol_getSortKey(m_collator, chars, int(text.size()),
                                       reinterpret_cast<uint8_t *>(key.data()), int(key.size()));
            // ucol_getSortKey returns the size it needs even when the buffer is too short, so a
            // second call with that size completes the key.
            if (size > key.size()) {
                key.resize(size);
                size = ucol_getSortKey(m_collator, chars, int(text.size()),
                                       reinterpret_cast<uint8_t *>(key.data()), int(key.size()));
            }
            key.truncate(qMax(0, size - 1)); // without the closing zero
        }
        // Emptied whole at 50000 texts, which bounds the memory and costs only recomputing keys.
        if (m_seen.size() >= kRemembered)
            m_seen.clear();
        m_seen.insert(text, key);
        return key;
    }

private:
    static constexpr qsizetype kRemembered = 50000;
    UCollator *m_collator = nullptr;
    QHash<QString, QByteArray> m_seen;
};

} // namespace

QString FormatGridValue(const QVariant &value, TColumnKind kind)
{
    if (isNullValue(value))
        return QString();
    double d = 0;
    switch (kind) {
    case TColumnKind::Text:
        return plainText(value);
    case TColumnKind::Integer:
        // Numbers stored as text stay as they are, so a code such as 007 keeps its zeros; Money
        // below does parse text.
        if (value.typeId() != QMetaType::QString && numberOf(value, &d))
            return QString::number(qlonglong(std::llround(d)));
        return plainText(value);
    case TColumnKind::Number:
        if (value.typeId() != QMetaType::QString && numberOf(value, &d))
            return formatDecimal(d, false);
        return plainText(value);
    case TColumnKind::Money:
        if (numberOf(value, &d))
            return formatDecimal(d, true);
        return plainText(value);
    case TColumnKind::Date: {
        // The integer companion of a date column holds YYYYMMDD.
        const QString text = plainText(value);
        if (text.size() == 8 && std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isDigit(); })
            && text.at(0) != QLatin1Char('0'))
            return text.left(4) + QLatin1Char('/') + text.mid(4, 2) + QLatin1Char('/') + text.mid(6, 2);
        return text;
    }
    case TColumnKind::YesNo:
        return truthOf(value) ? QStringLiteral("\u2713") : QString();
    }
    return plainText(value);
}

bool IsNumericGridKind(TColumnKind kind)
{
    return kind == TColumnKind::Integer || kind == TColumnKind::Number || kind == TColumnKind::Money
        || kind == TColumnKind::YesNo;
}

QVariant ExportGridValue(const QVariant &raw, TColumnKind kind)
{
    if (isNullValue(raw))
        return QVariant();
    // Must come before the numeric branch: YesNo counts as a numeric kind, and a stored 1 would be
    // exported as a number instead of a bool.
    if (kind == TColumnKind::YesNo)
        return truthOf(raw);
    double d = 0;
    // Unlike the display, this parses text for Integer and Number too, so the text 007 is exported
    // as the number 7.
    if (IsNumericGridKind(kind) && numberOf(raw, &d)) {
        if (isIntegral(d))
            return qlonglong(d);
        return d;
    }
    return FormatGridValue(raw, kind);
}

void AppendGridSearchText(QString &out, const QVariant &v, TColumnKind kind)
{
    AppendSearchFold(out, FormatGridValue(v, kind));
    out += GridTextSeparator;
    double d = 0;
    // A Money value of 1234.5 adds 1234.50 after 1,234.5, while a whole 1500000 adds its digits
    // without decimals.
    if ((kind == TColumnKind::Money || kind == TColumnKind::Number) && numberOf(v, &d)) {
        out += QString::number(d, 'f', isIntegral(d) ? 0 : 2);
        out += GridTextSeparator;
    }
}

bool GridSortNumber(const QVariant &value, TColumnKind kind, double *number)
{
    // Null is not set apart here: an empty yes/no gets 0.0 and sorts together with false.
    if (kind == TColumnKind::YesNo) {
        *number = truthOf(value) ? 1.0 : 0.0;
        return true;
    }
    return !isNullValue(value) && numberOf(value, number);
}

bool GridSortKey(const QVariant &value, TColumnKind kind, QByteArray *key)
{
    const QString text = FormatGridValue(value, kind);
    if (text.isEmpty())
        return false;
    // Per thread because the cache is changed without a lock.
    thread_local SortKeys keys;
    *key = keys.keyOf(SearchFold(text));
    return true;
}
