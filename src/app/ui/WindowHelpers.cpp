/*
 * Helpers that windows share for showing a failed check, reaching the control at fault, running
 * guarded work and arranging buttons. ShowCheck shows the message, then FocusField finds the
 * control through FieldControls and bringForward turns the pages that hide it. Errors and warnings
 * go out through the installed ports.
 */
#include "app/ui/WindowHelpers.h"

#include "app/ui/Ports.h"
#include "calendar/core/SolarDate.h"
#include "common/Errors.h"

#include <QBoxLayout>
#include <QDialog>
#include <QStackedWidget>
#include <QTabWidget>

namespace {

void bringForward(QWidget *window, QWidget *control)
{
    // From the control outwards: every stacked page on the way becomes the current one (a tab
    // widget's pages sit in its own stack).
    for (QWidget *child = control, *parent = control->parentWidget(); parent && child != window;
         child = parent, parent = parent->parentWidget()) {
        if (auto *stack = qobject_cast<QStackedWidget *>(parent)) {
            // Switching through the tab widget keeps its tab bar in step with the page.
            if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
                tabs->setCurrentWidget(child);
            else
                stack->setCurrentWidget(child);
        }
    }
    // Comes last, when the pages around the control have been turned.
    control->setFocus(Qt::OtherFocusReason);
}

} // namespace

void FieldControls::map(const QString &field, QWidget *control)
{
    m_controls.insert(field, control);
}

QWidget *FieldControls::control(QWidget *window, const QString &field) const
{
    if (field.isEmpty())
        return nullptr;
    // A mapped control wins; otherwise the field's name is taken as the object name of a widget at
    // any depth in the window.
    if (QWidget *mapped = m_controls.value(field))
        return mapped;
    return window ? window->findChild<QWidget *>(field) : nullptr;
}

void FocusControl(QWidget *window, const QString &name)
{
    if (!window || name.isEmpty())
        return;
    if (auto *control = window->findChild<QWidget *>(name))
        bringForward(window, control);
}

void FocusField(QWidget *window, const FieldControls &fields, const QString &field)
{
    if (QWidget *control = fields.control(window, field))
        bringForward(window, control);
}

void ShowCheck(QWidget *window, const TCheck &check, const FieldControls &fields)
{
    if (check.passed())
        return;
    // The message comes first, so that the focus is set after the user has closed it.
    ShowMessage(check.message, mtWarning);
    FocusField(window, fields, check.field);
}

TShowWindow ModalShow()
{
    return [](QDialog *window) { window->exec(); };
}

QString TodaySolar()
{
    return Date_CurrentDate(dbSolar);
}

// True when `work` ran to its end. Only RostivalError is caught; other exceptions pass on to the
// caller.
bool Guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const RostivalError &e) {
        Ports::errors().showError(e.userMessage());
    }
    return false;
}

void MoveBarButton(QWidget *buttonBar, QWidget *button, int index)
{
    auto *layout = qobject_cast<QBoxLayout *>(buttonBar->layout());
    if (!layout || layout->indexOf(button) < 0)
        return;
    // `index` counts without the button itself: moving A to 2 in A B C leaves B C, then gives B C
    // A.
    layout->removeWidget(button);
    layout->insertWidget(index, button);
}
