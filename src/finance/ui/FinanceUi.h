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
// `button` lets the user pick a person; the code picked goes to `take`.
void connectPicker(QWidget *owner, QToolButton *button, std::function<void(int code)> take);

} // namespace FinanceUi
