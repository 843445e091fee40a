#pragma once
#include <QStringList>

class AppHome;

// "loan add|edit|pay|undo-payment|delete|list", "finance type add|list", "finance add|list" and
// "warning add|list": the arguments after the first word.
int commandLoan(const AppHome &home, const QStringList &arguments);
int commandFinance(const AppHome &home, const QStringList &arguments);
int commandWarning(const AppHome &home, const QStringList &arguments);

// Usage lines of the three commands, for the program's help text.
extern const char *const kFinanceUsage;
