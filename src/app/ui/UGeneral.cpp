/*
 * Fills combo boxes from a query or a ready list and reads or sets the choice by key. The table
 * fills build a SELECT whose columns are named F1 (text) and F2 (key), and `fill` reads the rows
 * by those names. Keys are stored as ints under Qt::UserRole, where ComboKey and SetComboKey look
 * for them.
 */
#include "app/ui/UGeneral.h"

#include "app/core/DataModule.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace {

// Closes the query however the fill ends.
struct CloseOnExit {
    TQuery &query;
    ~CloseOnExit() { query.close(); }
};

// The SELECTs end in "Where 1=1", so a condition can always be joined with And. It goes in exactly
// as given and must be valid SQL by itself.
QString withCondition(QString sql, const QString &condition)
{
    if (!condition.isEmpty())
        sql += QStringLiteral("\n") + QStringLiteral(" And ") + condition;
    return sql;
}

void fill(TQuery &query, QComboBox *combo, const QString &sql, bool withKeys)
{
    // Handlers connected to the combo stay silent while items come and go, and for the final reset
    // to no choice.
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->clearEditText();
    // Stands before open() so that an error there or while reading rows still closes the query.
    CloseOnExit closer{query};
    // The caller's query may still be open from earlier use.
    query.close();
    query.setSql(sql);
    query.open();
    for (query.first(); !query.eof(); query.next()) {
        if (withKeys)
            combo->addItem(query.asString(QStringLiteral("F1")), int(query.asInteger(QStringLiteral("F2"))));
        else
            combo->addItem(query.asString(QStringLiteral("F1")));
    }
    // Adding items chooses the first one; the lists start with no choice.
    combo->setCurrentIndex(-1);
}

} // namespace

QString FillComboBoxSql(const QString &table, const QString &columnExpr, const QString &condition)
{
    return withCondition(QStringLiteral(" Select ") + columnExpr + QStringLiteral(" AS F1 From ")
                             + table + QStringLiteral(" Where 1=1 "),
                         condition);
}

QString FillDualComboBoxSql(const QString &table, const QString &displayExpr, const QString &keyColumn,
                            const QString &condition)
{
    return withCondition(QStringLiteral(" Select ") + displayExpr + QStringLiteral(" AS F1, ") + keyColumn
                             + QStringLiteral(" AS F2 From ") + table + QStringLiteral(" Where 1=1 "),
                         condition);
}

void FillComboBox(TQuery &query, QComboBox *combo, const QString &table, const QString &columnExpr,
                  const QString &condition)
{
    fill(query, combo, FillComboBoxSql(table, columnExpr, condition), false);
}

void FillDualComboBox(TQuery &query, QComboBox *combo, const QString &table, const QString &displayExpr,
                      const QString &keyColumn, const QString &condition)
{
    fill(query, combo, FillDualComboBoxSql(table, displayExpr, keyColumn, condition), true);
}

void FillKeyedComboBox(QComboBox *combo, const QVector<QPair<QString, int>> &items)
{
    const QSignalBlocker blocker(combo);
    combo->clear();
    combo->clearEditText();
    for (const auto &[text, key] : items)
        combo->addItem(text, key);
    combo->setCurrentIndex(-1);
}

int ComboKey(const QComboBox *combo)
{
    if (!combo || combo->currentIndex() < 0)
        return -1;
    const QVariant key = combo->currentData(Qt::UserRole);
    bool ok = false;
    const int value = key.toInt(&ok);
    // An item without a key, or with one that is no number, gives -1 and not the 0 that toInt
    // returns on failure.
    return key.isValid() && ok ? value : -1;
}

int ComboKeyOrZero(const QComboBox *combo)
{
    const int key = ComboKey(combo);
    // Any negative key becomes 0, not only the -1 of no choice.
    return key < 0 ? 0 : key;
}

void SetComboKey(QComboBox *combo, int key)
{
    // Key 0 is never looked up, even if an item carries it. findData gives -1 for an unknown key,
    // which clears the choice. Signals are not blocked here, unlike in the fills.
    combo->setCurrentIndex(key == 0 ? -1 : combo->findData(key, Qt::UserRole));
}
