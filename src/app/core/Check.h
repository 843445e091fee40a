#pragma once
// What a validation returns: the message to show and the field that failed, in the record's
// own words (its column name, e.g. "Title"), or nothing when the values pass. Validations show
// nothing themselves and know no window: a window maps the field to its box (FieldControls)
// and shows a failed check through ShowCheck (app/ui/WindowHelpers.h).
#include <QString>

struct TCheck {
    QString message;  // empty: passed
    QString field;    // the field that failed; empty: none in particular

    bool passed() const { return message.isEmpty(); }
    static TCheck pass() { return {}; }
    static TCheck fail(const QString &message, const QString &field) { return {message, field}; }
};
