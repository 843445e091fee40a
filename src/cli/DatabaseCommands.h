#pragma once
// Commands that look after the database itself: changing the key of the encrypted file and
// moving an office between the file and a server.
#include "app/core/Home.h"

#include <QStringList>

extern const char *const kDatabaseUsage;

int commandRekey(const AppHome &home, const QStringList &args);
int commandMigrate(const AppHome &home, const QStringList &args);
