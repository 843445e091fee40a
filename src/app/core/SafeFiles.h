#pragma once
// Files written so that a crash, a killed process or a power cut leaves under a name either
// the old file or the whole new one, never a part: the new file is written under a temporary
// name beside its target, synced to disk, renamed over the target, and the folder synced.
#include <QString>

// A name beside `target` for the file that will replace it, unique to this process.
QString PartialNameBeside(const QString &target);
// Forces the file's bytes to the disk.
bool SyncFile(const QString &path);
// Forces a folder's list of names to the disk (after a rename in it).
bool SyncFolder(const QString &folder);
// Renames `from` over `to` in one step: `to` is the old file or the new one at every moment.
bool ReplaceFile(const QString &from, const QString &to);
// Copies `from` into the new file `to` (readable by its owner only) and syncs it; false, with
// `to` removed, when either side fails.
bool CopyFileSynced(const QString &from, const QString &to);
