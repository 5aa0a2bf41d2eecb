// The update's thread: frames the library update with the panel's controls
// and menus, and gives the update the status bar, the elapsed-time timer and
// the settings store. The worker itself never touches a window: everything
// it asks of one runs on the user-interface thread, which it waits for. It
// reads the music directory into lists of its own and hands them to the
// window's thread in one message at its end, where the image's lists are
// replaced and the rows of the lists made again.
#include <windows.h>

#include <utility>

#include "base/format_text.h"
#include "library/library_update.h"
#include "readers/settings_reader_options.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell/win32/error_box.h"
#include "shell/win32/ui_thread.h"
#include "ui/win32/commands.h"
#include "ui/win32/file_recogniser.h"
#include "ui/win32/list_views.h"
#include "ui/win32/main_panel.h"
#include "ui/win32/update_report_box.h"
#include "views/panel_logic.h"

namespace {

constexpr UINT_PTR kElapsedTimer = 1;
constexpr UINT kElapsedPeriod = 1000;

// The main menu's "File" and "Options", by position.
constexpr UINT kFileMenuPosition = 0;
constexpr UINT kOptionsMenuPosition = 1;

void Enable(HWND panel, int id, bool enabled) { EnableWindow(GetDlgItem(panel, id), enabled ? TRUE : FALSE); }

// The panel's controls that an update turns over while it runs: on while it
// runs (Cancel) or off (the others); afterwards the other way round, except
// that Generate follows the panel's rule.
struct UpdateControl {
    int id;
    bool onWhileRunning;
};
constexpr UpdateControl kUpdateControls[] = {
    {IDC_CANCEL_UPDATE, true},
    {IDC_BROWSE_MUSIC, false},
    {IDC_UPDATE_LIBRARY, false},
    {IDC_GENERATE, false},
};

void SetUpdateMenus(HWND mainWindow, UINT state) {
    HMENU menu = GetMenu(mainWindow);
    if (!menu) return;
    EnableMenuItem(menu, kFileMenuPosition, MF_BYPOSITION | state);
    EnableMenuItem(menu, kOptionsMenuPosition, MF_BYPOSITION | state);
    DrawMenuBar(mainWindow);
}

StatusLayout ShellLayout(UpdateLayout layout) {
    switch (layout) {
        case UpdateLayout::Scan: return StatusLayout::Scan;
        case UpdateLayout::Read: return StatusLayout::Read;
        case UpdateLayout::Settle: break;
    }
    return StatusLayout::Settle;
}

UpdateCallbacks ShellCallbacks(AppState& state, const ReaderOptions& options) {
    AppState* s = &state;
    UpdateCallbacks callbacks;
    callbacks.setStatusText = [s](int part, const std::string& text) {
        SetStatusText(s->statusBar, part, text.c_str());
    };
    callbacks.setStatusParts = [s](UpdateLayout layout) { ApplyStatusLayout(s->statusBar, ShellLayout(layout)); };
    callbacks.showProgressBar = [s](UpdateLayout layout, std::uint32_t range) {
        ApplyStatusLayout(s->statusBar, ShellLayout(layout), range);
    };
    callbacks.setProgressPos = [s](std::uint32_t position) { SetProgressPos(s->statusBar, position); };
    callbacks.hideProgressBar = [s](UpdateLayout layout) { ApplyStatusLayout(s->statusBar, ShellLayout(layout)); };
    // A timer belongs to the thread of its window.
    callbacks.startTimer = [s](std::uint32_t startTick) {
        s->updateStartTick = startTick;
        RunOnUiThread(s->mainWindow, [s] { SetTimer(s->panelWindow, kElapsedTimer, kElapsedPeriod, nullptr); });
    };
    callbacks.stopTimer = [s] { RunOnUiThread(s->mainWindow, [s] { KillTimer(s->panelWindow, kElapsedTimer); }); };
    callbacks.showSystemError = [s] {
        DWORD error = GetLastError();
        RunOnUiThread(s->mainWindow, [&] {
            SetLastError(error);
            ShowSystemError(s->mainWindow);
        });
    };
    // A box for a file is shown on the window's thread while the worker waits;
    // the helpers reading ahead give theirs to the worker, to show in its turn.
    callbacks.recognise = [options](platform::FileHandle file, TuneRecord& record, const UserPrompts& user) {
        return RecogniseFile(file, record, user, options);
    };
    callbacks.user = WindowPrompts(state.mainWindow);
    return callbacks;
}

// The swap's own sink: it runs on the window's thread, after the worker has
// handed over, and reaches nothing of the worker's.
UpdateSwapSink ShellSwapSink(AppState& state) {
    AppState* s = &state;
    UpdateSwapSink sink;
    sink.setStatusText = [s](int part, const std::string& text) { SetStatusText(s->statusBar, part, text.c_str()); };
    sink.stopTimer = [s] { KillTimer(s->panelWindow, kElapsedTimer); };
    sink.writeSettingTime = [s](const std::string& name, std::uint64_t time) {
        s->settings.LastUpdated = time;
        WriteSettingTime(name, time, WindowPrompts(s->mainWindow));
    };
    sink.storeImageTagForms = [s](std::uint32_t readModernTags) { s->settings.ImageReadModernTags = readModernTags; };
    return sink;
}

void SetUpdateControls(AppState& state, bool running) {
    for (const UpdateControl& control : kUpdateControls) {
        bool on = control.onWhileRunning == running;
        // The thread still runs, so the panel's own rule would keep Generate off.
        if (!running && control.id == IDC_GENERATE) on = GenerateAllowed(state.rows, state.settings, false);
        Enable(state.panelWindow, control.id, on);
    }
    SetUpdateMenus(state.mainWindow, running ? MF_GRAYED : MF_ENABLED);
}

// Before the walk: the control that has the focus, the update-bound controls
// and menus, the settings the update reads and its own copy of the image's
// tunes, whose records it reuses.
void BeginUpdate(AppState& state, Settings& settings, TuneList& basis, HWND& hadFocus) {
    RunOnUiThread(state.mainWindow, [&] {
        // An update that starts while the session ends is cancelled at once.
        state.cancelRequested = state.endingSession ? 1 : 0;
        hadFocus = GetFocus();
        SetUpdateControls(state, true);
        settings = state.settings;
        basis = state.image.tunes;
    });
}

// After the update, on the window's thread: the idle layout, the totals,
// the controls and menus back, and the focus with them.
void EndUpdate(AppState& state, HWND hadFocus) {
    ApplyStatusLayout(state.statusBar, StatusLayout::Idle);
    SendMessageA(state.panelWindow, UM_SHOW_TOTALS, 0, 0);
    SetUpdateControls(state, false);
    GiveFocusBack(state, hadFocus);
}

// Nothing was found: offer to browse for another directory, saying so when
// the image was kept.
void OfferAnotherDirectory(AppState& state, UpdateOutcome outcome, const std::string& musicDirectory) {
    const bool kept = outcome == UpdateOutcome::NothingFound;
    // A music directory gone meanwhile is told by the update's own box.
    if (outcome == UpdateOutcome::DirectoryGone) return;
    if ((!kept && !state.image.tunes.empty()) || state.endingSession) return;
    char text[1024] = {};
    LoadStringA(state.instance, IDS_NO_AUDIO_FILES, text, sizeof text);
    const std::string question = kept ? FormatText(kNothingFoundQuestion, musicDirectory.c_str()) : text;
    if (MessageBoxA(state.panelWindow, question.c_str(), kMessageCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        HWND browse = GetDlgItem(state.panelWindow, IDC_BROWSE_MUSIC);
        PostMessageA(state.panelWindow, WM_COMMAND, MAKEWPARAM(IDC_BROWSE_MUSIC, BN_CLICKED),
                     reinterpret_cast<LPARAM>(browse));
    }
}

// At the very end, a minimised window flashes until it comes to the foreground.
void FlashIfMinimised(AppState& state) {
    if (!state.mainWindow || !IsIconic(state.mainWindow)) return;
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = state.mainWindow;
    flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
    flash.uCount = 0;
    flash.dwTimeout = 0;
    FlashWindowEx(&flash);
}

// The handover, on the window's thread: the worker's lists replace the
// image's unless a cancel came meanwhile, the rows are made again from the
// image, and the update ends. The rows replaced go to `replacedRows`, and
// the tunes replaced stay with the handover: the worker lets them go.
void TakeOver(AppState& state, UpdateHandover& handover, const std::string& musicDirectory, LibraryRows& replacedRows,
              HWND hadFocus) {
    // The rows point into the image's lists: once the swap has begun they are
    // made again, however far it got. They are taken out of the lists first:
    // a box the swap shows runs the panel's messages, and a tick applied then
    // must not reach the entries the swap lets go.
    bool swapped = handover.result != nullptr;
    if (swapped) std::swap(replacedRows, state.rows);
    UpdateOutcome outcome = UpdateOutcome::Finished;
    const UpdateSwapSink sink = ShellSwapSink(state);
    try {
        outcome = SwapInUpdate(handover, state.image, state.cancelRequested, sink);
        if (outcome != UpdateOutcome::Finished) swapped = false;
    } catch (...) {
        sink.stopTimer();
    }
    if (swapped) {
        ShowFilledRows(state);
    } else if (handover.result) {
        // Nothing was replaced: the rows taken out still describe the image.
        std::swap(replacedRows, state.rows);
    }
    state.updateHandedOver = true;
    EndUpdate(state, hadFocus);
    if (!state.endingSession) ShowUpdateReport(state.mainWindow, handover.report);
    OfferAnotherDirectory(state, outcome, musicDirectory);
    FlashIfMinimised(state);
}

}  // namespace

DWORD WINAPI UpdateWorker(void* appState) {
    AppState& state = *static_cast<AppState*>(appState);
    // The worker reads its own copies: the panel may change the settings and
    // the ticks meanwhile.
    Settings settings;
    TuneList basis;
    HWND hadFocus = nullptr;
    BeginUpdate(state, settings, basis, hadFocus);
    UpdateCallbacks callbacks = ShellCallbacks(state, ReaderOptionsOf(settings));
    UpdateHandover handover;
    try {
        handover =
            ReadMusicDirectory(settings, basis, state.cancelRequested, callbacks, platform::ExecutableDirectory());
    } catch (...) {
        callbacks.stopTimer();
    }
    basis.clear();
    LibraryRows replacedRows;
    RunOnUiThread(state.mainWindow,
                  [&] { TakeOver(state, handover, settings.MusicDirectory, replacedRows, hadFocus); });
    // What the image and the lists held before goes here, not on the window's thread.
    handover = UpdateHandover();
    replacedRows = LibraryRows();
    if (HANDLE self = state.workerThread.exchange(nullptr)) CloseHandle(self);
    return 0;
}
