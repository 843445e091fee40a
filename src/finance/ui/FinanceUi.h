#pragma once
// Small pieces the finance windows share: the person box with its search button, the type
// box, and the way a list window shows its rows' windows.
#include "app/core/DataModule.h"

#include <QString>
#include <functional>

class QComboBox;
class QToolButton;
class QWidget;

namespace FinanceUi {

// The numbers under which the finance windows ask the person picker for a choice.
enum PickerNumber {
    pnWarningInsert = 4,
    pnFinancialInfoInsert = 5,
    pnLoanEntry = 18,
    pnLoanPayment = 19,
};

// A person box: every employee's LastName carrying the PersonalCode; the choice it held
// stays chosen when that employee is still listed.
QComboBox *newPersonBox(QWidget *parent, const QString &name = QStringLiteral("cmbPersonalName"));
void fillPersons(TDM &dm, QComboBox *box);
// The person chosen in the box, 0 for none.
int chosenPerson(const QComboBox *box);
// Chooses the employee `code` (no choice for 0 or a code not listed).
void choosePerson(QComboBox *box, int code);

// The financial types by title, each carrying its ID; nothing chosen afterwards.
void fillTypes(TDM &dm, QComboBox *box);

// The search button beside a person box.
QToolButton *newSearchButton(QWidget *parent, const QString &name = QStringLiteral("btnSearch"));
// From now on the picker's choice under `number` goes to `take` (while `owner` lives), and
// `button` opens the picker.
void connectPicker(QWidget *owner, QToolButton *button, int number, std::function<void(int code)> take);

} // namespace FinanceUi
