// What every edit of the lists shows besides the rows: whether Generate may
// be pressed, and the totals of the status bar.
#pragma once

#include "shell/win32/app_state.h"

// Enables the panel's Generate exactly when GenerateAllowed holds for the
// rows, the settings and the update.
void UpdateGenerateButton(AppState& state);

// "Total Tunes Found: %d", "Total Genres Found: %d ", "Total Artists Found: %d " in parts 1 to 3.
void ShowTotals(AppState& state);
