#pragma once
// The engine behind the data module. TDM and TQuery speak to a database only through these
// two classes; each engine (the encrypted file, the office server) is one implementation.
// Nothing outside the data module includes this header.
#include "app/core/DatabaseSettings.h"
#include "app/core/GridText.h"
#include "app/core/Schema.h"
#include "common/Errors.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

// One prepared statement. Parameters are numbered from 1 in the order they stand in the
// text; a named parameter (":name") may stand several times and has one number.
class DbStatement {
public:
    virtual ~DbStatement() = default;

    virtual int parameterCount() const = 0;
    // Number of a named parameter (with or without its ':'), 0 when the text has none.
    virtual int parameterIndex(const QString &name) const = 0;
    virtual void bind(int index, const QVariant &value) = 0;

    // Runs the statement on its first call after binding; true while a row is ready.
    virtual bool step() = 0;
    // The result's columns, known once the statement has run (after its first step).
    virtual int columnCount() const = 0;
    virtual QString columnName(int column) const = 0;
    virtual QVariant value(int column) const = 0;
    // Rows the last run inserted, changed or deleted.
    virtual qint64 changes() const = 0;
    // Ready to run again with new values; the bindings are kept until replaced.
    virtual void reset() = 0;
};

class DbConnection {
public:
    virtual ~DbConnection() = default;

    virtual DatabaseSettings::Backend backend() const = 0;
    // The file did not open with the key of Rostival.ini but with the previous one it keeps:
    // a change of key was stopped before the new file was put in place.
    virtual bool openedWithPreviousKey() const { return false; }
    virtual std::unique_ptr<DbStatement> prepare(const QString &sql) = 0;
    // A statement for a forward-only walk over many rows; the engine may fetch them in
    // batches. Other statements may run on the connection while it is walked.
    virtual std::unique_ptr<DbStatement> prepareCursor(const QString &sql) { return prepare(sql); }
    // Runs statements that take no parameters (DDL, transaction control).
    virtual void execute(const QString &sql) = 0;

    // The AutoNumber key given to the row this connection inserted last into `table`.
    virtual QVariant lastInsertKey(const QString &table, const QString &keyColumn) = 0;
    // After rows were inserted with their AutoNumber keys given (a new database's single
    // rows, a copied database), the next generated key follows the largest one present.
    virtual void syncKeyGenerators() {}
    // The primary key columns the engine holds for a table outside the schema.
    virtual QStringList primaryKey(const QString &table) = 0;

    virtual QStringList tableNames() = 0;
    virtual QStringList columnNames(const QString &table) = 0;
    // Whether the error is the engine refusing a row that a unique index forbids.
    virtual bool isUniqueViolation(int engineCode) const = 0;

    // The dialect.
    virtual QString quoteName(const QString &name) const = 0;
    virtual QString createTableSql(const TableDef &table) const = 0;
    virtual QString createIndexSql(const TableDef &table, const IndexDef &index) const;
    virtual QString addColumnSql(const TableDef &table, const ColumnDef &column) const = 0;
    virtual QString beginSql() const = 0;
    // A table of the same name that only this connection sees and that goes with it
    // (the scratch results of one run or window).
    virtual QString createSessionTableSql(const TableDef &table) const = 0;
    // "a IS b" where null equals null.
    virtual QString nullSafeEqual(const QString &left, const QString &right) const = 0;

    // A list searched and sorted by the engine (TQuery's grid shape), over the columns of its
    // rows named `column` (quoted already). The condition that every one of `words` (folded)
    // stands in one of `columns` as the list shows it; the expression a list orders `column` by
    // (empty values null), as the grid's models do in memory.
    virtual QString gridSearchCondition(const QVector<QPair<QString, TColumnKind>> &columns,
                                        const QStringList &words) const = 0;
    virtual QString gridSortKey(const QString &column, TColumnKind kind) const = 0;
    // `sql` (a SELECT whose rows may be read apart) with the rows where `condition` holds
    // (every row when empty), ordered by `orderKey` when one is given: empty values first
    // (last when `descending`), ties in the order `sql` gives. Both name the columns of the
    // rows as "rostival_grid.<column>".
    virtual QString gridShapedSql(const QString &sql, const QString &condition, const QString &orderKey,
                                  bool descending) const = 0;

    // The schema version the database carries (0 for none).
    virtual int schemaVersion() = 0;
    virtual void setSchemaVersion(int version) = 0;

    // Inside a transaction: waits until no other connection holds the lock named `key`, and
    // holds it until the transaction ends, so that two writers of the same records (one
    // person's leave, a payroll run) take turns between their checks and their writes. The
    // file needs none: its write transactions take the one write lock as they begin.
    virtual void lockForTransaction(qint64 key) { Q_UNUSED(key); }

    // Begins a transaction that only reads and sees the database as it stood at one moment
    // throughout, whatever other connections commit meanwhile.
    virtual QString beginReadSnapshotSql() const = 0;
    // Writes a consistent copy of the whole database into `path` (an empty file that exists),
    // encrypted under `key`, with its schema version. Engines that keep no file raise.
    virtual void exportSnapshot(const QString &path, const QString &key);
    // The engine's own check of the stored database: empty when it is sound, else what it
    // found. `thorough` also compares every index with its table where the engine can.
    virtual QStringList integrityProblems(bool thorough) = 0;

    // Whether an error of the embedded engine says its file is damaged (a page torn or
    // missing), rather than no database at all or one under another key.
    static bool isFileDamage(const EDatabaseError &error);

    // Opens a connection; raises EDatabaseError with a message fit for the user when it
    // cannot (missing file, wrong key, server out of reach). `create` makes a new store.
    static std::unique_ptr<DbConnection> open(const DatabaseSettings &settings, bool create = false);
};
