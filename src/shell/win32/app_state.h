// AppState: the one application object, alive for the whole run. It holds
// the window handles, the status bar, the panel's state, the settings, the
// library image with the rows of the three lists that show it, and the
// update worker's handle and flags; every window reaches it through the
// pointer handed over at creation. The image and the rows belong to the
// window's thread: the worker builds its lists apart and hands them over.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "library/library_model.h"
#include "settings/settings.h"
#include "shell/win32/panel_state.h"
#include "shell/win32/status_bar.h"
#include "views/list_rows.h"

struct AppState {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HWND panelWindow = nullptr;
    int dpi = 96;  // what the main window and the panel are laid out for
    StatusBar statusBar;
    PanelState panel;
    char windowTitle[260] = {};
    char windowClassName[260] = {};
    Settings settings;
    LibraryImage image;  // tunes, manualSelections, genres, aggregateMembers, artists
    LibraryRows rows;    // what the tunes, genres and artists lists show
    // False while "Corvinel.dat" holds more than the image read from it: the
    // save keeps that file aside before replacing it.
    bool imageLoadedWhole = true;
    // Written by the worker and the user-interface thread: atomics, not plain fields.
    std::atomic<HANDLE> workerThread{nullptr};
    std::atomic<std::uint8_t> cancelRequested{0};
    std::atomic<std::uint32_t> updateStartTick{0};
    bool endingSession = false;  // the session ends: no more questions
    // The worker has handed its lists over and only lets go of what they
    // replaced: the update has ended for the user. Window's thread only.
    bool updateHandedOver = false;
};

// True from the start of an update until its worker has handed its lists over.
bool UpdateRunning(const AppState& state);
// Waits up to `timeout` ms for the update's worker, if any, to end, serving
// the messages it sends meanwhile.
void WaitForWorker(AppState& state, unsigned long timeout);
