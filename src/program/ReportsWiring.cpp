#include "program/Wiring.h"

#include "personnel/core/PersonPicker.h"
#include "personnel/ui/SearchPersonalWindow.h"
#include "program/Startup.h"
#include "reports/ui/ReportFrame.h"

void RegisterReportsWindows(RostivalSession &session)
{
    // User templates live in the home's Report folder; the report windows' employee pickers
    // open the personnel search window.
    SetReportFolder(session.home->reportDir());
    SetPersonSearchOpener([](int searchValue, QWidget *opener, PersonChosen chosen) {
        PersonPicker::registerWindow(searchValue, std::move(chosen));
        TfrmSearchPersonal::open(searchValue, opener);
    });
}
