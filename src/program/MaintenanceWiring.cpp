#include "program/Wiring.h"

#include "app/ui/MainWindow.h"
#include "insurance/ui/InsuranceSettingsPage.h"
#include "insurance/core/InsuranceTexts.h"
#include "maintenance/ui/SettingWindow.h"
#include "maintenance/ui/UpdateController.h"
#include "program/Startup.h"

#include <QCoreApplication>

void RegisterMaintenanceWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;

    auto *frmSetting = new TfrmSetting(dm, &main);
    // The social-security list's settings on their own tab.
    auto *insurance = new TInsuranceSettingsPage(dm);
    frmSetting->addPage({InsuranceText::TabTitle, insurance, [insurance] { insurance->load(); },
                         [insurance] { return insurance->check(); }, [insurance] { insurance->save(); }});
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

    // The update check: after login (without holding up the dashboard) and from its button.
    auto *updates = new TUpdateController(*session.home, QCoreApplication::applicationDirPath(),
                                          QCoreApplication::applicationFilePath(), &main);
    main.checkUpdate = [updates] { updates->checkAtStartup(); };
    main.registerWindow(QStringLiteral("btnUpdate"), [updates] { updates->checkFromButton(); });
}
