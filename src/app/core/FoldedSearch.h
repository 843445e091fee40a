#pragma once
// Searches of the database that compare through the folding rule (common/TextFold.h): the
// text typed and the stored text are both folded, so Persian, Arabic-Indic and Latin digits,
// Arabic and Persian yeh and kaf, and zero-width non-joiners all compare alike.
//
// The comparison is done here, after a read of the key and the searched columns, so the SQL
// stays plain and runs on every engine; the caller narrows its own query by the keys found:
//
//   const QString cond = FoldedKeyCondition(dm, "PhoneBook_tbl", "PhoneBookID", {"Title"}, text,
//                                           TFoldMatch::Contains);
//   query.setSql("SELECT * FROM PhoneBook_tbl WHERE " + cond + " ORDER BY PhoneBookID");
#include "app/core/DataModule.h"

#include <QString>
#include <QStringList>
#include <QVector>

enum class TFoldMatch {
    Contains, // the column holds the text anywhere (an empty text matches every row)
    Equals,   // the column is the text (surrounding blanks ignored)
};

// Keys of the rows of `table` in which any of `columns` matches `text`, in key order.
QVector<qint64> FoldedMatches(TDM &dm, const QString &table, const QString &keyColumn, const QStringList &columns,
                              const QString &text, TFoldMatch match);

// "<keyColumn> IN (k1, k2, ...)" for those rows, or a condition no row meets when none match.
QString FoldedKeyCondition(TDM &dm, const QString &table, const QString &keyColumn, const QStringList &columns,
                           const QString &text, TFoldMatch match);
