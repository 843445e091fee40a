#pragma once
// Export of table rows with their column titles to CSV and to Excel workbooks (.xlsx), for
// the grids' "export" menu and anything else that hands over a table.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QAbstractItemModel;

// What is exported: the column titles and the cells of each row. A cell is text (QString),
// a number (integer or floating), a Yes/No (bool), or invalid when empty.
class TExportSource {
public:
    virtual ~TExportSource() = default;
    virtual QStringList titles() const = 0;
    virtual int rowCount() const = 0;
    // Whether row `row` exists. Exports ask for rows in order (a source that walks a query
    // forward learns its rows as it goes), and read a cell only of a row that exists.
    virtual bool hasRow(int row) const { return row >= 0 && row < rowCount(); }
    virtual QVariant cell(int row, int column) const = 0;
    // Excel number format of a column's numbers ("#,##0"); empty for Excel's General.
    virtual QString numberFormat(int column) const { Q_UNUSED(column) return QString(); }
};

// Rows held in memory.
class TExportRows : public TExportSource {
public:
    QStringList header;
    QVector<QVariantList> rows;
    QStringList formats; // per column, may be shorter than the header

    QStringList titles() const override { return header; }
    int rowCount() const override { return int(rows.size()); }
    QVariant cell(int row, int column) const override { return rows.at(row).value(column); }
    QString numberFormat(int column) const override { return formats.value(column); }
};

// The rows of a model in the model's own order (through a filter proxy: the rows shown, as
// shown), limited to `columns`, titled by the model's horizontal header, each cell read with
// `role` (TQueryModel::ExportRole for the grids, Qt::DisplayRole for plain models).
class TModelExportSource : public TExportSource {
public:
    TModelExportSource(const QAbstractItemModel *model, QList<int> columns, int role);
    void setNumberFormats(QStringList formats) { m_formats = std::move(formats); } // per entry of `columns`

    QStringList titles() const override;
    int rowCount() const override;
    QVariant cell(int row, int column) const override;
    QString numberFormat(int column) const override { return m_formats.value(column); }

private:
    const QAbstractItemModel *m_model;
    QList<int> m_columns;
    int m_role;
    QStringList m_formats;
};

// CSV as Excel opens it: UTF-8 with a byte order mark (without it Excel misreads Persian),
// comma separated, CRLF line ends, a field quoted (quotes doubled) when it holds a comma, a
// quote or a line break. Text beginning with = + - @ tab or carriage return gets a leading
// apostrophe, so a spreadsheet shows it as text instead of running it as a formula; numbers
// are written plain (no thousands separators), Yes/No as a tick or nothing.
QByteArray CsvBytes(const TExportSource &source);
bool ExportCsv(const TExportSource &source, const QString &path, QString *error = nullptr);

// A workbook with one right-to-left sheet named `sheetName` (cleaned to Excel's rules; the
// default name when empty): a bold, frozen title row, numbers as numbers, Yes/No as
// booleans, everything else as text. At most 1 048 575 rows.
bool ExportXlsx(const TExportSource &source, const QString &path, const QString &sheetName = QString(),
                QString *error = nullptr);
