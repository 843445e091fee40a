#pragma once
// The models behind every list grid: a table model over a window's TQuery, shaped by the
// window's column table, and the proxy that filters it as the user types in the search box
// and sorts it by a clicked column. Qt Core only, so the command line and benchmarks can use
// them without widgets.
//
// The model keeps no copy of the rows: it reads the query's own result set on demand and
// puts the query's cursor back where the window left it, so a window can keep reading "the
// current row" through its TQuery while the grid paints.
#include "app/core/DataModule.h"
#include "app/core/GridText.h"
#include "app/core/TableExport.h"
#include "common/TextFold.h"

#include <QAbstractTableModel>
#include <QSortFilterProxyModel>
#include <QStringList>
#include <QVector>
#include <functional>
#include <vector>

// One entry of a window's column table.
struct TGridColumn {
    QString field;                  // column of the query (names compare without case)
    QString title;                  // header text; the field name when empty
    TColumnKind kind = TColumnKind::Text;
    bool visible = true;            // hidden columns are neither shown, searched nor exported
    Qt::Alignment alignment = {};   // none: by kind
    int width = 0;                  // pixels; 0: from the title and the first rows

    // A column the window reads but the user never sees (keys, codes of other tables).
    static TGridColumn hidden(const QString &field, TColumnKind kind = TColumnKind::Integer)
    {
        return TGridColumn{field, QString(), kind, false};
    }
};
using TGridColumns = QVector<TGridColumn>;

// Default alignment of a column of `kind` (leading edge is the right in a right-to-left grid).
Qt::Alignment DefaultGridAlignment(TColumnKind kind);

class TQueryModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Role {
        RawValueRole = Qt::UserRole + 1, // the value as the query holds it
        ExportRole,                      // for spreadsheets: a number, a bool or text
        RecNoRole,                       // the row's number in the query (1-based)
    };

    explicit TQueryModel(TQuery &query, QObject *parent = nullptr);

    TQuery &query() const { return m_query; }

    // The column table. Query fields it does not list are not columns of the model (they
    // stay readable through value()). With an empty table every field of the query is a
    // text column titled by its name.
    void setColumns(const TGridColumns &columns);
    const TGridColumns &columns() const { return m_columns; }
    const TGridColumn &column(int column) const { return m_columns.at(column); }
    int columnOf(const QString &field) const; // -1 when the table does not list it
    bool isColumnVisible(int column) const;
    void setColumnVisible(int column, bool visible);
    QList<int> visibleColumns() const;

    // Takes the rows of the query as it stands now. Call it after every open, ResetDataset
    // or other change of the query's rows.
    void refresh();
    // True when the query no longer matches what the model last took (opened or closed,
    // another row count, other fields): the rows changed without refresh().
    bool isStale() const;

    static int recNoOf(int row) { return row + 1; }
    static int rowOfRecNo(int recNo) { return recNo - 1; }

    // Value of any field of the query at `row` (listed, hidden or unlisted); invalid when
    // there is no such row or field. The query's cursor does not move.
    QVariant value(int row, const QString &field) const;
    // Stored value of model column `column` at `row`.
    QVariant rawValue(int row, int column) const;
    // First row at or after `from` whose `field` equals `value` (numbers compare as numbers,
    // text exactly); -1 when none does.
    int findRow(const QString &field, const QVariant &value, int from = 0) const;

    // Stands the query on each row of [first, last] in turn and calls `visit` with the row
    // and the query's field index of every model column (-1 when the query lacks it) until
    // `visit` returns false; puts the cursor back afterwards. For passes over many rows
    // (search text, sort keys). Visits nothing while the query is being edited.
    void visitRows(int first, int last,
                   const std::function<bool(int row, const TQuery &query, const QVector<int> &fieldIndex)> &visit) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

Q_SIGNALS:
    // A column was shown or hidden.
    void columnVisibilityChanged(int column, bool visible);

private:
    void resolveColumns();
    QVariant cell(int row, int fieldIndex) const;

    TQuery &m_query;
    TGridColumns m_declared;   // as the window gave it
    TGridColumns m_columns;    // in effect (the declared table or every field)
    QVector<int> m_fieldIndex; // query field of each column, -1 when absent
    int m_rows = 0;
    quint64 m_generation = 0; // of the query when last read
    bool m_open = false;
    QStringList m_fields;      // query fields when last refreshed
};

// The proxy between the model and the grid: keeps the rows whose visible columns contain
// every word of the search text (after SearchFold), and sorts by a column with numbers as
// numbers and text in Persian alphabetical order. Column -1 is the query's own order.
//
// Over a paged query (a grid's) the database searches and sorts: the proxy gives the query
// its shape (TGridShape) and re-opens it, so only the rows shown are read and the count is
// of the rows found; the proxy then passes the rows through as they come. A query whose
// text cannot take the shape (isShaped() false) is searched and sorted here, in memory.
class TQueryFilterModel : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit TQueryFilterModel(TQueryModel *source, QObject *parent = nullptr);

    TQueryModel *queryModel() const { return m_source; }

    void setSearchText(const QString &text);
    QString searchText() const { return m_text; }

    // Sorts by model column `column` (-1: the query's own order).
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // The column the rows are sorted by, in the database or here; -1 for the query's order.
    int shownSortColumn() const { return m_sortColumn; }
    Qt::SortOrder shownSortOrder() const { return m_sortOrder; }
    // Whether the database searched and sorted the rows (over a paged query).
    bool isShapedByDatabase() const;
    // Rows of the list before the search (those shown when the search is empty).
    int unsearchedCount() const;

    // The query row number of proxy row `row` (0 when out of range), and back (-1 when the
    // row is hidden by the search or out of range).
    int recNoAt(int row) const;
    int rowOfRecNo(int recNo) const;

    // Whether a row whose model column `c` holds `valueOf(c)` passes the search text.
    bool matchesSearch(const std::function<QVariant(int column)> &valueOf) const;

    // The rows shown, for an export (visible columns, money with separators). Without a
    // clicked sort it walks the query forward, row by row, applying the search as it goes:
    // every row of the list is written without loading the list. Sorted by a column, the
    // rows are already in memory for the sort and are written in the order shown.
    std::unique_ptr<TExportSource> exportSource() const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    void sourceChanged();
    // Gives a paged query the search and sort and re-opens it when they changed.
    void applyShape();
    bool searchedInMemory() const;
    void ensureMatches() const;
    void ensureSortKeys(int column) const;

    TQueryModel *m_source;
    QString m_text;
    QStringList m_words; // folded words of the search text
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    // The searchable text of all rows, folded, one segment per row; built on the first
    // search after the rows changed.
    mutable QString m_haystack;
    mutable std::vector<int> m_rowStart;
    mutable bool m_haystackValid = false;
    mutable std::vector<char> m_match;
    mutable bool m_matchValid = false;

    // Keys of the sort column, built on the first comparison after the rows changed.
    mutable int m_keyColumn = -1;
    mutable bool m_keysValid = false;
    mutable std::vector<double> m_numberKeys;
    mutable std::vector<QByteArray> m_textKeys;
    mutable std::vector<char> m_nullKeys;
};
