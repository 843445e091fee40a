#pragma once
#include <QStringList>

class AppHome;

// "print REPORT [--param NAME=VALUE ...] --pdf OUT" and "print --list": the arguments after
// the word "print".
int commandPrint(const AppHome &home, const QStringList &arguments);

// Usage lines of the print command, for the program's help text.
extern const char *const kPrintUsage;
