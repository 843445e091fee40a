#pragma once
// The Iran System code page of the social-security organisation's files: one byte per letter
// in the form its neighbours give it (isolated, final, medial, initial), lam followed by alef
// as one byte, and the text stored in visual order (the logical string reversed, runs of
// digits and Latin letters kept reading left to right).
#include <QByteArray>
#include <QString>

namespace IranSystem {

struct TEncoded {
    QByteArray bytes;
    // Characters that have no byte in the code page (empty when every one was written).
    QString unsupported;
    bool ok() const { return unsupported.isEmpty(); }
};

// The text as the code page keeps it: Arabic yeh and alef maksura as Persian yeh, Arabic kaf
// as keheh, hamza-carrying alefs as alef, teh marbuta as heh, vowel marks, tatweel-free
// joiners and zero-width non-joiners dropped, Arabic-Indic digits as Persian ones, and Latin
// digits as Persian ones when the text holds Persian letters.
QString Fold(const QString &text);

// `text` in the code page, in visual order. A text without Persian letters stays as it is
// (plain ASCII codes and dates).
TEncoded Encode(const QString &text);

// Reads bytes of the code page back into a logical Unicode string (Fold of what was encoded).
QString Decode(const QByteArray &bytes);

} // namespace IranSystem
