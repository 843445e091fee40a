#include "program/Wiring.h"

#include "app/ui/MainWindow.h"
#include "program/Startup.h"

void RegisterScheduleWindows(RostivalSession &session)
{
    (void)session;
}
