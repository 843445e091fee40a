#pragma once
// User accounts: login check, insert / edit / delete of accounts and their 35 rights rows,
// and the first administrator of a new database.
#include "app/core/DataModule.h"

#include <QByteArray>
#include <QString>

constexpr int kUserTypeOrdinary = 0;
constexpr int kUserTypeAdministrator = 1;
constexpr int kAccessWindowCount = 35;

// The values the users window saves.
struct TUserMaper {
    QString User;         // user name
    QString Pass;         // password as typed; stored only in its hashed form
    QString Name;         // full name
    int Typ = -1;         // 0 ordinary, 1 administrator
    QByteArray Image;     // JPEG bytes, empty for none (stored as null)
    bool Active = true;   // IsActive: an inactive account cannot log in
};

// Refusal of a change that would leave no active administrator; its message is for the user.
class ELastAdministrator : public RostivalError {
public:
    using RostivalError::RostivalError;
};

struct UserListEntry {
    int usersId;
    QString userName;
    int userType;
};

// Every account in the table's order.
QVector<UserListEntry> ListUsers(TDM &dm);

enum class TLoginResult {
    Ok,
    Refused,   // unknown account or wrong password
    Inactive,  // the password is right but the account is switched off (IsActive false
               // while at least one administrator is active)
};

// Checks the typed password of account `usersId`. A password still stored as text (compared
// without regard to letter case) is replaced after a successful login by the hash of the
// stored text itself, so the password as the administrator set it keeps working.
TLoginResult LoginUser(TDM &dm, int usersId, const QString &typed);
// True for TLoginResult::Ok.
bool CheckLogin(TDM &dm, int usersId, const QString &typed);

// The administrators' last line: true when making account `usersId` of type `type` and
// activity `active` (or deleting it, type -1) would leave no active administrator.
bool LeavesNoActiveAdministrator(TDM &dm, int usersId, int type, bool active);

// Inserts an account and returns its UsersID. Does not add rights rows (see UserAccessInsert).
int InsertUser(TDM &dm, const TUserMaper &user);
// Changes account `usersId`; an empty Pass keeps the stored password. Raises
// ELastAdministrator (nothing written) when the change would leave no active administrator.
void EditUser(TDM &dm, int usersId, const TUserMaper &user);
// Deletes the account and all its rights rows, in one transaction. Raises
// ELastAdministrator (nothing deleted) when it is the last active administrator.
void DeleteUser(TDM &dm, int usersId);

// Appends the 35 rights rows (full access, no single permission) of the newest account.
void UserAccessInsert(TDM &dm);

// True when the account exists and is an administrator.
bool IsAdministrator(TDM &dm, int usersId);

// Creates an administrator with its 35 rights rows in one transaction; returns its UsersID.
int CreateAdministrator(TDM &dm, const QString &userName, const QString &fullName, const QString &password);

int UserCount(TDM &dm);
