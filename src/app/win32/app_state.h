// AppState: the one application object, alive for the whole run. It holds
// the window handles, the status bar, the panel's state, the settings, the
// library image and the update worker's handle and flags; every window
// reaches it through the pointer handed over at creation.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>

#include "app/win32/status_bar.h"
#include "library/library_model.h"
#include "settings/settings.h"
#include "ui/win32/panel_state.h"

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
    // False while "Corvinel.dat" holds more than the image read from it: the
    // save keeps that file aside before replacing it.
    bool imageLoadedWhole = true;
    // Written by the worker and the user-interface thread: atomics, not plain fields.
    std::atomic<HANDLE> workerThread{nullptr};
    std::atomic<std::uint8_t> cancelRequested{0};
    std::atomic<std::uint32_t> updateStartTick{0};
    // Set by the worker before it replaces the image's lists, so that the
    // session's end knows whether the image it saves is whole.
    std::atomic<std::uint8_t> imageClaimed{0};
    bool endingSession = false;  // the session ends: no more questions
};

// True from the start of an update until its thread has finished.
bool UpdateRunning(const AppState& state);
