// Files dropped on the main window: each is offered to the readers and added
// to the image, with the genre and artist lists, the tunes list and the
// totals kept in step. Ignored while an update runs: the worker replaces the
// image's lists meanwhile and nothing else may change them.
#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "app/win32/error_box.h"
#include "app/win32/wide_text.h"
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
    UINT count = DragQueryFileW(drop, kAllDroppedItems, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        // Asked wide, so that neither a long path nor the bytes of UTF-8 cut it short.
        UINT needed = DragQueryFileW(drop, i, nullptr, 0);
        if (needed == 0) continue;
        std::wstring path(needed + 1, L'\0');
        UINT length = DragQueryFileW(drop, i, path.data(), needed + 1);
        path.resize(length);
        // A name the ANSI code page cannot hold would not open again.
        if (std::string ansi; length > 0 && ExactAnsiText(path, &ansi)) paths.push_back(std::move(ansi));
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
