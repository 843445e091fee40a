#pragma once
// The login step of start-up, as the main window's `login` hook runs it.
#include "app/core/DataModule.h"

#include <QDialog>
#include <functional>

class TDashboard;

// Runs a dialog modally and returns its result; the program uses QDialog::exec, tests drive
// the dialog and return without waiting.
using DialogRunner = std::function<int(QDialog &)>;
int ExecDialog(QDialog &dialog);

// A database without any account first gets its administrator (the first-run window), then
// the login window is shown. On success the main window's UserID and the session's user are
// set. False when nobody logged in: the first-run window was left, the login window was
// closed, or the database cannot be read (reported through the error port); the program
// then ends.
bool RunStartupLogin(TDM &dm, TDashboard &main, const DialogRunner &run = ExecDialog);
