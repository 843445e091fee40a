#pragma once
// The program's file version. The build stamps it into the executable (from the project's
// version in CMake) behind a fixed mark, so the version of any executable file can be read
// from the file itself, as the update check and the command line do.
#include <QByteArray>
#include <QString>

// This build's version, "%d.%d.%d.%d".
QString ProgramFileVersion();

// The version stamped in the executable at `path`, "%d.%d.%d.%d"; empty when the file cannot
// be read or carries no stamp.
QString ReadExeVersion(const QString &path);

// The bytes that precede the version text in an executable, and the width of the stamp
// (mark plus version, zero-padded): a release tool can restamp a built file in place.
QByteArray FileVersionMark();
int FileVersionStampWidth();

// Compares two dotted versions part by part (a missing or non-numeric part counts as 0):
// -1 when A is older, 1 when newer, 0 when equal. 1.2 equals 1.2.0.0; 1.10 is newer than 1.9.
int CompareVersion(const QString &a, const QString &b);
