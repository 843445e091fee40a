#pragma once
// SHA-256 of a file's bytes, read in blocks of 1 MiB so a large package never sits in memory.
#include <QString>

// 64 lower-case hexadecimal digits; empty text when the file cannot be opened or read.
QString Sha256OfFile(const QString &path);
