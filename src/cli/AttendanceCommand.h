#pragma once
#include <QStringList>

class AppHome;

// "attendance import ..." and "attendance list ...": the arguments after the word "attendance".
int commandAttendance(const AppHome &home, const QStringList &arguments);

// Usage lines of the attendance commands, for the program's help text.
extern const char *const kAttendanceUsage;
