#pragma once
// The current user's registry as this program sees it: one INI file per user holding
// "root\key path\value name" = text. On Linux nothing else reads it; it keeps the values the
// start-up check compares and rewrites, so that check behaves the same everywhere.
#include <QString>

enum TRegistryRoot { HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE };

namespace RegistryStore {
// The store file: the path set by setPath(), else $ROSTIVAL_USER_REGISTRY, else
// <generic config folder>/Rostival/user-registry.ini.
QString path();
// Chooses the store file (tests); an empty path goes back to the default. Returns the
// previous override.
QString setPath(const QString &path);
} // namespace RegistryStore

// The text of a value, or empty text when the key cannot be read or the value does not exist.
// Value names compare without regard to case, as in the registry.
QString ReadRegistryString(TRegistryRoot root, const QString &path, const QString &name);
// Writes the text, creating the key when missing; false when the store cannot be written.
bool WriteRegistryString(TRegistryRoot root, const QString &path, const QString &name,
                         const QString &text);
