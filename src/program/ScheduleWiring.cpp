#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "program/Startup.h"
#include "schedule/ui/HolyDayWindow.h"
#include "schedule/ui/WorkingShiftWindows.h"
#include "schedule/ui/WorkingTimeWindows.h"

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

void RegisterScheduleWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;
    // Made once, owned by the main window (so they go before the data module they read
    // through); the dashboard's rights after login reach them as they already exist.
    main.registerWindow(QStringLiteral("btndore"), opener(new TfrmWorkingTime(dm, &main)));
    main.registerWindow(QStringLiteral("btnShift"), opener(new TfrmWorkingShift(dm, &main)));
    main.registerWindow(QStringLiteral("AdvMetroButton7"), opener(new TfrmHolyDay(dm, &main)));
}
