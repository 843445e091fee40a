/*
 * Creates the leave and mission dialogs once and stores a ModalOpener for each under its button
 * name. Both session.main and session.dm are dereferenced at once, so they must be set before the
 * call.
 */
#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "leave/ui/AbsenceWindows.h"
#include "leave/ui/KindWindows.h"
#include "leave/ui/LeaveReqWindow.h"
#include "program/Startup.h"

void RegisterLeaveWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;
    main.registerWindow(QStringLiteral("btnLeave"), ModalOpener(new TfrmLeaveType(dm, &main)));
    main.registerWindow(QStringLiteral("btnMission"), ModalOpener(new TfrmMissionType(dm, &main)));
    main.registerWindow(QStringLiteral("btnLeaveInfo"), ModalOpener(new TfrmLeave(dm, &main)));
    main.registerWindow(QStringLiteral("btnMissionInfo"), ModalOpener(new TfrmMission(dm, &main)));
    main.registerWindow(QStringLiteral("btnLeaveReq"), ModalOpener(new TfrmLeaveReq(dm, &main)));
}
