#pragma once
#include <QStringList>

class AppHome;

// "settings get [KEY]" and "settings set KEY VALUE": the arguments after the word "settings".
int commandSettings(const AppHome &home, const QStringList &arguments);

extern const char *const kSettingsUsage;
