/*
 * Copies database rows into memory datasets that reports can read on their own: the rows of a
 * query the caller holds, or the first settings row under its template names.
 */
#include "reports/engine/core/DatabaseDatasets.h"
#include "reports/engine/core/FrameTexts.h"

#include "app/core/DataModule.h"

namespace rpt {

std::shared_ptr<MemoryDataset> datasetFromQuery(const QString &name, TQuery &query)
{
    const QStringList fields = query.fieldNames();
    auto ds = std::make_shared<MemoryDataset>(name, fields);
    if (!query.isOpen())
        return ds;
    // Record numbers count from 1 here. The position is put back after the loop only if there was
    // one, that is, above 0.
    const int keep = query.recNo();
    for (int row = 1; row <= query.recordCount(); ++row) {
        query.moveTo(row);
        QVector<QVariant> values(fields.size());
        for (int c = 0; c < fields.size(); ++c)
            values[c] = query.value(c);
        ds->appendRow(values);
    }
    if (keep > 0)
        query.moveTo(keep);
    return ds;
}

std::shared_ptr<MemoryDataset> settingsDataset(TDM &dm)
{
    QStringList names;
    QStringList columns;
    // Both lists grow in step, so a value's index links its table column to its template name.
    for (const auto &[column, name] : kSettingsFieldNames) {
        columns << QLatin1String(column);
        names << QString::fromUtf16(name);
    }
    auto ds = std::make_shared<MemoryDataset>(kSettingsDataset, names);
    TQuery query(dm);
    query.setSql(QStringLiteral("SELECT %1 FROM Setting ORDER BY SettingID LIMIT 1").arg(columns.join(QStringLiteral(", "))));
    query.open();
    QVector<QVariant> values(columns.size());
    // Without a row the values stay invalid variants, and the one row is still appended.
    if (!query.isEmpty())
        for (int c = 0; c < columns.size(); ++c)
            values[c] = query.value(columns.at(c));
    ds->appendRow(values);
    return ds;
}

} // namespace rpt
