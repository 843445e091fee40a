#pragma once
// Switching the keyboard to the Persian layout when the login window closes.
//
// On Windows the Persian layout ("00000429") is loaded and activated for the process. Linux
// has no standard, desktop-independent way for a program to change the user's active layout:
// X11 keyboard groups and Wayland input sources belong to the desktop session, and rewriting
// them (setxkbmap, gsettings) would replace the user's own configuration. There the call
// does nothing and says so by returning false.
//
// Returns true when the Persian layout is now active.
bool ActivatePersianKeyboardLayout();
