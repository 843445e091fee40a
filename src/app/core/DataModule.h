#pragma once
// The data module: the one connection to the database (the encrypted file or the office
// server), the shared scratch query Qry1, the static result sets every window reads
// through, the forward-only walk and the bulk insert for volume work, and transactions.
#include "app/core/DatabaseSettings.h"
#include "app/core/GridText.h"
#include "common/Errors.h"

#include <QObject>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

class TDM;
class DbConnection;
class DbStatement;
struct TableDef;

// A row that no longer exists when it is edited or deleted (another window or another
// computer deleted it meanwhile).
class ERecordGone : public EDatabaseError {
public:
    ERecordGone();
};

// A row that another window or computer changed after it was read: the edit is refused
// and the query holds the row as it now stands.
class ERecordChanged : public EDatabaseError {
public:
    ERecordChanged();
};

// A row refused by one of the schema's one-row rules (a unique index), with that rule's
// message: the same refusal a window gives when its own check finds the duplicate.
class EDuplicateRow : public EDatabaseError {
public:
    explicit EDuplicateRow(const QString &message) : EDatabaseError(message) {}
};

// Tells views over a query that its rows changed (open, close, post, delete).
class TRow;

class TQuerySignals : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void changed();
};

// How a list wants the rows of its query: only those in which every word of its search
// stands in one of the searched columns as the list shows them (folded as the search box
// folds), ordered by one column as the list orders it, ties in the query's own order. The
// database does it, so a searched or sorted list still reads only the rows it shows.
struct TGridShape {
    QVector<QPair<QString, TColumnKind>> searched; // fields of the query and how they show
    QStringList words;                             // folded words; none: every row
    QString sortField;                             // empty: the query's own order
    TColumnKind sortKind = TColumnKind::Text;
    bool descending = false;

    bool isEmpty() const { return words.isEmpty() && sortField.isEmpty(); }
    bool operator==(const TGridShape &other) const = default;
};

// A static, client-side result set (the row count is known as soon as it is open) with
// first/next/move-to-row navigation, typed column access by name, and append / edit /
// delete of rows when it selects all columns of one table ("SELECT * FROM T ..."); rows are
// edited and deleted by the table's key column.
//
// A paged query (setPaged, what a list grid makes of the query it shows) reads only its
// first rows on open and counts the rest with COUNT(*); the following rows are read when
// something moves to or reads them, in growing pages, each a fresh statement that has the
// engine skip the rows already held (no statement stays open between pages, so the file is
// never kept locked). A row far past those held (the last one) is read with the page around
// it alone. Appending, editing or deleting reads the rest first. A paged query sees rows as
// they stand when each page is read: re-open it after changing what it selects.
class TQuery {
public:
    enum class State { Inactive, Browse, Insert, Edit };

    explicit TQuery(TDM &dm);
    ~TQuery();
    TQuery(const TQuery &) = delete;
    TQuery &operator=(const TQuery &) = delete;

    TDM &dm() const { return m_dm; }

    // SQL text and bound parameters. Setting new text closes the query and forgets the
    // parameters. Parameters are named (":name") or positional ("?", in order).
    void setSql(const QString &sql);
    const QString &sql() const { return m_sql; }
    void bindValue(const QString &name, const QVariant &value);
    void addBindValue(const QVariant &value);
    // Closes the query and empties its text and parameters.
    void clear();
    // Whether open() reads pages as they are needed (see above); kept across setSql and open.
    void setPaged(bool paged) { m_paged = paged; }
    bool isPaged() const { return m_paged; }
    // Rows read from the database so far (all of them unless paged).
    int fetchedCount() const { return int(m_rows.size() + m_far.size()); }
    // Reads every row not read yet, in one walk (for passes over all rows).
    void fetchAll() const { fetchUpTo(m_total); }
    // The list's search and order, applied by open() to a paged query whose text can be read
    // in pages (see TGridShape); kept across setSql. The count is of the rows searched.
    void setShape(const TGridShape &shape) { m_shape = shape; }
    const TGridShape &shape() const { return m_shape; }
    // Whether the rows held were searched and ordered by the shape: false when the query
    // was opened without one, is read whole, or its text could not take it (a column it
    // lacks), when the rows are as the text gives them.
    bool isShaped() const { return m_shaped; }
    // Rows of the query without the shape's search (its count when there is none).
    int unsearchedCount() const;

    // Runs the SELECT and keeps all its rows; positions on the first row.
    void open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    // Runs a statement without a result set (INSERT, UPDATE, DELETE, "DELETE * FROM T").
    // Returns the number of rows changed.
    int execSql();

    int recordCount() const { return m_total; }
    bool isEmpty() const { return m_total == 0; }
    int recNo() const { return m_total == 0 ? 0 : m_pos + 1; } // 1-based, 0 when empty
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    void first();
    void next();
    void prior();
    void last();
    // Moves to row `recNo` (1-based); false, staying put, when there is no such row.
    bool moveTo(int recNo);

    QStringList fieldNames() const { return m_fields; }
    int fieldIndex(const QString &field) const; // -1 when absent; names compare without case
    bool hasField(const QString &field) const { return fieldIndex(field) >= 0; }

    // Value of a column of row `recNo` (1-based) as it was read or last posted, without moving;
    // an invalid QVariant outside the rows.
    QVariant valueAt(int recNo, int column) const;
    // Grows whenever the rows change (open, close, post, delete), so views over the query
    // know when to read it again; `notifier()` says so as it happens.
    quint64 generation() const { return m_generation; }
    TQuerySignals *notifier() const { return m_signals.get(); }

    // Value of a column of the current row (of the edit buffer while appending or editing).
    QVariant value(const QString &field) const;
    QVariant value(int column) const;
    bool isNull(const QString &field) const;
    QString asString(const QString &field) const;   // null -> ""
    qint64 asInteger(const QString &field) const;   // null -> 0; non-numeric text raises
    double asFloat(const QString &field) const;     // null -> 0
    bool asBoolean(const QString &field) const;     // null -> false; any non-zero -> true
    QByteArray asBytes(const QString &field) const; // JPEG and other byte columns

    // Row editing (single-table "SELECT * FROM" queries only).
    void append();
    void edit();
    void setValue(const QString &field, const QVariant &value);
    // Writes the new or edited row. An edit of a row deleted meanwhile raises ERecordGone,
    // of a row changed meanwhile ERecordChanged; a row a one-row rule refuses, EDuplicateRow.
    void post();
    void cancel();
    // Deletes the current row; ERecordGone when it was deleted meanwhile.
    void deleteCurrent();
    // The table an editable query selects, empty for any other query.
    const QString &editTable() const { return m_table; }

private:
    friend class TDM;
    friend class TQueryWalk;
    void requireOpen(const char *what) const;
    void requireEditable(const char *what) const;
    void touch();
    int checkedField(const QString &field) const;
    QVariantList keyOf(const QVector<QVariant> &row) const;
    QString keyWhere() const;
    // The row with that key as the table now holds it; empty when there is none.
    QVector<QVariant> fetchRow(const QVariantList &key);
    void removeCurrentRow();
    // Reads rows until `rows` are held (or all are); a page at least as large as those held.
    void fetchUpTo(int rows) const;
    // Rows [from, from + count) of the opened text, each passed to `keep` with its index;
    // true when more follow.
    bool readRange(int from, int count, const std::function<void(int, QVector<QVariant> &&)> &keep) const;
    // The page around row `index`, far past the rows held.
    void readFarPage(int index) const;
    // Row `index` (0-based), read when it is not held yet; empty when there is none.
    const QVector<QVariant> &rowAt(int index) const;
    // One walk of the opened text: skips `skip` rows, keeps rows until `until` are held;
    // true when more rows follow.
    bool readRows(int skip, int until, bool describeFields);
    // Reads the first rows of the opened text (all of them without `countSql`) and the count.
    void readFirstRows(const QString &countSql);
    void describe(const DbStatement &stmt);

    TDM &m_dm;
    std::unique_ptr<TQuerySignals> m_signals;
    quint64 m_generation = 0;
    QString m_sql;
    QVector<QPair<QString, QVariant>> m_named;
    QVector<QVariant> m_positional;
    State m_state = State::Inactive;

    QStringList m_fields;                 // visible columns
    QHash<QString, int> m_fieldIndex;     // lower-case name -> column
    mutable QVector<QVector<QVariant>> m_rows; // visible values, the first rows when paged
    mutable QHash<int, QVector<QVariant>> m_far; // rows read far past those, by index
    mutable int m_total = 0;              // rows of the result (COUNT(*) when paged)
    mutable bool m_complete = true;       // every row is held
    bool m_paged = false;
    TGridShape m_shape;
    bool m_shaped = false;
    QString m_countSql;                   // counts the rows without the search
    mutable int m_unsearched = -1;        // that count, once asked
    QString m_openedSql;                  // the text run by open()
    int m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;

    QString m_table;                      // editable table, when the query is one
    QVector<int> m_keyColumns;            // the table's key columns among the fields
    QVector<QVariant> m_buffer;           // edit / insert buffer
    QVector<bool> m_changed;
};

// One row of a forward-only walk (TDM::forEachRow), valid inside the callback only.
class TRow {
public:
    QVariant value(int column) const;
    QVariant value(const QString &field) const;
    bool isNull(const QString &field) const;
    QString asString(const QString &field) const;
    qint64 asInteger(const QString &field) const;
    double asFloat(const QString &field) const;
    bool asBoolean(const QString &field) const;
    QByteArray asBytes(const QString &field) const;
    const QStringList &fieldNames() const { return *m_fields; }

private:
    friend class TDM;
    TRow(DbStatement &stmt, const QStringList &fields, const QHash<QString, int> &index)
        : m_stmt(&stmt), m_fields(&fields), m_index(&index) {}
    DbStatement *m_stmt;
    const QStringList *m_fields;
    const QHash<QString, int> *m_index;
};

// A forward-only walk over the rows of an open query as the database holds them now, pulled
// one at a time and not kept (exports of a list hold every row without loading the list).
// Columns are numbered as the query's fields. The query itself does not move.
class TQueryWalk {
public:
    explicit TQueryWalk(const TQuery &query);
    ~TQueryWalk();
    TQueryWalk(const TQueryWalk &) = delete;
    TQueryWalk &operator=(const TQueryWalk &) = delete;

    // Stands on the next row; false after the last.
    bool next();
    QVariant value(int column) const;

private:
    TDM &m_dm;
    std::unique_ptr<DbStatement> m_stmt;
    int m_columns = 0;
};

// A prepared INSERT into one table, run once per row, for imports, evaluation runs and
// payroll runs. It must be used inside a transaction (TDM::transaction): thousands of
// rows then cost one commit. Texts longer than their column are cut like any other write.
class TBulkInsert {
public:
    TBulkInsert(TDM &dm, const QString &table, const QStringList &columns);
    ~TBulkInsert();
    TBulkInsert(const TBulkInsert &) = delete;
    TBulkInsert &operator=(const TBulkInsert &) = delete;

    // One row, the values in the order of the columns given.
    void add(const QVariantList &values);
    qint64 count() const { return m_count; }

private:
    TDM &m_dm;
    const TableDef *m_def;
    QStringList m_columns;
    QVector<int> m_textWidths; // -1 for columns that are no text
    std::unique_ptr<DbStatement> m_stmt;
    qint64 m_count = 0;
};

// The data module. One per program (the global DM); tests make their own.
class TDM {
public:
    // Nothing is opened yet.
    explicit TDM(DatabaseSettings settings);
    // The embedded encrypted file `databasePath` with its key.
    TDM(const QString &databasePath, const QString &password);
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // Opens the connection: false (with lastError()) when the database is missing, the key is
    // wrong, the file is no database, it is locked or the server cannot be reached. Every
    // later query tries again. A database of an older schema is brought up to date here.
    bool DataModuleCreate();
    const QString &lastError() const { return m_lastError; }

    bool isConnected() const { return m_connection != nullptr; }
    // The open connection reached the file with the previous key Rostival.ini keeps (a change
    // of key that was not finished).
    bool openedWithPreviousKey() const;
    void closeConnection();
    const DatabaseSettings &settings() const { return m_settings; }
    const QString &databasePath() const { return m_settings.path; }
    // "the file ..." or the server database, for messages.
    QString describe() const;

    // Creates a new database with the whole schema, its indexes, its version and its single
    // settings rows. The embedded file must not exist yet; the server database must be empty.
    static void createDatabase(const DatabaseSettings &settings);
    static void createDatabase(const QString &path, const QString &password);
    // Opens a database that holds no schema yet (the target of a move between engines), without
    // looking for one; `create` makes the file. Raises EDatabaseError when it cannot.
    void openEmpty(bool create);
    // Inside the current transaction: every table, index, single row and the schema version,
    // so that the schema and what is copied into it are committed, or undone, together.
    void createSchema();
    // Whether the database exists already: the file is there, or the server database
    // holds the schema. Raises when the server cannot be reached.
    static bool databaseExists(const DatabaseSettings &settings);

    // The shared scratch query, lent for one routine and closed again on every path. It is
    // never lent twice at once: a second borrow while the first lives raises, so a helper
    // can never close a walk over Qry1 under its caller.
    class Qry1Borrow {
    public:
        Qry1Borrow(TDM &dm);
        ~Qry1Borrow();
        Qry1Borrow(Qry1Borrow &&other) noexcept : m_dm(other.m_dm) { other.m_dm = nullptr; }
        Qry1Borrow(const Qry1Borrow &) = delete;
        Qry1Borrow &operator=(const Qry1Borrow &) = delete;
        TQuery *operator->() const;
        TQuery &operator*() const;
    private:
        TDM *m_dm;
    };
    Qry1Borrow borrowQry1() { return Qry1Borrow(*this); }
    // For checks only: the scratch query itself (a borrower always finds it closed).
    const TQuery &Qry1() const { return m_qry1; }
    bool isQry1Lent() const { return m_qry1Lent; }
    TQuery &qryUserAccess() { return m_qryUserAccess; }

    // Runs `work` inside one transaction: committed when it returns, rolled back when it
    // raises (and the error passed on). Calls nest: an inner call is a savepoint, undone
    // alone when it raises. A COMMIT the engine refuses rolls everything back and raises.
    void transaction(const std::function<void()> &work);
    bool inTransaction() const { return m_transactionDepth > 0; }
    // Inside a transaction: the records named `subject` (say "person 1001" or "payroll run")
    // are this transaction's until it ends. Another computer's transaction asking for the same
    // subject waits, then reads what this one wrote; so a check and the write it allows are
    // never split by another writer's. On the file every write transaction holds the whole
    // file already (BEGIN IMMEDIATE), so this costs nothing there.
    void lockForTransaction(const QString &subject);
    // The day records of one person (attendance, leave, missions), whose one-record rules a
    // save checks across the three tables: every such save holds them from check to write.
    void lockPersonDays(qint64 personalCode)
    {
        lockForTransaction(QStringLiteral("days of person %1").arg(personalCode));
    }

    // One-off statements with positional parameters ("?").
    int exec(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});
    // Walks the rows of a SELECT one at a time without keeping them (a forward-only cursor),
    // for reads of many rows. Other statements may run inside the callback.
    void forEachRow(const QString &sql, const QVariantList &params, const std::function<void(const TRow &)> &onRow);

    // Table names and their columns as the database holds them.
    QStringList tableNames();
    QStringList columnNames(const QString &table);

    // The schema version the open database carries.
    int schemaVersion();
    // After rows were copied in with their AutoNumber keys, new rows continue after them.
    void syncKeyGenerators();

    // Runs `work` on one unchanging view of the database that writes nothing: a read-only,
    // repeatable-read transaction on a server, a read transaction on the file. Not inside
    // another transaction.
    void readSnapshot(const std::function<void()> &work);
    // Writes a consistent copy of the whole database, taken while others go on writing, to
    // the new file `path` encrypted under `key`: a database file of this program at this
    // schema version. The file engine copies itself; a server's tables are copied inside
    // readSnapshot with the copier that migrate uses (`onTable` names each). `path` must not
    // exist; on failure nothing is left there.
    void writeSnapshot(const QString &path, const QString &key,
                       const std::function<void(const QString &table)> &onTable = {});
    // The engine's own check of the stored database: empty when sound, else its findings.
    QStringList integrityProblems(bool thorough);
    // Rows of every table of the schema (the scratch tables of a session aside), in index order.
    QVector<QPair<QString, qint64>> rowCounts();

    // What a database file handed in from outside (a backup to restore) turned out to be.
    enum class FileVerdict {
        Sound,
        NotADatabase,   // does not open with the key: no database, a plain one, another key
        Damaged,        // opens, but the engine's check finds damage
        NotThisProgram, // a sound database without this program's tables (an empty file too)
        NewerVersion,   // made by a newer version of the program
    };
    struct FileCheck {
        FileVerdict verdict = FileVerdict::Sound;
        QString detail; // the engine's words, for the curious
    };
    // Opens the encrypted file `path` with `key` without changing it, runs the engine's quick
    // check and looks for this program's tables and schema version.
    static FileCheck checkDatabaseFile(const QString &path, const QString &key);

private:
    friend class TQuery;
    friend class TQueryWalk;
    friend class TBulkInsert;
    DbConnection &connection();
    std::unique_ptr<DbStatement> prepare(const QString &sql, const QVector<QPair<QString, QVariant>> &named,
                                         const QVector<QVariant> &positional, bool cursor = false);
    // Runs a statement to its end; returns the rows it changed. Unique-index refusals
    // become EDuplicateRow.
    qint64 run(DbStatement &stmt);
    [[noreturn]] void rethrow(const EDatabaseError &error) const;
    static void buildSchema(DbConnection &connection);
    static void createSchemaObjects(DbConnection &connection);
    void upgradeSchema();

    DatabaseSettings m_settings;
    std::unique_ptr<DbConnection> m_connection;
    QString m_lastError;
    int m_transactionDepth = 0;
    bool m_qry1Lent = false;
    TQuery m_qry1;
    TQuery m_qryUserAccess;
};

// The program's data module, set while one exists (the first TDM made).
extern TDM *DM;

// Re-runs an open query keeping the row position: the same row number again, the last row
// when fewer remain, empty when none do.
void ResetDataset(TQuery &query);
