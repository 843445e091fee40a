/*
 * Keeps what the engines share: wording a database's location for messages, building CREATE INDEX
 * with the engine's own quoting, and choosing the engine that opens the settings.
 */
#include "app/core/Connection.h"
#include "app/core/EngineConnections.h"
#include "common/Errors.h"

#include <QDir>

QString DatabaseSettings::describe() const
{
    if (backend == Backend::PostgreSql)
        return QStringLiteral("database '%1' on %2:%3").arg(name, host.isEmpty() ? QStringLiteral("localhost") : host)
            .arg(port);
    return QStringLiteral("'%1'").arg(QDir::toNativeSeparators(path));
}

QString DbConnection::createIndexSql(const TableDef &table, const IndexDef &index) const
{
    QStringList columns;
    for (const QString &c : index.columns)
        columns << quoteName(c);
    // TDM::upgradeSchema looks for "INDEX " in this text to add IF NOT EXISTS, so that spelling
    // and its space must stay.
    return QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteName(index.name), quoteName(table.name),
             columns.join(QLatin1String(", ")));
}

std::unique_ptr<DbConnection> DbConnection::open(const DatabaseSettings &settings, bool create)
{
    if (settings.backend == DatabaseSettings::Backend::PostgreSql)
        return OpenPostgres(settings, create);
    return OpenSqlCipher(settings, create);
}
