#pragma once
// Filling combo boxes from a table: plain lists of texts, and "dual" lists whose items carry
// the row's key as their attached value (Qt::UserRole).
#include <QPair>
#include <QString>
#include <QVector>

class QComboBox;
class TQuery;

// The SELECT FillComboBox runs: one line, plus a second " And <condition>" line only when
// the condition is not empty.
QString FillComboBoxSql(const QString &table, const QString &columnExpr, const QString &condition);
QString FillDualComboBoxSql(const QString &table, const QString &displayExpr, const QString &keyColumn,
                            const QString &condition);

// Empties `combo` and adds F1 of every row in the order the rows come; no item is chosen
// afterwards. `query` is closed again on every path, errors included.
void FillComboBox(TQuery &query, QComboBox *combo, const QString &table, const QString &columnExpr,
                  const QString &condition = QString());
// The same with each item carrying the row's integer key (F2).
void FillDualComboBox(TQuery &query, QComboBox *combo, const QString &table, const QString &displayExpr,
                      const QString &keyColumn, const QString &condition = QString());

// Empties `combo` and adds the given texts with their keys, in the order given; no item is
// chosen afterwards. For lists an owner hands out (periods, shifts) rather than a table.
void FillKeyedComboBox(QComboBox *combo, const QVector<QPair<QString, int>> &items);

// The key attached to the chosen item, -1 when nothing is chosen or the item has none.
int ComboKey(const QComboBox *combo);
// The same, 0 when nothing is chosen.
int ComboKeyOrZero(const QComboBox *combo);
// Chooses the item of a dual combo box that carries `key`; no choice at all for key 0 or a
// key no item carries.
void SetComboKey(QComboBox *combo, int key);
