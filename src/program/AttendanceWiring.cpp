#include "program/Wiring.h"

#include "app/ui/MainWindow.h"
#include "attendance/ui/AttendanceWindow.h"
#include "program/Startup.h"

#include <QPointer>

void RegisterAttendanceWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    // Made once and owned by the main window; closing only hides it, so its filters stay.
    auto *list = new TfrmAttendance(*session.dm, &main);
    main.registerWindow(QStringLiteral("btnEmployeInfo"), [window = QPointer<QDialog>(list)] {
        if (window)
            window->exec();
    });
}
