#include "app/core/DataModule.h"

#include "app/core/Schema.h"
#include "common/Convert.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sqlite3.h>

TDM *DM = nullptr;

namespace {

const char *const kRowIdColumn = "__rowid__";

// Writes and reads wait this long for another program that holds the file.
constexpr int kBusyTimeoutMs = 3000;

// "DELETE * FROM T" is the statement the windows send to empty a table.
QString normaliseSql(const QString &sql)
{
    static const QRegularExpression deleteStar(QStringLiteral(R"(^\s*DELETE\s+\*\s+FROM\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    out.replace(deleteStar, QStringLiteral("DELETE FROM"));
    return out;
}

// The table of a "SELECT * FROM T [WHERE ...] [ORDER BY ...]" query, which may be edited.
QString editableTableOf(const QString &sql)
{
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

QString quoted(const QString &name)
{
    QString escaped = name;
    escaped.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QVariant columnValue(sqlite3_stmt *stmt, int column)
{
    switch (sqlite3_column_type(stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(stmt, column)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(stmt, column));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, column)),
                                          sqlite3_column_bytes(stmt, column)));
    case SQLITE_BLOB: {
        const void *data = sqlite3_column_blob(stmt, column);
        return QVariant(QByteArray(static_cast<const char *>(data), sqlite3_column_bytes(stmt, column)));
    }
    default:
        return QVariant();
    }
}

// Owns one prepared statement for the length of a call.
class Statement {
public:
    Statement(TDM &dm, sqlite3 *db, const QString &sql) : m_dm(dm), m_db(db)
    {
        const QByteArray text = sql.toUtf8();
        const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &m_stmt, nullptr);
        if (rc != SQLITE_OK)
            m_dm.raise(rc);
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    sqlite3_stmt *get() const { return m_stmt; }

    void bind(int index, const QVariant &value)
    {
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
            m_dm.raise(rc);
    }

    void bindAll(const QVector<QPair<QString, QVariant>> &named, const QVector<QVariant> &positional)
    {
        for (int i = 0; i < positional.size(); ++i)
            bind(i + 1, positional.at(i));
        for (const auto &[name, value] : named) {
            const QByteArray key = (name.startsWith(QLatin1Char(':')) ? name : QLatin1Char(':') + name).toUtf8();
            const int index = sqlite3_bind_parameter_index(m_stmt, key.constData());
            if (index == 0)
                throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
            bind(index, value);
        }
    }

    // SQLITE_ROW or SQLITE_DONE; anything else raises.
    int step()
    {
        const int rc = sqlite3_step(m_stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            m_dm.raise(rc);
        return rc;
    }

private:
    TDM &m_dm;
    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// TQuery

TQuery::TQuery(TDM &dm) : m_dm(dm) {}
TQuery::~TQuery() = default;

void TQuery::setSql(const QString &sql)
{
    close();
    m_sql = sql;
    m_named.clear();
    m_positional.clear();
}

void TQuery::bindValue(const QString &name, const QVariant &value)
{
    for (auto &entry : m_named) {
        if (entry.first == name) {
            entry.second = value;
            return;
        }
    }
    m_named.push_back({name, value});
}

void TQuery::addBindValue(const QVariant &value) { m_positional.push_back(value); }

void TQuery::clear() { setSql(QString()); }

void TQuery::close()
{
    ++m_generation;
    m_state = State::Inactive;
    m_fields.clear();
    m_fieldIndex.clear();
    m_rows.clear();
    m_rowids.clear();
    m_pos = 0;
    m_eof = m_bof = true;
    m_table.clear();
    m_buffer.clear();
    m_changed.clear();
}

void TQuery::open()
{
    close();
    sqlite3 *db = m_dm.connection();

    QString sql = normaliseSql(m_sql);
    const QString table = editableTableOf(sql);
    if (!table.isEmpty()) {
        static const QRegularExpression selectStar(QStringLiteral(R"(^\s*SELECT\s+\*)"),
                                                   QRegularExpression::CaseInsensitiveOption);
        sql.replace(selectStar, QStringLiteral("SELECT _rowid_ AS %1, *").arg(QLatin1String(kRowIdColumn)));
    }

    Statement stmt(m_dm, db, sql);
    stmt.bindAll(m_named, m_positional);

    const int columns = sqlite3_column_count(stmt.get());
    const int first = table.isEmpty() ? 0 : 1;
    for (int c = first; c < columns; ++c) {
        QString name = QString::fromUtf8(sqlite3_column_name(stmt.get(), c));
        // A join may return two columns of one name: the second is reached as name_1.
        QString unique = name;
        for (int n = 1; m_fieldIndex.contains(unique.toLower()); ++n)
            unique = name + QStringLiteral("_%1").arg(n);
        m_fieldIndex.insert(unique.toLower(), int(m_fields.size()));
        m_fields << unique;
    }

    while (stmt.step() == SQLITE_ROW) {
        QVector<QVariant> row;
        row.reserve(columns - first);
        for (int c = first; c < columns; ++c)
            row.push_back(columnValue(stmt.get(), c));
        m_rows.push_back(std::move(row));
        if (first)
            m_rowids.push_back(sqlite3_column_int64(stmt.get(), 0));
    }

    m_table = table;
    m_state = State::Browse;
    ++m_generation;
    m_pos = 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

int TQuery::execSql()
{
    close();
    sqlite3 *db = m_dm.connection();
    Statement stmt(m_dm, db, normaliseSql(m_sql));
    stmt.bindAll(m_named, m_positional);
    while (stmt.step() == SQLITE_ROW) {
    }
    return sqlite3_changes(db);
}

void TQuery::requireOpen(const char *what) const
{
    if (m_state == State::Inactive)
        throw EDatabaseError(QStringLiteral("%1: cannot perform this operation on a closed dataset")
                                 .arg(QLatin1String(what)));
}

void TQuery::requireEditable(const char *what) const
{
    requireOpen(what);
    if (m_table.isEmpty())
        throw EDatabaseError(QStringLiteral("%1: the query does not select all columns of one table")
                                 .arg(QLatin1String(what)));
}

void TQuery::setPosition(int pos)
{
    m_pos = pos;
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
}

void TQuery::first()
{
    requireOpen("First");
    m_pos = 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
}

void TQuery::next()
{
    requireOpen("Next");
    if (m_pos + 1 < m_rows.size()) {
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
    m_pos = m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
}

bool TQuery::moveTo(int recNo)
{
    requireOpen("RecNo");
    if (recNo < 1 || recNo > m_rows.size())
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
    if (m_state == State::Insert || m_state == State::Edit)
        return m_buffer.at(column);
    if (m_rows.isEmpty())
        return QVariant();
    return m_rows.at(m_pos).at(column);
}

QVariant TQuery::value(const QString &field) const { return value(checkedField(field)); }

QVariant TQuery::valueAt(int recNo, int column) const
{
    if (recNo < 1 || recNo > m_rows.size() || column < 0 || column >= m_fields.size())
        return QVariant();
    return m_rows.at(recNo - 1).at(column);
}

bool TQuery::isNull(const QString &field) const
{
    const QVariant v = value(field);
    return !v.isValid() || v.isNull();
}

QString TQuery::asString(const QString &field) const
{
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return QString::number(v.toDouble(), 'g', 15);
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    return v.toString();
}

qint64 TQuery::asInteger(const QString &field) const
{
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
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
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v.toString()));
        return n;
    }
    }
}

double TQuery::asFloat(const QString &field) const
{
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return 0.0;
    if (v.typeId() == QMetaType::QString)
        return StrToFloat(v.toString());
    return v.toDouble();
}

bool TQuery::asBoolean(const QString &field) const
{
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return false;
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

QByteArray TQuery::asBytes(const QString &field) const
{
    const QVariant v = value(field);
    if (!v.isValid() || v.isNull())
        return QByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    return v.toByteArray();
}

void TQuery::append()
{
    requireEditable("Append");
    if (m_state != State::Browse)
        cancel();
    m_buffer = QVector<QVariant>(m_fields.size());
    m_changed = QVector<bool>(m_fields.size(), false);
    m_state = State::Insert;
}

void TQuery::edit()
{
    requireEditable("Edit");
    if (m_rows.isEmpty())
        throw EDatabaseError(QStringLiteral("Edit: the dataset is empty"));
    if (m_state == State::Edit)
        return;
    m_buffer = m_rows.at(m_pos);
    m_changed = QVector<bool>(m_fields.size(), false);
    m_state = State::Edit;
}

void TQuery::setValue(const QString &field, const QVariant &value)
{
    const int index = checkedField(field);
    if (m_state != State::Insert && m_state != State::Edit)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    QVariant stored = value;
    if (value.typeId() == QMetaType::Bool)
        stored = QVariant(qlonglong(value.toBool() ? 1 : 0));
    m_buffer[index] = stored;
    m_changed[index] = true;
}

QVector<QVariant> TQuery::fetchRow(qint64 rowid)
{
    sqlite3 *db = m_dm.connection();
    Statement stmt(m_dm, db, QStringLiteral("SELECT * FROM %1 WHERE _rowid_ = ?").arg(quoted(m_table)));
    stmt.bind(1, rowid);
    QVector<QVariant> row;
    if (stmt.step() != SQLITE_ROW)
        return row;
    const int columns = sqlite3_column_count(stmt.get());
    // The visible columns of the query are the table's columns in table order.
    for (int c = 0; c < columns && c < m_fields.size(); ++c)
        row.push_back(columnValue(stmt.get(), c));
    while (row.size() < m_fields.size())
        row.push_back(QVariant());
    return row;
}

void TQuery::post()
{
    requireEditable("Post");
    sqlite3 *db = m_dm.connection();
    // A text longer than its column is cut to the column's width when stored.
    if (const TableDef *def = FindTable(m_table)) {
        for (const ColumnDef &column : def->columns) {
            if (column.type != ColumnType::Text)
                continue;
            const int index = fieldIndex(column.name);
            if (index >= 0 && m_changed.value(index) && m_buffer.at(index).typeId() == QMetaType::QString
                && m_buffer.at(index).toString().size() > column.size)
                m_buffer[index] = m_buffer.at(index).toString().left(column.size);
        }
    }
    if (m_state == State::Insert) {
        QStringList columns;
        QStringList marks;
        QVector<QVariant> values;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (!m_changed.at(i))
                continue;
            columns << quoted(m_fields.at(i));
            marks << QStringLiteral("?");
            values << m_buffer.at(i);
        }
        const QString sql = columns.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoted(m_table))
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(quoted(m_table), columns.join(QLatin1String(", ")), marks.join(QLatin1String(", ")));
        Statement stmt(m_dm, db, sql);
        for (int i = 0; i < values.size(); ++i)
            stmt.bind(i + 1, values.at(i));
        stmt.step();
        const qint64 rowid = sqlite3_last_insert_rowid(db);
        m_rows.push_back(fetchRow(rowid));
        m_rowids.push_back(rowid);
        m_pos = int(m_rows.size()) - 1;
    } else if (m_state == State::Edit) {
        QStringList sets;
        QVector<QVariant> values;
        for (int i = 0; i < m_fields.size(); ++i) {
            if (!m_changed.at(i))
                continue;
            sets << quoted(m_fields.at(i)) + QStringLiteral(" = ?");
            values << m_buffer.at(i);
        }
        if (!sets.isEmpty()) {
            Statement stmt(m_dm, db, QStringLiteral("UPDATE %1 SET %2 WHERE _rowid_ = ?")
                                         .arg(quoted(m_table), sets.join(QLatin1String(", "))));
            for (int i = 0; i < values.size(); ++i)
                stmt.bind(i + 1, values.at(i));
            stmt.bind(int(values.size()) + 1, m_rowids.at(m_pos));
            stmt.step();
            m_rows[m_pos] = fetchRow(m_rowids.at(m_pos));
        }
    } else {
        return;
    }
    m_state = State::Browse;
    ++m_generation;
    m_buffer.clear();
    m_changed.clear();
    m_eof = m_bof = false;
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
    if (m_rows.isEmpty())
        throw EDatabaseError(QStringLiteral("Delete: the dataset is empty"));
    cancel();
    sqlite3 *db = m_dm.connection();
    Statement stmt(m_dm, db, QStringLiteral("DELETE FROM %1 WHERE _rowid_ = ?").arg(quoted(m_table)));
    stmt.bind(1, m_rowids.at(m_pos));
    stmt.step();
    m_rows.removeAt(m_pos);
    m_rowids.removeAt(m_pos);
    ++m_generation;
    if (m_pos >= m_rows.size())
        m_pos = qMax(0, int(m_rows.size()) - 1);
    m_eof = m_rows.isEmpty();
    m_bof = m_rows.isEmpty();
}

// ---------------------------------------------------------------------------------------------
// TDM

TDM::TDM(QString databasePath, QString password)
    : m_path(std::move(databasePath)), m_password(std::move(password)), m_qry1(*this), m_qryUserAccess(*this)
{
    if (!DM)
        DM = this;
}

TDM::~TDM()
{
    closeConnection();
    if (DM == this)
        DM = nullptr;
}

sqlite3 *TDM::openKeyed(const QString &path, const QString &password, bool create, QString *error)
{
    auto fail = [&](sqlite3 *db, const QString &message) -> sqlite3 * {
        if (error)
            *error = message;
        sqlite3_close(db);
        return nullptr;
    };

    // The engine would make an empty file for a missing one on some platforms; a missing
    // database is an error, never a fresh start.
    if (!create && !QFileInfo::exists(path))
        return fail(nullptr, QStringLiteral("Could not find file '%1'.").arg(QDir::toNativeSeparators(path)));

    sqlite3 *db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0);
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK)
        return fail(db, QStringLiteral("%1: '%2'").arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)),
                                                        QDir::toNativeSeparators(path)));

    const QByteArray key = password.toUtf8();
    rc = sqlite3_key(db, key.constData(), int(key.size()));
    if (rc != SQLITE_OK)
        return fail(db, QString::fromUtf8(sqlite3_errmsg(db)));
    sqlite3_busy_timeout(db, kBusyTimeoutMs);

    // The first read proves the key: a wrong key, a plain file and random bytes all fail here.
    // Then: a rollback journal that is deleted on commit, and a full sync of every commit, so
    // a crash or power cut leaves either the old or the new state, never a torn file.
    for (const char *sql : {"SELECT count(*) FROM sqlite_master",
                            "PRAGMA journal_mode = DELETE",
                            "PRAGMA synchronous = FULL",
                            "PRAGMA cell_size_check = ON",
                            "PRAGMA foreign_keys = OFF"}) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            return fail(db, QString::fromUtf8(sqlite3_errmsg(db)));
    }
    return db;
}

bool TDM::DataModuleCreate()
{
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

sqlite3 *TDM::connection()
{
    if (m_db)
        return m_db;
    QString error;
    m_db = openKeyed(m_path, m_password, false, &error);
    if (!m_db) {
        m_lastError = error;
        throw EDatabaseError(error);
    }
    return m_db;
}

void TDM::closeConnection()
{
    m_qry1.close();
    m_qryUserAccess.close();
    if (m_db) {
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

void TDM::raise(int rc, const QString &context) const
{
    QString message = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString::fromUtf8(sqlite3_errstr(rc));
    if (!context.isEmpty())
        message = context + QStringLiteral(": ") + message;
    throw EDatabaseError(message, rc);
}

void TDM::createDatabase(const QString &path, const QString &password)
{
    if (QFileInfo::exists(path))
        throw EDatabaseError(QStringLiteral("The database '%1' exists already.").arg(QDir::toNativeSeparators(path)));
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        throw EDatabaseError(QStringLiteral("Cannot create the folder of '%1'.").arg(QDir::toNativeSeparators(path)));

    // Built under a temporary name and renamed when complete, so an interrupted creation never
    // leaves a half-made database behind.
    const QString building = path + QStringLiteral(".creating");
    QFile::remove(building);
    QString error;
    sqlite3 *db = openKeyed(building, password, true, &error);
    if (!db)
        throw EDatabaseError(error);

    QStringList statements;
    statements << QStringLiteral("BEGIN");
    for (const TableDef &table : SchemaTables())
        statements << CreateTableSql(table);
    statements << InitialRowsSql();
    statements << QStringLiteral("PRAGMA user_version = 1") << QStringLiteral("COMMIT");

    for (const QString &sql : statements) {
        const int rc = sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_close(db);
            QFile::remove(building);
            throw EDatabaseError(error, rc);
        }
    }
    sqlite3_close(db);
    if (!QFile::rename(building, path)) {
        QFile::remove(building);
        throw EDatabaseError(QStringLiteral("Cannot create '%1'.").arg(QDir::toNativeSeparators(path)));
    }
}

void TDM::transaction(const std::function<void()> &work)
{
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        work();
    } catch (...) {
        if (m_db)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
    exec(QStringLiteral("COMMIT"));
}

int TDM::exec(const QString &sql, const QVariantList &params)
{
    sqlite3 *db = connection();
    Statement stmt(*this, db, normaliseSql(sql));
    stmt.bindAll({}, QVector<QVariant>(params.begin(), params.end()));
    while (stmt.step() == SQLITE_ROW) {
    }
    return sqlite3_changes(db);
}

QVariant TDM::scalar(const QString &sql, const QVariantList &params)
{
    sqlite3 *db = connection();
    Statement stmt(*this, db, sql);
    stmt.bindAll({}, QVector<QVariant>(params.begin(), params.end()));
    if (stmt.step() != SQLITE_ROW || sqlite3_column_count(stmt.get()) == 0)
        return QVariant();
    return columnValue(stmt.get(), 0);
}

QStringList TDM::tableNames()
{
    QStringList names;
    sqlite3 *db = connection();
    Statement stmt(*this, db, QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name"));
    while (stmt.step() == SQLITE_ROW)
        names << columnValue(stmt.get(), 0).toString();
    return names;
}

QStringList TDM::columnNames(const QString &table)
{
    QStringList names;
    sqlite3 *db = connection();
    Statement stmt(*this, db, QStringLiteral("PRAGMA table_info(%1)").arg(quoted(table)));
    while (stmt.step() == SQLITE_ROW)
        names << columnValue(stmt.get(), 1).toString();
    return names;
}

// ---------------------------------------------------------------------------------------------

void ResetDataset(TQuery &query)
{
    const int remembered = query.isOpen() ? query.recNo() : 0;
    query.close();
    query.open();
    if (query.isEmpty() || remembered <= 1)
        return;
    query.moveTo(qMin(remembered, query.recordCount()));
}
