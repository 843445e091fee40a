/*
 * Walks the schema's tables in order and, for each, empties the target, streams the source rows
 * through one forward-only read into a prepared insert, then compares counts. Rows are never
 * gathered in memory, so table size does not matter. Everything written to the target sits in one
 * transaction, which becomes a savepoint when the caller has already opened one there.
 */
#include "app/core/DatabaseCopy.h"

#include "app/core/Schema.h"

QVector<TableCopyCount> CopyDatabase(TDM &from, TDM &to, const std::function<void(const QString &table)> &onTable)
{
    QVector<TableCopyCount> counts;
    to.transaction([&] {
        for (const TableDef &table : SchemaTables()) {
            // The scratch rows of a session are not the office's data.
            if (table.perSession)
                continue;
            if (onTable)
                onTable(table.name);
            // A source of an older schema may lack columns: only those it has are read and
            // inserted, under the schema's spelling and in its order, so select and insert line up
            // by position.
            const QStringList present = from.columnNames(table.name);
            QStringList columns;
            for (const ColumnDef &c : table.columns)
                for (const QString &p : present)
                    if (p.compare(c.name, Qt::CaseInsensitive) == 0)
                        columns << c.name;
            TableCopyCount count{table.name, 0, 0};
            // A fresh schema already holds its single settings rows; left in place, they would
            // make the target count exceed the source's.
            to.exec(QStringLiteral("DELETE FROM %1").arg(table.name));
            if (!columns.isEmpty()) {
                TBulkInsert insert(to, table.name, columns);
                // Bracketed names reach a column on both engines even when it is a keyword ("Desc").
                from.forEachRow(QStringLiteral("SELECT [%1] FROM %2").arg(columns.join(QLatin1String("], [")), table.name), {},
                                [&](const TRow &row) {
                                    QVariantList values;
                                    values.reserve(columns.size());
                                    for (int i = 0; i < columns.size(); ++i) {
                                        QVariant v = row.value(i);
                                        // Yes/No travels as a truth value between engines.
                                        if (table.columns.size() && table.column(columns.at(i))->type == ColumnType::YesNo
                                            && v.isValid() && !v.isNull())
                                            v = QVariant(v.toBool() || v.toLongLong() != 0);
                                        values << v;
                                    }
                                    insert.add(values);
                                });
                count.copied = insert.count();
            }
            // Counted after the walk, so a source row added or deleted in between also fails the
            // check.
            count.source = from.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)).toLongLong();
            const qint64 landed = to.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)).toLongLong();
            if (landed != count.source || count.copied != count.source)
                throw EDatabaseError(QStringLiteral("Table %1: %2 rows in the source, %3 copied")
                                         .arg(table.name).arg(count.source).arg(landed));
            counts << count;
        }
        to.syncKeyGenerators();
    });
    return counts;
}
