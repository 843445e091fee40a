// The embedded engine: one encrypted SQLCipher file on this computer.
#include "app/core/Connection.h"
#include "app/core/EngineConnections.h"
#include "app/core/FileUse.h"
#include "app/core/GridText.h"
#include "app/core/Home.h"
#include "common/Errors.h"
#include "common/TextFold.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Writes and reads wait this long for another program that holds the file.
constexpr int kBusyTimeoutMs = 3000;

QString quotedName(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

[[noreturn]] void raiseFrom(sqlite3 *db, int rc)
{
    const QString message = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    // The extended code tells a unique index's refusal from other constraint failures.
    const int code = db ? sqlite3_extended_errcode(db) : rc;
    throw EDatabaseError(message, code);
}

// ---------------------------------------------------------------------------------------------
// The functions a list's search and order call from SQL (see gridSearchCondition and
// gridSortKey): the grid's own formatting, folding and Persian collation, so the file gives
// the rows the grid's models would.

QVariant variantOf(sqlite3_value *v)
{
    switch (sqlite3_value_type(v)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_value_int64(v)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_value_double(v));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_value_text(v)), sqlite3_value_bytes(v)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char *>(sqlite3_value_blob(v)), sqlite3_value_bytes(v)));
    default:
        return QVariant();
    }
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out.push_back(char(c));
    } else if (c < 0x800) {
        out.push_back(char(0xC0 | (c >> 6)));
        out.push_back(char(0x80 | (c & 0x3F)));
    } else {
        out.push_back(char(0xE0 | (c >> 12)));
        out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(char(0x80 | (c & 0x3F)));
    }
}

// Stored UTF-8 text folded as SearchFold folds it, without making a QString of it: the
// search reads every cell of every row.
void appendFoldedUtf8(std::string &out, const unsigned char *s, int n)
{
    int i = 0;
    while (i < n) {
        const unsigned char b = s[i];
        if (b < 0x80) {
            out.push_back(b < 0x20 ? ' ' : (b >= 'A' && b <= 'Z') ? char(b + 32) : char(b));
            ++i;
            continue;
        }
        char32_t c = 0;
        int length = 0;
        if ((b & 0xE0) == 0xC0 && i + 1 < n) {
            c = char32_t((b & 0x1F) << 6 | (s[i + 1] & 0x3F));
            length = 2;
        } else if ((b & 0xF0) == 0xE0 && i + 2 < n) {
            c = char32_t((b & 0x0F) << 12 | (s[i + 1] & 0x3F) << 6 | (s[i + 2] & 0x3F));
            length = 3;
        } else {
            // Outside the basic plane (or a broken byte): kept as it is, as the fold keeps it.
            const int keep = (b & 0xF8) == 0xF0 && i + 3 < n ? 4 : 1;
            out.append(reinterpret_cast<const char *>(s + i), size_t(keep));
            i += keep;
            continue;
        }
        i += length;
        if (const int d = DigitValue(QChar(char16_t(c))); d >= 0) {
            out.push_back(char('0' + d));
        } else if (c == 0x064A || c == 0x0649) { // Arabic yeh, alef maksura
            appendUtf8(out, 0x06CC);
        } else if (c == 0x0643) { // Arabic kaf
            appendUtf8(out, 0x06A9);
        } else if (c == 0x0640 || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || c == 0x200C) {
            continue; // tatweel, vowel marks, zero-width non-joiner
        } else if (c >= 0x0600 && c <= 0x06FF) {
            appendUtf8(out, c); // Arabic letters have no case
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            appendUtf8(out, c);
        } else {
            appendUtf8(out, QChar(char16_t(c)).toCaseFolded().unicode());
        }
    }
}

void appendDigits(std::string &out, sqlite3_int64 n)
{
    char digits[24];
    char *end = digits + sizeof digits;
    char *at = end;
    unsigned long long u = n < 0 ? 0ULL - static_cast<unsigned long long>(n) : static_cast<unsigned long long>(n);
    do {
        *--at = char('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (n < 0)
        *--at = '-';
    out.append(at, size_t(end - at));
}

// The searchable text of one cell as AppendGridSearchText makes it, in UTF-8.
void appendCellText(std::string &out, sqlite3_value *v, TColumnKind kind)
{
    const int type = sqlite3_value_type(v);
    const auto *text = type == SQLITE_TEXT ? sqlite3_value_text(v) : nullptr;
    const int bytes = type == SQLITE_TEXT ? sqlite3_value_bytes(v) : 0;
    const bool eightDigits = type == SQLITE_TEXT && bytes == 8
        && std::all_of(text, text + 8, [](unsigned char c) { return c >= '0' && c <= '9'; }) && text[0] != '0';
    if (type == SQLITE_NULL) {
        out.push_back(char(GridTextSeparator.unicode()));
    } else if (type == SQLITE_TEXT && kind == TColumnKind::YesNo && bytes == 1 && (text[0] == '0' || text[0] == '1')) {
        if (text[0] == '1')
            out += "\u2713";
        out.push_back(char(GridTextSeparator.unicode()));
    } else if (type == SQLITE_TEXT && (kind == TColumnKind::Text || (kind == TColumnKind::Date && !eightDigits))) {
        appendFoldedUtf8(out, text, bytes);
        out.push_back(char(GridTextSeparator.unicode()));
    } else if (type == SQLITE_INTEGER && std::abs(sqlite3_value_int64(v)) < 90000000000000LL
               && kind != TColumnKind::Date && kind != TColumnKind::Number) {
        // Whole numbers as the grid shows them: digits, money grouped by thousands and also
        // plain, yes/no as a tick.
        const sqlite3_int64 n = sqlite3_value_int64(v);
        if (kind == TColumnKind::YesNo) {
            if (n != 0)
                out += "\u2713";
        } else if (kind == TColumnKind::Money) {
            std::string digits;
            appendDigits(digits, n < 0 ? -n : n);
            if (n < 0)
                out.push_back('-');
            for (size_t i = 0; i < digits.size(); ++i) {
                if (i > 0 && (digits.size() - i) % 3 == 0)
                    out.push_back(',');
                out.push_back(digits[i]);
            }
            out.push_back(char(GridTextSeparator.unicode()));
            appendDigits(out, n);
        } else {
            appendDigits(out, n);
        }
        out.push_back(char(GridTextSeparator.unicode()));
    } else {
        QString cell;
        AppendGridSearchText(cell, variantOf(v), kind);
        out += cell.toStdString();
    }
}

// The words of a search, and whether any of them could stand in the text of a number (digits,
// separators, a sign, an exponent, the tick of yes).
struct SearchWords {
    std::vector<std::string> words;
    bool numeric = false;
};

// rostival_grid_match(words, kind1, value1, kind2, value2, ...): 1 when every word (folded,
// separated by GridTextSeparator) stands in the searchable text of one of the values.
void gridMatch(sqlite3_context *context, int argc, sqlite3_value **argv)
{
    auto *search = static_cast<SearchWords *>(sqlite3_get_auxdata(context, 0));
    if (!search) {
        search = new SearchWords;
        const std::string_view all(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])),
                                   size_t(sqlite3_value_bytes(argv[0])));
        size_t from = 0;
        while (from <= all.size()) {
            size_t to = all.find(char(GridTextSeparator.unicode()), from);
            if (to == std::string_view::npos)
                to = all.size();
            if (to > from)
                search->words.emplace_back(all.substr(from, to - from));
            from = to + 1;
        }
        static const std::string_view tick = "\u2713";
        for (const std::string &word : search->words) {
            const bool number = std::all_of(word.begin(), word.end(), [](char c) {
                return (c >= '0' && c <= '9') || c == ',' || c == '.' || c == '-' || c == '+' || c == '/' || c == 'e'
                    || tick.find(c) != std::string_view::npos;
            });
            search->numeric = search->numeric || number;
        }
        sqlite3_set_auxdata(context, 0, search, [](void *p) { delete static_cast<SearchWords *>(p); });
        search = static_cast<SearchWords *>(sqlite3_get_auxdata(context, 0));
        if (!search) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    thread_local std::string haystack;
    haystack.clear();
    for (int i = 1; i + 1 < argc; i += 2) {
        sqlite3_value *value = argv[i + 1];
        // A number shows as digits and separators only: no word of letters is found in it.
        const int type = sqlite3_value_type(value);
        if (!search->numeric && (type == SQLITE_INTEGER || type == SQLITE_FLOAT || type == SQLITE_NULL))
            continue;
        appendCellText(haystack, value, TColumnKind(sqlite3_value_int(argv[i])));
    }
    for (const std::string &word : search->words) {
        if (haystack.find(word) == std::string::npos) {
            sqlite3_result_int(context, 0);
            return;
        }
    }
    sqlite3_result_int(context, 1);
}

// rostival_grid_key(kind, value): a number for the numeric kinds, the collation key (bytes)
// of the shown text for the others; null for an empty value.
void gridKey(sqlite3_context *context, int, sqlite3_value **argv)
{
    const auto kind = TColumnKind(sqlite3_value_int(argv[0]));
    const QVariant value = variantOf(argv[1]);
    if (IsNumericGridKind(kind)) {
        double number = 0;
        if (GridSortNumber(value, kind, &number))
            sqlite3_result_double(context, number);
        else
            sqlite3_result_null(context);
        return;
    }
    QByteArray key;
    if (GridSortKey(value, kind, &key))
        sqlite3_result_blob64(context, key.constData(), sqlite3_uint64(key.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(context);
}

// rostival_grid_seq(0): 1, 2, 3... in the order the statement reaches its rows.
void gridSeq(sqlite3_context *context, int, sqlite3_value **)
{
    auto *count = static_cast<sqlite3_int64 *>(sqlite3_get_auxdata(context, 0));
    if (!count) {
        sqlite3_set_auxdata(context, 0, new sqlite3_int64(0), [](void *p) { delete static_cast<sqlite3_int64 *>(p); });
        count = static_cast<sqlite3_int64 *>(sqlite3_get_auxdata(context, 0));
        if (!count) {
            sqlite3_result_error_nomem(context);
            return;
        }
    }
    sqlite3_result_int64(context, ++*count);
}

QString sqlText(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

class SqlCipherStatement final : public DbStatement {
public:
    SqlCipherStatement(sqlite3 *db, const QString &sql) : m_db(db)
    {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
        if (rc != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            raiseFrom(db, rc);
        }
    }
    ~SqlCipherStatement() override { sqlite3_finalize(m_stmt); }

    int parameterCount() const override { return sqlite3_bind_parameter_count(m_stmt); }

    int parameterIndex(const QString &name) const override
    {
        const QByteArray key = (name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name).toUtf8();
        return sqlite3_bind_parameter_index(m_stmt, key.constData());
    }

    void bind(int index, const QVariant &value) override
    {
        if (m_ran)
            reset();
        int rc = SQLITE_OK;
        if (!value.isValid() || value.isNull()) {
            rc = sqlite3_bind_null(m_stmt, index);
        } else {
            switch (value.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int(m_stmt, index, value.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::ULongLong:
            case QMetaType::ULong:
                rc = sqlite3_bind_int64(m_stmt, index, value.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, index, value.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray bytes = value.toByteArray();
                rc = sqlite3_bind_blob64(m_stmt, index, bytes.constData(), sqlite3_uint64(bytes.size()),
                                         SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray text = value.toString().toUtf8();
                rc = sqlite3_bind_text64(m_stmt, index, text.constData(), sqlite3_uint64(text.size()),
                                         SQLITE_TRANSIENT, SQLITE_UTF8);
                break;
            }
            }
        }
        if (rc != SQLITE_OK)
            raiseFrom(m_db, rc);
    }

    bool step() override
    {
        m_ran = true;
        const int rc = sqlite3_step(m_stmt);
        if (rc == SQLITE_ROW)
            return true;
        if (rc == SQLITE_DONE) {
            m_changes = sqlite3_changes(m_db);
            return false;
        }
        // The statement must be reset before the connection's error text is read again.
        const int code = sqlite3_extended_errcode(m_db);
        const QString message = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_reset(m_stmt);
        throw EDatabaseError(message, code);
    }

    int columnCount() const override { return sqlite3_column_count(m_stmt); }
    QString columnName(int column) const override { return QString::fromUtf8(sqlite3_column_name(m_stmt, column)); }

    QVariant value(int column) const override
    {
        switch (sqlite3_column_type(m_stmt, column)) {
        case SQLITE_INTEGER:
            return QVariant(qlonglong(sqlite3_column_int64(m_stmt, column)));
        case SQLITE_FLOAT:
            return QVariant(sqlite3_column_double(m_stmt, column));
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, column)),
                                              sqlite3_column_bytes(m_stmt, column)));
        case SQLITE_BLOB: {
            const void *data = sqlite3_column_blob(m_stmt, column);
            return QVariant(QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(m_stmt, column)));
        }
        default:
            return QVariant();
        }
    }

    qint64 changes() const override { return m_changes; }

    void reset() override
    {
        sqlite3_reset(m_stmt);
        m_ran = false;
        m_changes = 0;
    }

private:
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    bool m_ran = false;
    qint64 m_changes = 0;
};

class SqlCipherConnection final : public DbConnection {
public:
    SqlCipherConnection(sqlite3 *db, TFileUse use) : m_db(db), m_use(std::move(use)) {}
    // The file is closed before the lock that says it is in use is let go.
    ~SqlCipherConnection() override { sqlite3_close_v2(m_db); }

    DatabaseSettings::Backend backend() const override { return DatabaseSettings::Backend::SqlCipher; }
    bool openedWithPreviousKey() const override { return m_previousKey; }
    void setOpenedWithPreviousKey() { m_previousKey = true; }

    std::unique_ptr<DbStatement> prepare(const QString &sql) override
    {
        return std::make_unique<SqlCipherStatement>(m_db, sql);
    }

    void execute(const QString &sql) override
    {
        char *error = nullptr;
        const int rc = sqlite3_exec(m_db, sql.toUtf8().constData(), nullptr, nullptr, &error);
        if (rc != SQLITE_OK) {
            const QString message = QString::fromUtf8(error ? error : sqlite3_errstr(rc));
            sqlite3_free(error);
            throw EDatabaseError(message, sqlite3_extended_errcode(m_db));
        }
    }

    // AutoNumber keys are the row ids of their tables.
    QVariant lastInsertKey(const QString &, const QString &) override
    {
        return QVariant(qlonglong(sqlite3_last_insert_rowid(m_db)));
    }

    QStringList primaryKey(const QString &table) override
    {
        QMap<int, QString> ordered;
        SqlCipherStatement stmt(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)));
        while (stmt.step())
            if (stmt.value(5).toInt() > 0)
                ordered.insert(stmt.value(5).toInt(), stmt.value(1).toString());
        return ordered.values();
    }

    QStringList tableNames() override
    {
        QStringList names;
        SqlCipherStatement stmt(m_db, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                                     "AND name NOT LIKE 'sqlite_%' ORDER BY name"));
        while (stmt.step())
            names << stmt.value(0).toString();
        return names;
    }

    QStringList columnNames(const QString &table) override
    {
        QStringList names;
        SqlCipherStatement stmt(m_db, QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(table)));
        while (stmt.step())
            names << stmt.value(1).toString();
        return names;
    }

    bool isUniqueViolation(int engineCode) const override
    {
        return engineCode == SQLITE_CONSTRAINT_UNIQUE || engineCode == SQLITE_CONSTRAINT_PRIMARYKEY;
    }

    QString quoteName(const QString &name) const override { return quotedName(name); }

    // Declared types chosen so that SQLite's affinity keeps each kind of value as it was
    // written (texts stay texts, "0012" included) and the kinds can be told apart again.
    static QString declaredType(const ColumnDef &c)
    {
        switch (c.type) {
        case ColumnType::AutoNumber: return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case ColumnType::LongInteger: return QStringLiteral("INTEGER");
        case ColumnType::Amount: return QStringLiteral("BIGINT");
        case ColumnType::Integer: return QStringLiteral("SMALLINT");
        case ColumnType::Text: return QStringLiteral("VARCHAR(%1)").arg(c.size);
        case ColumnType::Memo: return QStringLiteral("TEXT");
        case ColumnType::YesNo: return QStringLiteral("BOOLEAN NOT NULL DEFAULT 0");
        case ColumnType::Double: return QStringLiteral("DOUBLE");
        case ColumnType::Currency: return QStringLiteral("CURRENCY");
        case ColumnType::OleObject: return QStringLiteral("BLOB");
        }
        return QStringLiteral("TEXT");
    }

    QString createTableSql(const TableDef &table) const override
    {
        QStringList parts;
        for (const ColumnDef &c : table.columns)
            parts << quotedName(c.name) + QLatin1Char(' ') + declaredType(c);
        const QStringList key = table.keyColumns();
        const ColumnDef *autoNumber = table.autoNumber();
        const bool keyIsAutoNumber = key.size() == 1 && autoNumber
            && autoNumber->name.compare(key.first(), Qt::CaseInsensitive) == 0;
        if (!key.isEmpty() && !keyIsAutoNumber) {
            // A composite key is the primary key, unless the table has an AutoNumber of its
            // own; a single key the program assigns stays a plain column kept unique.
            QStringList keyList;
            for (const QString &k : key)
                keyList << quotedName(k);
            const QString constraint = key.size() > 1 && !autoNumber ? QStringLiteral("PRIMARY KEY")
                                                                     : QStringLiteral("UNIQUE");
            parts << constraint + QLatin1Char('(') + keyList.join(QLatin1String(", ")) + QLatin1Char(')');
        }
        return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(quotedName(table.name), parts.join(QLatin1String(",\n  ")));
    }

    QString addColumnSql(const TableDef &table, const ColumnDef &column) const override
    {
        ColumnDef added = column;
        // An added column can be no key; it starts empty on every existing row.
        if (added.type == ColumnType::AutoNumber)
            added.type = ColumnType::LongInteger;
        return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
            .arg(quotedName(table.name), quotedName(added.name), declaredType(added));
    }

    // Takes the write lock at once, so that a transaction never fails half-way because
    // another program began writing after it had read.
    QString beginSql() const override { return QStringLiteral("BEGIN IMMEDIATE"); }

    // Unqualified names find the temporary table before the file's own.
    QString createSessionTableSql(const TableDef &table) const override
    {
        return createTableSql(table).replace(QStringLiteral("CREATE TABLE"), QStringLiteral("CREATE TEMP TABLE"));
    }

    QString nullSafeEqual(const QString &left, const QString &right) const override
    {
        return left + QStringLiteral(" IS ") + right;
    }

    QString gridSearchCondition(const QVector<QPair<QString, TColumnKind>> &columns,
                                const QStringList &words) const override
    {
        QString call = QStringLiteral("rostival_grid_match(") + sqlText(words.join(GridTextSeparator));
        for (const auto &[column, kind] : columns)
            call += QStringLiteral(", %1, %2").arg(int(kind)).arg(column);
        return call + QLatin1Char(')');
    }

    QString gridSortKey(const QString &column, TColumnKind kind) const override
    {
        return QStringLiteral("rostival_grid_key(%1, %2)").arg(int(kind)).arg(column);
    }

    // The rows are numbered as the text gives them before they are sorted: the text is read
    // as a subquery of its own (an OFFSET keeps the engine from merging it into the sort).
    QString gridShapedSql(const QString &sql, const QString &condition, const QString &orderKey,
                          bool descending) const override
    {
        const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
        if (orderKey.isEmpty())
            return QStringLiteral("SELECT * FROM (%1) rostival_grid%2").arg(sql, where);
        return QStringLiteral("SELECT * FROM (SELECT rostival_grid.*, rostival_grid_seq(0) AS rostival_grid_rn "
                              "FROM (%1 LIMIT -1 OFFSET 0) rostival_grid%2) rostival_grid ORDER BY %3%4, rostival_grid_rn")
            .arg(sql, where, orderKey, descending ? QStringLiteral(" DESC") : QString());
    }

    int schemaVersion() override
    {
        SqlCipherStatement stmt(m_db, QStringLiteral("PRAGMA user_version"));
        return stmt.step() ? stmt.value(0).toInt() : 0;
    }

    void setSchemaVersion(int version) override
    {
        execute(QStringLiteral("PRAGMA user_version = %1").arg(version));
    }

    // A deferred transaction: its first read takes the shared lock, which no writer can
    // commit past until the transaction ends.
    QString beginReadSnapshotSql() const override { return QStringLiteral("BEGIN DEFERRED"); }

    // The engine's page-by-page copy would write a plain file when the target has no key;
    // sqlcipher_export writes the rows into a keyed attached file instead. It carries no
    // user_version, so the schema version is set by hand, inside the same read transaction.
    void exportSnapshot(const QString &path, const QString &key) override
    {
        {
            SqlCipherStatement attach(m_db, QStringLiteral("ATTACH DATABASE ? AS rostival_snapshot KEY ?"));
            attach.bind(1, path);
            attach.bind(2, key);
            attach.step();
        }
        try {
            execute(beginReadSnapshotSql());
            try {
                {
                    SqlCipherStatement copy(m_db, QStringLiteral("SELECT sqlcipher_export('rostival_snapshot')"));
                    copy.step();
                }
                const int version = schemaVersion();
                execute(QStringLiteral("PRAGMA rostival_snapshot.user_version = %1").arg(version));
                execute(QStringLiteral("COMMIT"));
            } catch (...) {
                sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
        } catch (...) {
            sqlite3_exec(m_db, "DETACH DATABASE rostival_snapshot", nullptr, nullptr, nullptr);
            throw;
        }
        execute(QStringLiteral("DETACH DATABASE rostival_snapshot"));
    }

    QStringList integrityProblems(bool thorough) override
    {
        QStringList problems;
        SqlCipherStatement check(m_db, thorough ? QStringLiteral("PRAGMA integrity_check(20)")
                                                : QStringLiteral("PRAGMA quick_check(20)"));
        while (check.step()) {
            const QString line = check.value(0).toString();
            if (line != QLatin1String("ok"))
                problems << line;
        }
        return problems;
    }

private:
    sqlite3 *m_db;
    TFileUse m_use;
    bool m_previousKey = false;
};

// Opens the file and proves `key` with the first read. Returns the engine's code: SQLITE_OK
// with *out open, else *out closed and *message set.
int openWithKey(const QString &path, const QByteArray &key, bool create, sqlite3 **out, QString *message)
{
    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_key(db, key.constData(), int(key.size()));
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db, kBusyTimeoutMs);
        // The first read proves the key: a wrong key, a plain file and random bytes all fail here.
        rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    }
    if (rc != SQLITE_OK) {
        *message = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        rc = db ? sqlite3_extended_errcode(db) : rc;
        sqlite3_close(db);
        *out = nullptr;
        return rc;
    }
    *out = db;
    return SQLITE_OK;
}

} // namespace

bool DbConnection::isFileDamage(const EDatabaseError &error)
{
    return (error.engineCode() & 0xff) == SQLITE_CORRUPT;
}

std::unique_ptr<DbConnection> OpenSqlCipher(const DatabaseSettings &settings, bool create)
{
    const QString &path = settings.path;
    const QString nativePath = QDir::toNativeSeparators(path);
    // A file is never opened (nor made) without a key of its own: an empty key would leave
    // it plain, and the ini's own word on a missing key says how to put it right.
    if (!settings.keyProblem.isEmpty())
        throw EDatabaseError(settings.keyProblem);
    if (settings.fileKey.isEmpty())
        throw EDatabaseError(QStringLiteral("No key was given for the database '%1'; an encrypted database needs one.")
                                 .arg(nativePath));

    // The engine would make an empty file for a missing one; a missing database is an
    // error, never a fresh start.
    if (!create && !QFileInfo::exists(path))
        throw EDatabaseError(QStringLiteral("Could not find file '%1'.").arg(nativePath));

    TFileUse use(path, settings.exclusiveUse ? TFileUse::Mode::Exclusive : TFileUse::Mode::Shared);
    if (!use.held())
        throw EDatabaseError(settings.exclusiveUse
                                 ? FileUseText::inUse(path)
                                 : QStringLiteral("The database '%1' is being changed by another program (a new key or a "
                                                  "move to the server); try again in a moment.").arg(nativePath),
                             SQLITE_BUSY);

    // The keys as Rostival.ini holds them now that the file is ours to read: a change of key
    // that finished while this open waited has written new ones since they were read.
    DatabaseSettings current = settings;
    // (A routine that takes the file alone never waits, and chooses its key itself.)
    if (!settings.exclusiveUse && !settings.keySource.isEmpty() && QFileInfo::exists(settings.keySource)) {
        const AppHome home(QFileInfo(settings.keySource).absolutePath());
        // A move to the server that finished while this open waited: the file is left behind,
        // and a write to it would be lost.
        if (!create && home.usesServer())
            throw EDatabaseError(QStringLiteral("The data of this home moved to the server while the database was "
                                                "being opened; open it again."));
        if (home.databaseKeyProblem().isEmpty()) {
            current.fileKey = home.databasePassword();
            current.previousFileKey = home.previousDatabasePassword();
        }
    }

    sqlite3 *db = nullptr;
    QString message;
    bool previousKey = false;
    int rc = openWithKey(path, current.fileKey.toUtf8(), create, &db, &message);
    if ((rc & 0xff) == SQLITE_NOTADB && !create && !current.previousFileKey.isEmpty()) {
        // A change of key stopped after the ini took the new key and before the new file was
        // put in place: the file still has the previous key, which the ini keeps until then.
        QString again;
        if (openWithKey(path, current.previousFileKey.toUtf8(), false, &db, &again) == SQLITE_OK) {
            rc = SQLITE_OK;
            previousKey = true;
            qWarning("%s", qPrintable(QStringLiteral(
                "The database %1 opened with the previous key kept in %2: a change of key was not finished. "
                "Run 'rostival-cli rekey' to finish it.").arg(nativePath, settings.keySource)));
        }
    }
    if (rc != SQLITE_OK) {
        if ((rc & 0xff) == SQLITE_NOTADB && !create)
            throw EDatabaseError(
                QStringLiteral("The database '%1' does not open with the key %2 (%3): the key does not belong to "
                               "this file, or the file is no database of this program.")
                    .arg(nativePath,
                         settings.keySource.isEmpty() ? QStringLiteral("given")
                                                      : QStringLiteral("in %1").arg(settings.keySource),
                         message),
                rc);
        throw EDatabaseError(QStringLiteral("%1: '%2'").arg(message, nativePath), rc);
    }

    // A rollback journal that is deleted on commit, and a full sync of every commit, so a
    // crash or power cut leaves either the old or the new state, never a torn file.
    for (const char *sql : {"PRAGMA journal_mode = DELETE",
                            "PRAGMA synchronous = FULL",
                            "PRAGMA cell_size_check = ON",
                            // scratch tables of a session stay in memory, never in a plain file
                            "PRAGMA temp_store = MEMORY",
                            // decrypted pages kept between the reads of a long list (its
                            // search and sort read every row again), up to 32 MiB
                            "PRAGMA cache_size = -32768",
                            "PRAGMA foreign_keys = OFF"}) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_close(db);
            throw EDatabaseError(error, rc);
        }
    }
    const int deterministic = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    if (sqlite3_create_function_v2(db, "rostival_grid_match", -1, deterministic, nullptr, gridMatch, nullptr, nullptr,
                                   nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(db, "rostival_grid_key", 2, deterministic, nullptr, gridKey, nullptr, nullptr,
                                      nullptr) != SQLITE_OK
        || sqlite3_create_function_v2(db, "rostival_grid_seq", 1, SQLITE_UTF8, nullptr, gridSeq, nullptr, nullptr,
                                      nullptr) != SQLITE_OK) {
        const QString error = QString::fromUtf8(sqlite3_errmsg(db));
        sqlite3_close(db);
        throw EDatabaseError(error);
    }
    auto connection = std::make_unique<SqlCipherConnection>(db, std::move(use));
    if (previousKey)
        connection->setOpenedWithPreviousKey();
    return connection;
}
