// The embedded engine: one encrypted SQLCipher file on this computer.
#include "app/core/Connection.h"
#include "app/core/EngineConnections.h"
#include "app/core/FileUse.h"
#include "app/core/Home.h"
#include "common/Errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <sqlite3.h>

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
                            "PRAGMA foreign_keys = OFF"}) {
        rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            const QString error = QString::fromUtf8(sqlite3_errmsg(db));
            sqlite3_close(db);
            throw EDatabaseError(error, rc);
        }
    }
    auto connection = std::make_unique<SqlCipherConnection>(db, std::move(use));
    if (previousKey)
        connection->setOpenedWithPreviousKey();
    return connection;
}
