#pragma once
// Helpers of the attendance window tests: choosing in a combo box and ticking a box with the
// keyboard, as a user does.
#include <QCheckBox>
#include <QComboBox>
#include <QTest>

#include "support/Typing.h"

namespace att_test {

// Chooses the item carrying `key` with the arrow keys, as a user does.
inline bool pick(QComboBox *combo, int key)
{
    combo->setFocus();
    if (combo->isEditable()) { // a person box: the code typed, then Enter
        typeChoice(combo, key);
        return combo->currentIndex() >= 0 && combo->currentData().toInt() == key;
    }
    if (combo->currentIndex() > 0)
        QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i <= combo->count(); ++i) {
        if (combo->currentData().toInt() == key && combo->currentIndex() >= 0)
            return true;
        QTest::keyClick(combo, Qt::Key_Down);
    }
    return combo->currentData().toInt() == key;
}

inline void tick(QCheckBox *box, bool on)
{
    if (box->isChecked() != on) {
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Space);
    }
}

} // namespace
