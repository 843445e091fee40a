#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "maintenance/ui/AutomaticBackup.h"
#include "maintenance/ui/BackupWindow.h"
#include "maintenance/ui/DeleteAllWindow.h"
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
    const AppHome &home = *session.home;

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
    main.registerWindow(QStringLiteral("btnSetting"), [frmSetting] { ShowModalWindow(frmSetting); });

    auto *frmBackup = new TfrmBackup(dm, home, &main);
    main.registerWindow(QStringLiteral("btnBackup"), [frmBackup] { ShowModalWindow(frmBackup); });

    auto *frmDeleteAll = new TfrmDeleteAll(dm, home, &main);
    main.registerWindow(QStringLiteral("btnDeleteAll"), AdministratorsOnly(main, dm, frmDeleteAll));

    // The first login of a day starts the day's automatic backup, after the rights are applied.
    auto *automatic = new TAutomaticBackup(home, &main);
    main.userAcssess = [rights = main.userAcssess, automatic, &main] {
        if (rights)
            rights();
        automatic->start(main.today());
    };

    // The update check: after login (without holding up the dashboard) and from its button.
    auto *updates = new TUpdateController(*session.home, QCoreApplication::applicationDirPath(),
                                          QCoreApplication::applicationFilePath(), &main);
    main.checkUpdate = [updates] { updates->checkAtStartup(); };
    main.registerWindow(QStringLiteral("btnUpdate"), [updates] { updates->checkFromButton(); });
}
