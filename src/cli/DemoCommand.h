#pragma once
#include <QStringList>

class AppHome;

// "demo": fills a new home with the demonstration company.
int commandDemo(const AppHome &home, const QStringList &arguments);

extern const char *const kDemoUsage;
