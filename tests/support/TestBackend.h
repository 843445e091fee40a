#pragma once
// The back end a test run uses. By default every home keeps its data in the encrypted file;
// when the run sets ROSTIVAL_TEST_PG_HOST (with _PORT, _USER, _PASSWORD), each test home gets
// a database of its own on that throwaway server instead, made when the home is prepared and
// dropped when it goes.
#include "app/core/DataModule.h"
#include "app/core/Home.h"

#include <QString>

namespace TestBackend {

// Whether this run keeps the homes' data on the test server.
bool usesServer();

// Points the home's Rostival.ini at a new, empty server database when the run uses the
// server (the ini must exist); does nothing otherwise. Returns the database's name ("" for
// the file) for dropServerDatabase.
QString prepareHome(const AppHome &home);
void dropServerDatabase(const QString &name);

// Makes the database refuse (raise on) an insert into `table` whose `column` holds `value`,
// so a test can make a write fail half-way on either engine.
void refuseInsertWhen(TDM &dm, const QString &table, const QString &column, qint64 value);
// The same for an INSERT or an UPDATE (`statement`) whose new row has `column` = `value`.
void refuseWhen(TDM &dm, const QString &statement, const QString &table, const QString &column, qint64 value);

// An AutoNumber key column's declaration for a test's own scratch table.
QString autoNumberColumn(const QString &name);

} // namespace TestBackend
