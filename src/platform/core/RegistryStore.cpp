/*
 * Keeps registry-style text values in an INI file through QSettings, with the root name and key
 * path as the group and the value name as the key. Each read or write works out the file path
 * again and opens its own QSettings, so a new override applies from the next call. Value names are
 * matched by walking the group's keys, because QSettings may treat INI keys as case-sensitive.
 */
#include "platform/core/RegistryStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

#include <utility>

namespace {
QString &overridePath()
{
    static QString path;
    return path;
}

QString rootName(TRegistryRoot root)
{
    return root == HKEY_LOCAL_MACHINE ? QStringLiteral("HKEY_LOCAL_MACHINE")
                                      : QStringLiteral("HKEY_CURRENT_USER");
}

// QSettings separates groups with '/', the registry with '\'.
QString groupOf(TRegistryRoot root, const QString &path)
{
    // For the current user, "\Control Panel\International\" becomes "HKEY_CURRENT_USER/Control
    // Panel/International". A path that is empty or holds only separators gives the root's own
    // group.
    QString key = path;
    key.replace(QLatin1Char('\\'), QLatin1Char('/'));
    while (key.startsWith(QLatin1Char('/')))
        key.remove(0, 1);
    while (key.endsWith(QLatin1Char('/')))
        key.chop(1);
    return key.isEmpty() ? rootName(root) : rootName(root) + QLatin1Char('/') + key;
}
} // namespace

QString RegistryStore::path()
{
    if (!overridePath().isEmpty())
        return overridePath();
    const QString env = qEnvironmentVariable("ROSTIVAL_USER_REGISTRY");
    if (!env.isEmpty())
        return env;
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Rostival/user-registry.ini");
}

QString RegistryStore::setPath(const QString &path)
{
    // The old override goes back to the caller, who can pass it in again later to restore it.
    // Empty text means none was set.
    return std::exchange(overridePath(), path);
}

QString ReadRegistryString(TRegistryRoot root, const QString &path, const QString &name)
{
    QSettings store(RegistryStore::path(), QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return {};
    store.beginGroup(groupOf(root, path));
    const QStringList names = store.childKeys();
    for (const QString &existing : names) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0)
            return store.value(existing).toString();
    }
    return {};
}

bool WriteRegistryString(TRegistryRoot root, const QString &path, const QString &name,
                         const QString &text)
{
    const QString file = RegistryStore::path();
    // mkpath also succeeds when the folder already exists, so only a real failure to create it
    // stops the write.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        return false;
    QSettings store(file, QSettings::IniFormat);
    if (store.status() != QSettings::NoError)
        return false;
    store.beginGroup(groupOf(root, path));
    // Keep the spelling of a value that exists already under another letter case.
    QString key = name;
    // Without this search, writing "stimeformat" beside an existing "sTimeFormat" could leave two
    // entries for one value, and a read would return whichever is listed first.
    const QStringList names = store.childKeys();
    for (const QString &existing : names) {
        if (existing.compare(name, Qt::CaseInsensitive) == 0) {
            key = existing;
            break;
        }
    }
    store.setValue(key, text);
    store.endGroup();
    // setValue alone only changes the settings in memory. sync() writes the file now, so the
    // status below also covers a failed save.
    store.sync();
    return store.status() == QSettings::NoError;
}
