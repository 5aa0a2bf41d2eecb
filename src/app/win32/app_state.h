// AppState: the one application object, alive for the whole run. It holds
// the window handles, the status bar, the settings, the library image and the
// update worker's handle and flags; every window reaches it through the
// pointer handed over at creation. Also the panel's private messages.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "app/win32/status_bar.h"
#include "library/library_model.h"
#include "settings/settings.h"

// Private messages of the main panel (the first user message + 100 upwards).
enum : UINT {
    UM_RESORT_TUNES = WM_USER + 100,       // 1124: sort the tunes list again by its sort state
    UM_IMAGE_REMINDER = WM_USER + 101,     // 1125: ask whether to update the image now
    UM_SIZE_UNIT_CHANGED = WM_USER + 102,  // 1126: wParam the new SizeMode
    UM_EMPTY_IMAGE = WM_USER + 103,        // 1127: offer to browse for the music directory
    UM_SHOW_TOTALS = WM_USER + 104,        // 1128: the three totals in status parts 1 to 3
    UM_APPLY_CHECK = WM_USER + 105,        // 1129: wParam 1 tick / 0 untick, lParam the list view
    UM_CHECK_VERSION = WM_USER + 106,      // 1130: wParam 1 shows the update notice first
};

struct AppState {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HWND panelWindow = nullptr;
    HWND splitterBar = nullptr;  // the feedback bar, only while the splitter is dragged
    StatusBar statusBar;
    std::uint8_t fillingLists = 0;      // 1 while a list view is filled in bulk
    std::uint8_t browseThenUpdate = 0;  // 1: the next successful music Browse starts an update
    std::uint8_t propagatingCheck = 0;  // 1 while one check change is applied to all selected rows
    char windowTitle[260] = {};
    char windowClassName[260] = {};
    Settings settings;
    LibraryImage image;  // tunes, manualSelections, genres, aggregateMembers, artists
    // Written by the worker and the user-interface thread: atomics, not plain fields.
    std::atomic<HANDLE> workerThread{nullptr};
    std::atomic<std::uint8_t> cancelRequested{0};
    std::atomic<std::uint32_t> updateStartTick{0};
};

// True from the start of an update until its thread has finished.
bool UpdateRunning(const AppState& state);
