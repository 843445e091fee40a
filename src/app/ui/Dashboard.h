#pragma once
// What the windows below the program know of its main window: a parent for the start-up
// dialogs, the logged-in user and the rights of its dashboard buttons. The main window
// itself lives in program/.
#include <QString>

class QWidget;

class TDashboard {
public:
    virtual ~TDashboard() = default;

    // The logged-in user's UsersID, set by the login window.
    int UserID = 0;

    // The window the start-up dialogs belong to.
    virtual QWidget *dashboardWindow() = 0;
    // Rights: a button (by objectName) is enabled when it has an opener and the user may use it.
    virtual void setButtonAllowed(const QString &buttonName, bool allowed) = 0;
};
