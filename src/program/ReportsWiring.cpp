#include "program/Wiring.h"

#include "app/ui/MainWindow.h"
#include "personnel/core/PersonPicker.h"
#include "personnel/ui/SearchPersonalWindow.h"
#include "program/Startup.h"
#include "reports/ui/DailyReportWindow.h"
#include "reports/ui/ReportFrame.h"

#include <QPointer>

void RegisterReportsWindows(RostivalSession &session)
{
    // User templates live in the home's Report folder; the report windows' employee pickers
    // open the personnel search window.
    SetReportFolder(session.home->reportDir());
    SetPersonSearchOpener([](int searchValue, QWidget *opener, PersonChosen chosen) {
        PersonPicker::registerWindow(searchValue, std::move(chosen));
        TfrmSearchPersonal::open(searchValue, opener);
    });

    // The daily report: made once, shown modally from its dashboard button.
    auto *daily = new TfrmReportDayliNew(*session.dm, session.main.get());
    session.main->registerWindow(QStringLiteral("btnReportDayli"), [window = QPointer<QDialog>(daily)] {
        if (window)
            window->exec();
    });
}
