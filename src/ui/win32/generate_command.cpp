// The Generate button's Windows side: the "Enter Playlist Name" dialog, and
// the playlist driver run with the panel's tunes list, the settings, message
// boxes owned by the right windows, the status bar's copy progress and the
// summary in the panel.
#include <windows.h>

#include <string>
#include <vector>

#include "playlist/playlist_output.h"
#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/error_box.h"
#include "shell/win32/ui_thread.h"
#include "ui/win32/commands.h"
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
    callbacks.playlistCreated = [s](const std::string& path) {
        RunOnUiThread(s->mainWindow, [s, &path] { s->panel.lastPlaylist = path; });
    };
    return callbacks;
}

}  // namespace

bool AskPlaylistName(AppState& state, std::string& name) {
    INT_PTR answer = DialogBoxParamA(state.instance, MAKEINTRESOURCEA(IDD_PLAYLIST_NAME), state.mainWindow,
                                     PlaylistNameProc, reinterpret_cast<LPARAM>(&name));
    return answer == IDOK;
}

void GenerateFromPanel(AppState& state, HWND panel, const std::string& name) {
    PlaylistPrompts prompts{WindowPrompts(panel), WindowPrompts(state.mainWindow)};
    // A Yes to a duplicates prompt stays on for later playlists and the options page.
    GeneratePlaylist(prompts, name, CandidateRows(state), state.image.manualSelections, state.settings,
                     StatusBarCallbacks(state, panel));
}
