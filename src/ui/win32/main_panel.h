// The main panel, IDD_MAIN_PANEL: the music directory and the update buttons,
// the playlist limit and directory, Generate, the logo and help line, the
// splitter between the lists, and the panel's private messages.
#pragma once

#include <windows.h>

#include "shell/win32/app_state.h"
#include "ui/win32/panel_messages.h"

// Creates the panel as a modeless child of the main window; its
// initialisation loads the settings and the image and fills the lists.
HWND CreateMainPanel(AppState& state);

// The window moved to a monitor of `newDpi`: every control's place and size
// and the font are scaled from `oldDpi`, and so are the lists' columns.
void RescalePanel(AppState& state, int oldDpi, int newDpi);

// Where a job that turned the panel's controls off (the update, the copy)
// has turned them back, on the window's thread: `hadFocus`, the control that
// had the focus as the job began, gets it back, or the tunes list when that
// control is off now, as a dialog does after a modal box. Nothing moves when
// a control of the panel still has the focus; while the window is inactive
// the control gets it when the window is active again.
void GiveFocusBack(AppState& state, HWND hadFocus);

// Status part 0: the help string numbered `id`; without one nothing changes.
void ShowHelpText(AppState& state, int id);
// Status part 0: "Ready".
void ShowReadyText(AppState& state);

// The limit field in the unit of SizeMode into MaxSize, and back.
void ReadSizeLimit(AppState& state);
void ShowSizeLimit(AppState& state);
