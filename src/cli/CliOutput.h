#pragma once
// Where every command writes: its results to standard output, its errors and usage notes to
// standard error.
#include <QString>
#include <QTextStream>

QTextStream &out();
QTextStream &err();

// Writes "Usage:" and `usage` to standard error and gives the exit code of a misused command.
int usageError(const QString &usage);
