#pragma once
// The user who logged in for this run. Set once by the login; there is no logout. Rights
// checks read it wherever they cannot reach the main window.
int LoggedInUserID();
void SetLoggedInUserID(int usersId);
