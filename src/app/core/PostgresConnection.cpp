// The office server: a PostgreSQL database shared by several computers, through libpq.
//
// The program's SQL is written once for both engines: "?" and ":name" parameters, names in
// any letter case, sometimes in [brackets] or "double quotes". Tables and columns are made
// with unquoted names, so the server folds them to lower case; the text of every statement is
// brought to that form here before the server sees it.
#include "app/core/Connection.h"
#include "app/core/EngineConnections.h"
#include "common/Errors.h"
#include "common/TextFold.h"

#include <QHash>
#include <QRegularExpression>
#include <QMap>
#include <QSet>

#include <libpq-fe.h>

namespace {

// Type numbers of the server's built-in types used here.
constexpr Oid kBoolOid = 16;
constexpr Oid kByteaOid = 17;
constexpr Oid kInt8Oid = 20;
constexpr Oid kInt2Oid = 21;
constexpr Oid kInt4Oid = 23;
constexpr Oid kTextOid = 25;
constexpr Oid kFloat4Oid = 700;
constexpr Oid kFloat8Oid = 701;
constexpr Oid kNumericOid = 1700;

// Rows fetched at a time by a forward-only walk.
constexpr int kCursorBatch = 2000;

// A SQLSTATE as the number EDatabaseError carries.
int stateCode(const char *state) { return state ? QByteArray(state).toInt(nullptr, 36) : 0; }
const int kUniqueViolation = stateCode("23505");
const int kIndeterminateType = stateCode("42P18");

// The schema's spelling of a table or column name the server hands back in lower case.
const QHash<QString, QString> &canonicalNames()
{
    static const QHash<QString, QString> names = [] {
        QHash<QString, QString> map;
        for (const TableDef &table : SchemaTables()) {
            map.insert(table.name.toLower(), table.name);
            for (const ColumnDef &column : table.columns)
                if (!map.contains(column.name.toLower()))
                    map.insert(column.name.toLower(), column.name);
        }
        return map;
    }();
    return names;
}

QString canonical(const QString &name) { return canonicalNames().value(name.toLower(), name); }

// A name as the server knows it: folded to lower case, and quoted where it is one of the
// server's reserved words ("Desc" is a column of several tables).
QString serverName(const QString &name)
{
    static const QSet<QString> reserved = {
        "all", "analyse", "analyze", "and", "any", "array", "as", "asc", "asymmetric", "both", "case", "cast",
        "check", "collate", "column", "constraint", "create", "current_date", "current_role", "current_time",
        "current_timestamp", "current_user", "default", "deferrable", "desc", "distinct", "do", "else", "end",
        "except", "false", "fetch", "for", "foreign", "from", "grant", "group", "having", "in", "initially",
        "intersect", "into", "lateral", "leading", "limit", "localtime", "localtimestamp", "not", "null",
        "offset", "on", "only", "or", "order", "placing", "primary", "references", "returning", "select",
        "session_user", "some", "symmetric", "table", "then", "to", "trailing", "true", "union", "unique",
        "user", "using", "variadic", "when", "where", "window", "with"};
    const QString folded = name.toLower();
    return reserved.contains(folded) ? QLatin1Char('"') + folded + QLatin1Char('"') : folded;
}

// The statement's text for the server: "?" and ":name" become $n (a name keeps its number
// wherever it stands), [Name] and "Name" become the folded name, LIKE compares without case
// as it does in the file, and "DELETE * FROM" loses its star. Texts in single quotes are
// left alone.
struct Translated {
    QString sql;
    int parameterCount = 0;
    QMap<QString, int> named; // lower-case name without ':' -> number
    // The spelling each name has in the statement's own text, by its folded form, so that a
    // result column is named as the statement named it ("Title" in "Name AS Title").
    QHash<QString, QString> spelling;
};

Translated translate(const QString &sql)
{
    Translated t;
    QString &out = t.sql;
    out.reserve(sql.size() + 16);
    const int n = int(sql.size());
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    for (int i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            int j = i + 1;
            while (j < n) {
                if (sql.at(j) == QLatin1Char('\'')) {
                    if (j + 1 < n && sql.at(j + 1) == QLatin1Char('\'')) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            out += sql.mid(i, j - i + 1);
            i = j;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('"')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : QLatin1Char('"');
            const int j = sql.indexOf(close, i + 1);
            if (j < 0) {
                out += sql.mid(i);
                break;
            }
            const QString name = sql.mid(i + 1, j - i - 1);
            if (!t.spelling.contains(name.toLower()))
                t.spelling.insert(name.toLower(), name);
            bool plain = !name.isEmpty();
            for (QChar ch : name)
                plain = plain && (ch.isLetterOrNumber() || ch == QLatin1Char('_')) && ch.unicode() < 128;
            // A plain name is folded like the names the schema made; anything else (a caption
            // with spaces or Persian letters) stays a quoted name.
            out += plain ? serverName(name) : QLatin1Char('"') + name + QLatin1Char('"');
            i = j;
        } else if (c == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++t.parameterCount);
        } else if (c == QLatin1Char(':') && i + 1 < n && (sql.at(i + 1).isLetter() || sql.at(i + 1) == QLatin1Char('_'))
                   && !(i > 0 && sql.at(i - 1) == QLatin1Char(':'))) {
            int j = i + 1;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toLower();
            int number = t.named.value(name, 0);
            if (!number) {
                number = ++t.parameterCount;
                t.named.insert(name, number);
            }
            out += QLatin1Char('$') + QString::number(number);
            i = j - 1;
        } else if (c.isLetter() && (i == 0 || !isNameChar(sql.at(i - 1)))) {
            int j = i;
            while (j < n && isNameChar(sql.at(j)))
                ++j;
            const QString word = sql.mid(i, j - i);
            if (!t.spelling.contains(word.toLower()))
                t.spelling.insert(word.toLower(), word);
            if (word.compare(QLatin1String("LIKE"), Qt::CaseInsensitive) == 0) {
                out += QStringLiteral("ILIKE");
            } else if (word.compare(QLatin1String("DELETE"), Qt::CaseInsensitive) == 0) {
                out += word;
                // "DELETE * FROM" empties a table.
                int k = j;
                while (k < n && sql.at(k).isSpace())
                    ++k;
                if (k < n && sql.at(k) == QLatin1Char('*'))
                    j = k + 1;
            } else {
                out += word;
            }
            i = j - 1;
        } else {
            out += c;
        }
    }
    return t;
}

QString resultError(const PGresult *result, PGconn *conn)
{
    QString message = QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(conn)).trimmed();
    if (message.startsWith(QLatin1String("ERROR:")))
        message = message.mid(6).trimmed();
    return message;
}

[[noreturn]] void raiseResult(PGresult *result, PGconn *conn)
{
    const QString message = resultError(result, conn);
    const int code = stateCode(result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr);
    PQclear(result);
    throw EDatabaseError(message, code);
}

bool succeeded(const PGresult *result)
{
    const ExecStatusType status = PQresultStatus(result);
    return status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK;
}

QVariant decode(const PGresult *result, int row, int column)
{
    if (PQgetisnull(result, row, column))
        return QVariant();
    const char *text = PQgetvalue(result, row, column);
    const int length = PQgetlength(result, row, column);
    switch (PQftype(result, column)) {
    case kInt2Oid:
    case kInt4Oid:
    case kInt8Oid:
        return QVariant(QByteArray::fromRawData(text, length).toLongLong());
    case kFloat4Oid:
    case kFloat8Oid:
    case kNumericOid:
        return QVariant(QByteArray::fromRawData(text, length).toDouble());
    case kBoolOid:
        return QVariant(text[0] == 't');
    case kByteaOid: {
        size_t size = 0;
        unsigned char *bytes = PQunescapeBytea(reinterpret_cast<const unsigned char *>(text), &size);
        QByteArray out(reinterpret_cast<const char *>(bytes), qsizetype(size));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

// -- a list searched and sorted by the server: the grid's display, folding and order in SQL ----

// SearchFold in SQL: case, yeh and kaf, digits, line breaks; tatweel, vowel marks and
// zero-width non-joiners dropped.
QString foldSql(const QString &text)
{
    static const QString fromTo = [] {
        QString from = QString::fromUtf8("يىك۰۱۲۳۴۵۶۷۸۹٠١٢٣٤٥٦٧٨٩") + QStringLiteral("\t\n\r");
        QString to = QString::fromUtf8("ییک") + QStringLiteral("0123456789") + QStringLiteral("0123456789")
            + QStringLiteral("   ");
        from += QChar(0x0640);
        for (char16_t c = 0x064B; c <= 0x065F; ++c)
            from += QChar(c);
        from += QChar(0x0670);
        from += QChar(0x200C);
        return QStringLiteral("'%1', '%2'").arg(from, to);
    }();
    return QStringLiteral("translate(lower(%1), %2)").arg(text, fromTo);
}

const QString kNumberPattern = QStringLiteral("'^[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]+)?$'");

// The value as text, as the grid shows a value of that kind.
QString truthSql(const QString &asText)
{
    return QStringLiteral("CASE WHEN lower(trim(%1)) IN ('true', 'yes') THEN true WHEN trim(%1) ~ %2 "
                          "THEN trim(%1)::float8 <> 0 ELSE false END").arg(asText, kNumberPattern);
}

QString decimalSql(const QString &column, bool grouped)
{
    const QString pattern = grouped ? QStringLiteral("FM999,999,999,999,999,990.99")
                                    : QStringLiteral("FM999999999999999990.99");
    return QStringLiteral("rtrim(to_char(round((%1)::numeric, 2), '%2'), '.')").arg(column, pattern);
}

QString shownSql(const QString &column, TColumnKind kind)
{
    const QString asText = QStringLiteral("(%1)::text").arg(column);
    switch (kind) {
    case TColumnKind::Text:
    case TColumnKind::Integer:
        return asText;
    case TColumnKind::Number:
        return decimalSql(column, false);
    case TColumnKind::Money:
        return decimalSql(column, true);
    case TColumnKind::Date:
        return QStringLiteral("CASE WHEN %1 ~ '^[1-9][0-9]{7}$' THEN substr(%1, 1, 4) || '/' || substr(%1, 5, 2) "
                              "|| '/' || substr(%1, 7, 2) ELSE %1 END").arg(asText);
    case TColumnKind::YesNo:
        return QStringLiteral("CASE WHEN %1 THEN '%2' ELSE '' END").arg(truthSql(asText), QStringLiteral("\u2713"));
    }
    return asText;
}

// A pattern (for ~*) that finds in a text what finding the folded `word` in the folded text
// finds: each letter of the word also in the forms that fold to it, and the marks the folding
// drops allowed between the letters.
QString foldedPattern(const QString &word)
{
    static const QString dropped = QStringLiteral("[\u0640\u064B-\u065F\u0670\u200C]*");
    static const QString special = QStringLiteral("\\^$.|?*+()[]{}");
    QString pattern;
    for (qsizetype i = 0; i < word.size(); ++i) {
        const QChar c = word.at(i);
        if (i > 0)
            pattern += dropped;
        const int digit = DigitValue(c);
        if (digit >= 0)
            pattern += QStringLiteral("[%1%2%3]").arg(QChar(u'0' + digit), QChar(char16_t(0x06F0 + digit)),
                                                      QChar(char16_t(0x0660 + digit)));
        else if (c.unicode() == 0x06CC)
            pattern += QStringLiteral("[\u06CC\u064A\u0649]");
        else if (c.unicode() == 0x06A9)
            pattern += QStringLiteral("[\u06A9\u0643]");
        else if (special.contains(c))
            pattern += QLatin1Char('\\') + c;
        else
            pattern += c;
    }
    return pattern;
}

QString textLiteral(const QString &text)
{
    QString escaped = text;
    escaped.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + escaped + QLatin1Char('\'');
}

class PostgresConnection;

// A statement runs when it is first stepped, with the values bound by then; a statement run
// again (a bulk insert) is prepared on the server once.
class PostgresStatement : public DbStatement {
public:
    PostgresStatement(PGconn *conn, const QString &sql, int serial)
        : m_conn(conn), m_text(translate(sql)), m_name(QStringLiteral("rostival_s%1").arg(serial).toUtf8())
    {
        m_values.resize(m_text.parameterCount);
    }
    ~PostgresStatement() override
    {
        PQclear(m_result);
        if (m_prepared) {
            // The server keeps a prepared statement until it is released.
            PQclear(PQexec(m_conn, ("DEALLOCATE " + m_name).constData()));
        }
    }

    int parameterCount() const override { return m_text.parameterCount; }
    int parameterIndex(const QString &name) const override
    {
        QString key = name.toLower();
        if (key.startsWith(QLatin1Char(':')))
            key = key.mid(1);
        return m_text.named.value(key, 0);
    }

    void bind(int index, const QVariant &value) override
    {
        if (index < 1 || index > m_values.size())
            throw EDatabaseError(QStringLiteral("Parameter %1 out of range").arg(index));
        if (m_ran)
            reset();
        m_values[index - 1] = value;
    }

    bool step() override
    {
        if (!m_ran) {
            run();
            m_ran = true;
            m_row = -1;
        }
        if (!m_result)
            return false;
        if (m_row + 1 < PQntuples(m_result)) {
            ++m_row;
            return true;
        }
        return false;
    }

    // The columns are known once the statement has run (its first step).
    int columnCount() const override { return m_result ? PQnfields(m_result) : 0; }
    QString columnName(int column) const override
    {
        if (!m_result)
            return QString();
        const QString name = QString::fromUtf8(PQfname(m_result, column));
        const QString schemaName = canonical(name);
        if (schemaName != name)
            return schemaName;
        return m_text.spelling.value(name.toLower(), name);
    }
    QVariant value(int column) const override
    {
        if (!m_result || m_row < 0 || column < 0 || column >= PQnfields(m_result))
            return QVariant();
        return decode(m_result, m_row, column);
    }
    qint64 changes() const override { return m_changes; }
    void reset() override
    {
        PQclear(m_result);
        m_result = nullptr;
        m_ran = false;
        m_row = -1;
        m_changes = 0;
    }

protected:
    // Parameters travel as text (the server reads them by the type the statement gives them,
    // as the file engine does), byte arrays as binary.
    struct Wire {
        QVector<QByteArray> storage;
        QVector<const char *> values;
        QVector<int> lengths;
        QVector<int> formats;
        QVector<Oid> types;
    };

    Wire wire(bool typed) const
    {
        Wire w;
        const int n = int(m_values.size());
        w.storage.resize(n);
        w.values.resize(n);
        w.lengths.resize(n);
        w.formats.resize(n);
        w.types.resize(n);
        for (int i = 0; i < n; ++i) {
            const QVariant &v = m_values.at(i);
            Oid type = 0;
            if (!v.isValid() || v.isNull()) {
                w.values[i] = nullptr;
                w.types[i] = typed ? kTextOid : 0;
                continue;
            }
            switch (v.typeId()) {
            case QMetaType::Bool:
                w.storage[i] = v.toBool() ? "1" : "0";
                type = kInt4Oid;
                break;
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::Long:
            case QMetaType::LongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
            case QMetaType::ULong:
            case QMetaType::ULongLong:
                w.storage[i] = QByteArray::number(v.toLongLong());
                type = kInt8Oid;
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                w.storage[i] = QByteArray::number(v.toDouble(), 'g', 17);
                type = kFloat8Oid;
                break;
            case QMetaType::QByteArray:
                w.storage[i] = v.toByteArray();
                w.formats[i] = 1;
                type = kByteaOid;
                break;
            default:
                w.storage[i] = v.toString().toUtf8();
                type = kTextOid;
                break;
            }
            w.values[i] = w.storage[i].constData();
            w.lengths[i] = int(w.storage[i].size());
            // Untyped values take the type of the column they meet; bytes are always bytes.
            w.types[i] = (typed || type == kByteaOid) ? type : 0;
        }
        return w;
    }

    // A statement's first run goes in one round trip; one run again (a bulk insert) is
    // prepared on the server, so later runs send only their values.
    virtual void run()
    {
        PQclear(m_result);
        m_result = nullptr;
        PGresult *result = nullptr;
        if (m_runs++ == 0 && !m_prepared) {
            const QByteArray text = m_text.sql.toUtf8();
            Wire w = wire(m_typed);
            result = PQexecParams(m_conn, text.constData(), int(w.values.size()), w.types.constData(),
                                  w.values.constData(), w.lengths.constData(), w.formats.constData(), 0);
            if (!succeeded(result) && !m_typed
                && stateCode(PQresultErrorField(result, PG_DIAG_SQLSTATE)) == kIndeterminateType) {
                // "SELECT ?" and the like give the server nothing to read a type from: say it.
                PQclear(result);
                m_typed = true;
                w = wire(true);
                result = PQexecParams(m_conn, text.constData(), int(w.values.size()), w.types.constData(),
                                      w.values.constData(), w.lengths.constData(), w.formats.constData(), 0);
            }
        } else {
            if (!m_prepared)
                prepareOnServer();
            const Wire w = wire(m_typed);
            result = PQexecPrepared(m_conn, m_name.constData(), int(w.values.size()), w.values.constData(),
                                    w.lengths.constData(), w.formats.constData(), 0);
        }
        if (!succeeded(result))
            raiseResult(result, m_conn);
        m_result = result;
        m_changes = QByteArray(PQcmdTuples(result)).toLongLong();
    }

    void prepareOnServer()
    {
        const QByteArray text = m_text.sql.toUtf8();
        Wire w = wire(m_typed);
        PGresult *result = PQprepare(m_conn, m_name.constData(), text.constData(), int(w.types.size()),
                                     w.types.constData());
        if (!succeeded(result) && !m_typed
            && stateCode(PQresultErrorField(result, PG_DIAG_SQLSTATE)) == kIndeterminateType) {
            PQclear(result);
            m_typed = true;
            w = wire(true);
            result = PQprepare(m_conn, m_name.constData(), text.constData(), int(w.types.size()), w.types.constData());
        }
        if (!succeeded(result))
            raiseResult(result, m_conn);
        PQclear(result);
        m_prepared = true;
    }

    PGconn *m_conn;
    Translated m_text;
    QByteArray m_name;
    QVector<QVariant> m_values;
    PGresult *m_result = nullptr;
    bool m_prepared = false;
    bool m_typed = false;
    bool m_ran = false;
    int m_runs = 0;
    int m_row = -1;
    qint64 m_changes = 0;

    friend class PostgresCursor;
};

// A forward-only walk: the rows come from a server-side cursor in batches, so a walk over a
// large table never holds it whole in this program.
class PostgresCursor final : public PostgresStatement {
public:
    PostgresCursor(PGconn *conn, const QString &sql, int serial)
        : PostgresStatement(conn, sql, serial), m_cursor(QStringLiteral("rostival_c%1").arg(serial).toUtf8())
    {
    }
    ~PostgresCursor() override
    {
        if (m_open)
            PQclear(PQexec(m_conn, ("CLOSE " + m_cursor).constData()));
    }

    bool step() override
    {
        if (!m_ran) {
            declare();
            m_ran = true;
            fetch();
        }
        if (!m_result)
            return false;
        if (m_row + 1 < PQntuples(m_result)) {
            ++m_row;
            return true;
        }
        if (PQntuples(m_result) < kCursorBatch)
            return false;
        fetch();
        if (m_row + 1 < PQntuples(m_result)) {
            ++m_row;
            return true;
        }
        return false;
    }

private:
    void declare()
    {
        // Inside a transaction the cursor lives with it; outside one it is kept (WITH HOLD).
        const bool inTransaction = PQtransactionStatus(m_conn) == PQTRANS_INTRANS;
        const QByteArray text = "DECLARE " + m_cursor + " NO SCROLL CURSOR " + (inTransaction ? "" : "WITH HOLD ")
            + "FOR " + m_text.sql.toUtf8();
        Wire w = wire(false);
        PGresult *result = PQexecParams(m_conn, text.constData(), int(w.values.size()), w.types.constData(),
                                        w.values.constData(), w.lengths.constData(), w.formats.constData(), 0);
        if (!succeeded(result)) {
            const int code = stateCode(PQresultErrorField(result, PG_DIAG_SQLSTATE));
            if (code != kIndeterminateType)
                raiseResult(result, m_conn);
            PQclear(result);
            w = wire(true);
            result = PQexecParams(m_conn, text.constData(), int(w.values.size()), w.types.constData(),
                                  w.values.constData(), w.lengths.constData(), w.formats.constData(), 0);
            if (!succeeded(result))
                raiseResult(result, m_conn);
        }
        PQclear(result);
        m_open = true;
    }

    void fetch()
    {
        PQclear(m_result);
        m_result = nullptr;
        m_row = -1;
        const QByteArray text = "FETCH " + QByteArray::number(kCursorBatch) + " FROM " + m_cursor;
        PGresult *result = PQexec(m_conn, text.constData());
        if (!succeeded(result))
            raiseResult(result, m_conn);
        m_result = result;
    }

    QByteArray m_cursor;
    bool m_open = false;
};

class PostgresConnection final : public DbConnection {
public:
    explicit PostgresConnection(PGconn *conn) : m_conn(conn) {}
    ~PostgresConnection() override { PQfinish(m_conn); }

    DatabaseSettings::Backend backend() const override { return DatabaseSettings::Backend::PostgreSql; }

    std::unique_ptr<DbStatement> prepare(const QString &sql) override
    {
        return std::make_unique<PostgresStatement>(m_conn, sql, ++m_serial);
    }

    std::unique_ptr<DbStatement> prepareCursor(const QString &sql) override
    {
        return std::make_unique<PostgresCursor>(m_conn, sql, ++m_serial);
    }

    void execute(const QString &sql) override
    {
        const QByteArray text = translate(sql).sql.toUtf8();
        PGresult *result = PQexec(m_conn, text.constData());
        if (!succeeded(result))
            raiseResult(result, m_conn);
        PQclear(result);
    }

    // Runs a statement of the data module's own with text parameters; the caller clears it.
    PGresult *runText(const QString &sql, const QStringList &params)
    {
        QVector<QByteArray> storage;
        QVector<const char *> values;
        for (const QString &p : params)
            storage << p.toUtf8();
        for (const QByteArray &b : storage)
            values << b.constData();
        PGresult *result = PQexecParams(m_conn, sql.toUtf8().constData(), int(values.size()), nullptr,
                                        values.constData(), nullptr, nullptr, 0);
        if (!succeeded(result))
            raiseResult(result, m_conn);
        return result;
    }

    QVariant scalarText(const QString &sql, const QStringList &params = {})
    {
        PGresult *result = runText(sql, params);
        QVariant v = PQntuples(result) > 0 && PQnfields(result) > 0 ? decode(result, 0, 0) : QVariant();
        PQclear(result);
        return v;
    }

    QStringList column(const QString &sql, const QStringList &params = {})
    {
        PGresult *result = runText(sql, params);
        QStringList out;
        for (int r = 0; r < PQntuples(result); ++r)
            out << QString::fromUtf8(PQgetvalue(result, r, 0));
        PQclear(result);
        return out;
    }

    QVariant lastInsertKey(const QString &table, const QString &keyColumn) override
    {
        return scalarText(QStringLiteral("SELECT currval(pg_get_serial_sequence($1, $2))"),
                          {table.toLower(), keyColumn.toLower()});
    }

    void syncKeyGenerators() override
    {
        for (const TableDef &table : SchemaTables()) {
            const ColumnDef *key = table.autoNumber();
            if (!key)
                continue;
            const QString t = table.name.toLower();
            const QString c = key->name.toLower();
            execute(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', '%2'), "
                                   "COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)").arg(t, c));
        }
    }

    QStringList primaryKey(const QString &table) override
    {
        QStringList keys = column(QStringLiteral(
            "SELECT a.attname FROM pg_index i JOIN pg_attribute a ON a.attrelid = i.indrelid "
            "AND a.attnum = ANY(i.indkey) WHERE i.indrelid = $1::regclass AND i.indisprimary"),
            {table.toLower()});
        for (QString &k : keys)
            k = canonical(k);
        return keys;
    }

    QStringList tableNames() override
    {
        QStringList names = column(QStringLiteral(
            "SELECT table_name FROM information_schema.tables WHERE table_schema = current_schema() "
            "AND table_type = 'BASE TABLE' AND table_name <> 'rostival_schema' ORDER BY table_name"));
        for (QString &n : names)
            n = canonical(n);
        return names;
    }

    QStringList columnNames(const QString &table) override
    {
        QStringList names = column(QStringLiteral(
            "SELECT column_name FROM information_schema.columns WHERE table_schema = current_schema() "
            "AND table_name = $1 ORDER BY ordinal_position"), {table.toLower()});
        for (QString &n : names)
            n = canonical(n);
        return names;
    }

    bool isUniqueViolation(int engineCode) const override { return engineCode == kUniqueViolation; }

    QString quoteName(const QString &name) const override { return serverName(name); }

    QString gridSearchCondition(const QVector<QPair<QString, TColumnKind>> &columns,
                                const QStringList &words) const override
    {
        // Each word in one of the columns; the columns of numbers (typed so on the server) are
        // looked at only for a word that could stand in a number's text.
        static const QRegularExpression numberText(QStringLiteral("^[0-9,.+/e\u2713-]+$"));
        QStringList conditions;
        for (const QString &word : words) {
            const bool numeric = numberText.match(word).hasMatch();
            const QString literal = textLiteral(word);
            QStringList any;
            for (const auto &[column, kind] : columns) {
                const bool number = kind == TColumnKind::Money || kind == TColumnKind::Number || kind == TColumnKind::YesNo;
                if (number && !numeric)
                    continue;
                // Text as stored: a pattern of the word's folded forms, so the server folds
                // nothing row by row.
                if (kind == TColumnKind::Text)
                    any << QStringLiteral("(%1)::text ~* %2").arg(column, textLiteral(foldedPattern(word)));
                else
                    any << QStringLiteral("strpos(%1, %2) > 0").arg(foldSql(shownSql(column, kind)), literal);
                // Money and numbers also as plain digits.
                if (kind == TColumnKind::Money || kind == TColumnKind::Number)
                    any << QStringLiteral("strpos(CASE WHEN (%1)::numeric = trunc((%1)::numeric) "
                                          "THEN trunc((%1)::numeric)::text "
                                          "ELSE to_char(round((%1)::numeric, 2), 'FM999999999999999990.00') END, %2) > 0")
                               .arg(column, literal);
            }
            conditions << (any.isEmpty() ? QStringLiteral("false") : QLatin1Char('(') + any.join(QStringLiteral(" OR ")) + QLatin1Char(')'));
        }
        return conditions.isEmpty() ? QStringLiteral("true") : conditions.join(QStringLiteral(" AND "));
    }

    QString gridSortKey(const QString &column, TColumnKind kind) const override
    {
        const QString asText = QStringLiteral("(%1)::text").arg(column);
        if (kind == TColumnKind::YesNo)
            return QStringLiteral("CASE WHEN %1 THEN 1 ELSE 0 END").arg(truthSql(asText));
        if (IsNumericGridKind(kind))
            return QStringLiteral("CASE WHEN %1 = 'true' THEN 1 WHEN %1 = 'false' THEN 0 WHEN trim(%1) ~ %2 "
                                  "THEN trim(%1)::float8 END").arg(asText, kNumberPattern);
        const QString key = foldSql(QStringLiteral("NULLIF(%1, '')").arg(shownSql(column, kind)));
        return m_gridCollation ? QStringLiteral("(%1) COLLATE rostival_fa").arg(key) : key;
    }

    QString gridShapedSql(const QString &sql, const QString &condition, const QString &orderKey,
                          bool descending) const override
    {
        const QString where = condition.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condition;
        if (orderKey.isEmpty())
            return QStringLiteral("SELECT * FROM (%1) rostival_grid%2").arg(sql, where);
        // A subquery with its own ORDER BY is sorted before it is numbered.
        return QStringLiteral("SELECT * FROM (SELECT rostival_grid.*, ROW_NUMBER() OVER () AS rostival_grid_rn "
                              "FROM (%1) rostival_grid%2) rostival_grid ORDER BY %3 %4, rostival_grid_rn")
            .arg(sql, where, orderKey,
                 descending ? QStringLiteral("DESC NULLS LAST") : QStringLiteral("ASC NULLS FIRST"));
    }

    // The Persian order of the lists: the server's ICU collation for Persian, digits as
    // numbers, letter case ignored, as the program's own collation does on the file.
    void prepareGridCollation()
    {
        PGresult *created = PQexec(m_conn, "CREATE COLLATION IF NOT EXISTS rostival_fa (provider = icu, "
                                           "locale = 'fa-IR-u-kk-kn-ks-level2', deterministic = false)");
        m_gridCollation = PQresultStatus(created) == PGRES_COMMAND_OK;
        PQclear(created);
        if (!m_gridCollation) {
            // Made by another user of the database, or no right to make it.
            PGresult *found = PQexec(m_conn, "SELECT 1 FROM pg_collation WHERE collname = 'rostival_fa' "
                                             "AND pg_collation_is_visible(oid)");
            m_gridCollation = PQresultStatus(found) == PGRES_TUPLES_OK && PQntuples(found) > 0;
            PQclear(found);
        }
    }

    static QString declaredType(const ColumnDef &c)
    {
        switch (c.type) {
        case ColumnType::AutoNumber: return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY");
        case ColumnType::LongInteger: return QStringLiteral("integer");
        case ColumnType::Amount: return QStringLiteral("bigint");
        case ColumnType::Integer: return QStringLiteral("smallint");
        case ColumnType::Text: return QStringLiteral("varchar(%1)").arg(c.size);
        case ColumnType::Memo: return QStringLiteral("text");
        case ColumnType::YesNo: return QStringLiteral("boolean NOT NULL DEFAULT false");
        case ColumnType::Double: return QStringLiteral("double precision");
        case ColumnType::Currency: return QStringLiteral("numeric(19,4)");
        case ColumnType::OleObject: return QStringLiteral("bytea");
        }
        return QStringLiteral("text");
    }

    QString createTableSql(const TableDef &table) const override
    {
        QStringList parts;
        for (const ColumnDef &c : table.columns)
            parts << serverName(c.name) + QLatin1Char(' ') + declaredType(c);
        const QStringList key = table.keyColumns();
        if (!key.isEmpty()) {
            QStringList keyList;
            for (const QString &k : key)
                keyList << serverName(k);
            parts << QStringLiteral("PRIMARY KEY (%1)").arg(keyList.join(QLatin1String(", ")));
        }
        return QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(serverName(table.name), parts.join(QLatin1String(",\n  ")));
    }

    QString addColumnSql(const TableDef &table, const ColumnDef &column) const override
    {
        ColumnDef added = column;
        if (added.type == ColumnType::AutoNumber)
            added.type = ColumnType::LongInteger;
        return QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3")
            .arg(serverName(table.name), serverName(added.name), declaredType(added));
    }

    QString beginSql() const override { return QStringLiteral("BEGIN"); }

    QString beginReadSnapshotSql() const override
    {
        return QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
    }

    // The server keeps its own pages sound; what can go wrong here is a rule that no longer
    // holds: a constraint left unchecked or an index left unusable (an interrupted build).
    QStringList integrityProblems(bool) override
    {
        QStringList problems;
        for (const QString &name : column(QStringLiteral(
                 "SELECT conrelid::regclass::text || '.' || conname FROM pg_constraint "
                 "WHERE connamespace = current_schema()::regnamespace AND NOT convalidated ORDER BY 1")))
            problems << QStringLiteral("constraint %1 is not validated").arg(name);
        for (const QString &name : column(QStringLiteral(
                 "SELECT i.indexrelid::regclass::text FROM pg_index i JOIN pg_class c ON c.oid = i.indrelid "
                 "WHERE c.relnamespace = current_schema()::regnamespace AND NOT (i.indisvalid AND i.indisready) "
                 "ORDER BY 1")))
            problems << QStringLiteral("index %1 is not usable").arg(name);
        return problems;
    }

    // A transaction-scoped advisory lock: released by the server at COMMIT or ROLLBACK, and
    // when the connection is lost.
    void lockForTransaction(qint64 key) override
    {
        PGresult *result = runText(QStringLiteral("SELECT pg_advisory_xact_lock($1::bigint)"), {QString::number(key)});
        PQclear(result);
    }

    QString nullSafeEqual(const QString &left, const QString &right) const override
    {
        return left + QStringLiteral(" IS NOT DISTINCT FROM ") + right;
    }

    int schemaVersion() override
    {
        const QVariant exists = scalarText(QStringLiteral("SELECT to_regclass('rostival_schema') IS NOT NULL"));
        if (!exists.toBool())
            return 0;
        return scalarText(QStringLiteral("SELECT version FROM rostival_schema")).toInt();
    }

    void setSchemaVersion(int version) override
    {
        execute(QStringLiteral("CREATE TABLE IF NOT EXISTS rostival_schema (version integer NOT NULL)"));
        execute(QStringLiteral("DELETE FROM rostival_schema"));
        execute(QStringLiteral("INSERT INTO rostival_schema (version) VALUES (%1)").arg(version));
    }

    QString createSessionTableSql(const TableDef &table) const override
    {
        // A temporary table of the same name comes first in the server's search path, so this
        // session's rows are its own and vanish when it ends.
        return createTableSql(table).replace(QStringLiteral("CREATE TABLE"), QStringLiteral("CREATE TEMPORARY TABLE"));
    }

private:
    PGconn *m_conn;
    int m_serial = 0;
    bool m_gridCollation = false;
};

} // namespace

std::unique_ptr<DbConnection> OpenPostgres(const DatabaseSettings &settings, bool)
{
    const QByteArray host = settings.host.toUtf8();
    const QByteArray port = QByteArray::number(settings.port);
    const QByteArray name = settings.name.toUtf8();
    const QByteArray user = settings.user.toUtf8();
    const QByteArray password = settings.password.toUtf8();
    const QByteArray sslMode = (settings.sslMode.isEmpty() ? QStringLiteral("prefer") : settings.sslMode).toUtf8();
    QVector<const char *> keys;
    QVector<const char *> values;
    auto add = [&](const char *key, const QByteArray &value) {
        if (value.isEmpty())
            return;
        keys << key;
        values << value.constData();
    };
    add("host", host);
    add("port", port);
    add("dbname", name);
    add("user", user);
    add("password", password);
    add("sslmode", sslMode);
    add("client_encoding", QByteArrayLiteral("UTF8"));
    add("application_name", QByteArrayLiteral("Rostival"));
    add("connect_timeout", QByteArrayLiteral("10"));
    keys << nullptr;
    values << nullptr;

    PGconn *conn = PQconnectdbParams(keys.constData(), values.constData(), 0);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        // The server's own words, without the password (libpq never repeats it).
        const QString reason = conn ? QString::fromUtf8(PQerrorMessage(conn)).trimmed() : QStringLiteral("out of memory");
        PQfinish(conn);
        throw EDatabaseError(QStringLiteral("Cannot connect to %1: %2").arg(settings.describe(), reason));
    }
    PQclear(PQexec(conn, "SET client_min_messages = warning"));
    auto connection = std::make_unique<PostgresConnection>(conn);
    connection->prepareGridCollation();
    return connection;
}
