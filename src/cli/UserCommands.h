#pragma once
#include "app/core/Home.h"

#include <QStringList>

// `init --admin NAME [--full-name F]` after the database exists: the first administrator,
// password on standard input. Refused when the database has accounts already.
int commandCreateFirstAdministrator(const AppHome &home, const QString &userName, const QString &fullName);

// `user add --name N --full-name F [--admin]`, password on standard input.
int commandUser(const AppHome &home, const QStringList &args);
