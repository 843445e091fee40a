#pragma once
#include <QStringList>

class AppHome;

// "release keygen|sign": the key pair releases are signed with, and the signature of a file.
int commandRelease(const QStringList &arguments);
// "update check|install": asks the update service whether a newer version exists, and
// installs it through the updater program.
int commandUpdate(const AppHome &home, const QStringList &arguments);

extern const char *const kReleaseUsage;
extern const char *const kUpdateUsage;
