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

void ShowAudioInfoDialog(AppState& state, HWND, const TuneRecord&) { NotYet(state, "Audio File Information"); }

void ListCommand(AppState&, int) {}

bool ListContextNotify(AppState&, NMHDR*, LRESULT*) { return false; }

void PanelContextMenu(AppState&, POINT) {}
