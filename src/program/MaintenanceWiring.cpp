#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "maintenance/ui/SettingWindow.h"
#include "program/Startup.h"

void RegisterMaintenanceWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;

    auto *frmSetting = new TfrmSetting(dm, &main);
    // Saved changes show on the dashboard as soon as the window closes.
    frmSetting->afterClose = [&main] {
        main.Dayli();
        main.ShowLogo();
    };
    main.registerWindow(QStringLiteral("btnSetting"), [frmSetting] {
        frmSetting->setWindowModality(Qt::ApplicationModal);
        frmSetting->show();
        frmSetting->raise();
        frmSetting->activateWindow();
    });
}
