#pragma once
#include <QString>

// The settings that choose and reach a database: the [Database] section of Rostival.ini
// plus the file key of the embedded engine.
struct DatabaseSettings {
    enum class Backend { SqlCipher, PostgreSql };
    Backend backend = Backend::SqlCipher;
    // The encrypted file and its key.
    QString path;
    QString fileKey;
    // The server.
    QString host;
    int port = 5432;
    QString name;
    QString user;
    QString password;
    QString sslMode = QStringLiteral("prefer");

    // "the file ..." or "database X on host:port", for messages (never the secrets).
    QString describe() const;
};
