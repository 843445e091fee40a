/*
 * Creates the finance dialogs once, passing each the main window, and ties each one to its
 * dashboard button; session.main and session.dm must be set before the call.
 */
#include "program/Wiring.h"

#include "app/ui/MainWindow.h"
#include "finance/ui/FinancialWindows.h"
#include "finance/ui/LoanWindow.h"
#include "finance/ui/WarningWindows.h"
#include "program/Startup.h"

#include <QPointer>

namespace {

// Shown modally; closing only hides the window, so its lists keep their state.
std::function<void()> opener(QDialog *window)
{
    // The guarded pointer turns null when the dialog is destroyed, so a later call does nothing.
    return [window = QPointer<QDialog>(window)] {
        if (window)
            window->exec();
    };
}

} // namespace

void RegisterFinanceWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;
    main.registerWindow(QStringLiteral("btnFasicalType"), opener(new TfrmFinancialType(dm, &main)));
    main.registerWindow(QStringLiteral("btnFasical"), opener(new TfrmFinancialInfo(dm, &main)));
    main.registerWindow(QStringLiteral("btnLoan"), opener(new TfrmLoan(dm, &main)));
    main.registerWindow(QStringLiteral("btnDnger"), opener(new TfrmWarning(dm, &main)));
}
