#include "program/ProgramWindows.h"

#include "app/ui/MainWindow.h"
#include "program/Startup.h"

void RegisterProgramWindows(RostivalSession &session)
{
    // Each subsystem adds the windows it delivers here.
    (void)session;
}
