#pragma once
// Delete all data: empties the twenty tables of working data (and the loans' instalments) in
// one transaction, keeping the user accounts, their rights and the settings, after a backup of
// everything to the home's Backup folder. Only the password of the database's first account (UsersID 1) opens it.
#include "app/core/DataModule.h"
#include "app/core/Home.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

struct TDeleteAllStep {
    QString table;
    int progress; // of the progress bar, 0..100, once the table is empty
};

// The tables emptied, in their order, with the progress after each.
const std::vector<TDeleteAllStep> &DeleteAllSteps();

enum class TDeleteAllResult {
    Done,
    WrongPassword, // not the password of account 1 (or account 1 cannot log in)
    BackupFailed,  // no backup could be written: nothing was deleted
};

struct TDeleteAllOutcome {
    TDeleteAllResult result = TDeleteAllResult::Done;
    QString backupPath; // the backup written before deleting
    QString error;      // why the backup failed
};

// Checks `password` against account 1 as the login does, writes the backup, then empties
// the tables in one transaction: all of them, or, when the engine refuses one, none (the
// engine's error is passed on). `onProgress` gets 0 once the password is right and the backup written, then each
// step's progress as its table empties.
TDeleteAllOutcome DeleteAllData(TDM &dm, const AppHome &home, const QString &password, const QDateTime &now,
                                const std::function<void(int progress)> &onProgress = {});
