#include "program/ProgramWindows.h"

#include "program/Wiring.h"

void RegisterProgramWindows(RostivalSession &session)
{
    RegisterUsersWindows(session);
    RegisterPersonnelWindows(session);
    RegisterScheduleWindows(session);
    RegisterAttendanceWindows(session);
    RegisterMaintenanceWindows(session);
    RegisterReportsWindows(session);
}
