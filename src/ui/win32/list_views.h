// The three list views of the panel: tunes (IDC_TUNES_LIST), genres
// (IDC_GENRES_LIST) and artists (IDC_ARTISTS_LIST). They are virtual lists:
// each keeps its rows (texts, record and check box) beside the control, which
// asks for what it paints. Check boxes, ticking with its effects on the other
// lists, sorting with header arrows, column widths and stripes are handled
// here.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <string>
#include <unordered_set>
#include <vector>

#include "app/win32/app_state.h"
#include "ui/win32/panel_messages.h"
#include "views/list_logic.h"

enum class ListKind { Tunes, Genres, Artists };

// The rows behind one list view; owned by the control, created by the preparation.
struct ListRows {
    ListKind kind = ListKind::Tunes;
    std::vector<TuneRow> tunes;      // the tunes list
    std::vector<IndexRow> entries;   // the genres or artists list
};

HWND TunesList(const AppState& state);
HWND GenresList(const AppState& state);
HWND ArtistsList(const AppState& state);
// The rows of a prepared list view, or nullptr.
ListRows* RowsOf(HWND list);
int RowCount(HWND list);
// The selected rows, top to bottom.
std::vector<int> SelectedRows(HWND list);

// Preparation: header glyph, full-row selection, check boxes, columns.
void PrepareListViews(AppState& state);
// The bulk fill at start: tunes by the genre rule, genres, artists, then the
// tunes list's saved sort state.
void BulkFillLists(AppState& state);
// After an update: the tunes list again by the genre rule. Any thread.
void FillTunesList(AppState& state);
// After SortGenres or SortArtists: the list view's rows from `entries`. Any thread.
void FillIndexList(AppState& state, HWND list, IndexList& entries);
// The refill callbacks that SortGenres and SortArtists take.
RefillIndexList GenresRefill(AppState& state);
RefillIndexList ArtistsRefill(AppState& state);
// Appends a row for `tune` when the genre rule lists it; returns whether it did.
bool ListTune(AppState& state, TuneRecord& tune);

// A genre or artist ticked or unticked: its tunes' rows join or leave the
// tunes list, through the rules of views/list_logic.h.
void ShowGenreRows(AppState& state, const std::string& name);
void HideGenreRows(AppState& state, const std::string& name);
void ShowArtistRows(AppState& state, const std::string& name);
void HideArtistRows(AppState& state, const std::string& name);
// An aggregation change turned the tick governing `genres` on or off.
void ShowRowsOfGenres(AppState& state, const std::unordered_set<std::string>& genres);
void HideRowsOfGenres(AppState& state, const std::unordered_set<std::string>& genres);

// Gives a row's box the state `ticked` and, when that changes it, applies the
// change as the user's (Ticking).
void SetRowCheck(AppState& state, HWND list, int row, bool ticked);
// UM_APPLY_CHECK: every selected row of `list` gets `ticked`.
void ApplyCheckToSelected(AppState& state, HWND list, bool ticked);
// UM_RESORT_TUNES.
void ResortTunes(AppState& state);
// Shows the sort indicator of the list's state and sorts its rows.
void ApplySortState(AppState& state, HWND list);
// Header click on `column`.
void SortByColumn(AppState& state, HWND list, int column);

// Widens the last column to fill the list's client width.
void WidenLastColumn(HWND list);
// Asks the list (posted) to widen its last column.
void PostWidenLastColumn(HWND list);
// The outer height at which the list shows its header and `rows` rows, room
// for a horizontal scroll bar included.
int ListHeightForRows(HWND list, int rows);
// The saved widths of columns 1 and up, when all were stored.
void ApplySavedColumnWidths(AppState& state);
std::vector<int> ColumnWidths(HWND list);

// The panel passes each WM_NOTIFY here first: the notifications of the three
// list views are handled and return true, with the result in `*result`.
bool HandleListNotify(AppState& state, NMHDR* header, LRESULT* result);
