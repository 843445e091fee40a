/*
 * Keeps the Users table and the UserAccess rows that belong to it. Passwords go through
 * HashPassword before they are written, be it on insert, edit or the rehash after a login, and
 * through VerifyPassword when checked. EditUser and DeleteUser first ask
 * LeavesNoActiveAdministrator and throw before they touch a row. InsertUser adds no rights rows,
 * so UserAccessInsert has to follow before another account is inserted, as CreateAdministrator
 * does inside one transaction.
 */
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

TLoginResult LoginUser(TDM &dm, int usersId, const QString &typed)
{
    auto q = dm.borrowQry1();
    q->setSql(QStringLiteral("SELECT * FROM Users WHERE UsersID = %1").arg(usersId));
    q->open();
    if (q->isEmpty())
        return TLoginResult::Refused;
    const QString stored = q->asString("Password");
    // The password is checked before the activity flag, so Inactive is reported only to someone
    // who typed the right password.
    if (!VerifyPassword(stored, typed))
        return TLoginResult::Refused;
    // The flag is trusted only while some administrator is active, who can switch accounts
    // back on; accounts from a table that never kept it (all off) are not locked out.
    if (!q->asBoolean("IsActive")
        && dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UserType = 1 AND IsActive = ?"), {true}).toInt() > 0)
        return TLoginResult::Inactive;
    // Reached only after both refusals are ruled out, so a failed login leaves the stored value as
    // it was.
    if (PasswordNeedsRehash(stored)) {
        // A value stored as text matched without regard to case: the text the administrator
        // set is the password, not this login's spelling of it. A hash is rehashed from what
        // was typed, which is exactly what it was made from.
        q->edit();
        // With "Abc" stored as text and "abc" typed, the hash is made of "Abc"; from the next
        // login on, "abc" is refused.
        q->setValue(QStringLiteral("Password"), HashPassword(IsHashedPassword(stored) ? typed : stored));
        q->post();
    }
    return TLoginResult::Ok;
}

bool CheckLogin(TDM &dm, int usersId, const QString &typed)
{
    return LoginUser(dm, usersId, typed) == TLoginResult::Ok;
}

bool LeavesNoActiveAdministrator(TDM &dm, int usersId, int type, bool active)
{
    // The account itself will be an active administrator after the change, so the table need not
    // be asked.
    if (type == kUserTypeAdministrator && active)
        return false;
    // An account that is ordinary, inactive or unknown takes no active administrator away, so its
    // change passes even when there are none.
    const bool isActiveAdministrator =
        dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UsersID = ? AND UserType = 1 AND IsActive = ?"), {usersId, true})
            .toInt()
        > 0;
    if (!isActiveAdministrator)
        return false;
    // With 1 and 4 as the active administrators, switching off 4 still counts one other and is
    // allowed; switching off 1 afterwards counts zero and returns true.
    return dm.scalar(QStringLiteral("SELECT COUNT(*) FROM Users WHERE UsersID <> ? AND UserType = 1 AND IsActive = ?"), {usersId, true})
               .toInt()
        == 0;
}

const QString MsgLastActiveAdministrator =
    QStringLiteral("این کاربر تنها مدیر فعال است؛ دست کم یک مدیر فعال باید بماند تا کاربران و دسترسی ها قابل تغییر باشند.");

namespace {

void setUserColumns(TQuery &q, const TUserMaper &user, bool withPassword)
{
    q.setValue(QStringLiteral("UserName"), user.User);
    // When skipped, the column keeps its stored hash; an empty Pass would otherwise be hashed and
    // replace it.
    if (withPassword)
        q.setValue(QStringLiteral("Password"), HashPassword(user.Pass));
    q.setValue(QStringLiteral("FullName"), user.Name);
    q.setValue(QStringLiteral("UserType"), user.Typ);
    q.setValue(QStringLiteral("UserImage"), user.Image.isEmpty() ? QVariant() : QVariant(user.Image));
    q.setValue(QStringLiteral("IsActive"), user.Active);
}

} // namespace

int InsertUser(TDM &dm, const TUserMaper &user)
{
    return int(InsertRecord(dm, QStringLiteral("Users"), QStringLiteral("UsersID"),
                            [&](TQuery &q) { setUserColumns(q, user, true); }));
}

void EditUser(TDM &dm, int usersId, const TUserMaper &user)
{
    if (LeavesNoActiveAdministrator(dm, usersId, user.Typ, user.Active))
        throw ELastAdministrator(MsgLastActiveAdministrator);
    UpdateRecord(dm, QStringLiteral("Users"), QStringLiteral("UsersID"), usersId,
                 [&](TQuery &q) { setUserColumns(q, user, !user.Pass.isEmpty()); });
}

void DeleteUser(TDM &dm, int usersId)
{
    // Type -1 with active false cannot take the early exit of the check, so a deletion is judged
    // like the loss of the administrator's role.
    if (LeavesNoActiveAdministrator(dm, usersId, -1, false))
        throw ELastAdministrator(MsgLastActiveAdministrator);
    // One transaction for both tables, so a failure in the second deletion does not leave an
    // account without its rights rows.
    dm.transaction([&] {
        auto q = dm.borrowQry1();
        q->setSql(QStringLiteral("DELETE FROM Users WHERE UsersID = %1").arg(usersId));
        q->execSql();
        q->setSql(QStringLiteral("DELETE FROM UserAccess WHERE UsersID = %1").arg(usersId));
        q->execSql();
    });
}

// Takes no id: the rows go to the account with the highest UsersID. Existing rows are not looked
// for, so call it once per account, right after its insert.
void UserAccessInsert(TDM &dm)
{
    const QVariant newest = dm.scalar(QStringLiteral("SELECT max(UsersID) FROM Users"));
    // On an empty table max() yields null, which toInt would turn into rows for a user 0.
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
        // 0 is alFull; the five flags below matter to advanced rows.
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
    // The empty test comes first, so an unknown id answers false without a column being read.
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
        // Active keeps its default of true, so this account counts as an active administrator at
        // once. The insert must precede UserAccessInsert, which finds the account by its id being
        // the highest.
        id = InsertUser(dm, admin);
        UserAccessInsert(dm);
    });
    return id;
}

int UserCount(TDM &dm)
{
    return dm.scalar(QStringLiteral("SELECT count(*) FROM Users")).toInt();
}
