// The Generate button's Windows side: the "Enter Playlist Name" dialog, and
// the playlist driver run with the panel's tunes list, the settings, message
// boxes owned by the right windows, the status bar's copy progress and the
// summary in the panel. In copy mode the questions and the selection happen
// here, on the window's thread, and the copying runs on as a job: the
// window answers meanwhile, the update's controls are turned over as during
// an update, the panel's Cancel stops the copy, and the job's hand-over ends
// it here.
#include <windows.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "library/library_update.h"
#include "playlist/playlist_output.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/error_box.h"
#include "shell/win32/job_runner.h"
#include "ui/win32/commands.h"
#include "ui/win32/main_panel.h"
#include "ui/win32/panel_messages.h"

namespace {

// The name travels in through the dialog's creation parameter.
INT_PTR CALLBACK PlaylistNameProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            SetWindowLongPtrA(dialog, DWLP_USER, lParam);
            SetDlgItemTextA(dialog, IDC_PLAYLIST_NAME, reinterpret_cast<std::string*>(lParam)->c_str());
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) {
                char text[3 * platform::kMaxPathLength + 1] = {};  // in UTF-8 a character may take three bytes
                int n = GetDlgItemTextA(dialog, IDC_PLAYLIST_NAME, text, sizeof text);
                auto* name = reinterpret_cast<std::string*>(GetWindowLongPtrA(dialog, DWLP_USER));
                name->assign(text, n > 0 ? static_cast<std::size_t>(n) : 0);
                EndDialog(dialog, IDOK);
                return TRUE;
            }
            if (LOWORD(wParam) == IDCANCEL) {
                EndDialog(dialog, IDCANCEL);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

// The candidate rows in the order the tunes list shows them.
std::vector<const TuneRecord*> CandidateRows(const AppState& state) {
    std::vector<const TuneRecord*> rows;
    rows.reserve(state.rows.tunes.size());
    for (const TuneRow& row : state.rows.tunes)
        if (row.tune) rows.push_back(row.tune);
    return rows;
}

PlaylistCallbacks StatusBarCallbacks(AppState& state, HWND panel) {
    PlaylistCallbacks callbacks;
    StatusBar& bar = state.statusBar;
    callbacks.setStatusText = [&bar](int part, const std::string& text) { SetStatusText(bar, part, text.c_str()); };
    callbacks.showProgressBar = [&bar](std::uint32_t range) { ApplyStatusLayout(bar, StatusLayout::Copy, range); };
    callbacks.setProgressPos = [&bar](std::uint32_t position) { SetProgressPos(bar, position); };
    callbacks.hideProgressBar = [&bar] { ApplyStatusLayout(bar, StatusLayout::Idle); };
    callbacks.showTotals = [panel] { PostMessageA(panel, UM_SHOW_TOTALS, 0, 0); };
    callbacks.showSummary = [panel](const std::string& summary) {
        SetDlgItemTextA(panel, IDC_SUMMARY, summary.c_str());
    };
    // The panel's "View playlist" shows this one from now on.
    AppState* s = &state;
    callbacks.playlistCreated = [s](const std::string& path) { s->panel.lastPlaylist = path; };
    return callbacks;
}

// The copy's end, on the window's thread: the boxes it held, the status bar
// back with the totals, the summary, the controls back and the focus with
// them, to `hadFocus` (the control that had it when the copy began).
void EndCopy(AppState& state, HWND panel, PlaylistCopy& copy, HWND hadFocus) {
    KillTimer(panel, kElapsedTimer);
    PlaylistPrompts prompts;
    if (!state.endingSession) prompts = {WindowPrompts(panel), WindowPrompts(state.mainWindow)};
    FinishPlaylistCopy(copy, prompts, StatusBarCallbacks(state, panel));
    SetLongWorkControls(state, false);
    GiveFocusBack(state, hadFocus);
}

// The copy's newest progress: the job puts it here and posts its position;
// the window's thread shows the newest whenever it comes to it, skipping
// what came between, so a copy of many small tunes never floods it and a
// slow tune's name shows at once.
struct CopyProgressSlot {
    std::mutex lock;
    CopyProgress newest;  // under the lock
    CopyProgress shown;   // the window's thread only
};

// The job: it has the copy and nothing else of the program's; `finish` is
// made here and only runs on the window's thread, at the hand-over.
void StartCopyJob(AppState& state, HWND panel, std::unique_ptr<PlaylistCopy> owned, HWND hadFocus) {
    std::shared_ptr<PlaylistCopy> copy(std::move(owned));
    auto slot = std::make_shared<CopyProgressSlot>();
    slot->newest = slot->shown = copy->progress;
    AppState* s = &state;
    std::function<void()> finish = [s, panel, copy, hadFocus] { EndCopy(*s, panel, *copy, hadFocus); };
    JobWork work = [copy, slot, finish](Job& job) mutable {
        RunPlaylistCopy(*copy, job.cancel, [&](const CopyProgress& progress) {
            {
                std::lock_guard<std::mutex> hold(slot->lock);
                slot->newest = progress;
            }
            ReportProgressPosition(job, progress.processed);
        });
        HandOver(job, std::move(finish));
    };
    auto show = [s, panel, slot](const JobProgress&) {
        CopyProgress newest;
        {
            std::lock_guard<std::mutex> hold(slot->lock);
            newest = slot->newest;
        }
        ShowCopyProgress(newest, slot->shown, StatusBarCallbacks(*s, panel));
    };
    SetLongWorkControls(state, true);
    state.updateStartTick = GetTickCount();
    SetStatusText(state.statusBar, 1, kElapsedZeroText);
    SetTimer(panel, kElapsedTimer, kElapsedPeriod, nullptr);
    state.copyJob = StartJob(state.mainWindow, std::move(work), std::move(show));
    if (state.copyJob) return;
    // No thread for it: told, and the playlist ends with its header.
    const DWORD error = GetLastError();
    ShowSystemError(state.mainWindow);
    const std::atomic<std::uint8_t> stop{1};
    RunPlaylistCopy(*copy, stop, {});
    copy->end = CopyEnd::Stopped;
    copy->result = error;
    EndCopy(state, panel, *copy, hadFocus);
}

}  // namespace

bool AskPlaylistName(AppState& state, std::string& name) {
    INT_PTR answer = DialogBoxParamA(state.instance, MAKEINTRESOURCEA(IDD_PLAYLIST_NAME), state.mainWindow,
                                     PlaylistNameProc, reinterpret_cast<LPARAM>(&name));
    return answer == IDOK;
}

void GenerateFromPanel(AppState& state, HWND panel, const std::string& name) {
    // The questions and the copy's controls move the focus; the copy's end gives it back.
    HWND hadFocus = GetFocus();
    PlaylistPrompts prompts{WindowPrompts(panel), WindowPrompts(state.mainWindow)};
    // A Yes to a duplicates prompt stays on for later playlists and the options page.
    std::unique_ptr<PlaylistCopy> copy;
    GeneratePlaylist(prompts, name, CandidateRows(state), state.image.manualSelections, state.settings,
                     StatusBarCallbacks(state, panel), platform::ExecutableDirectory(), &copy);
    if (!copy) return;
    // The last copy's thread may still be letting go of its records.
    WaitForJob(state.copyJob, INFINITE);
    StartCopyJob(state, panel, std::move(copy), hadFocus);
}
