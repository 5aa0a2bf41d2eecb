// The three list views of the panel: tunes (IDC_TUNES_LIST), genres
// (IDC_GENRES_LIST) and artists (IDC_ARTISTS_LIST). They are virtual lists
// that paint the rows AppState holds (views/list_rows.h) and ask for what
// they paint. Check boxes, sorting with header arrows, column widths and
// stripes are handled here; what a tick means is the rows' logic.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <optional>
#include <vector>

#include "shell/win32/app_state.h"
#include "ui/win32/panel_messages.h"
#include "views/list_rows.h"

HWND TunesList(const AppState& state);
HWND GenresList(const AppState& state);
HWND ArtistsList(const AppState& state);
// Which of the three lists `list` is, or none.
std::optional<ListKind> KindOf(const AppState& state, HWND list);
HWND ListOf(const AppState& state, ListKind kind);
// The rows the control shows.
int RowCount(HWND list);
// The selected rows, top to bottom.
std::vector<int> SelectedRows(HWND list);

// Preparation: header glyph, full-row selection, check boxes, columns.
void PrepareListViews(AppState& state);

// What every edit of the rows shows: each changed list gets its row count,
// its selection following its rows, and one repaint; then Generate is
// decided again when the tunes changed, and the totals are shown unless an
// update runs.
void ShowRowChanges(AppState& state, const RowChanges& changes);

// The bulk fill at start: every list from the image, the tunes in the
// saved sort state, the genres' and artists' columns fitting their texts.
void BulkFillLists(AppState& state);
// The tunes list again by the genre rule.
void FillTunesList(AppState& state);
// After an update swapped its lists in: every list from the image.
void ShowFilledRows(AppState& state);

// The rows `rows` of the list `kind` get the box `ticked`, in one pass (Ticking).
void TickRows(AppState& state, ListKind kind, const std::vector<int>& rows, bool ticked);
// The user gives a row's box the state `ticked`; with several rows selected
// the others follow through UM_APPLY_CHECK.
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
