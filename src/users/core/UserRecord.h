#pragma once
// One account's row as the login and users windows show it (never its password).
#include "app/core/DataModule.h"

#include <QByteArray>
#include <QString>
#include <optional>

struct UserRecord {
    int usersId = 0;
    QString userName;
    QString fullName;
    int userType = 0;
    bool isActive = false;
    QByteArray image; // JPEG bytes, empty when none is stored
};

// The account `usersId`, or nothing when there is no such account.
std::optional<UserRecord> LoadUserRecord(TDM &dm, int usersId);
