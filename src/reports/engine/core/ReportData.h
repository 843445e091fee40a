#pragma once
// Row sources a report walks: a name, field names, a row count and values (text, numbers,
// JPEG bytes as QByteArray). Field names compare without regard to case.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

namespace rpt {

class ReportDataset {
public:
    virtual ~ReportDataset() = default;
    virtual QString name() const = 0;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    // Invalid QVariant for an unknown field or row.
    virtual QVariant value(int row, const QString &field) const = 0;
};

using DatasetPtr = std::shared_ptr<const ReportDataset>;

// A table held in memory: tests, JSON files, and copies of database queries.
class MemoryDataset : public ReportDataset {
public:
    MemoryDataset(QString name, QStringList fields);

    QString name() const override { return m_name; }
    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, const QString &field) const override;

    // Values in the order of the field names (missing trailing values are null).
    void appendRow(const QVector<QVariant> &values);
    int fieldIndex(const QString &field) const;

    // A JSON array of objects: the fields are the keys in order of first appearance. Strings
    // that start with "base64:" are bytes (pictures). False with a message for other text.
    static std::shared_ptr<MemoryDataset> fromJson(const QString &name, const QByteArray &json,
                                                   QString *error = nullptr);

private:
    QString m_name;
    QStringList m_fields;
    QHash<QString, int> m_index; // lower-case name -> column
    QVector<QVector<QVariant>> m_rows;
};

} // namespace rpt
