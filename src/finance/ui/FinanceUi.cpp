/*
 * Builds and fills the person and type boxes and the search button that the finance windows share.
 * A box carries the database key as item data next to the shown text, so callers work with codes
 * and 0 stands for no choice.
 */
#include "finance/ui/FinanceUi.h"

#include "app/ui/PersonCombo.h"
#include "app/ui/UGeneral.h"
#include "finance/core/FinanceTexts.h"
#include "finance/core/FinancialRecords.h"
#include "app/ui/Ports.h"
#include "personnel/core/People.h"
#include "personnel/ui/PersonnelUi.h"

#include <QComboBox>
#include <QObject>
#include <QToolButton>

namespace FinanceUi {

QComboBox *newPersonBox(QWidget *parent, const QString &name)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(name);
    box->setMinimumWidth(180);
    return box;
}

void fillPersons(TDM &dm, QComboBox *box)
{
    // The key is read before refilling, since the refill replaces the items and the old index
    // could then point at someone else.
    const int key = ComboKeyOrZero(box);
    FillPersonComboBox(box, ListPeople(dm));
    SetComboKey(box, key);
}

int chosenPerson(const QComboBox *box)
{
    return ComboKeyOrZero(box);
}

void choosePerson(QComboBox *box, int code)
{
    SetComboKey(box, code);
}

void fillTypes(TDM &dm, QComboBox *box)
{
    box->clear();
    for (const TFinancialTypeRow &t : FinancialTypes(dm))
        box->addItem(t.title, t.id);
    // Qt selects the first item added to an empty combo box, so the selection is removed
    // explicitly.
    box->setCurrentIndex(-1);
}

QToolButton *newSearchButton(QWidget *parent, const QString &name)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(PersonnelUi::Icon(QStringLiteral("search")));
    b->setIconSize(QSize(20, 20));
    b->setToolTip(FinanceText::TipPickPerson);
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

void connectPicker(QWidget *owner, QToolButton *button, std::function<void(int code)> take)
{
    QObject::connect(button, &QToolButton::clicked, owner, [owner, take = std::move(take)] {
        // Without a picked person, take is not called and the current choice stays.
        if (const auto code = PickPerson(owner))
            take(*code);
    });
}

} // namespace FinanceUi
