/*
 * Folds text so that spellings a user would call the same compare equal; "Ali۱" becomes "ali1".
 * DigitValue() is the common base for reading digits, and the two comparisons fold both of their
 * sides through AppendSearchFold().
 */
#include "common/TextFold.h"

int DigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= 0x06F0 && u <= 0x06F9) // Persian digits
        return u - 0x06F0;
    if (u >= 0x0660 && u <= 0x0669) // Arabic-Indic digits
        return u - 0x0660;
    return -1;
}

QString LatinDigits(QStringView text)
{
    QString out = text.toString();
    for (QChar &c : out) {
        if (c.unicode() >= 0x80) {
            const int d = DigitValue(c);
            if (d >= 0)
                c = QChar(u'0' + d);
        }
    }
    return out;
}

// `text` must not be a view into `out`, whose buffer may move when it grows.
void AppendSearchFold(QString &out, QStringView text)
{
    const qsizetype start = out.size();
    // Folding writes at most one character for each one read, so this size is enough; the final
    // truncate removes what dropped characters left over.
    out.resize(start + text.size());
    QChar *dst = out.data() + start;
    qsizetype n = 0;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        char16_t m = c;
        if (c < 0x80) {
            if (c < 0x20)
                m = u' ';
            else if (c >= u'A' && c <= u'Z')
                m = char16_t(c + 32);
        } else if (const int d = DigitValue(ch); d >= 0) {
            m = char16_t(u'0' + d);
        } else if (c == 0x064A || c == 0x0649) { // Arabic yeh, alef maksura
            m = 0x06CC;
        } else if (c == 0x0643) { // Arabic kaf
            m = 0x06A9;
        } else if (c == 0x0640 || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x200C) {
            continue; // tatweel, vowel marks, zero-width non-joiner
        } else if (!ch.isSurrogate()) {
            m = ch.toCaseFolded().unicode();
        }
        dst[n++] = QChar(m);
    }
    out.truncate(start + n);
}

QString SearchFold(QStringView text)
{
    QString out;
    AppendSearchFold(out, text);
    return out;
}

bool FoldedContains(QStringView haystack, QStringView needle)
{
    // Just the needle is trimmed; blanks inside it still have to match.
    const QString n = SearchFold(needle.trimmed());
    return n.isEmpty() || SearchFold(haystack).contains(n);
}

bool FoldedEquals(QStringView a, QStringView b)
{
    return SearchFold(a.trimmed()) == SearchFold(b.trimmed());
}
