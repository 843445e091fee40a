#pragma once
// Small pieces every window shares: showing a failed check, the way list windows show the
// windows they open, today's date for new entries, and guarding a write.
#include "app/core/Check.h"

#include <QString>
#include <functional>

class QDialog;
class QWidget;

// A failed check: its message with the warning picture, then the tab or page that holds its
// control comes to the front and the control takes the focus. Nothing for a passed check.
void ShowCheck(QWidget *window, const TCheck &check);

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
