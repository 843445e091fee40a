#pragma once
// The person drop-downs of every window (attendance, leave and missions, payslips, finance,
// report filters). Each item reads "code - first last", so two people of one surname are told
// apart, and carries the PersonalCode as its attached value (Qt::UserRole), as
// FillDualComboBox's items do: ComboKey / SetComboKey work on it unchanged.
//
// The box is editable: what is typed lists the people whose code, first or last name contains
// it, compared through the folding rule of the grids' search (Persian or Latin digits, Arabic
// or Persian yeh and kaf alike). Choosing from that list, or leaving the box when the text
// names exactly one person, chooses that person and emits activated() as a click would; any
// other text left in the box goes back to the chosen person's text, so the box never shows
// one person while carrying another.
#include "app/core/Person.h"

#include <QString>
#include <QVector>

class QComboBox;

// Data roles of the items besides the key.
enum TPersonComboRole {
    PersonNameRole = 0x0101,   // "first last": what prints and records name the person by
    PersonSearchRole = 0x0102, // the item's text folded for searching
};

// The text of a person's item.
QString PersonChoiceText(int personalCode, const QString &name, const QString &lastName);

// Empties `combo` and adds one item per person, in the order given (the personnel owner's
// ListPeople gives code order); no item is chosen afterwards. The first fill makes the box
// searchable.
void FillPersonComboBox(QComboBox *combo, const QVector<TPerson> &people);

// "first last" of the chosen person; empty when none is chosen.
QString ComboPersonName(const QComboBox *combo);

// Makes `combo` editable with the searching list described above (once; later calls do
// nothing). Items need PersonSearchRole; FillPersonComboBox sets it.
void MakePersonComboSearchable(QComboBox *combo);
