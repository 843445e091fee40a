#pragma once
// Connects the windows of every subsystem to the main window: the dashboard buttons that
// open them and the start-up steps (login, rights) they supply.
struct RostivalSession;

void RegisterProgramWindows(RostivalSession &session);
