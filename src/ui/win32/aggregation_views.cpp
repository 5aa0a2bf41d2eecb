// ImageViews over the real list views. The rows live beside the controls, so
// reading and relabelling a row is a change of its kept texts and a redraw.
#include "ui/win32/aggregation_views.h"

#include "app/error_box.h"
#include "ui/list_logic.h"
#include "ui/win32/list_views.h"

namespace {

TuneRow* TuneRowAt(AppState& state, std::size_t row) {
    ListRows* rows = RowsOf(TunesList(state));
    return rows && row < rows->tunes.size() ? &rows->tunes[row] : nullptr;
}

}  // namespace

ImageViews AggregationViews(AppState& state) {
    ImageViews views;
    views.tuneRowCount = [&state]() -> std::size_t {
        ListRows* rows = RowsOf(TunesList(state));
        return rows ? rows->tunes.size() : 0;
    };
    views.readTuneRow = [&state](std::size_t row, std::string* genreText, const TuneRecord** tune) {
        TuneRow* shown = TuneRowAt(state, row);
        if (!shown) {
            SetLastError(ERROR_INVALID_INDEX);
            return false;
        }
        *genreText = std::string(ReadBackText(TuneCellText(*shown, kTunesColumnGenre)));
        *tune = shown->tune;
        return true;
    };
    views.setTuneRowGenre = [&state](std::size_t row, const std::string& genreText) {
        if (TuneRow* shown = TuneRowAt(state, row)) {
            SetTuneCellText(*shown, kTunesColumnGenre, genreText);
            SendMessageA(TunesList(state), LVM_REDRAWITEMS, row, row);
        }
    };
    views.refillGenres = GenresRefill(state);
    views.refillArtists = ArtistsRefill(state);
    views.genreRowRenamed = [&state](const IndexEntry& entry) {
        HWND list = GenresList(state);
        ListRows* rows = RowsOf(list);
        if (!rows) return;
        for (std::size_t i = 0; i < rows->entries.size(); ++i) {
            if (rows->entries[i].entry != &entry) continue;
            rows->entries[i].name = entry.name;
            SendMessageA(list, LVM_REDRAWITEMS, i, i);
            return;
        }
    };
    views.listTune = [&state](TuneRecord& tune) { ListTune(state, tune); };
    views.setStatusText = [&state](int part, const std::string& text) {
        SetStatusText(state.statusBar, part, text.c_str());
    };
    views.showSystemError = [&state] { ShowSystemError(state.panelWindow); };
    return views;
}
