#pragma once
// What a validation of the personnel windows returns: the message to show and the control
// to focus, or nothing when the values pass. Validations show nothing themselves.
#include <QByteArray>
#include <QString>

struct TPersonnelCheck {
    QString message;  // empty: passed
    QString control;  // objectName of the control to focus

    bool passed() const { return message.isEmpty(); }
    static TPersonnelCheck pass() { return {}; }
    static TPersonnelCheck fail(const QString &message, const QString &control) { return {message, control}; }
};

// The YYYYMMDD integer of a date box's text "YYYY/MM/DD" (the text without its two slashes).
// A box that does not hold a complete date (blanks, a missing digit) raises EConvertError,
// like any failed conversion; the date itself is not checked further.
int DateBoxToInt(const QString &date);

// True when `bytes` start like a JPEG file (the start-of-image marker).
bool LooksLikeJpeg(const QByteArray &bytes);

// The placeholder photo of a person without one: Help/Employe.jpg under the program's folder.
QString PlaceholderPhotoPath(const QString &programDir);
