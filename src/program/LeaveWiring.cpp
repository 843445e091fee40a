#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "leave/ui/AbsenceWindows.h"
#include "leave/ui/KindWindows.h"
#include "leave/ui/LeaveReqWindow.h"
#include "program/Startup.h"

#include <QPointer>

namespace {

// Shown modally; closing only hides the window, so its lists keep their state.
std::function<void()> opener(QDialog *window)
{
    return [window = QPointer<QDialog>(window)] {
        if (window)
            window->exec();
    };
}

} // namespace

void RegisterLeaveWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;
    main.registerWindow(QStringLiteral("btnLeave"), opener(new TfrmLeaveType(dm, &main)));
    main.registerWindow(QStringLiteral("btnMission"), opener(new TfrmMissionType(dm, &main)));
    main.registerWindow(QStringLiteral("btnLeaveInfo"), opener(new TfrmLeave(dm, &main)));
    main.registerWindow(QStringLiteral("btnMissionInfo"), opener(new TfrmMission(dm, &main)));
    main.registerWindow(QStringLiteral("btnLeaveReq"), opener(new TfrmLeaveReq(dm, &main)));
}
