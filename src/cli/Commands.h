#pragma once
#include <QString>
#include <QStringList>

// Runs one command line (arguments as QCoreApplication::arguments() gives them, the program
// name first) and returns the exit code. Output goes to stdout, errors to stderr.
int runCli(const QStringList &arguments, const QString &programDir);
