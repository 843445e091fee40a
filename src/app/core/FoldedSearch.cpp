/*
 * Reads the key and the searched columns of the whole table, compares them in memory through
 * SearchFold, and can turn the matching keys into an SQL condition. The cost therefore grows with
 * the size of the table, not with the number of matches.
 */
#include "app/core/FoldedSearch.h"

#include "common/TextFold.h"

QVector<qint64> FoldedMatches(TDM &dm, const QString &table, const QString &keyColumn, const QStringList &columns,
                              const QString &text, TFoldMatch match)
{
    const QString needle = SearchFold(QStringView(text).trimmed());
    // Its own query, not Qry1: a search may run while a routine walks Qry1.
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT %1, %2 FROM %3 ORDER BY %1").arg(keyColumn, columns.join(QStringLiteral(", ")), table));
    q.open();
    QVector<qint64> keys;
    for (int row = 1; row <= q.recordCount(); ++row) {
        // Column 0 is the key, so the searched columns start at 1; rows count from 1 as well.
        for (int column = 1; column <= columns.size(); ++column) {
            const QString folded = SearchFold(QStringView(q.valueAt(row, column).toString()).trimmed());
            const bool hit = match == TFoldMatch::Equals ? folded == needle : folded.contains(needle);
            if (hit) {
                keys.push_back(q.valueAt(row, 0).toLongLong());
                // One hit is enough; going on would add the key twice when two columns match.
                break;
            }
        }
    }
    return keys;
}

QString FoldedKeyCondition(TDM &dm, const QString &table, const QString &keyColumn, const QStringList &columns,
                           const QString &text, TFoldMatch match)
{
    const QVector<qint64> keys = FoldedMatches(dm, table, keyColumn, columns, text, match);
    // An empty IN () is not standard SQL, so a condition that is false for each row is used.
    if (keys.isEmpty())
        return QStringLiteral("1=0");
    QStringList list;
    list.reserve(keys.size());
    for (qint64 key : keys)
        list << QString::number(key);
    // The keys are the program's own integers, read from the table just now.
    return QStringLiteral("%1 IN (%2)").arg(keyColumn, list.join(QLatin1Char(',')));
}
