#pragma once
#include <QStringList>

class AppHome;

// "insurance-list --year Y --month M ... --out DIR": the arguments after the command word.
int commandInsuranceList(const AppHome &home, const QStringList &arguments);

extern const char *const kInsuranceListUsage;
