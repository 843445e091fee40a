#pragma once
// Copies every table of one database into another that was just created (the office moving
// from the embedded file to a server, or back), in one transaction, and checks the row
// counts afterwards.
#include "app/core/DataModule.h"

#include <QString>
#include <QVector>
#include <functional>

struct TableCopyCount {
    QString table;
    qint64 source = 0;
    qint64 copied = 0;
};

// `to` must hold a new, empty schema (TDM::createDatabase): its single settings rows are
// replaced by the source's. Raises (and leaves `to` as it was) when a count differs.
QVector<TableCopyCount> CopyDatabase(TDM &from, TDM &to,
                                     const std::function<void(const QString &table)> &onTable = {});
