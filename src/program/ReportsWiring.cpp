#include "program/Wiring.h"

#include "program/Startup.h"
#include "reports/ui/ReportFrame.h"

void RegisterReportsWindows(RostivalSession &session)
{
    // User templates live in the home's Report folder.
    SetReportFolder(session.home->reportDir());
}
