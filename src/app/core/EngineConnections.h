#pragma once
// The engines' openers, for DbConnection::open only.
#include "app/core/Connection.h"

std::unique_ptr<DbConnection> OpenSqlCipher(const DatabaseSettings &settings, bool create);
std::unique_ptr<DbConnection> OpenPostgres(const DatabaseSettings &settings, bool create);
