// ImageViews for the real windows: rows of the tunes list, the index refills,
// ListTune, the status texts and the error box, each run on the window's thread.
#include "ui/win32/image_views.h"

#include "app/error_box.h"
#include "app/win32/ui_thread.h"
#include "ui/list_logic.h"
#include "ui/win32/list_views.h"

namespace {

// The tune row `row`, or nullptr when there is none.
TuneRow* TuneRowAt(AppState& state, std::size_t row) {
    // The rows pointer is tested before the index, and an index equal to the row count already
    // counts as absent. The result points into the vector, so it is looked up afresh in each
    // callback and not kept.
    ListRows* rows = RowsOf(TunesList(state));
    return rows && row < rows->tunes.size() ? &rows->tunes[row] : nullptr;
}

}  // namespace

ImageViews ShellImageViews(AppState& state) {
    // The lambdas copy this pointer, so they stay usable after the function returns, for as long
    // as the AppState itself lives.
    AppState* s = &state;
    ImageViews views;
    views.tuneRowCount = [s] {
        std::size_t count = 0;
        RunOnUiThread(s->mainWindow, [&] {
            int rows = RowCount(TunesList(*s));
            // A negative count becomes 0 here; cast directly, -1 would turn into the largest
            // std::size_t.
            count = rows > 0 ? static_cast<std::size_t>(rows) : 0;
        });
        return count;
    };
    views.readTuneRow = [s](std::size_t row, std::string* genreText, const TuneRecord** tune) {
        bool read = false;
        RunOnUiThread(s->mainWindow, [&] {
            TuneRow* found = TuneRowAt(*s, row);
            if (!found) return;
            // Either output may be null, so a caller can ask for the text or the tune alone, or
            // just test that the row exists.
            if (genreText) *genreText = std::string(ReadBackText(TuneCellText(*found, kTunesColumnGenre)));
            if (tune) *tune = found->tune;
            read = true;
        });
        // Runs on the calling thread, where showSystemError later picks the error up.
        if (!read) SetLastError(ERROR_INVALID_INDEX);
        return read;
    };
    views.setTuneRowGenre = [s](std::size_t row, const std::string& genreText) {
        RunOnUiThread(s->mainWindow, [&] {
            TuneRow* found = TuneRowAt(*s, row);
            if (!found) return;
            SetTuneCellText(*found, kTunesColumnGenre, genreText);
            // First and last index are the same, so one row is redrawn.
            SendMessageA(TunesList(*s), LVM_REDRAWITEMS, row, row);
        });
    };
    views.refillGenres = GenresRefill(state);
    views.refillArtists = ArtistsRefill(state);
    views.genreRowRenamed = [s](const IndexEntry& entry) {
        RunOnUiThread(s->mainWindow, [&] {
            HWND list = GenresList(*s);
            ListRows* rows = RowsOf(list);
            if (!rows) return;
            for (std::size_t i = 0; i < rows->entries.size(); ++i) {
                // The search goes on after a match, so every row that points to this entry is
                // renamed and redrawn.
                if (rows->entries[i].entry != &entry) continue;
                rows->entries[i].name = entry.name;
                SendMessageA(list, LVM_REDRAWITEMS, i, i);
            }
        });
    };
    views.listTune = [s](TuneRecord& tune) { RunOnUiThread(s->mainWindow, [&] { ListTune(*s, tune); }); };
    views.setStatusText = [s](int part, const std::string& text) {
        SetStatusText(s->statusBar, part, text.c_str());
    };
    views.showSystemError = [s] {
        // The last error belongs to the calling thread; the box is shown on the window's.
        DWORD error = GetLastError();
        RunOnUiThread(s->mainWindow, [&] {
            SetLastError(error);
            ShowSystemError(s->panelWindow);
        });
    };
    return views;
}

AggregationSettings ShellAggregationSettings(AppState& state) {
    Settings& s = state.settings;
    // The values go in by position; the first two are both 32-bit unsigned settings, so the
    // compiler may not notice if they are swapped.
    return AggregationSettings{s.EnableAggregation, s.AggregateSize, s.DefaultAggregateName};
}
