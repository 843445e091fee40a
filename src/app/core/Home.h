#pragma once
// The home folder: where the database, the installation settings (Rostival.ini) and the
// user's report templates live. The program's own folder by default; ROSTIVAL_HOME or
// --home DIR chooses another.
#include "app/core/DatabaseSettings.h"

#include <QString>
#include <QStringList>

struct InstallationDefaults {
    static constexpr const char *DatabasePassword = "864plokmn";
};

class AppHome {
public:
    explicit AppHome(QString dir);

    // --home DIR (or --home=DIR) wins over ROSTIVAL_HOME, which wins over `programDir`.
    static QString resolve(const QStringList &arguments, const QString &programDir);

    const QString &dir() const { return m_dir; }
    QString iniPath() const;        // <home>/Rostival.ini
    QString dataDir() const;        // <home>/Data
    QString databasePath() const;   // <home>/Data/RostivalDB.db
    QString reportDir() const;      // <home>/Report

    // A home is new when it holds neither Rostival.ini nor the Data folder.
    bool isNew() const;
    // The database file is there but Rostival.ini, which holds its key, is not: a new ini
    // would carry a key the file never had.
    bool iniLost() const;

    // Creates the folder and Rostival.ini with every installation setting at its default when
    // the file does not exist yet; an existing file is left untouched. A new file gets a
    // database key of its own (random) and is readable by its owner only. False when it
    // cannot be written, and when the ini was lost beside an existing database (iniLost).
    bool ensureIni() const;

    // An installation setting from Rostival.ini ([Installation] group), or `fallback`.
    QString setting(const QString &key, const QString &fallback = {}) const;
    // The database key of Rostival.ini (DatabasePassword); empty when the ini gives none.
    // A home made before each home had a key of its own says so (UsesBuiltInKey=true) and
    // keeps the key older versions used.
    QString databasePassword() const;
    // Why the ini's key cannot be used (no ini, no key line, an empty key); empty when it can.
    QString databaseKeyProblem() const;
    // The key the file had before a change of key that was not finished (empty when none).
    QString previousDatabasePassword() const;
    // Writes the database key, and the previous one (empty: none), into Rostival.ini through
    // a temporary file renamed over it, so a crash leaves the old ini or the new one, whole.
    // False when the file cannot be written.
    bool setDatabaseKeys(const QString &key, const QString &previousKey) const;
    bool setDatabasePassword(const QString &key) const { return setDatabaseKeys(key, {}); }

    // The back end and how to reach it: [Database] Backend=sqlcipher (the file
    // Data/RostivalDB.db with DatabasePassword) or Backend=postgresql with Host, Port, Name,
    // User, Password and SslMode.
    DatabaseSettings databaseSettings() const;
    bool usesServer() const;
    // A new random key for an encrypted file.
    static QString newDatabaseKey();

    // The keys written to a new Rostival.ini with their defaults, in file order.
    static QList<QPair<QString, QString>> defaultSettings();

private:
    QString m_dir;
};

// Creates `path` and any missing folder above it readable by the owner only, whatever the
// umask (folders that exist already keep their permissions). False when it cannot.
bool MakeOwnerOnlyFolder(const QString &path);
// Pushes a file's (or a folder's) contents to the disk before the next step relies on them.
void SyncToDisk(const QString &path);
