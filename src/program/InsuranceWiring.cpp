#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "insurance/ui/InsuranceListWindow.h"
#include "program/Startup.h"

#include <QPointer>

void RegisterInsuranceWindows(RostivalSession &session)
{
    // The monthly social-security list: made once, shown modally from the report group.
    auto *list = new TfrmInsuranceList(*session.dm, session.main.get());
    session.main->registerWindow(QStringLiteral("btnInsuranceList"), [window = QPointer<QDialog>(list)] {
        if (window)
            window->exec();
    });
}
