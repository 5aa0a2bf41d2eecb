// Runs work on the thread that owns the main window, waiting for it: the
// update worker fills list views and re-lays the status bar this way, so that
// the rows and parts change only on the user-interface thread.
#pragma once

#include <windows.h>

#include <functional>

// The main window's message that runs a std::function given in lParam.
inline constexpr UINT kRunOnUiThreadMessage = WM_APP + 1;

// Runs `work` at once when called on the thread of `window`'s top-level
// window, otherwise sends it there and returns when it has run.
void RunOnUiThread(HWND window, const std::function<void()>& work);
