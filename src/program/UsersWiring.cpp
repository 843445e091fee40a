/*
 * Supplies the login and rights steps of start-up, and the helpers that show a window modally or
 * only to administrators. The hooks and openers set here run later, so they read the user's id
 * from the main window at that moment.
 */
#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "app/ui/Ports.h"
#include "program/Startup.h"
#include "users/core/Users.h"
#include "users/ui/AccessControl.h"
#include "users/ui/StartupLogin.h"
#include "users/ui/UserAccessWindow.h"
#include "users/ui/UserWindow.h"

#include <QPointer>

namespace {
const QString MsgAdminOnly = QStringLiteral("دسترسی به این بخش فقط توسط مدیر سیستم امکان پذیر میباشد");
} // namespace

void ShowModalWindow(QWidget *window)
{
    if (!window)
        return;
    // Set before show(), since Qt applies a changed modality only when a window is next shown.
    // Unlike exec(), this call returns at once.
    window->setWindowModality(Qt::ApplicationModal);
    window->show();
    window->raise();
    window->activateWindow();
}

std::function<void()> AdministratorsOnly(TfrmMain &main, TDM &dm, QWidget *window)
{
    return [&main, &dm, window = QPointer<QWidget>(window)] {
        // Checked on each click, not at registration, when nobody has logged in yet.
        if (!IsAdministrator(dm, main.UserID)) {
            ShowMessage(MsgAdminOnly, mtWarning);
            return;
        }
        // If the window has been destroyed, the QPointer yields null and nothing is shown.
        ShowModalWindow(window);
    };
}

void RegisterUsersWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;

    // Start-up: nobody reaches the dashboard without logging in; then the user's rights.
    main.login = [&main, &dm] { return RunStartupLogin(dm, main); };
    main.userAcssess = [&main, &dm] { ApplyDashboardAccess(main, dm, main.UserID); };

    auto *frmUser = new TfrmUser(dm, &main);
    auto *frmUserAcssess = new TfrmUserAcssess(dm, &main);
    main.registerWindow(QStringLiteral("btnUser"), AdministratorsOnly(main, dm, frmUser));
    main.registerWindow(QStringLiteral("btnUserAcssess"), AdministratorsOnly(main, dm, frmUserAcssess));
    // "btnDeleteAll" (administrators only as well) is connected with the other maintenance windows.
}
