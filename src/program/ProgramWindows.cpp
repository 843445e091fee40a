/*
 * Runs the subsystems' registration routines one after another on the same session, so the order
 * here decides which start-up hook is set first.
 */
#include "program/ProgramWindows.h"

#include "program/Wiring.h"

void RegisterProgramWindows(RostivalSession &session)
{
    // Must come before maintenance, which wraps the userAcssess hook set here.
    RegisterUsersWindows(session);
    RegisterPersonnelWindows(session);
    RegisterScheduleWindows(session);
    RegisterAttendanceWindows(session);
    RegisterLeaveWindows(session);
    RegisterMaintenanceWindows(session);
    RegisterReportsWindows(session);
    RegisterPayrollWindows(session);
    RegisterFinanceWindows(session);
    RegisterInsuranceWindows(session);
}
