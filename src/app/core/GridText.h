#pragma once
// How a list shows, searches and orders a stored value, in one place: the grid's models use
// these in memory, and the file engine calls the same functions from SQL when a list is
// searched and sorted by the database, so both give the same rows in the same order.
#include <QByteArray>
#include <QString>
#include <QVariant>

// How a column shows its values.
enum class TColumnKind {
    Text,    // as stored
    Integer, // a whole number without separators (codes, counts)
    Number,  // a number with at most two decimals, no separators (hours, rates)
    Money,   // thousands separators, at most two decimals
    Date,    // solar date text as stored; the integer form 14020512 shows as 1402/05/12
    YesNo,   // a tick for true, nothing for false
};

// Text of a stored value as a column of `kind` shows it (and as the search box matches it).
QString FormatGridValue(const QVariant &value, TColumnKind kind);
// A stored value as a spreadsheet takes it: a number, a bool or text (invalid when empty).
QVariant ExportGridValue(const QVariant &value, TColumnKind kind);
// Whether a column of `kind` is ordered as numbers (else as Persian text).
bool IsNumericGridKind(TColumnKind kind);

// The folded text the search box looks in for one cell, appended to `out`: the shown text,
// then for money and numbers also the plain digits ("1500000" finds "1,500,000"), each
// followed by GridTextSeparator, which no folded word holds, so a word never spans two cells.
void AppendGridSearchText(QString &out, const QVariant &value, TColumnKind kind);
inline constexpr QChar GridTextSeparator{0x1F};

// The place of a value in a column's order. Numeric kinds: `number` is set and the result is
// true, false for an empty value (first in an ascending order). Text kinds: `key` is the
// Persian collation key of the folded shown text (digits in numeric order, letter case
// ignored; compare keys bytewise), false when the shown text is empty.
bool GridSortNumber(const QVariant &value, TColumnKind kind, double *number);
bool GridSortKey(const QVariant &value, TColumnKind kind, QByteArray *key);
