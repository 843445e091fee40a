#pragma once
#include <QStringList>

class AppHome;

// "report list" and "report render ...": the arguments after the word "report".
int commandReport(const AppHome &home, const QStringList &arguments);

// Usage lines of the report command, for the program's help text.
extern const char *const kReportUsage;
