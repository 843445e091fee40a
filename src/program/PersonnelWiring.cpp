#include "program/Wiring.h"

#include "program/MainWindow.h"
#include "personnel/core/Dic.h"
#include "personnel/ui/BankInsertWindow.h"
#include "personnel/ui/ImportExcelWindow.h"
#include "personnel/ui/PersonalInfoWindow.h"
#include "personnel/ui/PhonebookWindows.h"
#include "personnel/ui/SearchPersonalWindow.h"
#include "program/Startup.h"

#include <QPointer>
#include <memory>

namespace {

// A window made on its first opening, as a child of the main window (so it goes before the
// data module it reads through); closing only hides it, so its queries keep their state.
template <typename Window>
std::function<Window *()> lazyWindow(TfrmMain *main, TDM *dm)
{
    auto window = std::make_shared<QPointer<Window>>();
    return [main, dm, window]() -> Window * {
        if (!*window)
            *window = new Window(*dm, main);
        return *window;
    };
}

} // namespace

void RegisterPersonnelWindows(RostivalSession &session)
{
    TfrmMain *main = session.main.get();
    TDM *dm = session.dm.get();

    // Every window that lets the user choose a person asks the one picker.
    static TPersonPickerPort picker;
    Ports::setPersons(&picker);

    auto personnel = lazyWindow<TfrmPersonalInfo>(main, dm);
    main->registerWindow(QStringLiteral("btnpersonalInfo"), [personnel] { personnel()->exec(); });

    // One window for the six reference lists: each button shows it for its own kind.
    auto references = lazyWindow<TfrmBankInsert>(main, dm);
    for (const TDicKindInfo &kind : DicKinds()) {
        const int parent = kind.parent;
        main->registerWindow(kind.dashboardButton, [references, parent] {
            TfrmBankInsert *window = references();
            window->openKind(parent);
            window->exec();
        });
    }

    auto phonebook = lazyWindow<TfrmPhonebook>(main, dm);
    main->registerWindow(QStringLiteral("btnPhoneBook"), [phonebook] { phonebook()->exec(); });

    auto importExcel = lazyWindow<TfrmImportExcel>(main, dm);
    main->registerWindow(QStringLiteral("btnExcel"), [importExcel] { importExcel()->exec(); });
}
