// Files dropped on the main window: each is offered to the readers and added
// to the image, with the genre and artist lists, the tunes list and the
// totals kept in step. Ignored while an update runs: the update's lists
// replace the image's at its end.
#include <windows.h>

#include <shellapi.h>

#include <string>
#include <vector>

#include "library/library_update.h"
#include "readers/settings_reader_options.h"
#include "shell/win32/error_box.h"
#include "shell/win32/wide_text.h"
#include "ui/win32/commands.h"
#include "ui/win32/file_recogniser.h"
#include "ui/win32/list_views.h"
#include "views/image_edits_shown.h"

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
    // The update's lists replace the image's at its end: a tune added now would vanish.
    if (UpdateRunning(state)) return;
    const Recogniser recognise = FileRecogniser(state.mainWindow, ReaderOptionsOf(state.settings));
    StatusBar& bar = state.statusBar;
    StatusText status = [&bar](int part, const std::string& text) { SetStatusText(bar, part, text.c_str()); };
    ShowRowChanges(state,
                   AddDroppedTunes(state.rows, state.image, state.settings, DroppedPaths(drop), recognise, status));
    SetStatusText(state.statusBar, 0, kDoneText);
}
