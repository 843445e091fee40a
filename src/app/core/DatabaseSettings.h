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
    // The key the file had before an interrupted change of key (Rostival.ini keeps both until
    // the renamed file is in place); tried when `fileKey` does not open the file.
    QString previousFileKey;
    // Set when Rostival.ini gives no usable key: opening the file refuses with this text.
    QString keyProblem;
    // Where the key came from (Rostival.ini), named when the key does not open the file.
    QString keySource;
    // Open the file only when no other connection has it open, and keep others out until
    // closed (a change of key, a move to the server); refused at once when it is in use.
    bool exclusiveUse = false;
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
