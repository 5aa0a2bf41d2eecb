// Files dropped on the main window: each is offered to the readers and added
// to the image, with the genre and artist lists, the tunes list and the
// totals kept in step. Ignored while an update runs: the update's lists
// replace the image's at its end.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/win32/error_box.h"
#include "library/library_update.h"
#include "ui/win32/commands.h"
#include "ui/win32/file_recogniser.h"
#include "ui/win32/list_views.h"
#include "ui/win32/main_panel.h"
#include "views/image_edits_shown.h"

namespace {

constexpr UINT kAllDroppedItems = 0xFFFFFFFF;

std::vector<std::string> DroppedPaths(HDROP drop) {
    std::vector<std::string> paths;
    UINT count = DragQueryFileA(drop, kAllDroppedItems, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // A longer path would come back cut short; Corvinel keeps paths of at most 259 characters.
        UINT needed = DragQueryFileA(drop, i, nullptr, 0);
        if (needed == 0 || needed >= MAX_PATH) continue;
        char path[MAX_PATH] = {};
        UINT length = DragQueryFileA(drop, i, path, sizeof path);
        if (length > 0) paths.emplace_back(path, length);
    }
    return paths;
}

}  // namespace

void AcceptDroppedFiles(AppState& state, HDROP drop) {
    // The update's lists replace the image's at its end: a tune added now would vanish.
    if (UpdateRunning(state)) return;
    const Recogniser recognise = FileRecogniser(state.mainWindow, ReaderOptionsOf(state.settings));
    StatusBar& bar = state.statusBar;
    StatusText status = [&bar](int part, const std::string& text) { SetStatusText(bar, part, text.c_str()); };
    ShowRowChanges(state, AddDroppedTunes(state.rows, state.image, state.settings, DroppedPaths(drop), recognise, status));
    UpdateGenerateButton(state);
    SetStatusText(state.statusBar, 0, kDoneText);
    ShowTotals(state);
}
