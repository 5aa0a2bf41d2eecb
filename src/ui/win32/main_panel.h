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

// Status part 0: the help string numbered `id`; without one nothing changes.
void ShowHelpText(AppState& state, int id);
// Status part 0: "Ready".
void ShowReadyText(AppState& state);

// The limit field in the unit of SizeMode into MaxSize, and back.
void ReadSizeLimit(AppState& state);
void ShowSizeLimit(AppState& state);
