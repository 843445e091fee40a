/*
 * Leads start-up to a logged-in user. Making the first administrator does not log anyone in: the
 * login window follows in either case, and its user is the one handed to the main window and the
 * session.
 */
#include "users/ui/StartupLogin.h"

#include "app/ui/Dashboard.h"
#include "app/ui/Ports.h"
#include "users/core/Session.h"
#include "users/core/Users.h"
#include "users/ui/FirstAdministrator.h"
#include "users/ui/Login.h"

int ExecDialog(QDialog &dialog)
{
    return dialog.exec();
}

bool RunStartupLogin(TDM &dm, TDashboard &main, const DialogRunner &run)
{
    try {
        if (UserCount(dm) == 0) {
            TfrmFirstAdministrator first(dm, main.dashboardWindow());
            // An accepted result alone is not enough; an account key must exist as well.
            if (run(first) != QDialog::Accepted || first.createdUser() == 0)
                return false;
        }
        TfrmLogin login(dm, main.dashboardWindow());
        if (run(login) != QDialog::Accepted || !login.blnLogin)
            return false;
        main.UserID = login.loggedInUser();
        SetLoggedInUserID(main.UserID);
        return true;
    } catch (const RostivalError &e) {
        // Without a readable database nobody can log in.
        Ports::errors().showError(e.userMessage());
        return false;
    }
}
