#pragma once
// Named moments inside long writes (a change of key, a payroll run, an import, a move to the
// server) at which the kill tests stop the program as a power cut would. The program stops
// there only when ROSTIVAL_CRASH_AT names the moment, which only those tests set.
class QString;

// Kills the process at once (no clean-up, no flush) when ROSTIVAL_CRASH_AT equals `name`.
void CrashPoint(const char *name);
