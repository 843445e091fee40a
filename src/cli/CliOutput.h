#pragma once
// Where every command writes: its results to standard output, its errors and usage notes to
// standard error.
#include "app/core/Home.h"

#include <QString>
#include <QTextStream>

QTextStream &out();
QTextStream &err();

// Writes "Usage:" and `usage` to standard error and gives the exit code of a misused command.
int usageError(const QString &usage);

// Whether the home's database exists (the file, or the schema on the server); says on standard
// error that it does not, and how to make one, when not.
bool requireDatabase(const AppHome &home);
