/*
 * Works the button and the totals out afresh from the state on each call and keeps nothing in
 * between.
 */
#include "shell/win32/generate_and_totals.h"

#include <cstdio>

#include "resource.h"
#include "views/panel_logic.h"

void UpdateGenerateButton(AppState& state) {
    const bool allowed = GenerateAllowed(state.rows, state.settings, UpdateRunning(state));
    EnableWindow(GetDlgItem(state.panelWindow, IDC_GENERATE), allowed ? TRUE : FALSE);
}

void ShowTotals(AppState& state) {
    // The longest text, the artists' one, needs 21 characters, at most 11 for the number, a space
    // and the terminator: 34 of the 64.
    char text[64];
    std::snprintf(text, sizeof text, "Total Tunes Found: %d", static_cast<int>(state.image.tunes.size()));
    SetStatusText(state.statusBar, 1, text);
    std::snprintf(text, sizeof text, "Total Genres Found: %d ", static_cast<int>(state.image.genres.size()));
    SetStatusText(state.statusBar, 2, text);
    std::snprintf(text, sizeof text, "Total Artists Found: %d ", static_cast<int>(state.image.artists.size()));
    SetStatusText(state.statusBar, 3, text);
}
