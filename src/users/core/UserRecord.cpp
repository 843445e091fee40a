/*
 * Reads one account by its id into a UserRecord, selecting columns by name so that the stored
 * password is not fetched.
 */
#include "users/core/UserRecord.h"

std::optional<UserRecord> LoadUserRecord(TDM &dm, int usersId)
{
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT UsersID, UserName, FullName, UserType, IsActive, UserImage FROM Users "
                            "WHERE UsersID = %1").arg(usersId));
    q.open();
    // Tested before the columns are read: an unknown id gives nullopt, not a record of default
    // values.
    if (q.isEmpty())
        return std::nullopt;
    UserRecord user;
    user.usersId = int(q.asInteger(QStringLiteral("UsersID")));
    user.userName = q.asString(QStringLiteral("UserName"));
    user.fullName = q.asString(QStringLiteral("FullName"));
    user.userType = int(q.asInteger(QStringLiteral("UserType")));
    user.isActive = q.asBoolean(QStringLiteral("IsActive"));
    user.image = q.asBytes(QStringLiteral("UserImage"));
    return user;
}
