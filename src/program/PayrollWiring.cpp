#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "payroll/ui/FasicalInsertWindow.h"
#include "payroll/ui/FasicalWindow.h"
#include "payroll/ui/PayrollRunWindow.h"
#include "program/Startup.h"

#include <QPointer>

void RegisterPayrollWindows(RostivalSession &session)
{
    TfrmMain &main = *session.main;
    TDM &dm = *session.dm;
    // Made once, owned by the main window; closing only hides it, so its list and filters
    // keep their state between showings.
    auto *payslips = new TfrmFasical(dm, &main);
    main.registerWindow(QStringLiteral("btnFainansial"), [window = QPointer<TfrmFasical>(payslips)] {
        if (window)
            window->exec();
    });
}
