#pragma once
// Small pieces the schedule windows share.
#include <QString>
#include <functional>

class QComboBox;
class QDialog;
class QWidget;
class SolarDateEdit;

// Chooses the item of a dual combo box (FillDualComboBox) that carries `key`; no choice at
// all for key 0 or a key no item carries.
void SetComboKey(QComboBox *combo, int key);
// The key of the chosen item, 0 when nothing is chosen.
int ComboKeyOrZero(const QComboBox *combo);

// Focuses the control named `name` inside `window` (nothing when it has none).
void FocusControl(QWidget *window, const QString &name);

// How a list window shows its entry window: modally (exec) in the program. Tests replace it
// with a plain show() so nothing waits in a modal loop.
using TShowWindow = std::function<void(QDialog *)>;
TShowWindow ModalShow();

// Grows `window` (before it is shown) so the calendar of `dateEdit` opens under the field
// without being cut off by the window's edge.
void MakeRoomForCalendar(QWidget *window, SolarDateEdit *dateEdit);

// Today's solar date "YYYY/MM/DD".
QString TodaySolar();
