#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "attendance/ui/AttendanceWindow.h"
#include "attendance/ui/DailyReportWindow.h"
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

    // The daily report: made once, shown modally from its dashboard button.
    auto *daily = new TfrmReportDayliNew(*session.dm, &main);
    main.registerWindow(QStringLiteral("btnReportDayli"), [window = QPointer<QDialog>(daily)] {
        if (window)
            window->exec();
    });
}
