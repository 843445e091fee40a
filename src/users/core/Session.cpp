/*
 * Holds the id of the logged-in user in one variable, 0 until set.
 */
#include "users/core/Session.h"

namespace {
int g_loggedIn = 0;
}

int LoggedInUserID()
{
    return g_loggedIn;
}

void SetLoggedInUserID(int usersId)
{
    g_loggedIn = usersId;
}
