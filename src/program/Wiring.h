#pragma once
// One registration routine per subsystem: each connects its windows to the main window's
// dashboard (TfrmMain::registerWindow) and, where it has them, to the start-up hooks.
struct RostivalSession;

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
