// Files dropped on the main window: each is offered to the readers and added
// to the image, with the genre and artist lists, the tunes list and the
// totals kept in step. Ignored while an update runs: the worker replaces the
// image's lists meanwhile and nothing else may change them.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/win32/error_box.h"
#include "library/image_editing.h"
#include "library/library_update.h"
#include "readers/reader_dispatch.h"
#include "ui/win32/aggregation_views.h"
#include "ui/win32/commands.h"
#include "ui/win32/main_panel.h"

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
    if (UpdateRunning(state)) return;
    ImageViews views = AggregationViews(state);
    HWND owner = state.mainWindow;
    const ReaderOptions options = ReaderOptionsOf(state.settings);
    Recogniser recognise = [owner, options](platform::FileHandle file, TuneRecord& record) {
        return ReadByExtension(file, record, WindowPrompts(owner), options);
    };
    AddDroppedFiles(state.image, state.settings, DroppedPaths(drop), recognise, views);
    UpdateGenerateButton(state);
    SetStatusText(state.statusBar, 0, kDoneText);
    ShowTotals(state);
}
