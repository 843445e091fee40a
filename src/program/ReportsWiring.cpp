/*
 * Builds the report windows up front, each over the session's data module and main window, and
 * ties each to one dashboard button. A click later runs the opener, which executes the window that
 * already exists, so its contents carry over between showings.
 */
#include "program/Wiring.h"

#include "attendance/ui/AttendanceReportWindow.h"
#include "finance/ui/FinancialReportWindow.h"
#include "leave/ui/AbsenceReportWindows.h"
#include "personnel/ui/ReportPersonalWindow.h"
#include "program/MainWindow.h"
#include "program/Startup.h"
#include "reports/ui/ReportFrame.h"
#include "reports/windows/ReportKoliWindow.h"

// Needs home, dm and main already set in the session, because all three are dereferenced at once.
void RegisterReportsWindows(RostivalSession &session)
{
    // User templates live in the home's Report folder.
    SetReportFolder(session.home->reportDir());

    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;
    main.registerWindow(QStringLiteral("btnReportKoli"), ModalOpener(new TfrmReportKoli(dm, &main)));
    // Button and class names do not pair up: btnReportSavabeq opens TfrmReportMission, while
    // btnReportMission opens TfrmReportMissionShort. The two leave buttons follow the same
    // pattern.
    main.registerWindow(QStringLiteral("btnReportSavabeq"), ModalOpener(new TfrmReportMission(dm, &main)));
    main.registerWindow(QStringLiteral("btnReportSavabeqLeave"), ModalOpener(new TfrmReportLeave(dm, &main)));
    main.registerWindow(QStringLiteral("btnReportKoliMission"), ModalOpener(new TfrmReportMissionKol(dm, &main)));
    main.registerWindow(QStringLiteral("btnReportKoliLeave"), ModalOpener(new TfrmReportLeaveKol(dm, &main)));
    main.registerWindow(QStringLiteral("btnReportMission"), ModalOpener(new TfrmReportMissionShort(dm, &main)));
    main.registerWindow(QStringLiteral("btnReportLeave"), ModalOpener(new TfrmReportLeaveShort(dm, &main)));
    main.registerWindow(QStringLiteral("btnReportFasical"), ModalOpener(new TfrmReportFinancial(dm, &main)));
    main.registerWindow(QStringLiteral("btnPersonalList"), ModalOpener(new TfrmReportPersonal(dm, &main)));
    main.registerWindow(QStringLiteral("btnReportEmploye"), ModalOpener(new TfrmAttendanceReport(dm, &main)));
}
