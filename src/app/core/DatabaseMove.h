#pragma once
// The office's data moved from the home's encrypted file to the server of Rostival.ini, or
// back, all or nothing:
//  - the source is read under one lock that keeps writers out for the whole copy (the file
//    taken alone in a write transaction; on the server every table locked against writes);
//  - the target's schema and the copy are one transaction (a file is built under a temporary
//    name and renamed when complete), marked as an unfinished copy of ours until the home is
//    switched to it, so a run that was stopped is cleaned up by the next one;
//  - leaving the server, its tables then refuse writes from computers still pointed at it.
#include "app/core/DatabaseCopy.h"
#include "app/core/Home.h"

#include <QString>
#include <QVector>
#include <functional>

struct TDatabaseMove {
    QVector<TableCopyCount> counts;
    bool cleanedUnfinishedCopy = false; // an earlier, stopped copy was removed from the target
    QString target;                     // the target, described for messages
};

// Raises EDatabaseError with a message for the user; the target and the home are then as
// they were (an unfinished copy of ours in the target aside, which the next run removes).
TDatabaseMove MoveHomeDatabase(const AppHome &home, bool toServer,
                               const std::function<void(const QString &table)> &onTable = {});
