#pragma once
// Questions about other running processes, asked by the updater while it waits for the main
// program to end.
#include <QString>

namespace Processes {
// True while a process with this id exists and has not exited (a zombie has exited).
bool IsRunning(qint64 pid);
// True while any running process runs the executable at `path` (both compared as full,
// canonical paths, without regard to letter case).
bool IsProgramRunning(const QString &path);
} // namespace Processes
