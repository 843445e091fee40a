#pragma once
// The table index: every table of the database with its columns and types, from which a new
// database is created. Column types keep the names the record layouts use.
#include <QString>
#include <QStringList>
#include <vector>

enum class ColumnType {
    AutoNumber,  // 32-bit, generated on append, never reused
    LongInteger, // 32-bit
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

struct TableDef {
    QString name;
    QString key;                 // key column(s), "A,B" when composite; empty when none
    std::vector<ColumnDef> columns;
};

// Every table, in index order.
const std::vector<TableDef> &SchemaTables();
// The table of that name (compared without case), or nullptr.
const TableDef *FindTable(const QString &name);
// CREATE TABLE statement of one table.
QString CreateTableSql(const TableDef &table);
// Statements that fill the single-row tables of a new database (Setting, Setting_tbl).
QStringList InitialRowsSql();
