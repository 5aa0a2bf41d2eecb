// The lists' pop-up menus and commands (ListCommand, ListContextNotify and
// PanelContextMenu are declared with the panel's commands). The menus are
// built here afresh at each right-click; tests inspect them through these.
#pragma once

#include <windows.h>

#include "shell/win32/app_state.h"

// The pop-up menu of `list` (tunes, genres or artists) as it stands now;
// the caller destroys it.
HMENU BuildListMenu(AppState& state, HWND list);
// The pop-up menu of the panel's background; the caller destroys it.
HMENU BuildPanelMenu(AppState& state);
// The menu of `list` opened from the keyboard (Shift+F10, the menu key): at
// the focused row, brought into view, or at the top of the list without one.
void ShowListMenuAtFocus(AppState& state, HWND list);
