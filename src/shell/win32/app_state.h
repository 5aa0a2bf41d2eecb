// AppState: the one application object, alive for the whole run. It holds
// the window handles, the status bar, the panel's state, the settings, the
// library image with the rows of the three lists that show it, and the
// jobs that run; every window reaches it through the pointer handed over at
// creation. All of it belongs to the window's thread: a job gets copies of
// what it needs, builds its lists apart and hands them over.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "library/library_model.h"
#include "settings/settings.h"
#include "shell/win32/job_runner.h"
#include "shell/win32/panel_state.h"
#include "shell/win32/status_bar.h"
#include "update/version_protocol.h"
#include "views/list_rows.h"

struct AppState {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    HWND panelWindow = nullptr;
    // What the panel and the status bar are laid out for: the monitor's DPI,
    // or a lower one where the screen is too small for the panel at that.
    int dpi = 96;
    // The monitor's DPI, at which the system draws the lists' check boxes.
    int monitorDpi = 96;
    bool startMaximized = false;  // the window was maximised at the last exit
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
    // The library update's job, kept after its end until the next starts.
    std::shared_ptr<Job> updateJob;
    // The version check's job, and the server it asks (tests point it at loopback).
    std::shared_ptr<Job> versionCheckJob;
    UpdateServer updateServer;
    std::uint32_t updateStartTick = 0;  // the tick count when the update started: the elapsed time
    bool endingSession = false;  // the session ends: no more questions
    // The update's job has handed its lists over and only lets go of what
    // they replaced: the update has ended for the user.
    bool updateHandedOver = false;
    // The copy of copy mode, from Generate until its thread has ended. Window's thread only.
    std::shared_ptr<Job> copyJob;
};

// True from the start of an update until its job has handed its lists over.
bool UpdateRunning(const AppState& state);
// True from the start of copy mode's copy until its hand-over has been taken.
bool CopyRunning(const AppState& state);
// An update or a copy runs: the image and the rows must stay as they are,
// and the commands that would change them are unavailable.
bool LongWorkRunning(const AppState& state);
// Cancels the version check, if one runs, and waits for its job a short
// while: its waits end at once, only a name lookup under way may take longer,
// and the job then ends by itself, telling nobody.
void EndVersionCheck(AppState& state);
// Waits up to `timeout` ms for the update's job, if any, to end, answering
// its questions and taking its hand-over meanwhile; true when it ended.
bool WaitForUpdate(AppState& state, unsigned long timeout);
