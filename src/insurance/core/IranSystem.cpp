/*
 * Converts Persian text to and from single-byte Iran System text. Encode first folds variant
 * characters with Fold, then picks each letter's byte from its neighbours while the text is still
 * in logical order, and reorders the bytes for storage last. Decode goes the other way: it
 * restores the logical order first and only then turns bytes into letters. Both directions use the
 * same letter table and the same reorder step, and both reorder only when a Persian letter is
 * present, so these two decisions have to stay in agreement.
 */
#include "insurance/core/IranSystem.h"

#include <QHash>
#include <QVector>

namespace IranSystem {
namespace {

// Right joins only to the letter before it, Dual to both neighbours, None to neither.
enum class Joining { None, Right, Dual };

// One letter's bytes by form; a letter with fewer forms repeats a byte.
struct Letter {
    char16_t code;
    Joining joining;
    // The initial form stands last, so a new row must keep the order isolated, final, medial,
    // initial.
    unsigned char isolated, final, medial, initial;
};

// Row order matters to Decode: when two rows share a byte, the earlier row gives the letter. That
// is why 0xFD and 0xFC read back as yeh and not as yeh with hamza.
constexpr Letter kLetters[] = {
    {0x0622, Joining::Right, 0x8D, 0x8D, 0x8D, 0x8D},  // alef with madda
    {0x0621, Joining::None, 0x8F, 0x8F, 0x8F, 0x8F},   // hamza
    {0x0627, Joining::Right, 0x90, 0x91, 0x91, 0x90},  // alef
    {0x0628, Joining::Dual, 0x92, 0x92, 0x93, 0x93},
    {0x067E, Joining::Dual, 0x94, 0x94, 0x95, 0x95},
    {0x062A, Joining::Dual, 0x96, 0x96, 0x97, 0x97},
    {0x062B, Joining::Dual, 0x98, 0x98, 0x99, 0x99},
    {0x062C, Joining::Dual, 0x9A, 0x9A, 0x9B, 0x9B},
    {0x0686, Joining::Dual, 0x9C, 0x9C, 0x9D, 0x9D},
    {0x062D, Joining::Dual, 0x9E, 0x9E, 0x9F, 0x9F},
    {0x062E, Joining::Dual, 0xA0, 0xA0, 0xA1, 0xA1},
    {0x062F, Joining::Right, 0xA2, 0xA2, 0xA2, 0xA2},
    {0x0630, Joining::Right, 0xA3, 0xA3, 0xA3, 0xA3},
    {0x0631, Joining::Right, 0xA4, 0xA4, 0xA4, 0xA4},
    {0x0632, Joining::Right, 0xA5, 0xA5, 0xA5, 0xA5},
    {0x0698, Joining::Right, 0xA6, 0xA6, 0xA6, 0xA6},
    {0x0633, Joining::Dual, 0xA7, 0xA7, 0xA8, 0xA8},
    {0x0634, Joining::Dual, 0xA9, 0xA9, 0xAA, 0xAA},
    {0x0635, Joining::Dual, 0xAB, 0xAB, 0xAC, 0xAC},
    {0x0636, Joining::Dual, 0xAD, 0xAD, 0xAE, 0xAE},
    {0x0637, Joining::Dual, 0xAF, 0xAF, 0xAF, 0xAF},
    {0x0638, Joining::Dual, 0xE0, 0xE0, 0xE0, 0xE0},
    {0x0639, Joining::Dual, 0xE1, 0xE2, 0xE3, 0xE4},
    {0x063A, Joining::Dual, 0xE5, 0xE6, 0xE7, 0xE8},
    {0x0641, Joining::Dual, 0xE9, 0xE9, 0xEA, 0xEA},
    {0x0642, Joining::Dual, 0xEB, 0xEB, 0xEC, 0xEC},
    {0x06A9, Joining::Dual, 0xED, 0xED, 0xEE, 0xEE},
    {0x06AF, Joining::Dual, 0xEF, 0xEF, 0xF0, 0xF0},
    {0x0644, Joining::Dual, 0xF1, 0xF1, 0xF3, 0xF3},
    {0x0645, Joining::Dual, 0xF4, 0xF4, 0xF5, 0xF5},
    {0x0646, Joining::Dual, 0xF6, 0xF6, 0xF7, 0xF7},
    {0x0648, Joining::Right, 0xF8, 0xF8, 0xF8, 0xF8},
    {0x0647, Joining::Dual, 0xF9, 0xF9, 0xFA, 0xFB},
    {0x06CC, Joining::Dual, 0xFD, 0xFC, 0xFE, 0xFE},
    // After yeh, whose bytes it borrows when it stands alone or last.
    {0x0626, Joining::Dual, 0xFD, 0xFC, 0x8E, 0x8E},   // yeh with hamza (alone: as yeh)
    {0x0640, Joining::Dual, 0x8B, 0x8B, 0x8B, 0x8B},   // tatweel
};

constexpr unsigned char kLamAlef = 0xF2;
constexpr char16_t kLam = 0x0644;
constexpr char16_t kAlef = 0x0627;
constexpr char16_t kZwnj = 0x200C;

// A null result is how callers tell a letter from a digit, punctuation or Latin character. Tatweel
// has a row as well, so code that asks whether a text is Persian has to exclude it separately.
const Letter *letterOf(char16_t c)
{
    for (const Letter &l : kLetters)
        if (l.code == c)
            return &l;
    return nullptr;
}

bool isPersianLetter(QChar c)
{
    return letterOf(c.unicode()) != nullptr;
}

// Punctuation with a byte of its own.
unsigned char punctuationByte(char16_t c)
{
    // Zero means the character has no byte here, which lets Encode test the result directly.
    switch (c) {
    case 0x060C: return 0x8A; // Arabic comma
    case 0x061F: return 0x8C; // Arabic question mark
    case 0x00A0: return 0xFF; // no-break space
    default: return 0;
    }
}

// Bytes that read left to right inside a right-to-left text: Latin letters and digits, Persian
// digits, and a separator standing between two digits ("1402/05").
bool strongLeftToRight(unsigned char b)
{
    return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || (b >= 0x80 && b <= 0x89);
}
bool isDigitByte(unsigned char b) { return (b >= '0' && b <= '9') || (b >= 0x80 && b <= 0x89); }
bool isSeparator(unsigned char b) { return b == '/' || b == '.' || b == ':' || b == ',' || b == '-'; }

// A separator counts as left-to-right only with a digit on both sides: the slash in 1402/05 is
// marked, the dash in A-1 is not. The second loop skips both ends because a separator there lacks
// a neighbour.
template <typename Unit, typename ByteOf>
QVector<bool> leftToRightMarks(const QVector<Unit> &units, ByteOf byteOf)
{
    QVector<bool> ltr(units.size());
    for (int i = 0; i < units.size(); ++i)
        ltr[i] = strongLeftToRight(byteOf(units[i]));
    for (int i = 1; i + 1 < units.size(); ++i)
        if (isSeparator(byteOf(units[i])) && isDigitByte(byteOf(units[i - 1])) && isDigitByte(byteOf(units[i + 1])))
            ltr[i] = true;
    return ltr;
}

// Logical order to visual order and back (the same operation): the whole sequence reversed,
// then each left-to-right run turned back.
template <typename Unit, typename ByteOf>
QVector<Unit> reorder(QVector<Unit> units, ByteOf byteOf)
{
    // The marks are taken before the reversal and then reversed along with the units, so each mark
    // stays with its unit.
    const QVector<bool> ltr = leftToRightMarks(units, byteOf);
    QVector<Unit> result(units.rbegin(), units.rend());
    QVector<bool> marks(ltr.rbegin(), ltr.rend());
    for (int i = 0; i < result.size();) {
        if (!marks[i]) {
            ++i;
            continue;
        }
        // j stops one past the run. For letter, 1, 2, letter the reversal gives letter, 2, 1,
        // letter, and turning the run back restores 1, 2. A space is not marked, so two numbers
        // with a space between them are separate runs and change places.
        int j = i;
        while (j < result.size() && marks[j])
            ++j;
        std::reverse(result.begin() + i, result.begin() + j);
        i = j;
    }
    return result;
}

} // namespace

// Works in two passes, since whether Latin digits change depends on letters that may come after
// them. Zero-width non-joiners and tatweel stay in the result; Encode still needs the non-joiners
// to break joins.
QString Fold(const QString &text)
{
    QString folded;
    folded.reserve(text.size());
    bool persian = false;
    for (QChar c : text) {
        char16_t u = c.unicode();
        switch (u) {
        case 0x064A: case 0x0649: u = 0x06CC; break;          // Arabic yeh, alef maksura
        case 0x0643: u = 0x06A9; break;                        // Arabic kaf
        // Folding these to plain alef also lets them form the single lam-alef byte in Encode. Alef
        // with madda keeps its own row and does not.
        case 0x0623: case 0x0625: case 0x0671: u = kAlef; break;
        case 0x0629: case 0x06C0: case 0x06D5: u = 0x0647; break;
        case 0x0624: u = 0x0648; break;
        default: break;
        }
        // Shifts by the digit's value: 0x0665 becomes 0x06F5. This happens even in a text without
        // Persian letters.
        if (u >= 0x0660 && u <= 0x0669)
            u = char16_t(0x06F0 + (u - 0x0660));
        if ((u >= 0x064B && u <= 0x0652) || u == 0x0670)      // vowel marks
            continue;
        if (letterOf(u) && u != 0x0640)
            persian = true;
        folded.append(QChar(u));
    }
    // Without a Persian letter the Latin digits stay ASCII, so a plain code such as 1234 passes
    // through unchanged.
    if (persian)
        for (QChar &c : folded)
            if (c.unicode() >= '0' && c.unicode() <= '9')
                c = QChar(char16_t(0x06F0 + (c.unicode() - '0')));
    return folded;
}

TEncoded Encode(const QString &text)
{
    TEncoded result;
    const QString folded = Fold(text);
    // Tatweel alone does not make a text Persian, and neither do Persian digits; such a text is
    // encoded but not reordered.
    bool persian = false;
    for (QChar c : folded)
        if (isPersianLetter(c) && c.unicode() != 0x0640)
            persian = true;

    // Letters without the zero-width non-joiners, each remembering whether one stood before it.
    QVector<char16_t> chars;
    // Runs parallel to chars: entry i tells whether a non-joiner stood just before character i.
    // Several in a row count as one break, and one at the very end has no effect.
    QVector<bool> brokenBefore;
    bool pendingBreak = false;
    for (QChar c : folded) {
        if (c.unicode() == kZwnj) {
            pendingBreak = true;
            continue;
        }
        chars.push_back(c.unicode());
        brokenBefore.push_back(pendingBreak);
        pendingBreak = false;
    }

    // The bounds check lets the loop ask about i - 1 and i + 1 at either end of the text.
    auto joinsForward = [&](int i) {
        if (i < 0 || i >= chars.size())
            return false;
        const Letter *l = letterOf(chars[i]);
        return l && l->joining == Joining::Dual;
    };
    // A break is stored only on the later letter of a pair. Both letters' forms depend on this
    // check of the later one, so the two sides of a join agree.
    auto joinsBackward = [&](int i) {
        if (i < 0 || i >= chars.size() || brokenBefore[i])
            return false;
        const Letter *l = letterOf(chars[i]);
        return l && l->joining != Joining::None;
    };

    QVector<unsigned char> logical;
    for (int i = 0; i < chars.size(); ++i) {
        const char16_t u = chars[i];
        const bool fromPrevious = joinsBackward(i) && joinsForward(i - 1);
        // Has to come before the general letter branch, which would write two bytes. The alef is
        // skipped, but the next letter still looks back at it and finds no forward join.
        if (u == kLam && i + 1 < chars.size() && chars[i + 1] == kAlef && !brokenBefore[i + 1]) {
            logical.push_back(kLamAlef);       // one byte in every form; joins nothing after it
            ++i;
            continue;
        }
        if (const Letter *l = letterOf(u)) {
            // Seen, lam, alef, meem gives initial 0xA8, then 0xF2 for lam-alef, then isolated 0xF4
            // because alef does not join forward. Reordered, the bytes are F4 F2 A8.
            const bool toNext = l->joining == Joining::Dual && joinsBackward(i + 1);
            logical.push_back(fromPrevious ? (toNext ? l->medial : l->final)
                                           : (toNext ? l->initial : l->isolated));
            continue;
        }
        if (u >= 0x06F0 && u <= 0x06F9) {
            logical.push_back(static_cast<unsigned char>(0x80 + (u - 0x06F0)));
            continue;
        }
        if (const unsigned char p = punctuationByte(u)) {
            logical.push_back(p);
            continue;
        }
        // Control characters such as tab fall below this range and are reported as unsupported.
        if (u >= 0x20 && u < 0x7F) {
            logical.push_back(static_cast<unsigned char>(u));
            continue;
        }
        // Each such character is listed once and leaves no byte behind. The remaining bytes are
        // still returned, so a caller has to check ok() before using them.
        if (!result.unsupported.contains(QChar(u)))
            result.unsupported.append(QChar(u));
    }

    const auto same = [](unsigned char b) { return b; };
    const QVector<unsigned char> visual = persian ? reorder(logical, same) : logical;
    result.bytes = QByteArray(reinterpret_cast<const char *>(visual.constData()), visual.size());
    return result;
}

// Gives base letters, whatever form the byte had. Non-joiners and unsupported characters left no
// byte, so they do not come back.
QString Decode(const QByteArray &bytes)
{
    // Built once, on the first call. Letters repeat a byte across forms, and the contains() check
    // keeps the first entry.
    static const QHash<unsigned char, QString> letters = [] {
        QHash<unsigned char, QString> h;
        for (const Letter &l : kLetters)
            for (unsigned char b : {l.isolated, l.final, l.medial, l.initial})
                if (!h.contains(b))
                    h.insert(b, QString(QChar(l.code)));
        h.insert(kLamAlef, QString(QChar(kLam)) + QChar(kAlef));
        h.insert(0x8A, QString(QChar(0x060C)));
        h.insert(0x8C, QString(QChar(0x061F)));
        h.insert(0xFF, QString(QChar(0x00A0)));
        for (int d = 0; d < 10; ++d)
            h.insert(static_cast<unsigned char>(0x80 + d), QString(QChar(char16_t(0x06F0 + d))));
        return h;
    }();

    QVector<unsigned char> visual(bytes.begin(), bytes.end());
    // Mirrors the test in Encode: digits, the comma, the question mark, tatweel and the no-break
    // space do not count as Persian letters.
    bool persian = false;
    for (unsigned char b : visual)
        if (b >= 0x8D && b != 0xFF && letters.contains(b) && b != 0x8B)
            persian = true;
    const auto same = [](unsigned char b) { return b; };
    // Reordering comes before the bytes are expanded; lam-alef is still one unit here, so its two
    // letters come out in the right order.
    const QVector<unsigned char> logical = persian ? reorder(visual, same) : visual;
    QString text;
    for (unsigned char b : logical) {
        if (b < 0x80)
            text.append(QChar(b));
        else if (letters.contains(b))
            text.append(letters.value(b));
        else
            text.append(QChar(0xFFFD)); // box drawing: never in a list
    }
    return text;
}

} // namespace IranSystem
