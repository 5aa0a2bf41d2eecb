// ImageViews over the real list views. The rows live beside the controls, so
// reading and relabelling a row is a change of its kept texts and a redraw;
// from another thread the work is sent to the window's thread.
#include "ui/win32/aggregation_views.h"

#include "app/win32/error_box.h"
#include "app/win32/ui_thread.h"
#include "ui/win32/list_views.h"
#include "views/list_logic.h"

namespace {

// Yields nullptr both when the list keeps no rows and when the index is past the end: with 3 rows,
// index 2 is found and 3 is not. The pointer leads into the rows vector, so use it within the same
// run on the window's thread; adding or removing rows can invalidate it.
TuneRow* TuneRowAt(AppState& state, std::size_t row) {
    ListRows* rows = RowsOf(TunesList(state));
    return rows && row < rows->tunes.size() ? &rows->tunes[row] : nullptr;
}

}  // namespace

// The callbacks hold `state` by reference, so it must outlive the returned ImageViews.
ImageViews AggregationViews(AppState& state) {
    ImageViews views;
    views.tuneRowCount = [&state]() -> std::size_t {
        std::size_t count = 0;
        // The lambda fills a local that is read straight afterwards, so this depends on
        // RunOnUiThread returning only when the work is done.
        RunOnUiThread(state.mainWindow, [&] {
            ListRows* rows = RowsOf(TunesList(state));
            count = rows ? rows->tunes.size() : 0;
        });
        return count;
    };
    // Without such a row the result is false and both outputs keep their old values. Both pointers
    // are written through directly and must be valid.
    views.readTuneRow = [&state](std::size_t row, std::string* genreText, const TuneRecord** tune) {
        bool read = false;
        RunOnUiThread(state.mainWindow, [&] {
            TuneRow* shown = TuneRowAt(state, row);
            if (!shown) return;
            *genreText = std::string(ReadBackText(TuneCellText(*shown, kTunesColumnGenre)));
            *tune = shown->tune;
            read = true;
        });
        // Set after the hop because the last error is kept per thread; set inside the lambda, it
        // could land on the window's thread, out of the caller's sight.
        if (!read) SetLastError(ERROR_INVALID_INDEX);
        return read;
    };
    views.setTuneRowGenre = [&state](std::size_t row, const std::string& genreText) {
        RunOnUiThread(state.mainWindow, [&] {
            if (TuneRow* shown = TuneRowAt(state, row)) {
                SetTuneCellText(*shown, kTunesColumnGenre, genreText);
                SendMessageA(TunesList(state), LVM_REDRAWITEMS, row, row);
            }
        });
    };
    views.refillGenres = GenresRefill(state);
    views.refillArtists = ArtistsRefill(state);
    views.genreRowRenamed = [&state](const IndexEntry& entry) {
        RunOnUiThread(state.mainWindow, [&] {
            HWND list = GenresList(state);
            ListRows* rows = RowsOf(list);
            if (!rows) return;
            for (std::size_t i = 0; i < rows->entries.size(); ++i) {
                // Matched by address, since `entry` already carries the new name; a copy of the
                // entry would match no row.
                if (rows->entries[i].entry != &entry) continue;
                rows->entries[i].name = entry.name;
                SendMessageA(list, LVM_REDRAWITEMS, i, i);
                return;
            }
        });
    };
    views.listTune = [&state](TuneRecord& tune) { RunOnUiThread(state.mainWindow, [&] { ListTune(state, tune); }); };
    views.hideGenreTunes = [&state](const std::unordered_set<std::string>& genres) {
        RunOnUiThread(state.mainWindow, [&] { HideRowsOfGenres(state, genres); });
    };
    views.showGenreTunes = [&state](const std::unordered_set<std::string>& genres) {
        RunOnUiThread(state.mainWindow, [&] { ShowRowsOfGenres(state, genres); });
    };
    views.setStatusText = [&state](int part, const std::string& text) {
        SetStatusText(state.statusBar, part, text.c_str());
    };
    views.showSystemError = [&state] {
        // The last error belongs to the calling thread; the box is shown on the window's.
        DWORD error = GetLastError();
        RunOnUiThread(state.mainWindow, [&] {
            SetLastError(error);
            ShowSystemError(state.panelWindow);
        });
    };
    return views;
}
