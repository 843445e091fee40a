#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "program/Startup.h"
#include "schedule/ui/HolyDayWindow.h"
#include "schedule/ui/WorkingShiftWindows.h"
#include "schedule/ui/WorkingTimeWindows.h"

void RegisterScheduleWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;
    // Made once, owned by the main window (so they go before the data module they read
    // through); the dashboard's rights after login reach them as they already exist.
    main.registerWindow(QStringLiteral("btndore"), ModalOpener(new TfrmWorkingTime(dm, &main)));
    main.registerWindow(QStringLiteral("btnShift"), ModalOpener(new TfrmWorkingShift(dm, &main)));
    main.registerWindow(QStringLiteral("AdvMetroButton7"), ModalOpener(new TfrmHolyDay(dm, &main)));
}
