#pragma once
// What a validation returns: the message to show and the control (its objectName) to focus,
// or nothing when the values pass. Validations show nothing themselves; windows show a failed
// check through ShowCheck (app/ui/CheckUi.h).
#include <QString>

struct TCheck {
    QString message;  // empty: passed
    QString control;  // objectName of the control to focus

    bool passed() const { return message.isEmpty(); }
    static TCheck pass() { return {}; }
    static TCheck fail(const QString &message, const QString &control) { return {message, control}; }
};
