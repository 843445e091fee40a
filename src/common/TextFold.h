#pragma once
// The one folding rule for everything a user searches or types as digits. Office keyboards
// type Persian digits, and names arrive with Arabic or Persian yeh and kaf depending on where
// they were typed: searches compare folded texts on both sides, and number boxes read every
// kind of digit as the digit it is.
#include <QString>
#include <QStringView>

// The digit 0..9 `c` stands for (Latin, Persian or Arabic-Indic), -1 for any other character.
int DigitValue(QChar c);

// `text` with Persian and Arabic-Indic digits as Latin digits; nothing else changes.
QString LatinDigits(QStringView text);

// Text folded for searching: case folded; Arabic yeh and alef maksura as Persian yeh, Arabic
// kaf as keheh; Persian and Arabic-Indic digits as Latin digits; tatweel, short vowel marks
// and zero-width non-joiners dropped; control characters as spaces.
QString SearchFold(QStringView text);
// The same, appended to `out` without a temporary.
void AppendSearchFold(QString &out, QStringView text);

// True when the folded `haystack` contains the folded `needle` (an empty needle matches).
bool FoldedContains(QStringView haystack, QStringView needle);
// True when both texts fold to the same text (surrounding blanks ignored).
bool FoldedEquals(QStringView a, QStringView b);
