#include "program/Wiring.h"

#include "app/ui/MainWindow.h"
#include "program/Startup.h"

void RegisterPersonnelWindows(RostivalSession &session)
{
    (void)session;
}
