#pragma once
// The one reading of typed whole numbers and money amounts. Latin, Persian and Arabic-Indic
// digits are read alike; a number too large for where it goes is refused, never cut, wrapped
// or turned into 0.
#include <QString>
#include <QtGlobal>
#include <limits>

// The largest amount of money the program keeps: 15 digits, which spreadsheets and the
// printed reports carry exactly.
constexpr qint64 LargestAmount = 999'999'999'999'999LL;

struct TNumberRead {
    enum Outcome { Ok, Empty, NotANumber, TooLarge };
    Outcome outcome = Empty;
    qint64 value = 0;
    bool ok() const { return outcome == Ok; }
};

// A whole number 0..`largest` typed into a box: surrounding blanks allowed, digits only.
TNumberRead ReadWholeNumber(const QString &text, qint64 largest = std::numeric_limits<int>::max());

// A whole money amount 0..`largest`: like ReadWholeNumber, with thousands separators (Latin
// comma, Arabic thousands separator, Arabic comma) allowed between the digits; with
// `allowNegative` a leading minus sign too.
TNumberRead ReadMoney(const QString &text, bool allowNegative = false,
                      qint64 largest = std::numeric_limits<qint64>::max());

// An amount with Latin thousands separators ("1,250,000"), as money boxes show it.
QString FormatMoney(qint64 amount);
