#pragma once
// Applying the logged-in user's access rights to windows and to the dashboard.
//
// A governed window (one with a window number in AccessWindows()) does two things:
//
//   TfrmLeave::TfrmLeave(...) { ...; RegisterGovernedWindow(15, this); }
//   void TfrmLeave::showEvent(QShowEvent *e) { ApplyUserAccess(this, 15); TfrmBase::showEvent(e); ... }
//
// The registration lets the dashboard's rights after login reach a window that already
// exists (full access re-enables its controls); ApplyUserAccess, first thing on every show,
// applies an advanced-access row, so rights saved meanwhile take effect the next time the
// window is shown. The reference-list window registers itself under all six of its numbers
// and applies ReferenceListFormId(kind) for the kind it is showing.
#include "app/core/DataModule.h"

#include <QHash>
#include <QString>

class QWidget;
class TDashboard;

// Sets the enabled state of the controls named in `states` inside `window`: buttons (through
// TfrmBaseWindow::setButtonEnabled when the window is one, so their keyboard actions follow),
// other widgets, and window actions by their objectName. Controls of other windows (child
// dialogs) are left alone.
void SetControlsEnabled(QWidget *window, const QHash<QString, bool> &states);

// Advanced access of the logged-in user for window number `formId`: each control a
// permission governs follows that permission. Without an advanced row nothing changes.
void ApplyUserAccess(QWidget *window, int formId);
void ApplyUserAccess(TDM &dm, int usersId, QWidget *window, int formId);

// Full access: enables the controls full access lists for `formId`.
void ApplyFullAccess(QWidget *window, int formId);

// The governed windows that exist, by window number (see the top of this file).
void RegisterGovernedWindow(int formId, QWidget *window);
QWidget *GovernedWindow(int formId);

// The dashboard after login (the main window's UserAcssess): for each of the user's rights
// rows in table order, full access enables the button and the full-access controls of its
// window, advanced access enables the button, no access disables it, anything else changes
// nothing.
void ApplyDashboardAccess(TDashboard &main, TDM &dm, int usersId);
