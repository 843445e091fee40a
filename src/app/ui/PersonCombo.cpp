#include "app/ui/PersonCombo.h"

#include "app/core/DataModule.h"
#include "common/TextFold.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

const char *const SearchableProperty = "rostivalPersonSearch";

// Matches what is typed anywhere in an item's folded text, and puts the item's own text
// (not its folded one) into the box.
class TFoldingCompleter : public QCompleter {
public:
    using QCompleter::QCompleter;

    QStringList splitPath(const QString &path) const override { return {SearchFold(path).trimmed()}; }
    QString pathFromIndex(const QModelIndex &index) const override
    {
        return index.data(Qt::DisplayRole).toString();
    }
};

// Enter in the box, or the box left: a text naming one person chooses that person (the item
// whose whole text it is, else the only item holding it), any other text gives way to the
// chosen person's.
void settle(QComboBox *combo)
{
    QLineEdit *edit = combo->lineEdit();
    const int current = combo->currentIndex();
    const QString text = edit->text();
    if (current >= 0 && text == combo->itemText(current))
        return;
    int match = -1;
    const QString needle = SearchFold(text).trimmed();
    if (!needle.isEmpty()) {
        for (int i = 0; i < combo->count() && match < 0; ++i)
            if (combo->itemData(i, PersonSearchRole).toString() == needle)
                match = i;
        // -1: none holds it so far, -2: more than one does.
        for (int i = 0; i < combo->count() && match == -1; ++i)
            if (combo->itemData(i, PersonSearchRole).toString().contains(needle)) {
                int other = i + 1;
                while (other < combo->count()
                       && !combo->itemData(other, PersonSearchRole).toString().contains(needle))
                    ++other;
                match = other < combo->count() ? -2 : i;
            }
    }
    if (match >= 0) {
        combo->setCurrentIndex(match);
        edit->setText(combo->itemText(match));
        emit combo->activated(match);
        emit combo->textActivated(combo->itemText(match));
    } else {
        edit->setText(current >= 0 ? combo->itemText(current) : QString());
    }
}

} // namespace

QString PersonChoiceText(int personalCode, const QString &name, const QString &lastName)
{
    const QString fullName = (name.trimmed() + u' ' + lastName.trimmed()).trimmed();
    return fullName.isEmpty() ? QString::number(personalCode)
                              : QString::number(personalCode) + QStringLiteral(" - ") + fullName;
}

void MakePersonComboSearchable(QComboBox *combo)
{
    if (combo->property(SearchableProperty).toBool())
        return;
    combo->setProperty(SearchableProperty, true);
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setPlaceholderText(QStringLiteral("کد یا نام را بنویسید"));

    auto *completer = new TFoldingCompleter(combo);
    completer->setModel(combo->model());
    completer->setCompletionRole(PersonSearchRole);
    completer->setFilterMode(Qt::MatchContains);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(12);
    completer->popup()->setLayoutDirection(Qt::RightToLeft);
    combo->setCompleter(completer);

    // Enter decides at once, the list of matches closing; leaving the box decides too, but
    // not when the focus only moves to a list that opens (the drop-down or the matches).
    QObject::connect(combo->lineEdit(), &QLineEdit::returnPressed, combo, [combo, completer] {
        completer->popup()->hide();
        settle(combo);
    });
    QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, combo, [combo] {
        if (!QApplication::activePopupWidget())
            settle(combo);
    });
}

void FillPersonComboBox(QComboBox *combo, const QVector<TPerson> &people)
{
    MakePersonComboSearchable(combo);
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->clearEditText();
    for (const TPerson &person : people) {
        const int code = int(person.PersonalCode);
        const QString text = PersonChoiceText(code, person.Name.trimmed(), person.LastName.trimmed());
        combo->addItem(text, code);
        const int row = combo->count() - 1;
        combo->setItemData(row, person.fullName(), PersonNameRole);
        combo->setItemData(row, SearchFold(text), PersonSearchRole);
    }
    combo->setCurrentIndex(-1);
    combo->clearEditText();
}

QString ComboPersonName(const QComboBox *combo)
{
    if (!combo || combo->currentIndex() < 0)
        return QString();
    return combo->currentData(PersonNameRole).toString();
}
