#pragma once
// Small pieces every window shares: showing a failed check, the way list windows show the
// windows they open, today's date for new entries, and guarding a write.
#include "app/core/Check.h"

#include <QHash>
#include <QPointer>
#include <QString>
#include <functional>

class QDialog;
class QWidget;

// Which box of a window shows each field a check may name (checks name fields in the
// record's words, never a window's boxes). A field the window did not map is looked up as a
// box of that name (the checks a window makes itself name its own boxes).
class FieldControls {
public:
    FieldControls() = default;
    FieldControls(std::initializer_list<std::pair<QString, QWidget *>> pairs)
    {
        for (const auto &[field, control] : pairs)
            map(field, control);
    }
    void map(const QString &field, QWidget *control);
    QWidget *control(QWidget *window, const QString &field) const;

private:
    QHash<QString, QPointer<QWidget>> m_controls;
};

// A failed check: its message with the warning picture, then the tab or page that holds its
// field's box comes to the front and the box takes the focus. Nothing for a passed check.
void ShowCheck(QWidget *window, const TCheck &check, const FieldControls &fields = {});
// Focuses the box of `field` (see FieldControls), bringing forward the tabs and pages that
// hold it.
void FocusField(QWidget *window, const FieldControls &fields, const QString &field);

// Focuses the control named `name` inside `window`, bringing forward the tabs and pages that
// hold it (nothing when it has no such control).
void FocusControl(QWidget *window, const QString &name);

// How a list window shows the windows it opens: modally (exec) in the program; tests replace
// it with a plain show() so nothing waits in a modal loop.
using TShowWindow = std::function<void(QDialog *)>;
TShowWindow ModalShow();

// Today's solar date "YYYY/MM/DD".
QString TodaySolar();

// Runs `work`; a conversion or database error it raises goes to the application's error box
// (the routine has already released what it borrowed) and gives false.
bool Guarded(const std::function<void()> &work);

// Puts `button` on the bar at position `index` among the start-side buttons (the base adds its
// own buttons first; some windows order theirs differently).
void MoveBarButton(QWidget *buttonBar, QWidget *button, int index);
