#include "app/core/Home.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QSettings>

namespace {
const QString kGroup = QStringLiteral("Installation");
}

AppHome::AppHome(QString dir) : m_dir(QDir(dir).absolutePath()) {}

QString AppHome::resolve(const QStringList &arguments, const QString &programDir)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--home") && i + 1 < arguments.size())
            return QDir(arguments.at(i + 1)).absolutePath();
        if (arg.startsWith(QLatin1String("--home=")))
            return QDir(arg.mid(7)).absolutePath();
    }
    const QString env = qEnvironmentVariable("ROSTIVAL_HOME");
    if (!env.isEmpty())
        return QDir(env).absolutePath();
    return programDir;
}

QString AppHome::iniPath() const { return m_dir + QStringLiteral("/Rostival.ini"); }
QString AppHome::dataDir() const { return m_dir + QStringLiteral("/Data"); }
QString AppHome::databasePath() const { return dataDir() + QStringLiteral("/RostivalDB.db"); }
QString AppHome::reportDir() const { return m_dir + QStringLiteral("/Report"); }

bool AppHome::isNew() const
{
    return !QFileInfo::exists(iniPath()) && !QFileInfo::exists(dataDir());
}

QList<QPair<QString, QString>> AppHome::defaultSettings()
{
    // The installation's own settings. The addresses are empty until the installer sets them:
    // buttons that would open them then do nothing.
    return {
        {QStringLiteral("DatabasePassword"), QString::fromLatin1(InstallationDefaults::DatabasePassword)},
        {QStringLiteral("UpdateHost"), QString()},
        {QStringLiteral("TrustedCaFile"), QString()},
        {QStringLiteral("WebSite"), QString()},
        {QStringLiteral("ContactPage"), QString()},
        {QStringLiteral("SalesPhone"), QString()},
        {QStringLiteral("SupportPhone"), QString()},
        {QStringLiteral("SupportEmail"), QString()},
    };
}

bool AppHome::ensureIni() const
{
    if (QFileInfo::exists(iniPath()))
        return true;
    if (!QDir().mkpath(m_dir))
        return false;
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.beginGroup(kGroup);
    for (const auto &[key, value] : defaultSettings())
        ini.setValue(key, value);
    ini.endGroup();
    ini.sync();
    return ini.status() == QSettings::NoError;
}

QString AppHome::setting(const QString &key, const QString &fallback) const
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    return ini.value(kGroup + QLatin1Char('/') + key, fallback).toString();
}

QString AppHome::databasePassword() const
{
    return setting(QStringLiteral("DatabasePassword"),
                   QString::fromLatin1(InstallationDefaults::DatabasePassword));
}
