#pragma once
// The checks an account's boxes pass before it is saved, shared by the users window and the
// first administrator's window (both name their boxes edtUser and edtPass).
#include "app/core/Check.h"

#include <QString>

// A user name (blanks alone are none) and a password, in that order.
TCheck CheckAccountBoxes(const QString &userName, const QString &password);
