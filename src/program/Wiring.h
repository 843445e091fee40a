#pragma once
// One registration routine per subsystem: each connects its windows to the main window's
// dashboard (TfrmMain::registerWindow) and, where it has them, to the start-up hooks.
#include <QDialog>
#include <QPointer>

#include <functional>

struct RostivalSession;
class QWidget;
class TDM;
class TfrmMain;

// Shows a window application-modal, in front.
void ShowModalWindow(QWidget *window);
// An opener that shows `window` to administrators and tells anyone else that only the
// system's administrator may use it.
std::function<void()> AdministratorsOnly(TfrmMain &main, TDM &dm, QWidget *window);

// Opens a dashboard window modally; closing only hides it, so its lists keep their state.
inline std::function<void()> ModalOpener(QDialog *window)
{
    return [window = QPointer<QDialog>(window)] {
        if (window)
            window->exec();
    };
}

void RegisterUsersWindows(RostivalSession &session);
void RegisterPersonnelWindows(RostivalSession &session);
void RegisterScheduleWindows(RostivalSession &session);
void RegisterAttendanceWindows(RostivalSession &session);
void RegisterLeaveWindows(RostivalSession &session);
void RegisterMaintenanceWindows(RostivalSession &session);
void RegisterReportsWindows(RostivalSession &session);
void RegisterPayrollWindows(RostivalSession &session);
void RegisterFinanceWindows(RostivalSession &session);
void RegisterInsuranceWindows(RostivalSession &session);
