#pragma once
// The table index: every table of the database with its columns and types, from which a new
// database is created. Column types keep the names the record layouts use.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <vector>

enum class ColumnType {
    AutoNumber,  // 32-bit, generated on append, never reused
    LongInteger, // 32-bit
    Amount,      // whole amounts of money, 64-bit
    Integer,     // 16-bit
    Text,        // Unicode text up to `size` characters
    Memo,        // long Unicode text
    YesNo,       // 0 / 1, never null, No by default
    Double,
    Currency,
    OleObject,   // JPEG and other bytes
};

struct ColumnDef {
    QString name;
    ColumnType type;
    int size = 255; // Text only
};

// An index the look-ups of the program need. A unique index is also the rule that keeps
// two rows of one kind apart when two computers add them at the same moment: the engine
// refuses the second, and the data module raises EDuplicateRow with `duplicateMessage`.
struct IndexDef {
    QString name;
    QStringList columns;
    bool unique = false;
    QString duplicateMessage;
};

struct TableDef {
    QString name;
    QString key;                 // key column(s), "A,B" when composite; empty when none
    std::vector<ColumnDef> columns;
    std::vector<IndexDef> indexes;
    // Scratch rows of one run or window: each connection gets a table of its own under this
    // name, so two users' runs never mix.
    bool perSession = false;

    QStringList keyColumns() const;
    const ColumnDef *column(const QString &name) const; // compared without case
    // The AutoNumber column, or nullptr.
    const ColumnDef *autoNumber() const;
};

// The version of the schema this build creates; a database that carries an older one is
// brought up to it when it is opened.
constexpr int CurrentSchemaVersion = 5;

// Every table, in index order.
const std::vector<TableDef> &SchemaTables();
// The table of that name (compared without case), or nullptr.
const TableDef *FindTable(const QString &name);
// The single-row tables of a new database (Setting, Setting_tbl) with their first values:
// column name -> value (texts empty, numbers zero, pictures null).
struct InitialRow {
    QString table;
    QVector<QPair<QString, QVariant>> values;
};
QVector<InitialRow> InitialRows();
