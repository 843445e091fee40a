#pragma once
#include <QStringList>

class AppHome;

// "leave add|list" and "mission add|list": the arguments after the word "leave" / "mission".
int commandLeave(const AppHome &home, const QStringList &arguments);
int commandMission(const AppHome &home, const QStringList &arguments);

// Usage lines of both commands, for the program's help text.
extern const char *const kLeaveUsage;
