#pragma once
// How typed dates and numbers are read before anything is stored: one rule each, every box
// alike. A failed reading is a check naming the box, never a raw conversion error.
#include "app/core/Check.h"

#include <QString>
#include <QtGlobal>
#include <limits>

// The YYYYMMDD integer of a date text "YYYY/MM/DD" (Latin, Persian or Arabic-Indic digits).
// A text that is not a complete date of that shape (blanks, a missing digit, bare digits
// without slashes) raises EConvertError; the calendar's validity is not checked here.
int DateTextToInt(const QString &date);

// A date typed for the field `field` (shown to the user as `caption`): complete and a real
// day of the solar calendar. On success `*value` (when given) gets its YYYYMMDD integer.
TCheck CheckDateBox(const QString &date, const QString &caption, const QString &field, int *value = nullptr);

// A whole number typed for the field `field` (`caption`), 0..`largest`; an empty box passes
// with 0 unless `required`. On success `*value` gets the number.
TCheck CheckWholeNumberBox(const QString &text, const QString &caption, const QString &field, qint64 *value,
                           bool required = false, qint64 largest = std::numeric_limits<int>::max());

// A money amount typed for the field `field` (`caption`), thousands separators allowed; an
// empty box passes with 0.
TCheck CheckMoneyBox(const QString &text, const QString &caption, const QString &field, qint64 *value,
                     qint64 largest = std::numeric_limits<qint64>::max());

namespace InputText {
// The messages of the rules above; %1 is the box's caption.
QString badDate(const QString &caption);
QString notANumber(const QString &caption);
QString tooLarge(const QString &caption);
QString required(const QString &caption);
} // namespace InputText
