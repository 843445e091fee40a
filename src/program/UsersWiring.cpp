#include "program/Wiring.h"

#include "app/ui/MainWindow.h"
#include "program/Startup.h"

void RegisterUsersWindows(RostivalSession &session)
{
    (void)session;
}
