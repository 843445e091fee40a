#include "users/core/Users.h"
#include "app/core/RecordWrite.h"

#include "users/core/PasswordHash.h"

QVector<UserListEntry> ListUsers(TDM &dm)
{
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT UsersID, UserName, UserType FROM Users ORDER BY UsersID"));
    q.open();
    QVector<UserListEntry> users;
    for (q.first(); !q.eof(); q.next())
        users.push_back({int(q.asInteger("UsersID")), q.asString("UserName"), int(q.asInteger("UserType"))});
    return users;
}

bool CheckLogin(TDM &dm, int usersId, const QString &typed)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM Users WHERE UsersID = %1").arg(usersId));
    q->open();
    if (q->isEmpty())
        return false;
    const QString stored = q->asString("Password");
    if (!VerifyPassword(stored, typed))
        return false;
    if (PasswordNeedsRehash(stored)) {
        q->edit();
        q->setValue(QStringLiteral("Password"), HashPassword(typed));
        q->post();
    }
    return true;
}

namespace {

void setUserColumns(TQuery &q, const TUserMaper &user, bool withPassword)
{
    q.setValue(QStringLiteral("UserName"), user.User);
    if (withPassword)
        q.setValue(QStringLiteral("Password"), HashPassword(user.Pass));
    q.setValue(QStringLiteral("FullName"), user.Name);
    q.setValue(QStringLiteral("UserType"), user.Typ);
    q.setValue(QStringLiteral("UserImage"), user.Image.isEmpty() ? QVariant() : QVariant(user.Image));
}

} // namespace

int InsertUser(TDM &dm, const TUserMaper &user)
{
    return int(InsertRecord(dm, QStringLiteral("Users"), QStringLiteral("UsersID"), [&](TQuery &q) {
        setUserColumns(q, user, true);
        q.setValue(QStringLiteral("IsActive"), true);
    }));
}

void EditUser(TDM &dm, int usersId, const TUserMaper &user)
{
    UpdateRecord(dm, QStringLiteral("Users"), QStringLiteral("UsersID"), usersId,
                 [&](TQuery &q) { setUserColumns(q, user, !user.Pass.isEmpty()); });
}

void DeleteUser(TDM &dm, int usersId)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("DELETE FROM Users WHERE UsersID = %1").arg(usersId));
    q->execSql();
    q->setSql(QStringLiteral("DELETE FROM UserAccess WHERE UsersID = %1").arg(usersId));
    q->execSql();
}

void UserAccessInsert(TDM &dm)
{
    const QVariant newest = dm.scalar(QStringLiteral("SELECT max(UsersID) FROM Users"));
    if (!newest.isValid() || newest.isNull())
        return;
    const int usersId = newest.toInt();
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM UserAccess WHERE UsersID = %1").arg(usersId));
    q->open();
    for (int formId = 1; formId <= kAccessWindowCount; ++formId) {
        q->append();
        q->setValue(QStringLiteral("UsersID"), usersId);
        q->setValue(QStringLiteral("FormID"), formId);
        q->setValue(QStringLiteral("AccessType"), 0);
        for (const char *flag : {"AccessNew", "AccessInsert", "AccessDelete", "AccessPrint", "AccessOther"})
            q->setValue(QLatin1String(flag), false);
        q->post();
    }
}

bool IsAdministrator(TDM &dm, int usersId)
{
    TQuery q(dm);
    q.setSql(QStringLiteral("SELECT UserType FROM Users WHERE UsersID = %1").arg(usersId));
    q.open();
    return !q.isEmpty() && q.asInteger("UserType") == kUserTypeAdministrator;
}

int CreateAdministrator(TDM &dm, const QString &userName, const QString &fullName, const QString &password)
{
    int id = 0;
    dm.transaction([&] {
        TUserMaper admin;
        admin.User = userName;
        admin.Pass = password;
        admin.Name = fullName;
        admin.Typ = kUserTypeAdministrator;
        id = InsertUser(dm, admin);
        UserAccessInsert(dm);
    });
    return id;
}

int UserCount(TDM &dm)
{
    return dm.scalar(QStringLiteral("SELECT count(*) FROM Users")).toInt();
}
