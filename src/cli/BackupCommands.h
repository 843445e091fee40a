#pragma once
// Backup, restore, the database check and Delete all from the command line, with the rules
// and messages of the backup and delete-all windows.
#include "app/core/Home.h"

#include <QStringList>

extern const char *const kBackupUsage;

int commandBackup(const AppHome &home, const QStringList &args);
int commandRestore(const AppHome &home, const QStringList &args);
int commandCheck(const AppHome &home, const QStringList &args);
int commandDeleteAll(const AppHome &home, const QStringList &args);
