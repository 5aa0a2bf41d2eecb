// The main window: class, creation at the saved position, its procedure with
// the menu commands and menu help, the layout of status bar and panel, Exit.
#pragma once

#include <windows.h>

#include "shell/win32/app_state.h"

// Loads the window title and class name (IDS_WINDOW_TITLE and IDS_WINDOW_CLASS) into `state`.
void LoadWindowTexts(AppState& state);
// Registers the main window class named `state.windowClassName`.
bool RegisterMainWindowClass(const AppState& state);
// Creates the main window, 900 by 700 centred or at its saved position; its
// creation makes the status bar and the panel. Null on failure.
HWND CreateMainWindow(AppState& state);

// Exit: refused with "Must CANCEL load first" while an update runs; otherwise
// hides the window, saves the settings and the image, destroys the panel and
// the main window. Returns whether it went ahead.
bool ExitCommand(AppState& state);

// The end of the session (log-off, shutdown): saves the settings and the
// image as Exit does. A running update is cancelled first and given
// kSessionEndWait milliseconds to end; the image saved is the one before it.
inline constexpr DWORD kSessionEndWait = 4000;
void EndSession(AppState& state);

// One message taken from the queue: the panel's dialog keys first, then
// translated and dispatched.
void HandleLoopMessage(const AppState& state, MSG& message);
// Runs the message loop until the quit message; returns its code.
int RunMessageLoop(const AppState& state);
