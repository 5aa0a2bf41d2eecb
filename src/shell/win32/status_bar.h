// The status bar at the bottom of the main window: four parts set by their
// right edges, texts, and a progress bar that lives inside part 2 during a
// long operation. Any thread may call these; whatever changes the parts runs
// on the window's own thread.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "base/status_layouts.h"

struct StatusBar {
    HWND statusWindow = nullptr;    // msctls_statusbar32, child of the main window
    HWND progressWindow = nullptr;  // msctls_progress32 in part 2, only during a long operation
    int width = 0;                  // the main window's client width at the last resize
    int dpi = 96;                   // the layouts' part widths are scaled to it
    int partCount = 0;
    std::vector<int> edges;  // right edges of the parts; -1 reaches the right end
    // Guards re-laying the parts against a resize of the main window. Never
    // hold it while waiting for the user-interface thread: it takes the lock
    // itself during a resize.
    CRITICAL_SECTION lock;

    StatusBar();
    ~StatusBar();
    StatusBar(const StatusBar&) = delete;
    StatusBar& operator=(const StatusBar&) = delete;
};

// Holds the status bar's lock for the life of the object.
class StatusBarLock {
public:
    explicit StatusBarLock(StatusBar& bar) : bar_(bar) { EnterCriticalSection(&bar_.lock); }
    ~StatusBarLock() { LeaveCriticalSection(&bar_.lock); }
    StatusBarLock(const StatusBarLock&) = delete;
    StatusBarLock& operator=(const StatusBarLock&) = delete;

private:
    StatusBar& bar_;
};

// Creates the status window (with a size grip) and applies the idle layout
// for a window `width` pixels wide.
void CreateStatusBar(StatusBar& bar, HWND mainWindow, int width);

// Shows `text` in `part` with the normal sunken border; nothing without a status window.
void SetStatusText(StatusBar& bar, int part, const char* text);
// Sets the four parts; the progress bar stays as it is.
void SetStatusParts(StatusBar& bar, const StatusEdges& edges);
// Sets the parts, then puts a progress bar with range 0 to `range` and position 0 into part 2.
void ShowProgressBar(StatusBar& bar, const StatusEdges& edges, std::uint32_t range);
void SetProgressPos(StatusBar& bar, std::uint32_t position);
// Destroys the progress bar if there is one, then sets the parts.
void HideProgressBar(StatusBar& bar, const StatusEdges& edges);
// Moves every edge but the right end by `change` pixels and the progress bar with part 2.
void ShiftStatusParts(StatusBar& bar, int change);
// The window moved to a monitor of another DPI: each part keeps its width in
// inches, its distance from the right end scaled from `oldDpi` to `newDpi`.
void RescaleStatusParts(StatusBar& bar, int oldDpi, int newDpi);

// What the update and Generate use: under the lock, computes `layout` from the
// recorded width and applies it; a layout with a progress bar shows one with
// `range`, a layout without one hides a progress bar that is shown.
void ApplyStatusLayout(StatusBar& bar, StatusLayout layout, std::uint32_t range = 0);

// The right edges the status window holds now (tests, diagnostics).
std::vector<int> StatusPartEdges(const StatusBar& bar);
