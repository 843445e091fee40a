#pragma once
// The one way a record of values ("Maper") becomes a row: insert a new row, or update the row
// with a given key. The caller's `fill` sets the columns on the query it is handed.
//
//   const int id = int(InsertRecord(dm, "Dic_tbl", "ID", [&](TQuery &q) { setColumns(q, maper); }));
//   UpdateRecord(dm, "Dic_tbl", "ID", id, [&](TQuery &q) { setColumns(q, maper); });
#include "app/core/DataModule.h"

#include <QString>
#include <functional>

using TFillRow = std::function<void(TQuery &)>;

// Appends a row to `table` through Qry1 and returns its new `keyColumn` value.
qint64 InsertRecord(TDM &dm, const QString &table, const QString &keyColumn, const TFillRow &fill);

// Edits the row of `table` whose `keyColumn` is `key`. Raises EDatabaseError when no row has
// that key (it was deleted meanwhile): nothing is written and the caller reports no success.
void UpdateRecord(TDM &dm, const QString &table, const QString &keyColumn, qint64 key, const TFillRow &fill);

// The text of that error.
QString RecordGoneMessage();
