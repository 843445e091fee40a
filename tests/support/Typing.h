#pragma once
// Typing text that QTest::keyClicks cannot (it takes Latin-1 only): each character becomes a
// key press and release carrying that character, as a Persian keyboard sends it.
#include <QString>
#include <QtTest>

inline void typeText(QWidget *widget, const QString &text)
{
    for (const QChar c : text) {
        QTest::sendKeyEvent(QTest::Press, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

#include <QComboBox>
#include <QLineEdit>

// Chooses in an editable person box as a user does: the person's code typed into the box,
// then Enter (the list of matches closes and the one person named is chosen).
inline void typeChoice(QComboBox *combo, int code)
{
    combo->setFocus();
    combo->lineEdit()->selectAll();
    typeText(combo->lineEdit(), QString::number(code));
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
}
