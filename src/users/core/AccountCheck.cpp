/*
 * Stops at the first empty box, user name before password.
 */
#include "users/core/AccountCheck.h"

TCheck CheckAccountBoxes(const QString &userName, const QString &password)
{
    if (userName.trimmed().isEmpty())
        return TCheck::fail(QStringLiteral("لطفا نام کاربری را وارد نمایید"), QStringLiteral("User"));
    // Not trimmed, unlike the user name: blanks count as a password.
    if (password.isEmpty())
        return TCheck::fail(QStringLiteral("لطفا رمز عبور را مشخص نمایید"), QStringLiteral("Pass"));
    return TCheck::pass();
}
