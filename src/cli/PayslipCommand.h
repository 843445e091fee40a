#pragma once
#include <QStringList>

class AppHome;

// "payslip compute|run|list|delete|print ...": the arguments after the word "payslip".
int commandPayslip(const AppHome &home, const QStringList &arguments);

// Usage lines of the payslip command, for the program's help text.
extern const char *const kPayslipUsage;
