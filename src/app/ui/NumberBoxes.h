#pragma once
// Boxes that take numbers, amounts and codes. Whatever digits the keyboard types (Latin,
// Persian, Arabic-Indic) become the Latin digits that are stored; nothing is cut to a length:
// a number too large for its column is refused when the window saves (InputRules.h). The
// text sits right-aligned and reads left to right in a right-to-left window.
#include <QValidator>

class QLineEdit;

enum class TNumberBoxKind {
    Whole,  // digits only
    Signed, // digits with an optional leading minus
    Money,  // an amount, shown with thousands separators, optional leading minus
    Code,   // codes with letters and digits (IBAN, account, telephone): only the digits change
};

// Makes `box` a box of `kind`.
void MakeNumberBox(QLineEdit *box, TNumberBoxKind kind);

// The validator MakeNumberBox installs.
class TNumberBoxValidator : public QValidator {
    Q_OBJECT
public:
    TNumberBoxValidator(TNumberBoxKind kind, QObject *parent = nullptr);
    State validate(QString &input, int &pos) const override;

private:
    TNumberBoxKind m_kind;
};
