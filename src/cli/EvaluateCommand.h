#pragma once
#include <QStringList>

class AppHome;

// "evaluate": the daily status of one person's days, as a table, CSV or JSON.
int commandEvaluate(const AppHome &home, const QStringList &arguments);

extern const char *const kEvaluateUsage;
