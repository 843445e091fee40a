/*
 * Serves a query's result set to a grid as a read-only table, and filters, sorts and exports those
 * rows through a proxy. Rows are addressed from 0 in the model and from 1 in the query, and values
 * are read from the query on demand. The model's row count, fields and column mapping are a
 * snapshot that changes only inside a model reset, so refresh() must follow each change of the
 * query's rows. The proxy hands search and sort to a paged query where it can; otherwise it builds
 * folded text and sort keys lazily, and source signals mark both stale. Exports walk the query
 * forward, or read through the proxy when the sort was done in memory.
 */
#include "app/core/QueryTableModel.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Puts a query's cursor back where a window left it: the same row and the same begin/end
// flags, so code that walks the query with first/next/eof sees no difference.
class CursorKeeper {
public:
    explicit CursorKeeper(TQuery &query)
        : m_query(query), m_recNo(query.recNo()), m_bof(query.bof()), m_eof(query.eof()) {}
    // Restores the position when the scope ends, so an early break or an exception in the pass
    // puts the cursor back too.
    ~CursorKeeper()
    {
        // A closed or empty query has no row to return to, and a query that is no longer browsing
        // must not be moved.
        if (!m_query.isOpen() || m_query.isEmpty() || m_query.state() != TQuery::State::Browse)
            return;
        const int count = m_query.recordCount();
        // With a single row both flags can be set at once. first() gives the begin flag, and
        // next() then runs past the only row to give the end flag.
        if (m_bof && m_eof && count == 1) {
            m_query.first();
            m_query.next();
        } else if (m_bof && m_recNo == 1) {
            // first() instead of moveTo(1), because the begin flag has to come back as well as the
            // row; last() below does the same for the end flag.
            m_query.first();
        } else if (m_eof && m_recNo == count) {
            m_query.last();
        } else {
            m_query.moveTo(m_recNo);
        }
    }
    CursorKeeper(const CursorKeeper &) = delete;
    CursorKeeper &operator=(const CursorKeeper &) = delete;

private:
    TQuery &m_query;
    int m_recNo;
    bool m_bof;
    bool m_eof;
};

bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

// Equality for findRow(). A null equals only another null, never zero or empty text; int 5 equals
// double 5.0; values that are not both numeric fall back to their formatted text.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) && isNullValue(b);
    // Two strings are settled before the numeric comparison, so the codes "007" and "7" stay
    // different.
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (aText && bText)
        return a.toString() == b.toString();
    // Numbers compare as numbers, whatever type holds them.
    double x = 0, y = 0;
    if (GridSortNumber(a, TColumnKind::Number, &x) && GridSortNumber(b, TColumnKind::Number, &y))
        return x == y;
    return FormatGridValue(a, TColumnKind::Text) == FormatGridValue(b, TColumnKind::Text);
}

// Rows of an open query walked forward for an export: the rows the export looked at for its
// column widths are kept, later ones are read as the export reaches them.
class QueryWalkSource final : public TExportSource {
public:
    // The proxy and its model are kept by reference and must outlive this source. Field numbers
    // are looked up once here, not for each row.
    QueryWalkSource(const TQueryFilterModel &proxy, QList<int> columns)
        : m_proxy(proxy), m_model(*proxy.queryModel()), m_columns(std::move(columns)), m_walk(m_model.query()),
          m_shaped(proxy.isShapedByDatabase())
    {
        const TQuery &q = m_model.query();
        for (int c : m_columns) {
            m_fieldOf << q.fieldIndex(m_model.column(c).field);
            m_formats << (m_model.column(c).kind == TColumnKind::Money ? QStringLiteral("#,##0") : QString());
        }
        // Covers the model's columns, not just the exported ones, because matchesSearch() asks for
        // values by model column number.
        for (int c = 0; c < m_model.columnCount(); ++c)
            m_allFields << q.fieldIndex(m_model.column(c).field);
    }

    QStringList titles() const override
    {
        QStringList out;
        for (int c : m_columns)
            out << m_model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        return out;
    }
    int rowCount() const override { return m_read; } // rows walked so far
    QString numberFormat(int column) const override { return m_formats.value(column); }

    // Moves the walk on until `row` has been reached or the query ends. Call it before cell(): it
    // is what reads the data, and rowCount() grows with it.
    bool hasRow(int row) const override
    {
        while (!m_ended && m_read <= row) {
            if (!m_walk.next()) {
                m_ended = true;
                break;
            }
            // Rows of a shaped query were searched by the database already. Otherwise the search
            // runs here against the walk's current row, and a row that fails gets no number, so
            // export rows stay consecutive.
            const bool shown = m_shaped || m_proxy.matchesSearch([this](int c) {
                const int f = m_allFields.value(c, -1);
                return f >= 0 ? m_walk.value(f) : QVariant();
            });
            if (!shown)
                continue;
            QVariantList cells;
            for (int i = 0; i < m_columns.size(); ++i) {
                const int f = m_fieldOf.at(i);
                cells << ExportGridValue(f >= 0 ? m_walk.value(f) : QVariant(), m_model.column(m_columns.at(i)).kind);
            }
            // Rows 0 to 255 stay readable for good. Later ones live only in m_current until the
            // next row replaces them, which keeps memory flat on a long list.
            if (m_read < kKeptRows)
                m_kept << cells;
            m_current = std::move(cells);
            ++m_read;
        }
        return row >= 0 && row < m_read;
    }

    QVariant cell(int row, int column) const override
    {
        // Past the kept rows only the newest one can be read: row 300 answers while m_read is 301
        // and gives an invalid value once row 301 has been read.
        if (row < m_kept.size())
            return m_kept.at(row).value(column);
        return row == m_read - 1 ? m_current.value(column) : QVariant();
    }

private:
    static constexpr int kKeptRows = 256;
    const TQueryFilterModel &m_proxy;
    const TQueryModel &m_model;
    QList<int> m_columns;
    QList<int> m_fieldOf;   // query field of each exported column
    QList<int> m_allFields; // query field of each model column, for the search
    QStringList m_formats;
    // Mutable because hasRow() is const yet advances the walk; the progress members below change
    // together with it.
    mutable TQueryWalk m_walk;
    bool m_shaped; // the walk's rows are searched already
    mutable QVector<QVariantList> m_kept;
    mutable QVariantList m_current;
    mutable int m_read = 0;
    mutable bool m_ended = false;
};

} // namespace

// ---------------------------------------------------------------------------------------------

Qt::Alignment DefaultGridAlignment(TColumnKind kind)
{
    switch (kind) {
    case TColumnKind::Integer:
    case TColumnKind::Date:
    case TColumnKind::YesNo:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    case TColumnKind::Number:
    case TColumnKind::Money:
        return Qt::AlignTrailing | Qt::AlignVCenter;
    case TColumnKind::Text:
        break;
    }
    return Qt::AlignLeading | Qt::AlignVCenter;
}

// ---------------------------------------------------------------------------------------------
// TQueryModel

TQueryModel::TQueryModel(TQuery &query, QObject *parent)
    : QAbstractTableModel(parent), m_query(query)
{
    // Takes the same snapshot as refresh(), without reset signals since no view can be attached
    // yet. resolveColumns() comes last because it reads m_open and m_fields.
    m_open = query.isOpen();
    m_rows = m_open ? query.recordCount() : 0;
    m_fields = m_open ? query.fieldNames() : QStringList();
    m_generation = query.generation();
    resolveColumns();
}

void TQueryModel::setColumns(const TGridColumns &columns)
{
    beginResetModel();
    m_declared = columns;
    resolveColumns();
    endResetModel();
}

// Rebuilds m_columns and, in step with it, m_fieldIndex: both have one entry per column in the
// same order. After construction it runs only inside a model reset, as the number of columns may
// change.
void TQueryModel::resolveColumns()
{
    if (m_declared.isEmpty()) {
        m_columns.clear();
        for (const QString &field : std::as_const(m_fields))
            m_columns.push_back(TGridColumn{field, field});
    } else {
        m_columns = m_declared;
    }
    m_fieldIndex.clear();
    // With the query closed each entry is -1, which makes cell() return an invalid value.
    for (const TGridColumn &c : std::as_const(m_columns))
        m_fieldIndex.push_back(m_open ? m_query.fieldIndex(c.field) : -1);
}

int TQueryModel::columnOf(const QString &field) const
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool TQueryModel::isColumnVisible(int column) const
{
    return column >= 0 && column < m_columns.size() && m_columns.at(column).visible;
}

void TQueryModel::setColumnVisible(int column, bool visible)
{
    // An unchanged flag returns here too, so listeners do not search again for nothing.
    if (column < 0 || column >= m_columns.size() || m_columns.at(column).visible == visible)
        return;
    m_columns[column].visible = visible;
    // Stored in the declared table as well, or the next refresh() would copy the old flag back.
    // With an empty table m_declared has no entry to write to.
    if (!m_declared.isEmpty())
        m_declared[column].visible = visible;
    Q_EMIT columnVisibilityChanged(column, visible);
}

QList<int> TQueryModel::visibleColumns() const
{
    QList<int> out;
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).visible)
            out << c;
    return out;
}

void TQueryModel::refresh()
{
    // Announcing the reset first lets the proxy drop its cached text and keys before the rows
    // change.
    beginResetModel();
    m_open = m_query.isOpen();
    m_rows = m_open ? m_query.recordCount() : 0;
    m_fields = m_open ? m_query.fieldNames() : QStringList();
    // Remembered so that isStale() can tell later whether the query has moved on since this
    // snapshot.
    m_generation = m_query.generation();
    resolveColumns();
    endResetModel();
}

bool TQueryModel::isStale() const
{
    return m_query.generation() != m_generation;
}

// Bounds are checked against the live query, not the snapshot, so a row that has gone since the
// last refresh() gives an invalid value. Model row 4 is record 5.
QVariant TQueryModel::cell(int row, int fieldIndex) const
{
    TQuery &q = m_query;
    if (!q.isOpen() || fieldIndex < 0 || row < 0 || row >= q.recordCount()
        || fieldIndex >= q.fieldNames().size())
        return QVariant();
    // The row the window stands on shows its edit buffer while it edits.
    if (row + 1 == q.recNo())
        return q.value(fieldIndex);
    return q.valueAt(row + 1, fieldIndex);
}

QVariant TQueryModel::value(int row, const QString &field) const
{
    // Looks the field up in the query itself, so fields outside the column table can be read; a
    // closed query leads to -1 and an invalid value.
    return cell(row, m_query.isOpen() ? m_query.fieldIndex(field) : -1);
}

QVariant TQueryModel::rawValue(int row, int column) const
{
    if (column < 0 || column >= m_fieldIndex.size())
        return QVariant();
    return cell(row, m_fieldIndex.at(column));
}

void TQueryModel::visitRows(int first, int last,
                            const std::function<bool(int, const TQuery &, const QVector<int> &)> &visit) const
{
    TQuery &q = m_query;
    if (!q.isOpen() || q.state() != TQuery::State::Browse)
        return;
    first = qMax(0, first);
    // Limited by both the snapshot and the live count: with m_rows at 50, 40 records left and
    // `last` at 49, the pass ends at row 39.
    last = qMin(last, qMin(m_rows, q.recordCount()) - 1);
    if (first > last)
        return;
    // Works on a copy, where field numbers beyond the query's present fields become -1. The
    // visitor therefore has to test for -1 only.
    QVector<int> index = m_fieldIndex;
    const int fieldCount = int(q.fieldNames().size());
    for (int &i : index)
        if (i >= fieldCount)
            i = -1;
    // Created after the early returns and before the first move, so it records the position the
    // window left.
    CursorKeeper keep(q);
    for (int row = first; row <= last; ++row) {
        q.moveTo(row + 1);
        if (!visit(row, q, index))
            break;
    }
}

// Scans forward with visitRows() and stops at the first match. It also returns -1 while the query
// is being edited, since no row is visited then.
int TQueryModel::findRow(const QString &field, const QVariant &value, int from) const
{
    if (!m_query.isOpen())
        return -1;
    const int fieldIndex = m_query.fieldIndex(field);
    if (fieldIndex < 0)
        return -1;
    int found = -1;
    visitRows(from, m_rows - 1, [&](int row, const TQuery &q, const QVector<int> &) {
        if (sameValue(q.value(fieldIndex), value)) {
            found = row;
            return false;
        }
        return true;
    });
    return found;
}

int TQueryModel::rowCount(const QModelIndex &parent) const
{
    // The snapshot count, not the query's own: views may see the number of rows change only
    // through a reset. Rows have no children.
    return parent.isValid() ? 0 : m_rows;
}

int TQueryModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant TQueryModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    const TGridColumn &col = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return FormatGridValue(rawValue(index.row(), index.column()), col.kind);
    case Qt::EditRole:
    case RawValueRole:
        return rawValue(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // A declared alignment normally gives the horizontal part only, so vertical centring is
        // added; no flags at all means the default for the column's kind.
        return int(col.alignment ? (col.alignment | Qt::AlignVCenter) : DefaultGridAlignment(col.kind));
    case RecNoRole:
        return recNoOf(index.row());
    case ExportRole:
        return ExportGridValue(rawValue(index.row(), index.column()), col.kind);
    default:
        return QVariant();
    }
}

QVariant TQueryModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && section >= 0 && section < m_columns.size()) {
        const TGridColumn &col = m_columns.at(section);
        if (role == Qt::DisplayRole)
            return col.title.isEmpty() ? col.field : col.title;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return QVariant();
    }
    // Row headers and sections out of range get the base class's answer.
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TQueryModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
}

// ---------------------------------------------------------------------------------------------
// TQueryFilterModel

TQueryFilterModel::TQueryFilterModel(TQueryModel *source, QObject *parent)
    : QSortFilterProxyModel(parent), m_source(source)
{
    // Connected before the proxy's own handlers so the cached text is already marked stale
    // when the proxy filters again.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, &TQueryFilterModel::sourceChanged);
    connect(source, &QAbstractItemModel::dataChanged, this, &TQueryFilterModel::sourceChanged);
    connect(source, &QAbstractItemModel::rowsAboutToBeInserted, this, &TQueryFilterModel::sourceChanged);
    connect(source, &QAbstractItemModel::rowsAboutToBeRemoved, this, &TQueryFilterModel::sourceChanged);
    connect(source, &QAbstractItemModel::layoutAboutToBeChanged, this, &TQueryFilterModel::sourceChanged);
    // Only visible columns are searched, so showing or hiding one can change which rows match.
    // Without search words the rows stay as they are and nothing is re-read.
    connect(source, &TQueryModel::columnVisibilityChanged, this, [this] {
        sourceChanged();
        if (!m_words.isEmpty()) {
            applyShape();
            invalidate();
        }
    });
    setSourceModel(source);
    setDynamicSortFilter(true);
    // A query shaped for another proxy before shows its rows unsearched and unsorted again.
    applyShape();
}

// Only marks the caches stale. They are rebuilt when a row is next filtered or compared, so
// several changes in a row cost one rebuild.
void TQueryFilterModel::sourceChanged()
{
    m_haystackValid = false;
    m_matchValid = false;
    m_keysValid = false;
}

void TQueryFilterModel::setSearchText(const QString &text)
{
    m_text = text;
    const QStringList words = SearchFold(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Compares the folded words, not the typed text, so an extra space between words does not
    // trigger a new search.
    if (words == m_words)
        return;
    m_words = words;
    // The row text does not depend on the words, so m_haystack is kept and only the matches are
    // worked out again.
    m_matchValid = false;
    applyShape();
    // A whole new mapping: much quicker than the per-range bookkeeping of an incremental
    // re-filter when the kept rows are scattered over a long list.
    invalidate();
}

void TQueryFilterModel::sort(int column, Qt::SortOrder order)
{
    // m_sortColumn keeps the requested column even when the base class is told -1 below, so the
    // grid can still show which column the rows are sorted by.
    m_sortColumn = column >= 0 && column < m_source->columnCount() ? column : -1;
    m_sortOrder = order;
    // Must come before the test below, because setting the shape and re-opening can change whether
    // the database does the sorting.
    applyShape();
    if (isShapedByDatabase() || m_sortColumn < 0)
        QSortFilterProxyModel::sort(-1, order); // the rows as the query gives them
    else
        QSortFilterProxyModel::sort(m_sortColumn, order);
}

bool TQueryFilterModel::isShapedByDatabase() const
{
    const TQuery &q = m_source->query();
    return q.isPaged() && q.isOpen() && q.isShaped();
}

bool TQueryFilterModel::searchedInMemory() const
{
    // Rows the database has searched must not be filtered a second time here.
    return !m_words.isEmpty() && !isShapedByDatabase();
}

// Builds the shape from the search words, visible columns and sort column, then re-opens a
// browsing query and refreshes the model. Queries that are not paged are left alone and handled in
// memory.
void TQueryFilterModel::applyShape()
{
    TQuery &q = m_source->query();
    if (!q.isPaged())
        return;
    TGridShape shape;
    if (!m_words.isEmpty()) {
        shape.words = m_words;
        for (int c : m_source->visibleColumns()) {
            const TGridColumn &column = m_source->column(c);
            // An open query can say which fields it lacks, and those are left out. For a closed
            // one this is unknown, so the column stays in.
            if (!q.isOpen() || q.fieldIndex(column.field) >= 0)
                shape.searched.push_back({column.field, column.kind});
        }
    }
    if (m_sortColumn >= 0) {
        const TGridColumn &column = m_source->column(m_sortColumn);
        if (!q.isOpen() || q.fieldIndex(column.field) >= 0) {
            shape.sortField = column.field;
            shape.sortKind = column.kind;
            shape.descending = m_sortOrder == Qt::DescendingOrder;
        }
    }
    // Stops here when nothing changed, which spares the query a needless re-open and the grid a
    // reset.
    if (shape == q.shape())
        return;
    q.setShape(shape);
    // A query being edited keeps its rows; the shape takes effect when it is opened again.
    if (!q.isOpen() || q.state() != TQuery::State::Browse)
        return;
    // The row the query stands on stays current when the new first page holds it.
    QVariantList current;
    // The values are copied before open() replaces the rows. An empty query leaves the list empty,
    // and the search below is skipped.
    if (!q.isEmpty())
        for (int f = 0; f < q.fieldNames().size(); ++f)
            current << q.value(f);
    q.open();
    const int firstPage = qMin(q.recordCount(), 200);
    // Compares whole rows, field by field, within the first 200 records at most. If none is equal,
    // the cursor stays where open() put it.
    for (int recNo = 1; !current.isEmpty() && recNo <= firstPage; ++recNo) {
        bool same = true;
        for (int f = 0; same && f < current.size(); ++f)
            same = q.valueAt(recNo, f) == current.at(f);
        if (same) {
            q.moveTo(recNo);
            break;
        }
    }
    // Runs after the cursor is placed; the reset it sends makes the proxy map the new rows.
    m_source->refresh();
}

int TQueryFilterModel::unsearchedCount() const
{
    // Without a database search the model holds the list unsearched, so its own row count is the
    // answer.
    if (!isShapedByDatabase() || m_words.isEmpty())
        return m_source->rowCount();
    return m_source->query().unsearchedCount();
}

int TQueryFilterModel::recNoAt(int row) const
{
    if (row < 0 || row >= rowCount() || columnCount() == 0)
        return 0;
    // Goes through the source model because filtering and sorting give the proxy its own row
    // order; its row 0 may be record 17.
    return TQueryModel::recNoOf(mapToSource(index(row, 0)).row());
}

int TQueryFilterModel::rowOfRecNo(int recNo) const
{
    if (recNo < 1 || recNo > m_source->rowCount() || m_source->columnCount() == 0)
        return -1;
    const QModelIndex proxy = mapFromSource(m_source->index(TQueryModel::rowOfRecNo(recNo), 0));
    return proxy.isValid() ? proxy.row() : -1;
}

// Tests a single row without the cached text, for exports that read rows the model may not hold.
// Its text comes from the same AppendGridSearchText() as ensureMatches(), so an export and the
// grid agree.
bool TQueryFilterModel::matchesSearch(const std::function<QVariant(int column)> &valueOf) const
{
    if (m_words.isEmpty())
        return true;
    QString text;
    for (int c : m_source->visibleColumns()) {
        if (m_source->query().isOpen() && m_source->query().fieldIndex(m_source->column(c).field) >= 0)
            AppendGridSearchText(text, valueOf(c), m_source->column(c).kind);
    }
    // Each word has to occur, but in any column and any order: one may match the first column and
    // another the third.
    for (const QString &word : m_words)
        if (!text.contains(word))
            return false;
    return true;
}

std::unique_ptr<TExportSource> TQueryFilterModel::exportSource() const
{
    const QList<int> columns = m_source->visibleColumns();
    // sortColumn() is the base class's column, which sort() sets to -1 when the database sorts. A
    // walk in query order is then also the order shown.
    const bool walk = sortColumn() < 0 || isShapedByDatabase();
    if (walk && m_source->query().isOpen() && m_source->query().state() == TQuery::State::Browse)
        return std::make_unique<QueryWalkSource>(*this, columns);
    QStringList formats;
    for (int c : columns)
        formats << (m_source->column(c).kind == TColumnKind::Money ? QStringLiteral("#,##0") : QString());
    // For rows sorted in memory, or a query that is not browsing: reading through the proxy keeps
    // its order and its filter.
    auto source = std::make_unique<TModelExportSource>(this, columns, TQueryModel::ExportRole);
    source->setNumberFormats(formats);
    return source;
}

bool TQueryFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    if (!searchedInMemory())
        return true;
    ensureMatches();
    return sourceRow >= 0 && size_t(sourceRow) < m_match.size() && m_match[size_t(sourceRow)];
}

// Works in two stages with a flag each: the text of the rows, rebuilt after the source changed,
// and one match flag per row, rebuilt after the words changed too.
void TQueryFilterModel::ensureMatches() const
{
    if (m_matchValid)
        return;
    const int rows = m_source->rowCount();

    if (!m_haystackValid) {
        // One folded text for all rows: each visible column followed by a separator, money
        // and numbers also as plain digits so "1500000" finds "1,500,000".
        const QList<int> columns = m_source->visibleColumns();
        m_haystack.clear();
        // Sixteen characters per cell is only an estimate to save reallocations; longer text still
        // fits.
        m_haystack.reserve(qsizetype(rows) * 16 * qMax<qsizetype>(1, columns.size()));
        // One entry more than there are rows: row r spans m_rowStart[r] to m_rowStart[r + 1], and
        // the last entry marks the end of the text.
        m_rowStart.assign(size_t(rows) + 1, 0);
        int next = 0;
        m_source->query().fetchAll(); // one walk rather than page after page
        m_source->visitRows(0, rows - 1, [&](int row, const TQuery &q, const QVector<int> &fieldIndex) {
            for (; next <= row; ++next)
                m_rowStart[next] = int(m_haystack.size());
            for (int c : columns) {
                const int f = fieldIndex.at(c);
                if (f >= 0)
                    AppendGridSearchText(m_haystack, q.value(f), m_source->column(c).kind);
            }
            return true;
        });
        // Rows the visit did not reach get an empty segment, so the starts remain ascending for
        // the binary search and those rows match no word.
        for (; next <= rows; ++next)
            m_rowStart[next] = int(m_haystack.size());
        m_haystackValid = true;
    }

    // Rows start as matching, and each word then clears those it does not occur in.
    m_match.assign(size_t(rows), 1);
    std::vector<char> hits;
    const QStringView hay(m_haystack);
    for (const QString &word : m_words) {
        hits.assign(size_t(rows), 0);
        qsizetype from = 0;
        while (from < hay.size()) {
            const qsizetype at = hay.indexOf(word, from);
            if (at < 0)
                break;
            // Finds the row holding the hit. With starts 0, 12, 12, 30 and a hit at 12, the first
            // start above 12 is entry 3, so the row is 2; the empty row 1 is passed over.
            const auto it = std::upper_bound(m_rowStart.cbegin(), m_rowStart.cend(), int(at));
            const int row = int(it - m_rowStart.cbegin()) - 1;
            if (row < 0 || row >= rows)
                break;
            hits[size_t(row)] = 1;
            // One hit is enough for a row, so the scan skips the rest of its text; in that example
            // it goes on from 30.
            from = m_rowStart[size_t(row) + 1]; // the next row
        }
        for (size_t r = 0; r < size_t(rows); ++r)
            m_match[r] = char(m_match[r] & hits[r]);
    }
    m_matchValid = true;
}

// Extracts one key per row ahead of the comparisons, so sorting does not read and convert the same
// values again and again. Keys are held for one column at a time.
void TQueryFilterModel::ensureSortKeys(int column) const
{
    if (m_keysValid && m_keyColumn == column)
        return;
    const int rows = m_source->rowCount();
    const TColumnKind kind = m_source->column(column).kind;
    const bool numeric = IsNumericGridKind(kind);
    m_numberKeys.clear();
    m_textKeys.clear();
    // Starts with each row marked empty, so a row that is not visited sorts with the nulls.
    m_nullKeys.assign(size_t(rows), 1);
    // Only one of the two key lists is filled; lessThan() picks the comparison by whether
    // m_numberKeys has entries.
    if (numeric)
        m_numberKeys.assign(size_t(rows), 0.0);
    else
        m_textKeys.assign(size_t(rows), QByteArray());

    m_source->query().fetchAll(); // one walk rather than page after page
    m_source->visitRows(0, rows - 1, [&](int row, const TQuery &q, const QVector<int> &fieldIndex) {
        const int f = fieldIndex.at(column);
        const QVariant v = f >= 0 ? q.value(f) : QVariant();
        const bool present = numeric ? GridSortNumber(v, kind, &m_numberKeys[size_t(row)])
                                     : GridSortKey(v, kind, &m_textKeys[size_t(row)]);
        m_nullKeys[size_t(row)] = !present;
        return true;
    });
    m_keyColumn = column;
    m_keysValid = true;
}

bool TQueryFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const int column = left.column();
    if (column < 0 || column >= m_source->columnCount())
        return false;
    ensureSortKeys(column);
    const size_t l = size_t(left.row());
    const size_t r = size_t(right.row());
    if (l >= m_nullKeys.size() || r >= m_nullKeys.size())
        return false;
    // Empty values first.
    if (m_nullKeys[l] || m_nullKeys[r])
        return m_nullKeys[l] && !m_nullKeys[r];
    if (!m_numberKeys.empty())
        return m_numberKeys[l] < m_numberKeys[r];
    return m_textKeys[l] < m_textKeys[r];
}
