// The main panel's private messages, numbered from the first user message
// plus 100. Their numbers are what other windows and the tests send.
#pragma once

#include <windows.h>

enum : UINT {
    UM_RESORT_TUNES = WM_USER + 100,       // sort the tunes list again by its sort state
    UM_IMAGE_REMINDER = WM_USER + 101,     // ask whether to update the image now
    UM_SIZE_UNIT_CHANGED = WM_USER + 102,  // wParam the new SizeMode
    UM_EMPTY_IMAGE = WM_USER + 103,        // offer to browse for the music directory
    UM_SHOW_TOTALS = WM_USER + 104,        // the three totals in status parts 1 to 3
    UM_APPLY_CHECK = WM_USER + 105,        // wParam 1 tick / 0 untick, lParam the list view
    UM_CHECK_VERSION = WM_USER + 106,      // wParam 1 shows the update notice first, lParam 1 from the menu
};

// The panel's timer that shows long work's elapsed time (an update's or a
// copy's) in status part 1, once a second.
inline constexpr UINT_PTR kElapsedTimer = 1;
inline constexpr UINT kElapsedPeriod = 1000;
