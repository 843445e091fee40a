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

    // Creates the folder and Rostival.ini with every installation setting at its default when
    // the file does not exist yet; an existing file is left untouched. A new file gets a
    // database key of its own (random) and is readable by its owner only. False when it
    // cannot be written.
    bool ensureIni() const;

    // An installation setting from Rostival.ini ([Installation] group), or `fallback`.
    QString setting(const QString &key, const QString &fallback = {}) const;
    QString databasePassword() const;
    // Replaces the database key in Rostival.ini; false when the file cannot be written.
    bool setDatabasePassword(const QString &key) const;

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
