/*
 * Locates the home folder and reads and writes its Rostival.ini, whose key belongs to the database
 * file in Data. resolve picks the folder, the constructor fixes it as an absolute path, and the
 * other paths are built from that one member. No setting is kept in the object: each read makes
 * its own QSettings on the ini. In a new home ensureIni has to run before the key is asked for,
 * because databaseKeyProblem reports a missing ini. Key changes go through a temporary copy,
 * SyncToDisk and a rename.
 */
#include "app/core/Home.h"
#include "app/core/SafeFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QSettings>
#include <QTemporaryFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <unistd.h>
#include <cstdio>
#endif

namespace {
const QString kGroup = QStringLiteral("Installation");
const QString kDatabaseGroup = QStringLiteral("Database");

// The [Database] keys of a new Rostival.ini: the embedded file unless the installation says
// otherwise.
QList<QPair<QString, QString>> defaultDatabaseSettings()
{
    return {
        {QStringLiteral("Backend"), QStringLiteral("sqlcipher")},
        {QStringLiteral("Host"), QString()},
        {QStringLiteral("Port"), QStringLiteral("5432")},
        {QStringLiteral("Name"), QString()},
        {QStringLiteral("User"), QString()},
        {QStringLiteral("Password"), QString()},
        {QStringLiteral("SslMode"), QStringLiteral("prefer")},
    };
}

void restrictToOwner(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

const QString kKeyName = QStringLiteral("DatabasePassword");
const QString kPreviousKeyName = QStringLiteral("PreviousDatabasePassword");
// Read but not written here: it only decides what databasePassword falls back to when the
// DatabasePassword line is absent.
const QString kBuiltInKeyName = QStringLiteral("UsesBuiltInKey");

}

#ifdef Q_OS_UNIX
void SyncToDisk(const QString &path)
{
    // Read-only is enough for fsync, and it is the mode in which a folder can be opened too, which
    // setDatabaseKeys needs for m_dir.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}
#else
void SyncToDisk(const QString &) {}
#endif

bool MakeOwnerOnlyFolder(const QString &path)
{
    const QString absolute = QDir(path).absolutePath();
    // The folders this call creates, outermost first.
    QStringList missing;
    // Walks up from the wanted folder to the nearest one that exists. With only /srv present,
    // /srv/a/b gives the list /srv/a, /srv/a/b, so a parent is made before its child.
    for (QString p = absolute; !QFileInfo::exists(p); p = QFileInfo(p).absolutePath()) {
        missing.prepend(p);
        // The root is its own parent; without this stop a root that does not exist, such as an
        // absent drive, would loop for ever.
        if (QFileInfo(p).absolutePath() == p)
            break;
    }
    for (const QString &folder : missing) {
        if (!QDir().mkdir(folder) && !QFileInfo(folder).isDir())
            return false;
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    return QFileInfo(absolute).isDir();
}

AppHome::AppHome(QString dir) : m_dir(QDir(dir).absolutePath()) {}

QString AppHome::resolve(const QStringList &arguments, const QString &programDir)
{
    // Starts at 1 because entry 0 is the program's name. The first match wins, and a last --home
    // with no value after it is passed over, leaving the choice to the later rules.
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

bool AppHome::iniLost() const
{
    // Narrower than "not new": with a Data folder but no database file in it, a home without an
    // ini is neither new nor lost, and ensureIni may still give it one.
    return !QFileInfo::exists(iniPath()) && QFileInfo::exists(databasePath());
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
    // This must come before anything is created: an ini made here would turn iniLost false from
    // then on and hide the loss.
    if (iniLost())
        return false;
    if (!MakeOwnerOnlyFolder(m_dir))
        return false;
    {
        // Created empty and closed to others before any secret is written into it.
        QFile file(iniPath());
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.close();
        restrictToOwner(iniPath());
    }
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.beginGroup(kGroup);
    for (const auto &[key, value] : defaultSettings())
        ini.setValue(key, key == QLatin1String("DatabasePassword") ? newDatabaseKey() : value);
    ini.endGroup();
    ini.beginGroup(kDatabaseGroup);
    for (const auto &[key, value] : defaultDatabaseSettings())
        ini.setValue(key, value);
    ini.endGroup();
    ini.sync();
    restrictToOwner(iniPath());
    return ini.status() == QSettings::NoError;
}

QString AppHome::newDatabaseKey()
{
    // 32 random bytes from the system's generator, as 64 hexadecimal digits.
    QByteArray bytes(32, Qt::Uninitialized);
    // generate fills whole quint32 words, so the length must stay a multiple of 4: 32 bytes are 8
    // words.
    QRandomGenerator::system()->generate(reinterpret_cast<quint32 *>(bytes.data()),
                                         reinterpret_cast<quint32 *>(bytes.data() + bytes.size()));
    return QString::fromLatin1(bytes.toHex());
}

bool AppHome::setDatabaseKeys(const QString &key, const QString &previousKey) const
{
    // The new ini is written beside the old one, pushed to the disk, and renamed over it.
    QString temporary;
    {
        // Made in the ini's own folder, so the later rename stays on one file system.
        QTemporaryFile file(iniPath() + QStringLiteral(".XXXXXX"));
        // The file must outlive this object, so once it is open the failure paths have to remove
        // it by hand.
        file.setAutoRemove(false);
        if (!file.open())
            return false;
        temporary = file.fileName();
        restrictToOwner(temporary);
        QFile current(iniPath());
        if (current.open(QIODevice::ReadOnly))
            file.write(current.readAll());
        if (!file.flush()) {
            file.close();
            QFile::remove(temporary);
            return false;
        }
    }
    bool written = false;
    {
        // The scopes close the temporary file before QSettings opens the same path, and end
        // QSettings before the rename.
        QSettings ini(temporary, QSettings::IniFormat);
        ini.setValue(kGroup + QLatin1Char('/') + kKeyName, key);
        // An empty previous key takes the line out, so previousDatabasePassword returns an empty
        // text once a change of key is finished.
        if (previousKey.isEmpty())
            ini.remove(kGroup + QLatin1Char('/') + kPreviousKeyName);
        else
            ini.setValue(kGroup + QLatin1Char('/') + kPreviousKeyName, previousKey);
        ini.sync();
        written = ini.status() == QSettings::NoError;
    }
    restrictToOwner(temporary);
    // The contents must reach the disk before the rename; otherwise a crash could leave the ini's
    // name on an incomplete file.
    SyncToDisk(temporary);
    if (!written || !ReplaceFile(temporary, iniPath())) {
        QFile::remove(temporary);
        return false;
    }
    // The rename is a change to the folder, so the folder is pushed as well.
    SyncToDisk(m_dir);
    return true;
}

DatabaseSettings AppHome::databaseSettings() const
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    DatabaseSettings s;
    s.path = databasePath();
    s.keyProblem = databaseKeyProblem();
    s.fileKey = s.keyProblem.isEmpty() ? databasePassword() : QString();
    s.previousFileKey = previousDatabasePassword();
    s.keySource = QDir::toNativeSeparators(iniPath());
    ini.beginGroup(kDatabaseGroup);
    const QString backend = ini.value(QStringLiteral("Backend"), QStringLiteral("sqlcipher")).toString().trimmed();
    // Either spelling in any letter case selects the server; another value, a mistyped one
    // included, leaves the backend as DatabaseSettings sets it.
    if (backend.compare(QLatin1String("postgresql"), Qt::CaseInsensitive) == 0
        || backend.compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0)
        s.backend = DatabaseSettings::Backend::PostgreSql;
    s.host = ini.value(QStringLiteral("Host")).toString();
    s.port = ini.value(QStringLiteral("Port"), 5432).toInt();
    s.name = ini.value(QStringLiteral("Name")).toString();
    s.user = ini.value(QStringLiteral("User")).toString();
    s.password = ini.value(QStringLiteral("Password")).toString();
    s.sslMode = ini.value(QStringLiteral("SslMode"), QStringLiteral("prefer")).toString();
    ini.endGroup();
    return s;
}

bool AppHome::usesServer() const
{
    return databaseSettings().backend == DatabaseSettings::Backend::PostgreSql;
}

QString AppHome::setting(const QString &key, const QString &fallback) const
{
    QSettings ini(iniPath(), QSettings::IniFormat);
    return ini.value(kGroup + QLatin1Char('/') + key, fallback).toString();
}

QString AppHome::databasePassword() const
{
    // Trimmed and lower-cased, so "TRUE" counts as well. The built-in key is only a fallback: a
    // DatabasePassword line wins, even an empty one, so setDatabaseKeys need not clear the flag.
    const QString builtIn = setting(kBuiltInKeyName).trimmed().toLower();
    const QString fallback = builtIn == QLatin1String("true") || builtIn == QLatin1String("1")
        ? QString::fromLatin1(InstallationDefaults::DatabasePassword)
        : QString();
    return setting(kKeyName, fallback);
}

QString AppHome::previousDatabasePassword() const
{
    return setting(kPreviousKeyName);
}

QString AppHome::databaseKeyProblem() const
{
    const QString ini = QDir::toNativeSeparators(iniPath());
    if (!QFileInfo::exists(iniPath()))
        return QStringLiteral("%1 is missing; it holds the key of the database file. Put the Rostival.ini of "
                              "a backup of this folder back in its place.").arg(ini);
    QSettings settings(iniPath(), QSettings::IniFormat);
    const QString keyPath = kGroup + QLatin1Char('/') + kKeyName;
    // databasePassword is asked too because a home with UsesBuiltInKey=true has a key without the
    // line. A line that is there but empty goes on to the next test.
    if (!settings.contains(keyPath) && databasePassword().isEmpty())
        return QStringLiteral("%1 has no database key (%2= in [%3]); put the Rostival.ini of a backup of this "
                              "folder back in its place.").arg(ini, kKeyName, kGroup);
    if (databasePassword().isEmpty())
        return QStringLiteral("%1 gives an empty database key (%2=); an encrypted database needs a key. Put the "
                              "Rostival.ini of a backup of this folder back in its place.").arg(ini, kKeyName);
    return {};
}
