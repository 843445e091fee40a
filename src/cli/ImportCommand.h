#pragma once
#include <QStringList>

class AppHome;

// "import-xls FILE [--with COLUMN ...]": the arguments after the word "import-xls".
int commandImportXls(const AppHome &home, const QStringList &arguments);

// Usage lines of the import command, for the program's help text.
extern const char *const kImportUsage;
