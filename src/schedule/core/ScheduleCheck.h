#pragma once
// What a validation of the schedule windows returns: the message to show and the control
// to focus, or nothing when the values pass. Validations show nothing themselves.
#include <QString>

struct TScheduleCheck {
    QString message;  // empty: passed
    QString control;  // objectName of the control to focus

    bool passed() const { return message.isEmpty(); }
    static TScheduleCheck pass() { return {}; }
    static TScheduleCheck fail(const QString &message, const QString &control) { return {message, control}; }
};

// The YYYYMMDD integer of a date box's text "YYYY/MM/DD". A box that does not hold a complete
// date (blanks, a missing digit) raises EConvertError, as any failed conversion does; the
// date itself is not checked further.
int DateTextToInt(const QString &date);
