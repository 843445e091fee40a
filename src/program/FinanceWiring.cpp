#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "finance/ui/FinancialWindows.h"
#include "finance/ui/LoanWindow.h"
#include "finance/ui/WarningWindows.h"
#include "program/Startup.h"

void RegisterFinanceWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;
    main.registerWindow(QStringLiteral("btnFasicalType"), ModalOpener(new TfrmFinancialType(dm, &main)));
    main.registerWindow(QStringLiteral("btnFasical"), ModalOpener(new TfrmFinancialInfo(dm, &main)));
    main.registerWindow(QStringLiteral("btnLoan"), ModalOpener(new TfrmLoan(dm, &main)));
    main.registerWindow(QStringLiteral("btnDnger"), ModalOpener(new TfrmWarning(dm, &main)));
}
