// Stand-ins for the commands that other parts of the program provide; each
// says on the status bar that it is not available yet.
#include "ui/win32/pending_commands.h"

#include "app/win32/status_bar.h"

namespace {

void NotYet(AppState& state, const char* what) {
    std::string text = std::string(what) + " is not available yet";
    SetStatusText(state.statusBar, 0, text.c_str());
}

}  // namespace

DWORD WINAPI UpdateWorker(void* appState) {
    auto& state = *static_cast<AppState*>(appState);
    NotYet(state, "Updating the library image");
    if (HANDLE self = state.workerThread.exchange(nullptr)) CloseHandle(self);
    return 0;
}

void ShowOptions(AppState& state) { NotYet(state, "Options"); }

void ShowAboutDialog(AppState& state) { NotYet(state, "About"); }

void AddDroppedFiles(AppState& state, HDROP) { NotYet(state, "Adding dropped files"); }

void ShowAudioInfoDialog(AppState& state, HWND, const TuneRecord&) { NotYet(state, "Audio File Information"); }

void ShowAggregateDialog(AppState& state, HWND) { NotYet(state, "Genre(s) in Aggregate"); }

void ShowManualSelectionsDialog(AppState& state, HWND) { NotYet(state, "Manually Selected Songs"); }

void ListCommand(AppState&, int) {}

bool ListContextNotify(AppState&, NMHDR*, LRESULT*) { return false; }

void PanelContextMenu(AppState&, POINT) {}
