/*
 * Holds report rows in memory and fills them from JSON. Field names map to column numbers through
 * a lower-case index, which value() consults for each lookup. fromJson makes two passes: the first
 * collects the fields, the second fills rows by column, since a later object may bring a field
 * that earlier ones lack.
 */
#include "reports/engine/core/ReportData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace rpt {

MemoryDataset::MemoryDataset(QString name, QStringList fields)
    : m_name(std::move(name)), m_fields(std::move(fields))
{
    // When two names differ only in case, the later column wins the index entry.
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields.at(i).toLower(), i);
}

int MemoryDataset::fieldIndex(const QString &field) const
{
    return m_index.value(field.toLower(), -1);
}

QVariant MemoryDataset::value(int row, const QString &field) const
{
    const int column = fieldIndex(field);
    if (column < 0 || row < 0 || row >= m_rows.size())
        return {};
    const QVector<QVariant> &r = m_rows.at(row);
    // A row may be shorter than the field list; its missing tail reads as an invalid QVariant.
    return column < r.size() ? r.at(column) : QVariant();
}

void MemoryDataset::appendRow(const QVector<QVariant> &values)
{
    m_rows.push_back(values);
}

std::shared_ptr<MemoryDataset> MemoryDataset::fromJson(const QString &name, const QByteArray &json,
                                                       QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        if (error)
            *error = parseError.errorString();
        return nullptr;
    }
    if (!doc.isArray()) {
        if (error)
            *error = QStringLiteral("the data is not a JSON array of objects");
        return nullptr;
    }
    const QJsonArray rows = doc.array();
    QStringList fields;
    QHash<QString, int> seen;
    for (const QJsonValue &row : rows) {
        if (!row.isObject()) {
            if (error)
                *error = QStringLiteral("the data is not a JSON array of objects");
            return nullptr;
        }
        // QJsonObject keeps its keys sorted; first appearance order is the best we have.
        const QJsonObject o = row.toObject();
        for (auto it = o.begin(); it != o.end(); ++it) {
            // Case is ignored, so "Id" in one object and "ID" in another share one column, spelled
            // as first seen.
            if (!seen.contains(it.key().toLower())) {
                seen.insert(it.key().toLower(), int(fields.size()));
                fields << it.key();
            }
        }
    }
    auto ds = std::make_shared<MemoryDataset>(name, fields);
    for (const QJsonValue &row : rows) {
        const QJsonObject o = row.toObject();
        // Starts with invalid values, so keys that are absent or null in this object stay invalid.
        QVector<QVariant> values(fields.size());
        for (auto it = o.begin(); it != o.end(); ++it) {
            const int column = seen.value(it.key().toLower());
            const QJsonValue v = it.value();
            // The prefix "base64:" is 7 characters long, hence mid(7). Other strings go through
            // toVariant unchanged.
            if (v.isString() && v.toString().startsWith(QLatin1String("base64:")))
                values[column] = QByteArray::fromBase64(v.toString().mid(7).toLatin1());
            else if (!v.isNull() && !v.isUndefined())
                values[column] = v.toVariant();
        }
        ds->appendRow(values);
    }
    return ds;
}

} // namespace rpt
