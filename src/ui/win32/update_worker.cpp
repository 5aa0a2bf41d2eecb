// The update's thread: frames the library update with the panel's controls
// and menus, and gives the update the status bar, the elapsed-time timer, the list views and
// the settings store. The worker itself never touches a window: everything
// it asks of one runs on the user-interface thread, which it waits for.
#include <windows.h>

#include "app/win32/error_box.h"
#include "app/win32/ui_thread.h"
#include "base/format_text.h"
#include "library/library_update.h"
#include "readers/reader_dispatch.h"
#include "resource.h"
#include "settings/settings.h"
#include "ui/win32/aggregation_views.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "ui/win32/main_panel.h"

namespace {

constexpr UINT_PTR kElapsedTimer = 1;
constexpr UINT kElapsedPeriod = 1000;

// The main menu's "File" and "Options", by position.
constexpr UINT kFileMenuPosition = 0;
constexpr UINT kOptionsMenuPosition = 1;

void Enable(HWND panel, int id, bool enabled) { EnableWindow(GetDlgItem(panel, id), enabled ? TRUE : FALSE); }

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
    callbacks.fillTunesList = [s] { FillTunesList(*s); };
    callbacks.views = AggregationViews(state);
    callbacks.showSystemError = [s] {
        DWORD error = GetLastError();
        RunOnUiThread(s->mainWindow, [&] {
            SetLastError(error);
            ShowSystemError(s->mainWindow);
        });
    };
    callbacks.writeSettingTime = [s](const std::string& name, std::uint64_t time) {
        RunOnUiThread(s->mainWindow, [&] {
            s->settings.LastUpdated = time;
            WriteSettingTime(name, time, WindowPrompts(s->mainWindow));
        });
    };
    // The claim is made before the cancel is read, and the session's end
    // sets the cancel before it reads the claim: one of them sees the other.
    callbacks.claimImage = [s] {
        s->imageClaimed.store(1);
        return s->cancelRequested.load() == 0;
    };
    callbacks.storeImageTagForms = [s](std::uint32_t readModernTags) {
        RunOnUiThread(s->mainWindow, [&] { s->settings.ImageReadModernTags = readModernTags; });
    };
    callbacks.warn = [s](const std::string& text) { Warn(WindowPrompts(s->mainWindow), text); };
    callbacks.recognise = [options](platform::FileHandle file, TuneRecord& record, const UserPrompts& user) {
        return ReadByExtension(file, record, user, options);
    };
    // A reader reports from the worker thread; the box is shown on the window's.
    callbacks.user = WindowPrompts(s->mainWindow);
    return callbacks;
}

// Before the walk: the update-bound controls and menus, and the settings the update reads.
Settings BeginUpdate(AppState& state) {
    Settings settings;
    RunOnUiThread(state.mainWindow, [&] {
        HWND panel = state.panelWindow;
        Enable(panel, IDC_CANCEL_UPDATE, true);
        // An update that starts while the session ends is cancelled at once.
        state.cancelRequested = state.endingSession ? 1 : 0;
        state.imageClaimed = 0;
        Enable(panel, IDC_BROWSE_MUSIC, false);
        Enable(panel, IDC_UPDATE_LIBRARY, false);
        Enable(panel, IDC_GENERATE, false);
        SetUpdateMenus(state.mainWindow, MF_GRAYED);
        settings = state.settings;
    });
    return settings;
}

// After the update: the idle layout, the totals, the controls and menus back.
void EndUpdate(AppState& state) {
    RunOnUiThread(state.mainWindow, [&] {
        HWND panel = state.panelWindow;
        ApplyStatusLayout(state.statusBar, StatusLayout::Idle);
        SendMessageA(panel, UM_SHOW_TOTALS, 0, 0);
        Enable(panel, IDC_CANCEL_UPDATE, false);
        Enable(panel, IDC_BROWSE_MUSIC, true);
        Enable(panel, IDC_UPDATE_LIBRARY, true);
        SetUpdateMenus(state.mainWindow, MF_ENABLED);
        // The thread still runs, so the panel's own rule would keep Generate off.
        Enable(panel, IDC_GENERATE, GenerateEnabled(state));
    });
}

// Nothing was found: offer to browse for another directory, saying so when
// the image was kept.
void OfferAnotherDirectory(AppState& state, UpdateOutcome outcome, const std::string& musicDirectory) {
    RunOnUiThread(state.mainWindow, [&] {
        const bool kept = outcome == UpdateOutcome::NothingFound;
        if ((!kept && !state.image.tunes.empty()) || state.endingSession) return;
        char text[1024] = {};
        LoadStringA(state.instance, IDS_NO_AUDIO_FILES, text, sizeof text);
        const std::string question = kept ? FormatText(kNothingFoundQuestion, musicDirectory.c_str()) : text;
        if (MessageBoxA(state.panelWindow, question.c_str(), kMessageCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            HWND browse = GetDlgItem(state.panelWindow, IDC_BROWSE_MUSIC);
            PostMessageA(state.panelWindow, WM_COMMAND, MAKEWPARAM(IDC_BROWSE_MUSIC, BN_CLICKED),
                         reinterpret_cast<LPARAM>(browse));
        }
    });
}

// At the very end, a minimised window flashes until it comes to the foreground.
void FlashIfMinimised(AppState& state) {
    RunOnUiThread(state.mainWindow, [&] {
        if (!state.mainWindow || !IsIconic(state.mainWindow)) return;
        FLASHWINFO flash{};
        flash.cbSize = sizeof flash;
        flash.hwnd = state.mainWindow;
        flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
        flash.uCount = 0;
        flash.dwTimeout = 0;
        FlashWindowEx(&flash);
    });
}

}  // namespace

DWORD WINAPI UpdateWorker(void* appState) {
    AppState& state = *static_cast<AppState*>(appState);
    // The worker reads its own copy: the panel may change the settings meanwhile.
    const Settings settings = BeginUpdate(state);
    UpdateCallbacks callbacks = ShellCallbacks(state, ReaderOptionsOf(settings));
    UpdateOutcome outcome = UpdateOutcome::Finished;
    try {
        outcome = UpdateLibraryImage(settings, state.image, state.cancelRequested, callbacks,
                                     platform::ExecutableDirectory());
    } catch (...) {
        callbacks.stopTimer();
    }
    EndUpdate(state);
    OfferAnotherDirectory(state, outcome, settings.MusicDirectory);
    FlashIfMinimised(state);
    if (HANDLE self = state.workerThread.exchange(nullptr)) CloseHandle(self);
    return 0;
}
