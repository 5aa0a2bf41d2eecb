// Stand-ins for the commands that other parts of the program provide; each
// says on the status bar that it is not available yet.
#include "ui/win32/pending_commands.h"

#include "app/win32/status_bar.h"

namespace {

// With "Options" as `what`, part 0 reads "Options is not available yet".
void NotYet(AppState& state, const char* what) {
    std::string text = std::string(what) + " is not available yet";
    SetStatusText(state.statusBar, 0, text.c_str());
}

}  // namespace

DWORD WINAPI UpdateWorker(void* appState) {
    auto& state = *static_cast<AppState*>(appState);
    NotYet(state, "Updating the library image");
    // The exchange takes the handle and leaves null in one atomic step, so whoever else exchanges
    // it cannot close it a second time. Closing the handle does not end the thread, which goes on
    // to return 0.
    if (HANDLE self = state.workerThread.exchange(nullptr)) CloseHandle(self);
    return 0;
}

// Accepts without asking and leaves the string untouched, so the name the caller passed in stands.
bool AskPlaylistName(AppState&, std::string&) { return true; }

void GeneratePlaylist(AppState& state, HWND, const std::string&) { NotYet(state, "Generate"); }

void ViewPlaylist(AppState& state) { NotYet(state, "Viewing playlists"); }

void ShowOptions(AppState& state) { NotYet(state, "Options"); }

void ShowAboutDialog(AppState& state) { NotYet(state, "About"); }

void AddDroppedFiles(AppState& state, HDROP) { NotYet(state, "Adding dropped files"); }

void PlaySelectedTunes(AppState& state) { NotYet(state, "Playing songs"); }

void ShowAggregateDialog(AppState& state, HWND) { NotYet(state, "Genre(s) in Aggregate"); }

void ShowManualSelectionsDialog(AppState& state, HWND) { NotYet(state, "Manually Selected Songs"); }
