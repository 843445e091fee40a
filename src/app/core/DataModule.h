#pragma once
// The data module: the one connection to the encrypted database file, the shared scratch
// query Qry1 and the static result sets every window reads through.
#include "common/Errors.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>

struct sqlite3;
class TDM;

// A static, client-side result set (the row count is known as soon as it is open) with
// first/next/move-to-row navigation, typed column access by name, and append / edit /
// delete of rows when it selects all columns of one table ("SELECT * FROM T ...").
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

    // Runs the SELECT and keeps all its rows; positions on the first row.
    void open();
    void close();
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    // Runs a statement without a result set (INSERT, UPDATE, DELETE, "DELETE * FROM T").
    // Returns the number of rows changed.
    int execSql();

    int recordCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int recNo() const { return m_rows.isEmpty() ? 0 : m_pos + 1; } // 1-based, 0 when empty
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
    // know when to read it again.
    quint64 generation() const { return m_generation; }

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
    void post();
    void cancel();
    void deleteCurrent();
    // The table an editable query selects, empty for any other query.
    const QString &editTable() const { return m_table; }

private:
    friend class TDM;
    void requireOpen(const char *what) const;
    void requireEditable(const char *what) const;
    void setPosition(int pos);
    QVector<QVariant> fetchRow(qint64 rowid);
    int checkedField(const QString &field) const;

    TDM &m_dm;
    quint64 m_generation = 0;
    QString m_sql;
    QVector<QPair<QString, QVariant>> m_named;
    QVector<QVariant> m_positional;
    State m_state = State::Inactive;

    QStringList m_fields;                 // visible columns
    QHash<QString, int> m_fieldIndex;     // lower-case name -> column
    QVector<QVector<QVariant>> m_rows;    // visible values
    QVector<qint64> m_rowids;             // hidden row ids of editable queries
    int m_pos = 0;
    bool m_eof = true;
    bool m_bof = true;

    QString m_table;                      // editable table, when the query is one
    QVector<QVariant> m_buffer;           // edit / insert buffer
    QVector<bool> m_changed;
};

// The data module. One per program (the global DM); tests make their own.
class TDM {
public:
    // `databasePath` is the file, `password` its key. Nothing is opened yet.
    TDM(QString databasePath, QString password);
    ~TDM();
    TDM(const TDM &) = delete;
    TDM &operator=(const TDM &) = delete;

    // Opens the connection: false (with lastError()) when the file is missing, the key is
    // wrong, the file is no database or it is locked. Every later query tries again.
    bool DataModuleCreate();
    const QString &lastError() const { return m_lastError; }

    // Opens the connection when it is not open; raises EDatabaseError when it cannot.
    sqlite3 *connection();
    bool isConnected() const { return m_db != nullptr; }
    void closeConnection();
    const QString &databasePath() const { return m_path; }

    // Creates a new encrypted database file with the whole schema and its single settings
    // rows. Raises EDatabaseError when the file exists already or cannot be created.
    static void createDatabase(const QString &path, const QString &password);

    // The shared scratch query, lent for one routine and closed again on every path.
    class Qry1Borrow {
    public:
        explicit Qry1Borrow(TQuery &q) : m_q(&q) { m_q->clear(); }
        ~Qry1Borrow() { if (m_q) m_q->clear(); }
        Qry1Borrow(Qry1Borrow &&other) noexcept : m_q(other.m_q) { other.m_q = nullptr; }
        Qry1Borrow(const Qry1Borrow &) = delete;
        Qry1Borrow &operator=(const Qry1Borrow &) = delete;
        TQuery *operator->() const { return m_q; }
        TQuery &operator*() const { return *m_q; }
    private:
        TQuery *m_q;
    };
    Qry1Borrow borrowQry1() { return Qry1Borrow(m_qry1); }
    // For checks only: the scratch query itself (a borrower always finds it closed).
    const TQuery &Qry1() const { return m_qry1; }
    TQuery &qryUserAccess() { return m_qryUserAccess; }

    // Runs `work` inside one transaction: committed when it returns, rolled back when it
    // raises (and the error passed on). For the few writes that must stand or fall together.
    void transaction(const std::function<void()> &work);

    // Convenience for one-off statements with positional parameters.
    int exec(const QString &sql, const QVariantList &params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &params = {});

    // Table names and their columns as the database holds them.
    QStringList tableNames();
    QStringList columnNames(const QString &table);

    // Raises EDatabaseError with the engine's message for a failed call.
    [[noreturn]] void raise(int rc, const QString &context = {}) const;

private:
    static sqlite3 *openKeyed(const QString &path, const QString &password, bool create, QString *error);

    QString m_path;
    QString m_password;
    sqlite3 *m_db = nullptr;
    QString m_lastError;
    TQuery m_qry1;
    TQuery m_qryUserAccess;
};

// The program's data module, set while one exists (the first TDM made).
extern TDM *DM;

// Re-runs an open query keeping the row position: the same row number again, the last row
// when fewer remain, empty when none do.
void ResetDataset(TQuery &query);
