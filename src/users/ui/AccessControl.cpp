/*
 * Turns stored rights rows into enabled and disabled controls. A window passes itself and its
 * formId to ApplyUserAccess, which registers it and, for an advanced row, hands the resulting
 * states to SetControlsEnabled. ApplyDashboardAccess walks through the user's rows, switches the
 * dashboard's buttons and, where the effect includes the window, enables the controls of the one
 * registered under that number.
 */
#include "users/ui/AccessControl.h"

#include "app/ui/BaseWindows.h"
#include "app/ui/Dashboard.h"
#include "users/core/AccessRights.h"
#include "users/core/Session.h"

#include <QAbstractButton>
#include <QAction>
#include <QPointer>

namespace {

// One window per formId, a later one replacing the earlier. QPointer becomes null when its window
// is destroyed, so no dangling pointer is handed out.
QHash<int, QPointer<QWidget>> &governed()
{
    static QHash<int, QPointer<QWidget>> windows;
    return windows;
}

// findChildren also descends into dialogs parented to the window; comparing window() leaves their
// controls of the same name alone. This needs the governed window to be a top-level one itself.
bool belongsTo(const QWidget *widget, const QWidget *window)
{
    return widget && widget->window() == window;
}

} // namespace

void SetControlsEnabled(QWidget *window, const QHash<QString, bool> &states)
{
    if (!window)
        return;
    auto *base = qobject_cast<TfrmBaseWindow *>(window);
    // Buttons first, with the actions that click them; then actions named on their own, so
    // an explicitly named action has the last word.
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        const QList<QWidget *> widgets = window->findChildren<QWidget *>(it.key());
        for (QWidget *widget : widgets) {
            if (!belongsTo(widget, window))
                continue;
            auto *button = qobject_cast<QAbstractButton *>(widget);
            if (base && button)
                base->setButtonEnabled(button, it.value());
            else
                widget->setEnabled(it.value());
        }
    }
    for (auto it = states.cbegin(); it != states.cend(); ++it) {
        const QList<QAction *> actions = window->findChildren<QAction *>(it.key());
        for (QAction *action : actions) {
            // An action whose parent is not a widget has no owner to compare and is still set.
            auto *owner = qobject_cast<QWidget *>(action->parent());
            if (owner && !belongsTo(owner, window))
                continue;
            action->setEnabled(it.value());
        }
    }
}

void ApplyUserAccess(TDM &dm, int usersId, QWidget *window, int formId)
{
    if (!window)
        return;
    // Registered before the early returns, so that ApplyDashboardAccess can find the window even
    // when the user has no advanced row for it.
    RegisterGovernedWindow(formId, window);
    const AccessWindow *entry = FindAccessWindow(formId);
    if (!entry)
        return;
    // Without an advanced row the controls stay as the window set them.
    const std::optional<UserAccessRow> row = AdvancedAccessRow(dm, usersId, formId);
    if (!row)
        return;
    SetControlsEnabled(window, AdvancedControlStates(*entry, *row));
}

void ApplyUserAccess(QWidget *window, int formId)
{
    if (!DM)
        return;
    ApplyUserAccess(*DM, LoggedInUserID(), window, formId);
}

void ApplyFullAccess(QWidget *window, int formId)
{
    // The window is null when ApplyDashboardAccess meets a row whose window is not registered or
    // already destroyed.
    const AccessWindow *entry = FindAccessWindow(formId);
    if (!window || !entry)
        return;
    QHash<QString, bool> states;
    for (const QString &control : entry->fullAccessControls)
        states.insert(control, true);
    SetControlsEnabled(window, states);
}

void RegisterGovernedWindow(int formId, QWidget *window)
{
    if (window)
        governed().insert(formId, window);
}

QWidget *GovernedWindow(int formId)
{
    return governed().value(formId);
}

void ApplyDashboardAccess(TDashboard &main, TDM &dm, int usersId)
{
    for (const UserAccessRow &row : LoadUserAccessRows(dm, usersId)) {
        const AccessWindow *entry = FindAccessWindow(row.formId);
        if (!entry)
            continue;
        switch (DashboardEffectOf(row.accessType)) {
        case DashboardEffect::EnableButtonAndWindow:
            main.setButtonAllowed(entry->dashboardButton, true);
            ApplyFullAccess(GovernedWindow(row.formId), row.formId);
            break;
        case DashboardEffect::EnableButton:
            main.setButtonAllowed(entry->dashboardButton, true);
            break;
        case DashboardEffect::DisableButton:
            main.setButtonAllowed(entry->dashboardButton, false);
            break;
        case DashboardEffect::Unchanged:
            break;
        }
    }
}
