/*
 * Runs SQL over a connection opened on first use and keeps query results in memory as rows that
 * can be walked, edited and written back. TDM opens and upgrades the database, prepares statements
 * and nests transactions. TQuery prepares its text through TDM, holds the first rows, reads later
 * ones when they are asked for and posts edits by primary key. TQueryWalk, TRow and TBulkInsert
 * pass rows through one at a time without keeping them. An engine error handed to TDM::rethrow
 * comes out as EDuplicateRow when a unique index refused the row.
 */
#include "app/core/DataModule.h"

#include "app/core/Connection.h"
#include "app/core/DatabaseCopy.h"
#include "app/core/FileUse.h"
#include "app/core/Home.h"
#include "app/core/Schema.h"
#include "common/Convert.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

// The first TDM made while this is null takes it, and gives it up when destroyed. A second module
// living beside it, such as the target copy in writeSnapshot, leaves it alone.
TDM *DM = nullptr;

// Thrown by post and deleteCurrent after the row has left the held rows, so the list on screen
// already agrees with the database when the message appears.
ERecordGone::ERecordGone()
    : EDatabaseError(QString::fromUtf8("این اطلاعات دیگر وجود ندارد؛ کاربر دیگری آن را حذف کرده است. فهرست را دوباره باز کنید."))
{
}

// Thrown by post once the edit is cancelled and the stored row has replaced the held one; the
// user's own changes are gone by then, as the message says.
ERecordChanged::ERecordChanged()
    : EDatabaseError(QString::fromUtf8("این اطلاعات را کاربر دیگری در همین میان تغییر داده است؛ اطلاعات تازه خوانده شد، تغییرات خود را دوباره وارد کنید."))
{
}

namespace {

// "DELETE * FROM T" is the statement the windows send to empty a table.
QString normaliseSql(const QString &sql)
{
    // Anchored at the start, so a star further on is left alone: "delete * from Users where ID=1"
    // becomes "DELETE FROM Users where ID=1".
    static const QRegularExpression deleteStar(QStringLiteral(R"(^\s*DELETE\s+\*\s+FROM\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(deleteStar, QStringLiteral("DELETE FROM"));
    return out;
}

// Rows a paged query reads on open: a few screenfuls.
const int kFirstPage = 200;
// Rows read around a row far past those held (a jump to the end), and how many such rows are
// kept before the oldest are let go.
const int kFarPage = 200;
const int kFarRowsKept = 20000;

// A SELECT whose pages may be read apart, without trailing semicolons.
QString pageableText(const QString &sql)
{
    // Callers append LIMIT to this text or wrap it in brackets for counting; a semicolon left at
    // the end would end the statement too early in both cases.
    QString text = sql.trimmed();
    while (text.endsWith(QLatin1Char(';')))
        text.chop(1);
    return text;
}

// The text a paged SELECT is counted by ("SELECT COUNT(*) FROM (<body>)"): the SELECT without
// its own trailing ORDER BY (it changes no count); empty for statements that limit their own
// rows or are no plain SELECT, which are read whole.
QString countBodyOf(const QString &sql)
{
    // One pass over the text tracks bracket depth and the open quote, so a keyword inside a
    // subquery, a literal or a quoted name is ignored. "SELECT * FROM T WHERE A='LIMIT' ORDER BY
    // B" loses its ORDER BY and can be paged; the same text ending in LIMIT 5 gives an empty
    // result.
    QString text = pageableText(sql);
    static const QRegularExpression select(QStringLiteral(R"(^\(*\s*SELECT\b)"), QRegularExpression::CaseInsensitiveOption);
    if (!select.match(text).hasMatch())
        return {};
    // Where ORDER BY, LIMIT and OFFSET stand outside brackets and quotes.
    static const QRegularExpression word(QStringLiteral(R"(\b(ORDER\s+BY|LIMIT|OFFSET|FETCH|TOP)\b)"),
                                         QRegularExpression::CaseInsensitiveOption);
    int depth = 0;
    QChar quote;
    qsizetype orderAt = -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Inside quotes the scan looks for nothing but the closing mark. A doubled quote, as in
        // 'it''s', closes and reopens at once, so the scan is back inside the literal for the rest
        // of it.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
            quote = c;
        else if (c == QLatin1Char('['))
            quote = QLatin1Char(']');
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
        else if (depth == 0 && c.isLetter() && (i == 0 || !text.at(i - 1).isLetterOrNumber())) {
            // The match must begin exactly at i. In REORDER the letter before ORDER already stops
            // the test; in X_LIMIT the underscore lets it run, but \b sees no start of a word
            // there.
            const auto m = word.match(text, i, QRegularExpression::NormalMatch,
                                      QRegularExpression::AnchorAtOffsetMatchOption);
            if (m.hasMatch()) {
                // Paging appends a LIMIT of its own, which a statement already carrying one of
                // these words could not take; the empty body makes open read it whole.
                if (!m.captured(1).startsWith(QLatin1String("ORDER"), Qt::CaseInsensitive))
                    return {};
                orderAt = i;
            }
        }
    }
    if (orderAt >= 0) {
        // The characters are looked for anywhere in the clause, so a ':' inside a literal keeps
        // the ORDER BY too. The count comes out the same and just carries a needless sort.
        const QString order = text.mid(orderAt);
        // Parameters must keep their numbers: an ORDER BY with one stays in.
        if (!order.contains(QLatin1Char('?')) && !order.contains(QLatin1Char(':')))
            text.truncate(orderAt);
    }
    return text;
}

QString countSqlOf(const QString &body)
{
    // The subquery is given an alias because PostgreSQL servers may refuse one in FROM that has no
    // name.
    return QStringLiteral("SELECT COUNT(*) FROM (%1) counted_rows").arg(body);
}

// Helper columns a shaped query adds after the query's own.
bool isShapeColumn(const QString &name) { return name.startsWith(QLatin1String("rostival_grid"), Qt::CaseInsensitive); }

// The table of a "SELECT * FROM T [WHERE ...] [ORDER BY ...]" query, which may be edited.
QString editableTableOf(const QString &sql)
{
    // The pattern takes a bare star over one table, since post and fetchRow match result columns
    // to table columns by position. A join, a table alias or a column list fails it and leaves the
    // query read-only. "SELECT * FROM [Leave_tbl] ORDER BY ID" gives Leave_tbl, without its
    // brackets.
    static const QRegularExpression single(
        QStringLiteral(R"(^\s*SELECT\s+\*\s+FROM\s+(\[[^\]]+\]|"[^"]+"|`[^`]+`|[A-Za-z_][A-Za-z0-9_]*)\s*(\s(WHERE|ORDER)\b.*)?;?\s*$)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto match = single.match(sql);
    if (!match.hasMatch())
        return {};
    QString name = match.captured(1);
    if (name.startsWith(QLatin1Char('[')) || name.startsWith(QLatin1Char('"')) || name.startsWith(QLatin1Char('`')))
        name = name.mid(1, name.size() - 2);
    return name;
}

bool isNullValue(const QVariant &v) { return !v.isValid() || v.isNull(); }

QString variantAsString(const QVariant &v)
{
    if (isNullValue(v))
        return QString();
    // Fifteen significant digits hide binary rounding noise: 0.1 + 0.2 is shown as 0.3 and not as
    // 0.30000000000000004.
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    return v.toString();
}

// Null reads as 0 and a double is rounded, so 2.5 gives 3. Text must be a whole number once
// trimmed: " 42 " gives 42, while "12.5" raises EConvertError. `field` serves to name the column
// in that message.
qint64 variantAsInteger(const QVariant &v, const QString &field = {})
{
    if (isNullValue(v))
        return 0;
    switch (v.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Int:
    case QMetaType::Bool:
        return v.toLongLong();
    case QMetaType::Double:
        return qRound64(v.toDouble());
    default: {
        bool ok = false;
        const qint64 n = v.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()),
                                QStringLiteral("مقدار «%1» در پایگاه داده (ستون %2) عدد صحیح نیست")
                                    .arg(v.toString(), field));
        return n;
    }
    }
}

double variantAsFloat(const QVariant &v)
{
    if (isNullValue(v))
        return 0.0;
    if (v.typeId() == QMetaType::QString)
        return StrToFloat(v.toString());
    return v.toDouble();
}

bool variantAsBoolean(const QVariant &v)
{
    if (isNullValue(v))
        return false;
    // Text counts as true when it is "true" or "yes" in any case, or a number other than zero, so
    // "-1" is true. "0", "no", an empty text and other words are false and raise nothing.
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || s.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
            return true;
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok && d != 0.0;
    }
    return v.toDouble() != 0.0;
}

QByteArray variantAsBytes(const QVariant &v)
{
    if (isNullValue(v))
        return QByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

// A text longer than its column is cut to the column's width when stored.
QVariant fitToColumn(const ColumnDef *column, const QVariant &value)
{
    // Without a column, as for a table outside the schema, the value passes whole. In a column of
    // size 50 a text of 53 characters keeps its first 50. TBulkInsert::add makes the same cut with
    // widths it looked up beforehand.
    if (column && column->type == ColumnType::Text && value.typeId() == QMetaType::QString
        && value.toString().size() > column->size)
        return value.toString().left(column->size);
    return value;
}

// The schema's message for a row a unique index refused: the engine names the index
// (server) or its columns as "table.column" (file).
QString duplicateMessageFor(const QString &engineMessage)
{
    for (const TableDef &table : SchemaTables()) {
        for (const IndexDef &index : table.indexes) {
            if (!index.unique)
                continue;
            // The index's own name is tried first. Failing that, every one of its columns must
            // appear as table.column, so an index over two columns is not taken for a message that
            // names one of them. The first unique index that fits, in schema order, gives the
            // text.
            bool named = engineMessage.contains(index.name, Qt::CaseInsensitive);
            if (!named) {
                named = true;
                for (const QString &column : index.columns)
                    named = named && engineMessage.contains(table.name + QLatin1Char('.') + column, Qt::CaseInsensitive);
            }
            if (named)
                return index.duplicateMessage;
        }
    }
    // Reached when the refused index is not one the schema describes.
    return QString::fromUtf8("این اطلاعات تکراری است و ثبت نشد.");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TQuery

TQuery::TQuery(TDM &dm) : m_dm(dm), m_signals(std::make_unique<TQuerySignals>()) {}
TQuery::~TQuery() = default;

void TQuery::touch()
{
    // The number goes up before the signal, so a receiver that compares generations already sees
    // the new one.
    ++m_generation;
    Q_EMIT m_signals->changed();
}

// The bound values go with the old text, so they must be bound after this call and before open.
// close alone keeps text and values, which lets ResetDataset run the same query again.
void TQuery::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_named.clear();
    m_positional.clear();
}

void TQuery::bindValue(const QString &name, const QVariant &value)
{
    // Binding a name again replaces its value, so the query can be reopened with new values
    // without setting its text anew.
    for (auto &entry : m_named) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_named.push_back({name, value});
}

// Values are numbered in the order they are added and the list is emptied by setSql alone. Adding
// again for a second run would bind the new values at numbers after the old ones.
void TQuery::addBindValue(const QVariant &value) { m_positional.push_back(value); }

void TQuery::clear() { setSql(QString()); }

void TQuery::close()
{
    const bool wasOpen = m_state != State::Inactive;
    m_state = State::Inactive;
    m_fields.clear();
    m_fieldIndex.clear();
    m_rows.clear();
    m_far.clear();
    m_total = 0;
    m_complete = true;
    m_pos = 0;
    m_eof = m_bof = true;
    m_table.clear();
    m_keyColumns.clear();
    m_buffer.clear();
    m_changed.clear();
    // Closing a query that was not open raises the generation without a signal, so setSql on a
    // closed query and the close at the start of open do not make windows redraw for nothing.
    if (wasOpen)
        touch();
    else
        ++m_generation;
}

// The shaped text, searched and sorted by the engine, is tried first and the query's own text is
// the fallback. The state stays Inactive until the first rows are in and the key columns are
// settled, so a failed open leaves a closed, empty query.
void TQuery::open()
{
    close();
    const QString sql = normaliseSql(m_sql);
    const QString table = editableTableOf(sql);
    // An empty body means the query is read whole: either paging was not asked for or countBodyOf
    // refused the text. The shape is then passed over as well, since it needs a text that can be
    // wrapped.
    const QString body = m_paged ? countBodyOf(sql) : QString();

    m_shaped = false;
    m_countSql = body.isEmpty() ? QString() : countSqlOf(body);
    // Minus one stands for "not counted yet"; unsearchedCount makes the count on its first call
    // after an open.
    m_unsearched = -1;
    if (!body.isEmpty() && !m_shape.isEmpty()) {
        const DbConnection &c = m_dm.connection();
        auto column = [&c](const QString &field) { return QStringLiteral("rostival_grid.") + c.quoteName(field); };
        QString condition;
        if (!m_shape.words.isEmpty()) {
            QVector<QPair<QString, TColumnKind>> searched;
            for (const auto &[field, kind] : m_shape.searched)
                searched.push_back({column(field), kind});
            condition = c.gridSearchCondition(searched, m_shape.words);
        }
        const QString key = m_shape.sortField.isEmpty() ? QString() : c.gridSortKey(column(m_shape.sortField), m_shape.sortKind);
        m_openedSql = c.gridShapedSql(pageableText(sql), condition, key, m_shape.descending);
        try {
            // Sorting changes no count, so without a condition the plain body is counted. With
            // one, the subquery must be called rostival_grid, because the condition names its
            // columns by that prefix.
            readFirstRows(condition.isEmpty() ? countSqlOf(body)
                                              : QStringLiteral("SELECT COUNT(*) FROM (%1) rostival_grid WHERE %2")
                                                    .arg(body, condition));
            // Set after the read, so a shape the engine refuses leaves the flag false and the
            // plain read below takes over.
            m_shaped = true;
        } catch (const EDatabaseError &) {
            // The text cannot take the shape (a column it lacks, two of one name): its rows
            // as it gives them.
            m_fields.clear();
            // The failed attempt may have described its columns or stored some rows already; left
            // in place, they would mix with those of the plain read.
            m_fieldIndex.clear();
            m_rows.clear();
        }
    }
    if (!m_shaped) {
        m_openedSql = sql;
        try {
            readFirstRows(body.isEmpty() ? QString() : countSqlOf(body));
        } catch (const EDatabaseError &e) {
            // The query is still Inactive here, and rethrow leaves by an exception, so the caller
            // gets the error and an empty, closed dataset.
            m_fields.clear();
            m_fieldIndex.clear();
            m_rows.clear();
            m_total = 0;
            m_complete = true;
            m_dm.rethrow(e);
        }
    }

    if (!table.isEmpty()) {
        m_table = table;
        QStringList keys;
        if (const TableDef *def = FindTable(table))
            keys = def->keyColumns();
        else
            keys = m_dm.connection().primaryKey(table);
        for (const QString &k : keys) {
            // Keys are kept as positions in m_fields, which lets keyOf and keyWhere use them on a
            // held row without looking up names again.
            const int index = fieldIndex(k);
            if (index >= 0)
                m_keyColumns << index;
        }
        // All key columns or none. With part of a composite key, keyWhere could match several rows
        // and an edit would change them all; with an empty list, edit and deleteCurrent refuse.
        if (m_keyColumns.size() != keys.size())
            m_keyColumns.clear();
    }
    m_state = State::Browse;
    touch();
    m_pos = 0;
    m_bof = true;
    m_eof = m_total == 0;
}

int TQuery::unsearchedCount() const
{
    // Without a search in force the rows already counted are the answer, and no further statement
    // is run.
    if (!m_shaped || m_shape.words.isEmpty() || m_countSql.isEmpty())
        return m_total;
    if (m_unsearched < 0) {
        try {
            auto count = m_dm.prepare(m_countSql, m_named, m_positional);
            m_unsearched = count->step() ? int(count->value(0).toLongLong()) : 0;
        } catch (const EDatabaseError &e) {
            m_dm.rethrow(e);
        }
    }
    return m_unsearched;
}

void TQuery::readFirstRows(const QString &countSql)
{
    // No count text means no paging. The largest int tells readRows to leave out its LIMIT, and
    // the total is then simply the number of rows that came.
    if (countSql.isEmpty()) {
        m_total = std::numeric_limits<int>::max();
        readRows(0, std::numeric_limits<int>::max(), true);
        m_total = int(m_rows.size());
        m_complete = true;
        return;
    }
    // The first page, and the count of the rest only when there is a rest.
    m_total = kFirstPage + 1;
    m_complete = false;
    // Up to 201 rows are asked for and 200 kept. A query with 150 rows ends here with a total of
    // 150 and needs no count; one with 5000 goes on to the COUNT below.
    if (!readRows(0, kFirstPage, true)) {
        m_total = int(m_rows.size());
        m_complete = true;
        return;
    }
    auto count = m_dm.prepare(countSql, m_named, m_positional);
    m_total = count->step() ? int(count->value(0).toLongLong()) : 0;
    // The count is a second statement, and rows may have been deleted between the two. The total
    // is never put below the rows already held.
    if (m_total <= m_rows.size()) {
        m_total = int(m_rows.size());
        m_complete = true;
    }
}

void TQuery::describe(const DbStatement &stmt)
{
    const int columns = stmt.columnCount();
    for (int c = 0; c < columns; ++c) {
        const QString name = stmt.columnName(c);
        // Leaving these columns out keeps positions right because they come last: column c of the
        // statement is still field c. The row loops in readRows and readRange depend on that.
        if (isShapeColumn(name))
            continue; // added by the shape, after the query's own
        // A join may return two columns of one name: the second is reached as name_1.
        QString unique = name;
        // Names are compared in lower case, as fieldIndex looks them up. Three columns Name, NAME
        // and Name become Name, NAME_1 and Name_2.
        for (int n = 1; m_fieldIndex.contains(unique.toLower()); ++n)
            unique = name + QStringLiteral("_%1").arg(n);
        m_fieldIndex.insert(unique.toLower(), int(m_fields.size()));
        m_fields << unique;
    }
}

bool TQuery::readRows(int skip, int until, bool describeFields)
{
    // A first page asks for one row more than it keeps, which tells whether more follow and
    // lets the engine stop there (a sorted list keeps only the first rows of its sort).
    const bool page = until < std::numeric_limits<int>::max();
    const QString sql = page ? QStringLiteral("%1 LIMIT %2").arg(pageableText(m_openedSql)).arg(skip + until + 1)
                             : m_openedSql;
    // A paged query that is read whole goes through a cursor, so the engine may deliver its many
    // rows in batches; a single page is already kept short by its LIMIT.
    auto stmt = m_dm.prepare(sql, m_named, m_positional, m_paged && !page);
    bool more = stmt->step();
    // This has to follow the first step, because a statement knows its columns only once it has
    // run.
    if (describeFields)
        describe(*stmt);
    for (int skipped = 0; more && skipped < skip; ++skipped)
        more = stmt->step();
    const int columns = int(m_fields.size());
    // `until` is the number of rows to hold in the end, not the number to add. When the loop stops
    // there, `more` still reports the extra row, which is returned as a sign and not stored.
    for (; more && m_rows.size() < until; more = stmt->step()) {
        QVector<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.push_back(stmt->value(c));
        m_rows.push_back(std::move(row));
    }
    return more;
}

// Touches no cache itself: `keep` decides whether a row joins m_rows or m_far. From 400 with a
// count of 200 it asks for LIMIT 201 OFFSET 400 and returns true if the extra row exists. Each
// range is a statement of its own, so pages join up as far as the query gives the same order at
// each run.
bool TQuery::readRange(int from, int count, const std::function<void(int, QVector<QVariant> &&)> &keep) const
{
    // One more than asked tells whether more follow.
    const QString sql = QStringLiteral("%1 LIMIT %2 OFFSET %3").arg(pageableText(m_openedSql)).arg(count + 1).arg(from);
    auto stmt = m_dm.prepare(sql, m_named, m_positional, count > kFarPage);
    const int columns = int(m_fields.size());
    for (int read = 0; stmt->step(); ++read) {
        if (read == count)
            return true;
        QVector<QVariant> row;
        row.reserve(columns);
        for (int c = 0; c < columns; ++c)
            row.push_back(stmt->value(c));
        keep(from + read, std::move(row));
    }
    return false;
}

void TQuery::fetchUpTo(int rows) const
{
    if (m_complete || rows <= m_rows.size())
        return;
    const int held = int(m_rows.size());
    // The rows held at least double: with 200 held, a request for row 201 reads up to 400, the
    // next one up to 800. A walk through a long list thus takes few statements, and the total caps
    // the last of them.
    const int until = qMin(m_total, qMax(rows, 2 * held));
    bool more = false;
    try {
        // Reading further rows changes no observable state but what is cached.
        more = readRange(held, until - held, [this](int, QVector<QVariant> &&row) { m_rows.push_back(std::move(row)); });
    } catch (const EDatabaseError &e) {
        m_dm.rethrow(e);
    }
    if (m_rows.size() < until || !more) {
        // The walk ended here: rows deleted meanwhile are not counted any more.
        m_total = int(m_rows.size());
        m_complete = true;
    } else if (m_rows.size() >= m_total) {
        // The total counted earlier is the ceiling. Rows that others inserted since then stay out
        // until the query is opened again.
        m_complete = true;
    }
    // Rows read ahead are among the first rows now.
    if (m_complete)
        m_far.clear();
    for (auto it = m_far.begin(); it != m_far.end();)
        it = it.key() < m_rows.size() ? m_far.erase(it) : std::next(it);
}

void TQuery::readFarPage(int index) const
{
    // Pages start at multiples of 200, but never inside the rows already held. Index 5321 reads
    // from 5200, and its neighbours up to 5399 then come from m_far.
    const int from = qMax(int(m_rows.size()), index - index % kFarPage);
    const int count = qMin(kFarPage, m_total - from);
    // The whole map is emptied, not just its oldest pages: with 20000 rows kept, a further 200
    // would pass the limit, so it starts again with the new page.
    if (m_far.size() + count > kFarRowsKept)
        m_far.clear();
    int read = 0;
    try {
        readRange(from, count, [&](int at, QVector<QVariant> &&row) {
            m_far.insert(at, std::move(row));
            ++read;
        });
    } catch (const EDatabaseError &e) {
        m_dm.rethrow(e);
    }
    if (read < count) {
        // Fewer rows than counted: some were deleted meanwhile. A walk from the first rows
        // settles the count.
        m_far.clear();
        // Asking for the full total reads every remaining row and leaves m_complete set, so rowAt
        // then finds the index among m_rows or not at all.
        fetchUpTo(m_total);
    }
}

// Gives an empty row when there is none at the index, which next and moveTo test for. The
// reference points into m_rows or m_far, and a later call may grow or clear these, so use it at
// once or copy it.
const QVector<QVariant> &TQuery::rowAt(int index) const
{
    static const QVector<QVariant> none;
    if (index < 0 || index >= m_total)
        return none;
    if (index < m_rows.size())
        return m_rows.at(index);
    if (m_complete)
        return none;
    // Close to the rows held: they grow to it. Far past them: the page around it alone.
    if (index < 2 * m_rows.size() + kFarPage) {
        // With 200 rows held, an index below 600 grows them from the start, which suits scrolling.
        // Index 5000 is a jump, for which reading everything before it would be wasted work.
        fetchUpTo(index + 1);
        return index < m_rows.size() ? m_rows.at(index) : none;
    }
    auto found = m_far.constFind(index);
    if (found == m_far.cend()) {
        readFarPage(index);
        // readFarPage may have found fewer rows than counted and moved everything into m_rows, so
        // both places are looked at again.
        if (index < m_rows.size())
            return m_rows.at(index);
        found = m_far.constFind(index);
    }
    return found == m_far.cend() ? none : found.value();
}

int TQuery::execSql()
{
    // Rows of an earlier open are dropped before the statement runs. Text and bound values stay,
    // so the same statement can be run again.
    close();
    auto stmt = m_dm.prepare(normaliseSql(m_sql), m_named, m_positional);
    return int(m_dm.run(*stmt));
}

void TQuery::requireOpen(const char *what) const
{
    if (m_state == State::Inactive)
        throw EDatabaseError(QStringLiteral("%1: cannot perform this operation on a closed dataset")
                                 .arg(QLatin1String(what)));
}

void TQuery::requireEditable(const char *what) const
{
    // m_table is filled by open for a text editableTableOf accepts, so a join or a list of chosen
    // columns is turned away here.
    requireOpen(what);
    if (m_table.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: the query does not select all columns of one table")
                                 .arg(QLatin1String(what)));
}

void TQuery::first()
{
    requireOpen("First");
    m_pos = 0;
    m_bof = true;
    m_eof = m_total == 0;
}

void TQuery::next()
{
    requireOpen("Next");
    // The row itself is asked for, as the total may still count rows deleted meanwhile. At the end
    // m_pos stays on the last row and m_eof alone changes, so a loop that tests for the end visits
    // that row once.
    if (!rowAt(m_pos + 1).isEmpty()) {
        ++m_pos;
        m_bof = false;
    } else {
        m_eof = true;
    }
}

void TQuery::prior()
{
    requireOpen("Prior");
    if (m_pos > 0) {
        --m_pos;
        m_eof = false;
    } else {
        m_bof = true;
    }
}

void TQuery::last()
{
    requireOpen("Last");
    if (m_total > 0)
        rowAt(m_total - 1); // the last page alone
    // The call above may have lowered m_total, so the position is worked out after it.
    m_pos = qMax(0, m_total - 1);
    m_eof = true;
    m_bof = m_total == 0;
}

bool TQuery::moveTo(int recNo)
{
    // Record numbers start at 1 and m_pos at 0. A number out of range, or one whose row has gone
    // since the count, returns false and leaves the cursor where it stood.
    requireOpen("RecNo");
    if (recNo < 1 || recNo > m_total)
        return false;
    if (rowAt(recNo - 1).isEmpty())
        return false;
    m_pos = recNo - 1;
    m_eof = m_bof = false;
    return true;
}

int TQuery::fieldIndex(const QString &field) const
{
    return m_fieldIndex.value(field.toLower(), -1);
}

int TQuery::checkedField(const QString &field) const
{
    requireOpen("Field");
    const int index = fieldIndex(field);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    return index;
}

QVariant TQuery::value(int column) const
{
    requireOpen("Value");
    if (column < 0 || column >= m_fields.size())
        throw EDatabaseError(QStringLiteral("Column %1 out of range").arg(column));
    // During an insert or edit the buffer answers, so callers read back what they have just set,
    // before post stores it.
    if (m_state == State::Insert || m_state == State::Edit)
        return m_buffer.at(column);
    const QVector<QVariant> &row = rowAt(m_pos);
    // An empty dataset has no current row; the invalid value returned for it reads as 0, false or
    // an empty text through the as... methods.
    return column < row.size() ? row.at(column) : QVariant();
}

QVariant TQuery::value(const QString &field) const { return value(checkedField(field)); }

QVariant TQuery::valueAt(int recNo, int column) const
{
    // Reads the held rows by record number without moving the cursor. The buffer is not consulted,
    // so a row being edited shows its old values here until post.
    if (recNo < 1 || recNo > m_total || column < 0 || column >= m_fields.size())
        return QVariant();
    const QVector<QVariant> &row = rowAt(recNo - 1);
    return column < row.size() ? row.at(column) : QVariant();
}

bool TQuery::isNull(const QString &field) const
{
    const QVariant v = value(field);
    return !v.isValid() || v.isNull();
}

QString TQuery::asString(const QString &field) const { return variantAsString(value(field)); }
qint64 TQuery::asInteger(const QString &field) const { return variantAsInteger(value(field), field); }
double TQuery::asFloat(const QString &field) const { return variantAsFloat(value(field)); }
bool TQuery::asBoolean(const QString &field) const { return variantAsBoolean(value(field)); }
QByteArray TQuery::asBytes(const QString &field) const { return variantAsBytes(value(field)); }

void TQuery::append()
{
    requireEditable("Append");
    // post puts the new row at the end of m_rows and takes its size as the total, which is right
    // only when every row is held.
    fetchAll();
    // An insert or edit still under way is thrown away, not posted.
    if (m_state != State::Browse)
        cancel();
    m_buffer = QVector<QVariant>(m_fields.size());
    // Only fields marked here enter the INSERT, so those left alone take the database's defaults.
    m_changed = QVector<bool>(m_fields.size(), false);
    m_state = State::Insert;
}

void TQuery::edit()
{
    requireEditable("Edit");
    fetchAll();
    if (m_rows.isEmpty())
        throw EDatabaseError(QStringLiteral("Edit: the dataset is empty"));
    if (m_keyColumns.isEmpty())
        throw EDatabaseError(QStringLiteral("Edit: the table %1 has no key column").arg(m_table));
    // A second call during an edit changes nothing, so values already set are kept.
    if (m_state == State::Edit)
        return;
    // m_rows can be indexed by m_pos directly because fetchAll has brought in every row.
    m_buffer = m_rows.at(m_pos);
    m_changed = QVector<bool>(m_fields.size(), false);
    m_state = State::Edit;
}

void TQuery::setValue(const QString &field, const QVariant &value)
{
    const int index = checkedField(field);
    if (m_state != State::Insert && m_state != State::Edit)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    // Nothing reaches the database before post. A field set to the value it already had still
    // counts as changed and takes part in the UPDATE and in its check for changes by others.
    m_buffer[index] = value;
    m_changed[index] = true;
}

QVariantList TQuery::keyOf(const QVector<QVariant> &row) const
{
    QVariantList key;
    for (int column : m_keyColumns)
        key << row.value(column);
    return key;
}

// Follows m_keyColumns in the same order as keyOf, so the values bound from keyOf fall on the
// right marks. Two key columns A and B give A = ? AND B = ?, each name quoted the engine's way.
QString TQuery::keyWhere() const
{
    const DbConnection &c = m_dm.connection();
    QStringList parts;
    for (int column : m_keyColumns)
        parts << c.quoteName(m_fields.at(column)) + QStringLiteral(" = ?");
    return parts.join(QLatin1String(" AND "));
}

// An empty result means that no row has this key any more, and callers rely on that. A row that
// exists is filled up to the number of fields, so every column position stays valid.
QVector<QVariant> TQuery::fetchRow(const QVariantList &key)
{
    DbConnection &c = m_dm.connection();
    auto stmt = m_dm.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2").arg(c.quoteName(m_table), keyWhere()), {},
                             QVector<QVariant>(key.begin(), key.end()));
    QVector<QVariant> row;
    if (!stmt->step())
        return row;
    // The visible columns of the query are the table's columns in table order.
    for (int col = 0; col < stmt->columnCount() && col < m_fields.size(); ++col)
        row.push_back(stmt->value(col));
    while (row.size() < m_fields.size())
        row.push_back(QVariant());
    return row;
}

void TQuery::removeCurrentRow()
{
    // Callers have fetched every row beforehand, so the list size is the true total. The cursor
    // then stands on the row that followed, or on the new last one: of five rows, removing index 4
    // leaves m_pos at 3.
    m_rows.removeAt(m_pos);
    m_total = int(m_rows.size());
    if (m_pos >= m_rows.size())
        m_pos = qMax(0, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
    touch();
}

// Writes the buffer as an INSERT or an UPDATE, then reads the row back by its key, so the held row
// shows generated keys, defaults and whatever else the engine stored. In Browse state there is
// nothing to write and it returns.
void TQuery::post()
{
    requireEditable("Post");
    if (m_state != State::Insert && m_state != State::Edit)
        return;
    DbConnection &c = m_dm.connection();
    const TableDef *def = FindTable(m_table);
    // Texts are cut before either branch, so the statement and the buffer carry the same value.
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_changed.at(i))
            m_buffer[i] = fitToColumn(def ? def->column(m_fields.at(i)) : nullptr, m_buffer.at(i));

    if (m_state == State::Insert) {
        QStringList columns;
        QStringList marks;
        QVector<QVariant> values;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (!m_changed.at(i))
                continue;
            columns << c.quoteName(m_fields.at(i));
            marks << QStringLiteral("?");
            values << m_buffer.at(i);
        }
        // With no field set there is no column list to write, and "INSERT INTO T () VALUES ()" is
        // not valid SQL on these engines.
        const QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(c.quoteName(m_table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(c.quoteName(m_table), columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        auto stmt = m_dm.prepare(sql, {}, values);
        m_dm.run(*stmt);

        // The key of the new row: generated by the engine for an AutoNumber key, else as given.
        QVector<QVariant> row = m_buffer;
        if (!m_keyColumns.isEmpty()) {
            QVariantList key;
            for (int column : m_keyColumns) {
                // The schema tells which key is an AutoNumber. For a table outside it, a single
                // key column that was left unset is taken to be generated by the engine.
                const ColumnDef *cd = def ? def->column(m_fields.at(column)) : nullptr;
                const bool generated = (cd && cd->type == ColumnType::AutoNumber)
                    || (!def && m_keyColumns.size() == 1 && !m_changed.at(column));
                key << (generated ? c.lastInsertKey(m_table, m_fields.at(column)) : m_buffer.at(column));
            }
            const QVector<QVariant> stored = fetchRow(key);
            if (!stored.isEmpty())
                row = stored;
        }
        m_rows.push_back(row);
        m_total = int(m_rows.size());
        m_pos = int(m_rows.size()) - 1;
    } else {
        QStringList sets;
        QStringList unchangedSince;
        QVector<QVariant> values;
        QVector<QVariant> originals;
        // Refers into m_rows and not to a copy, so everything needed from the old row must be
        // taken before that row is replaced or removed.
        const QVector<QVariant> &original = m_rows.at(m_pos);
        for (int i = 0; i < m_fields.size(); ++i) {
            if (!m_changed.at(i))
                continue;
            sets << c.quoteName(m_fields.at(i)) + QStringLiteral(" = ?");
            values << m_buffer.at(i);
            // The edit holds only while each column it sets still has the value it was read
            // with: a row another user changed meanwhile is never silently overwritten.
            unchangedSince << c.nullSafeEqual(c.quoteName(m_fields.at(i)), QStringLiteral("?"));
            originals << original.at(i);
        }
        const QVariantList key = keyOf(original);
        if (!sets.isEmpty()) {
            // Marks are numbered as they stand in the text: new values, key, then the values first
            // read. Changing Title from A to B in the row with key 7 binds B, 7, A. Another user's
            // change to a different column does not stop this update.
            QVector<QVariant> params = values;
            for (const QVariant &k : key)
                params << k;
            params += originals;
            QString where = keyWhere();
            if (!unchangedSince.isEmpty())
                where += QStringLiteral(" AND ") + unchangedSince.join(QLatin1String(" AND "));
            auto stmt = m_dm.prepare(QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                         .arg(c.quoteName(m_table), sets.join(QLatin1String(", ")), where),
                                     {}, params);
            // No row matched: either the key is gone or a column being set holds something else
            // now. Reading by the old key tells which. The edit is cancelled first, so the query
            // is back in Browse when either exception leaves.
            if (m_dm.run(*stmt) == 0) {
                cancel();
                const QVector<QVariant> now = fetchRow(key);
                if (now.isEmpty()) {
                    removeCurrentRow();
                    throw ERecordGone();
                }
                m_rows[m_pos] = now;
                touch();
                throw ERecordChanged();
            }
        } else if (fetchRow(key).isEmpty()) {
            // An edit that set nothing writes nothing, but the row is still looked up, so a
            // deletion by another user is noticed here too.
            cancel();
            removeCurrentRow();
            throw ERecordGone();
        }
        // Read back by the key the row has now (a key column may have been set).
        QVariantList newKey;
        for (int column : m_keyColumns)
            newKey << (m_changed.at(column) ? m_buffer.at(column) : original.at(column));
        const QVector<QVariant> stored = fetchRow(newKey);
        m_rows[m_pos] = stored.isEmpty() ? m_buffer : stored;
    }
    // Reached on success alone. If the engine refuses the row, for example as a duplicate, the
    // query stays in Insert or Edit with its buffer, and the user can correct the value and post
    // again.
    m_state = State::Browse;
    m_buffer.clear();
    m_changed.clear();
    m_eof = m_bof = false;
    touch();
}

void TQuery::cancel()
{
    if (m_state == State::Insert || m_state == State::Edit)
        m_state = State::Browse;
    m_buffer.clear();
    m_changed.clear();
}

void TQuery::deleteCurrent()
{
    requireEditable("Delete");
    fetchAll();
    if (m_rows.isEmpty())
        throw EDatabaseError(QStringLiteral("Delete: the dataset is empty"));
    if (m_keyColumns.isEmpty())
        throw EDatabaseError(QStringLiteral("Delete: the table %1 has no key column").arg(m_table));
    cancel();
    DbConnection &c = m_dm.connection();
    const QVariantList key = keyOf(m_rows.at(m_pos));
    auto stmt = m_dm.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(c.quoteName(m_table), keyWhere()), {},
                             QVector<QVariant>(key.begin(), key.end()));
    const qint64 deleted = m_dm.run(*stmt);
    // The held row goes whether or not the database still had it, since it no longer exists in
    // either case. Zero rows deleted means someone else was first, and that is reported after the
    // list has been put right.
    removeCurrentRow();
    if (deleted == 0)
        throw ERecordGone();
}

// ---------------------------------------------------------------------------------------------
// TQueryWalk

TQueryWalk::TQueryWalk(const TQuery &query) : m_dm(query.m_dm), m_columns(int(query.m_fields.size()))
{
    query.requireOpen("Walk");
    // Uses the text that open settled on, with its search and sort if it has them, so the walk
    // gives the list's rows in the list's order while the query's own cache and cursor stay as
    // they are.
    m_stmt = m_dm.prepare(query.m_openedSql, query.m_named, query.m_positional, true);
}

TQueryWalk::~TQueryWalk() = default;

bool TQueryWalk::next()
{
    try {
        return m_stmt->step();
    } catch (const EDatabaseError &e) {
        m_dm.rethrow(e);
    }
}

QVariant TQueryWalk::value(int column) const
{
    // The number of columns is the query's own, so helper columns added by the shape read as an
    // invalid value.
    if (column < 0 || column >= m_columns)
        return QVariant();
    return m_stmt->value(column);
}

// ---------------------------------------------------------------------------------------------
// TRow

QVariant TRow::value(int column) const
{
    if (column < 0 || column >= m_fields->size())
        throw EDatabaseError(QStringLiteral("Column %1 out of range").arg(column));
    return m_stmt->value(column);
}

QVariant TRow::value(const QString &field) const
{
    // The map is built by forEachRow with lower-case names, which makes the lookup ignore case.
    const int index = m_index->value(field.toLower(), -1);
    if (index < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(field));
    return m_stmt->value(index);
}

bool TRow::isNull(const QString &field) const { return isNullValue(value(field)); }
QString TRow::asString(const QString &field) const { return variantAsString(value(field)); }
qint64 TRow::asInteger(const QString &field) const { return variantAsInteger(value(field), field); }
double TRow::asFloat(const QString &field) const { return variantAsFloat(value(field)); }
bool TRow::asBoolean(const QString &field) const { return variantAsBoolean(value(field)); }
QByteArray TRow::asBytes(const QString &field) const { return variantAsBytes(value(field)); }

// ---------------------------------------------------------------------------------------------
// TBulkInsert

TBulkInsert::TBulkInsert(TDM &dm, const QString &table, const QStringList &columns)
    : m_dm(dm), m_def(FindTable(table)), m_columns(columns)
{
    // Outside a transaction each row would be stored by itself, and a failure halfway would leave
    // the earlier rows behind.
    if (!dm.inTransaction())
        throw EDatabaseError(QStringLiteral("A bulk insert into %1 must run inside a transaction").arg(table));
    DbConnection &c = dm.connection();
    QStringList names;
    QStringList marks;
    for (const QString &column : columns) {
        names << c.quoteName(column);
        marks << QStringLiteral("?");
        const ColumnDef *cd = m_def ? m_def->column(column) : nullptr;
        // Minus one means "do not cut": the column is not text, or the schema does not describe
        // it.
        m_textWidths << (cd && cd->type == ColumnType::Text ? cd->size : -1);
    }
    m_stmt = dm.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(c.quoteName(table), names.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                        {}, {});
}

TBulkInsert::~TBulkInsert() = default;

void TBulkInsert::add(const QVariantList &values)
{
    if (values.size() != m_columns.size())
        throw EDatabaseError(QStringLiteral("Bulk insert: %1 values for %2 columns").arg(values.size()).arg(m_columns.size()));
    // The statement has already run for the row before and must be reset before it takes new
    // values. The size check above sees to it that every column is bound anew, so none keeps a
    // value of that earlier row.
    m_stmt->reset();
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &v = values.at(i);
        const int width = m_textWidths.at(i);
        if (width >= 0 && v.typeId() == QMetaType::QString && v.toString().size() > width)
            m_stmt->bind(i + 1, v.toString().left(width));
        else
            m_stmt->bind(i + 1, v);
    }
    m_dm.run(*m_stmt);
    ++m_count;
}

// ---------------------------------------------------------------------------------------------
// TDM

TDM::TDM(DatabaseSettings settings) : m_settings(std::move(settings)), m_qry1(*this), m_qryUserAccess(*this)
{
    if (!DM)
        DM = this;
}

TDM::TDM(const QString &databasePath, const QString &password)
    : TDM([&] {
          DatabaseSettings s;
          s.path = databasePath;
          s.fileKey = password;
          return s;
      }())
{
}

TDM::~TDM()
{
    closeConnection();
    if (DM == this)
        DM = nullptr;
}

QString TDM::describe() const { return m_settings.describe(); }

bool TDM::openedWithPreviousKey() const { return m_connection && m_connection->openedWithPreviousKey(); }

bool TDM::DataModuleCreate()
{
    // Drops an open connection along with any transaction on it, then opens afresh. Failure comes
    // back as false with the text in m_lastError, where connection() itself raises.
    closeConnection();
    try {
        connection();
        m_lastError.clear();
        return true;
    } catch (const EDatabaseError &e) {
        m_lastError = e.message();
        return false;
    }
}

DbConnection &TDM::connection()
{
    if (m_connection)
        return *m_connection;
    try {
        // Stored before the upgrade on purpose: upgradeSchema calls transaction(), which calls
        // connection() again and must find this one instead of opening another.
        m_connection = DbConnection::open(m_settings);
        upgradeSchema();
        // Session tables vanish with their connection, so they are made again each time one is
        // opened.
        for (const TableDef &table : SchemaTables())
            if (table.perSession)
                m_connection->execute(m_connection->createSessionTableSql(table));
    } catch (const EDatabaseError &e) {
        // A connection whose upgrade or session tables failed is not kept half ready; the next
        // call starts over with a new one.
        m_connection.reset();
        m_transactionDepth = 0;
        m_lastError = e.message();
        throw;
    }
    return *m_connection;
}

void TDM::closeConnection()
{
    // These two queries belong to the module and are closed with it. Other TQuery objects keep the
    // rows they hold, and their next read goes through connection(), which opens the database
    // again.
    m_qry1.close();
    m_qryUserAccess.close();
    m_connection.reset();
    m_transactionDepth = 0;
}

std::unique_ptr<DbStatement> TDM::prepare(const QString &sql, const QVector<QPair<QString, QVariant>> &named,
                                          const QVector<QVariant> &positional, bool cursor)
{
    std::unique_ptr<DbStatement> stmt;
    try {
        stmt = cursor ? connection().prepareCursor(sql) : connection().prepare(sql);
    } catch (const EDatabaseError &e) {
        rethrow(e);
    }
    for (int i = 0; i < positional.size(); ++i)
        stmt->bind(i + 1, positional.at(i));
    for (const auto &[name, value] : named) {
        // A name that stands several times in the text has one number and is bound once. A name
        // the text lacks raises an error, so a misspelt parameter is noticed at once.
        const int index = stmt->parameterIndex(name);
        if (index == 0)
            throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
        stmt->bind(index, value);
    }
    return stmt;
}

qint64 TDM::run(DbStatement &stmt)
{
    try {
        // Rows, if the statement gives some, are stepped over to the end, so that it has finished
        // before its changes are counted.
        while (stmt.step()) {
        }
        return stmt.changes();
    } catch (const EDatabaseError &e) {
        rethrow(e);
    }
}

// Both paths throw, so control never comes back to the caller; that is why scalar, run and
// TQueryWalk::next have no return after it.
void TDM::rethrow(const EDatabaseError &error) const
{
    if (m_connection && m_connection->isUniqueViolation(error.engineCode()))
        throw EDuplicateRow(duplicateMessageFor(error.message()));
    throw error;
}

void TDM::buildSchema(DbConnection &c)
{
    // Works on a bare connection that belongs to no TDM, so transaction() is not available and
    // BEGIN, COMMIT and ROLLBACK are sent by hand.
    c.execute(c.beginSql());
    try {
        createSchemaObjects(c);
        c.execute(QStringLiteral("COMMIT"));
    } catch (...) {
        // A failing ROLLBACK is swallowed so that the error which stopped the build is the one the
        // caller sees.
        try {
            c.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}

void TDM::openEmpty(bool create)
{
    closeConnection();
    try {
        // Leaves out the upgrade and the session tables of connection(), because upgradeSchema
        // refuses a database without tables. From here on connection() returns this one, and
        // createSchema can fill it inside a transaction.
        m_connection = DbConnection::open(m_settings, create);
    } catch (const EDatabaseError &e) {
        m_lastError = e.message();
        throw;
    }
}

void TDM::createSchema()
{
    if (!inTransaction())
        throw EDatabaseError(QStringLiteral("createSchema outside a transaction"));
    createSchemaObjects(connection());
}

void TDM::createSchemaObjects(DbConnection &c)
{
    {
        for (const TableDef &table : SchemaTables()) {
            c.execute(c.createTableSql(table));
            for (const IndexDef &index : table.indexes)
                c.execute(c.createIndexSql(table, index));
        }
        for (const InitialRow &row : InitialRows()) {
            QStringList names, marks;
            for (const auto &value : row.values) {
                names << c.quoteName(value.first);
                marks << QStringLiteral("?");
            }
            auto stmt = c.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(c.quoteName(row.table), names.join(QLatin1String(", ")),
                                           marks.join(QLatin1String(", "))));
            for (int i = 0; i < row.values.size(); ++i)
                stmt->bind(i + 1, row.values.at(i).second);
            while (stmt->step()) {
            }
        }
        // Comes after the last insert, because initial rows may bring their own keys: with key 1
        // stored that way, the next generated key must not be 1 again.
        c.syncKeyGenerators();
        c.setSchemaVersion(CurrentSchemaVersion);
    }
}

void TDM::createDatabase(const DatabaseSettings &settings)
{
    if (settings.backend == DatabaseSettings::Backend::PostgreSql) {
        auto c = DbConnection::open(settings, true);
        // One table bearing a name of the schema, in any case, is enough to refuse. Tables with
        // other names do not matter.
        QStringList existing = c->tableNames();
        for (const TableDef &table : SchemaTables())
            for (const QString &name : existing)
                if (name.compare(table.name, Qt::CaseInsensitive) == 0)
                    throw EDatabaseError(QStringLiteral("The database %1 holds tables already.").arg(settings.describe()));
        buildSchema(*c);
        return;
    }

    const QString &path = settings.path;
    if (QFileInfo::exists(path))
        throw EDatabaseError(QStringLiteral("The database '%1' exists already.").arg(QDir::toNativeSeparators(path)));
    if (!MakeOwnerOnlyFolder(QFileInfo(path).absolutePath()))
        throw EDatabaseError(QStringLiteral("Cannot create the folder of '%1'.").arg(QDir::toNativeSeparators(path)));

    // Built under a temporary name and renamed when complete, so an interrupted creation never
    // leaves a half-made database behind.
    DatabaseSettings building = settings;
    building.path = path + QStringLiteral(".creating");
    // Clears away what an interrupted earlier creation may have left under this name.
    QFile::remove(building.path);
    try {
        // The connection lives inside the try block, so it is closed before the lock file is
        // removed and the database renamed.
        auto c = DbConnection::open(building, true);
        buildSchema(*c);
    } catch (...) {
        QFile::remove(building.path);
        QFile::remove(TFileUse::lockPath(building.path));
        throw;
    }
    QFile::remove(TFileUse::lockPath(building.path));
    // The file holds the office's data: readable by its owner only.
    QFile::setPermissions(building.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // QFile::rename does not replace an existing file. If a database appeared at `path` in the
    // meantime it is kept, and the new one is removed.
    if (!QFile::rename(building.path, path)) {
        QFile::remove(building.path);
        throw EDatabaseError(QStringLiteral("Cannot create '%1'.").arg(QDir::toNativeSeparators(path)));
    }
}

void TDM::createDatabase(const QString &path, const QString &password)
{
    DatabaseSettings s;
    s.path = path;
    s.fileKey = password;
    createDatabase(s);
}

namespace {

// A step runs when its toVersion is above the version found, in the order of the list, so steps
// must be listed from the lowest version up. It gets the TDM whose upgrade transaction is already
// open.
struct UpgradeStep {
    int toVersion;
    std::function<void(TDM &)> run;
};

// Steps that move data; tables, columns and indexes that a version adds are created by
// the schema comparison that follows the steps.
const std::vector<UpgradeStep> &UpgradeSteps()
{
    static const std::vector<UpgradeStep> steps = {
        // 2: indexes and the one-row rules; amounts widened to 64 bits (the file's integer
        // columns hold 64 bits already, so no value moves).
        {2, [](TDM &) {}},
    };
    return steps;
}

} // namespace

// Called for each new connection and done at once when the versions agree. Otherwise it compares
// schema and database by name and adds what is missing; it drops nothing and changes no column's
// type. Everything runs in one transaction with the version written last, so a failed upgrade
// leaves the old version in place.
void TDM::upgradeSchema()
{
    DbConnection &c = *m_connection;
    int version = c.schemaVersion();
    if (version == CurrentSchemaVersion)
        return;
    if (version > CurrentSchemaVersion)
        throw EDatabaseError(QString::fromUtf8("این پایگاه داده با نسخه تازه‌تری از برنامه ساخته شده است (نسخه %1)؛ "
                                               "برنامه را به‌روز کنید.").arg(version));
    const QStringList present = c.tableNames();
    auto has = [&](const QString &name) {
        for (const QString &p : present)
            if (p.compare(name, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    };
    if (version == 0) {
        // Version 0 without the Setting table is an empty database, and filling it is not the
        // upgrade's task. With that table it counts as version 1, so the steps from 2 on are run.
        if (!has(QStringLiteral("Setting")))
            throw EDatabaseError(QString::fromUtf8("پایگاه داده %1 خالی است؛ آن را با «rostival-cli init» بسازید.")
                                     .arg(describe()));
        version = 1; // made before versions were kept
    }

    transaction([&] {
        // `present` was read before these steps, so a step that created a schema table itself
        // would make the CREATE TABLE below fail.
        for (const UpgradeStep &step : UpgradeSteps())
            if (step.toVersion > version)
                step.run(*this);
        for (const TableDef &table : SchemaTables()) {
            if (!has(table.name)) {
                c.execute(c.createTableSql(table));
            } else {
                const QStringList columns = c.columnNames(table.name);
                for (const ColumnDef &column : table.columns) {
                    const bool found = std::any_of(columns.begin(), columns.end(), [&](const QString &n) {
                        return n.compare(column.name, Qt::CaseInsensitive) == 0;
                    });
                    if (!found)
                        c.execute(c.addColumnSql(table, column));
                }
            }
            for (const IndexDef &index : table.indexes) {
                // An index that exists under this name is left as it is, even if it was once made
                // without its unique rule.
                const QString create = c.createIndexSql(table, index).replace(QStringLiteral("INDEX "),
                                                                              QStringLiteral("INDEX IF NOT EXISTS "));
                if (!index.unique) {
                    c.execute(create);
                    continue;
                }
                // A file that already holds two rows the rule forbids keeps working: the
                // index is made without the rule, and the windows' own checks still apply.
                try {
                    // The nested call sets a savepoint, so a refused index undoes itself alone.
                    // Without it PostgreSQL would reject every later statement of the upgrade's
                    // transaction.
                    transaction([&] { c.execute(create); });
                } catch (const EDatabaseError &) {
                    IndexDef plain = index;
                    plain.unique = false;
                    c.execute(c.createIndexSql(table, plain).replace(QStringLiteral("INDEX "),
                                                                     QStringLiteral("INDEX IF NOT EXISTS ")));
                }
            }
        }
        c.setSchemaVersion(CurrentSchemaVersion);
    });
}

// Lends the module's shared query to one holder at a time. It is cleared on lending and on return,
// so no text, value or row passes from one routine to the next, and a second borrower gets an
// error instead of overwriting rows the first is still reading.
TDM::Qry1Borrow::Qry1Borrow(TDM &dm) : m_dm(&dm)
{
    if (dm.m_qry1Lent)
        throw EDatabaseError(QStringLiteral("Qry1 is lent already: a routine borrowed it while another still held it"));
    dm.m_qry1Lent = true;
    dm.m_qry1.clear();
}

TDM::Qry1Borrow::~Qry1Borrow()
{
    // A null m_dm means there is no loan to end, so the query is not touched.
    if (!m_dm)
        return;
    m_dm->m_qry1.clear();
    m_dm->m_qry1Lent = false;
}

TQuery *TDM::Qry1Borrow::operator->() const { return &m_dm->m_qry1; }
TQuery &TDM::Qry1Borrow::operator*() const { return m_dm->m_qry1; }

// The outermost call begins and commits; a call made inside `work` becomes a savepoint named after
// its depth, such as rostival_sp1. If nested work fails and its caller catches the error, only
// that part is undone and the outer work can go on.
void TDM::transaction(const std::function<void()> &work)
{
    DbConnection &c = connection();
    const int depth = m_transactionDepth;
    const QString savepoint = QStringLiteral("rostival_sp%1").arg(depth);
    if (depth == 0)
        c.execute(c.beginSql());
    else
        c.execute(QStringLiteral("SAVEPOINT ") + savepoint);
    // Raised after BEGIN or SAVEPOINT has succeeded; had that statement failed, the depth would
    // still be right.
    ++m_transactionDepth;
    try {
        work();
    } catch (...) {
        m_transactionDepth = depth;
        // The work may have closed the connection, and its transaction with it; then nothing is
        // left to roll back.
        if (m_connection) {
            try {
                if (depth == 0) {
                    m_connection->execute(QStringLiteral("ROLLBACK"));
                } else {
                    m_connection->execute(QStringLiteral("ROLLBACK TO SAVEPOINT ") + savepoint);
                    // ROLLBACK TO undoes the work but keeps the savepoint itself. Releasing it as
                    // well brings the engine's nesting back in line with m_transactionDepth.
                    m_connection->execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
                }
            } catch (...) {
                // The engine may have ended the transaction itself; the first error matters.
            }
        }
        throw;
    }
    // Lowered before the COMMIT, so the module does not count itself inside a transaction if the
    // COMMIT is refused.
    m_transactionDepth = depth;
    if (depth > 0) {
        c.execute(QStringLiteral("RELEASE SAVEPOINT ") + savepoint);
        return;
    }
    try {
        c.execute(QStringLiteral("COMMIT"));
    } catch (const EDatabaseError &) {
        // A refused COMMIT leaves the transaction open: undo it, so the next statement does
        // not run inside a transaction nobody owns.
        try {
            c.execute(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
}

void TDM::lockForTransaction(const QString &subject)
{
    // The lock lasts until the transaction ends, so without one there would be nothing to hold it
    // between a check and the write that follows.
    if (!inTransaction())
        throw EDatabaseError(QStringLiteral("lockForTransaction outside a transaction"));
    // A stable 64-bit number for the subject, the same on every computer.
    const QByteArray digest = QCryptographicHash::hash(subject.toUtf8(), QCryptographicHash::Sha256);
    qint64 key = 0;
    // Takes the first eight of the 32 digest bytes, the first as the highest: 01 02 03... gives
    // 0x010203... Should two subjects share these bytes, they would just wait for each other.
    for (int i = 0; i < 8; ++i)
        key = (key << 8) | quint8(digest.at(i));
    try {
        connection().lockForTransaction(key);
    } catch (const EDatabaseError &e) {
        rethrow(e);
    }
}

int TDM::exec(const QString &sql, const QVariantList &params)
{
    // Rewrites "DELETE * FROM", which scalar and forEachRow do not do, so statements that empty a
    // table belong here.
    auto stmt = prepare(normaliseSql(sql), {}, QVector<QVariant>(params.begin(), params.end()));
    return int(run(*stmt));
}

QVariant TDM::scalar(const QString &sql, const QVariantList &params)
{
    auto stmt = prepare(sql, {}, QVector<QVariant>(params.begin(), params.end()));
    try {
        // No row gives an invalid value, which turns into 0 or an empty text, so callers that must
        // tell "no row" from a stored zero have to test isValid. Rows after the first are not
        // read.
        if (!stmt->step() || stmt->columnCount() == 0)
            return QVariant();
        return stmt->value(0);
    } catch (const EDatabaseError &e) {
        rethrow(e);
    }
}

// Streams the rows through a cursor and keeps none. The TRow given to onRow refers to the
// statement and the name table of this call, so onRow must copy out the values it needs and not
// keep the row.
void TDM::forEachRow(const QString &sql, const QVariantList &params, const std::function<void(const TRow &)> &onRow)
{
    std::unique_ptr<DbStatement> stmt;
    try {
        stmt = connection().prepareCursor(sql);
    } catch (const EDatabaseError &e) {
        rethrow(e);
    }
    for (int i = 0; i < params.size(); ++i)
        stmt->bind(i + 1, params.at(i));
    QStringList fields;
    QHash<QString, int> index;
    bool described = false;
    while (stmt->step()) {
        // Column names are known after the first step, so they are gathered at the first row and
        // used for the rest. A query without rows never gets here.
        if (!described) {
            for (int c = 0; c < stmt->columnCount(); ++c) {
                fields << stmt->columnName(c);
                // Of two columns with one name, the name reaches the first; the second can be read
                // by its number.
                if (!index.contains(fields.last().toLower()))
                    index.insert(fields.last().toLower(), c);
            }
            described = true;
        }
        onRow(TRow(*stmt, fields, index));
    }
}

QStringList TDM::tableNames() { return connection().tableNames(); }
QStringList TDM::columnNames(const QString &table) { return connection().columnNames(table); }
int TDM::schemaVersion() { return connection().schemaVersion(); }

void TDM::syncKeyGenerators() { connection().syncKeyGenerators(); }

bool TDM::databaseExists(const DatabaseSettings &settings)
{
    // For a file its presence is enough and its content is not read. A server database may exist
    // and still be empty, so it is opened and searched for the Setting table; opening raises if
    // the server cannot be reached.
    if (settings.backend == DatabaseSettings::Backend::SqlCipher)
        return QFileInfo::exists(settings.path);
    auto c = DbConnection::open(settings);
    for (const QString &name : c->tableNames())
        if (name.compare(QLatin1String("Setting"), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}


void TDM::readSnapshot(const std::function<void()> &work)
{
    // What the read sees is fixed when its transaction begins, so it has to be the outermost one.
    if (m_transactionDepth > 0)
        throw EDatabaseError(QStringLiteral("A consistent read cannot begin inside a transaction."));
    DbConnection &c = connection();
    c.execute(c.beginReadSnapshotSql());
    // Counts as a transaction, so a transaction() call inside `work` sets a savepoint instead of
    // sending a second BEGIN.
    ++m_transactionDepth;
    try {
        work();
    } catch (...) {
        m_transactionDepth = 0;
        if (m_connection) {
            try {
                m_connection->execute(QStringLiteral("ROLLBACK"));
            } catch (...) {
            }
        }
        throw;
    }
    m_transactionDepth = 0;
    // Nothing was written: ending the read is all a commit does here.
    c.execute(QStringLiteral("COMMIT"));
}

// The file engine exports its own copy. From a server, a new encrypted file is created and filled
// table by table under one read snapshot, so the tables agree with each other. onTable is used in
// that second case alone.
void TDM::writeSnapshot(const QString &path, const QString &key, const std::function<void(const QString &)> &onTable)
{
    if (m_transactionDepth > 0)
        throw EDatabaseError(QStringLiteral("A copy of the database cannot be taken inside a transaction."));
    if (QFileInfo::exists(path))
        throw EDatabaseError(QStringLiteral("'%1' exists already.").arg(QDir::toNativeSeparators(path)));
    // Into a folder that is there, on either engine: a copy never makes folders of its own.
    if (!QFileInfo(QFileInfo(path).absolutePath()).isDir())
        throw EDatabaseError(QStringLiteral("There is no folder '%1'.")
                                 .arg(QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    DatabaseSettings file;
    file.path = path;
    file.fileKey = key;
    // The checks above throw before the try block, so a refusal because `path` exists does not
    // reach this clean-up.
    auto removeCopy = [&path] {
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        QFile::remove(TFileUse::lockPath(path));
    };
    try {
        DbConnection &c = connection();
        if (c.backend() == DatabaseSettings::Backend::SqlCipher) {
            // The engine fills an empty file as a new database; made first so that only its
            // owner can read it.
            QFile empty(path);
            // NewOnly makes the open fail if a file has appeared at `path` since the check above,
            // instead of emptying it.
            if (!empty.open(QIODevice::WriteOnly | QIODevice::NewOnly))
                throw EDatabaseError(QStringLiteral("Cannot create '%1'.").arg(QDir::toNativeSeparators(path)));
            empty.close();
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            c.exportSnapshot(path, key);
            return;
        }
        createDatabase(file);
        // A module of its own for the target. If the copying fails it is destroyed, and its file
        // closed, before the catch block deletes the copy.
        TDM copy(file);
        readSnapshot([&] { CopyDatabase(*this, copy, onTable); });
    } catch (...) {
        removeCopy();
        throw;
    }
}

QStringList TDM::integrityProblems(bool thorough) { return connection().integrityProblems(thorough); }

QVector<QPair<QString, qint64>> TDM::rowCounts()
{
    QVector<QPair<QString, qint64>> counts;
    // Session tables hold the scratch rows of one run or window, so their counts would say nothing
    // about the database.
    for (const TableDef &table : SchemaTables())
        if (!table.perSession)
            counts.push_back({table.name, scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table.name)).toLongLong()});
    return counts;
}

// Judges a file through a bare connection, so it is not upgraded by being looked at. The tests
// build on each other: open with the key, integrity, the program's tables, then the version. The
// first that fails gives the verdict, and an empty result means none did.
TDM::FileCheck TDM::checkDatabaseFile(const QString &path, const QString &key)
{
    DatabaseSettings file;
    file.path = path;
    file.fileKey = key;
    std::unique_ptr<DbConnection> c;
    try {
        // The first read proves the key: a wrong one, a plain file and random bytes all fail.
        c = DbConnection::open(file);
    } catch (const EDatabaseError &e) {
        return {DbConnection::isFileDamage(e) ? FileVerdict::Damaged : FileVerdict::NotADatabase, e.message()};
    }
    try {
        // The quick form of the check, which does not ask for each index to be compared with its
        // table.
        const QStringList problems = c->integrityProblems(false);
        if (!problems.isEmpty())
            return {FileVerdict::Damaged, problems.join(QLatin1Char('\n'))};
        // The tables every database of this program has held since its first version.
        static const char *const kOwnTables[] = {
            "PersonalInfo_tbl", "Attachment", "Dic_tbl", "PhoneBook_tbl", "WorkingTime_tbl", "WorkingShift_tbl",
            "aHoliday", "Attendance_tbl", "LeaveType_tbl", "Leave_tbl", "MissionType_tbl", "Mission_tbl",
            "Salary_Tbl", "Fasical_tbl", "FinancialType_tbl", "FinancialInfo_tbl", "Loan_tbl", "Warning_tbl",
            "ReportDayli_tbl", "ReportKol_tbl", "Users", "UserAccess", "Setting", "Setting_tbl"};
        const QStringList present = c->tableNames();
        QStringList missing;
        for (const char *table : kOwnTables)
            if (!present.contains(QLatin1String(table), Qt::CaseInsensitive))
                missing << QLatin1String(table);
        if (!missing.isEmpty())
            return {FileVerdict::NotThisProgram, QStringLiteral("missing tables: %1").arg(missing.join(QLatin1String(", ")))};
        const int version = c->schemaVersion();
        // An older version passes, since connection() upgrades it when the file is opened for use.
        if (version > CurrentSchemaVersion)
            return {FileVerdict::NewerVersion, QStringLiteral("schema version %1").arg(version)};
    } catch (const EDatabaseError &e) {
        // The key already opened the file, so an error in reading it now is taken as damage and
        // not as a wrong key.
        return {FileVerdict::Damaged, e.message()};
    }
    return {};
}

// ---------------------------------------------------------------------------------------------

void ResetDataset(TQuery &query)
{
    // Taken before close, which sets the position back to the start.
    const int remembered = query.isOpen() ? query.recNo() : 0;
    query.close();
    query.open();
    if (query.isEmpty() || remembered <= 1)
        return;
    // Goes back to the same record number, which may now be another record. If 10 is remembered
    // and 7 rows are left, the cursor goes to 7.
    query.moveTo(qMin(remembered, query.recordCount()));
}
