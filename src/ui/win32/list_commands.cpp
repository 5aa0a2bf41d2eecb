// The right-click menus of the three lists and of the panel, the Delete key
// and the double-click of the tunes list, and the list commands the panel
// passes on: ticking, selecting and deleting rows, and the dialogs and
// players of other parts.
#include "ui/win32/list_commands.h"

#include <commctrl.h>

#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "views/list_menus.h"
#include "views/title_deletion.h"

namespace {

HMENU MakeMenu(const std::vector<MenuItem>& items) {
    HMENU menu = CreatePopupMenu();
    if (!menu) return nullptr;
    for (const MenuItem& item : items) {
        if (item.command == 0)
            AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuA(menu, MF_STRING | (item.greyed ? MF_GRAYED : 0), item.command, item.text);
    }
    return menu;
}

void ShowMenu(AppState& state, HMENU menu, POINT at) {
    if (!menu) return;
    TrackPopupMenu(menu, TPM_LEFTBUTTON, at.x, at.y, 0, state.panelWindow, nullptr);
    DestroyMenu(menu);
}

MenuState ListState(AppState& state, HWND list) {
    MenuState s;
    s.updateRunning = UpdateRunning(state);
    s.rows = static_cast<std::size_t>(RowCount(list));
    s.selectedRows = static_cast<std::size_t>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0));
    s.manualSelectionsEmpty = state.image.manualSelections.empty();
    s.aggregationOn = state.settings.EnableAggregation == 1;
    return s;
}

// The panel's playlist file exists and opens for reading and writing while
// others may read it.
bool PlaylistOpenable(const AppState& state) {
    std::string path = PanelPlaylistPath(state.settings.PlaylistDirectory);
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void PostCommand(AppState& state, int command) {
    PostMessageA(state.panelWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void SetSelection(HWND list, UINT selected) {
    LVITEMA item{};
    item.state = selected;
    item.stateMask = LVIS_SELECTED;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

// Every selected row, from the first, gets the box `ticked`, in one pass (Ticking).
void TickSelected(AppState& state, ListKind kind, bool ticked) {
    TickRows(state, kind, SelectedRows(ListOf(state, kind)), ticked);
}

void ShowInfoOfFirstSelected(AppState& state) {
    const std::vector<TuneRow>& rows = state.rows.tunes;
    std::vector<int> selected = SelectedRows(TunesList(state));
    if (selected.empty() || static_cast<std::size_t>(selected.front()) >= rows.size()) return;
    if (const TuneRecord* tune = rows[static_cast<std::size_t>(selected.front())].tune)
        ShowAudioInfoDialog(state, state.panelWindow, *tune);
}

void DeleteTitles(AppState& state) {
    HWND tunes = TunesList(state);
    LibraryRows& rows = state.rows;
    std::vector<int> selected = SelectedRows(tunes);
    bool emptied = DeleteSelectedTitles(rows.tunes, selected, state.image, state.settings.DefaultAggregateName);
    // Every selected row is gone; the rows left were not selected.
    LVITEMA none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(tunes, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    SendMessageA(tunes, LVM_SETITEMCOUNT, rows.tunes.size(), LVSICF_NOSCROLL);
    SendMessageA(tunes, LVM_SETSELECTIONMARK, 0, -1);
    if (emptied) {
        rows.genres.clear();
        rows.artists.clear();
    } else {
        SortGenres(state.image);
        SortArtists(state.image);
    }
    RowChanges changes = RefillIndexLists(rows, state.image);
    changes.tunes.Touched();
    ShowRowChanges(state, changes);
    WidenLastColumn(tunes);
}

}  // namespace

HMENU BuildListMenu(AppState& state, HWND list) {
    MenuList kind;
    if (list == TunesList(state))
        kind = MenuList::Tunes;
    else if (list == GenresList(state))
        kind = MenuList::Genres;
    else if (list == ArtistsList(state))
        kind = MenuList::Artists;
    else
        return nullptr;
    return MakeMenu(ListMenuItems(kind, ListState(state, list)));
}

HMENU BuildPanelMenu(AppState& state) {
    MenuState s = ListState(state, TunesList(state));
    s.playlistOpenable = !s.updateRunning && PlaylistOpenable(state);
    return MakeMenu(PanelMenuItems(s));
}

void ListCommand(AppState& state, int command) {
    switch (command) {
        case IDM_VIEW_AGGREGATE: ShowAggregateDialog(state, state.panelWindow); return;
        case IDM_DELETE_TITLES: DeleteTitles(state); return;
        case IDM_VIEW_PLAYLIST: ViewPlaylist(state); return;
        case IDM_CHECK_TUNES:
        case IDM_UNCHECK_TUNES: TickSelected(state, ListKind::Tunes, command == IDM_CHECK_TUNES); return;
        case IDM_CHECK_GENRES:
        case IDM_UNCHECK_GENRES: TickSelected(state, ListKind::Genres, command == IDM_CHECK_GENRES); return;
        case IDM_CHECK_ARTISTS:
        case IDM_UNCHECK_ARTISTS: TickSelected(state, ListKind::Artists, command == IDM_CHECK_ARTISTS); return;
        case IDM_SELECT_ALL_TUNES: SetSelection(TunesList(state), LVIS_SELECTED); return;
        case IDM_SELECT_ALL_GENRES: SetSelection(GenresList(state), LVIS_SELECTED); return;
        case IDM_SELECT_ALL_ARTISTS: SetSelection(ArtistsList(state), LVIS_SELECTED); return;
        case IDM_AUDIO_INFO: ShowInfoOfFirstSelected(state); return;
        case IDM_VIEW_MANUAL_SELECTIONS: ShowManualSelectionsDialog(state, state.panelWindow); return;
        case IDM_PLAY_SELECTED: PlaySelectedTunes(state); return;
    }
}

bool ListContextNotify(AppState& state, NMHDR* header, LRESULT* result) {
    HWND list = header->hwndFrom;
    if (list != TunesList(state) && list != GenresList(state) && list != ArtistsList(state)) return false;
    switch (header->code) {
        case NM_RCLICK: {
            POINT at{};
            GetCursorPos(&at);
            ShowMenu(state, BuildListMenu(state, list), at);
            *result = 0;
            return true;
        }
        case LVN_KEYDOWN:
            if (list != TunesList(state) || reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey != VK_DELETE) return false;
            if (DeleteKeyDeletes(UpdateRunning(state))) PostCommand(state, IDM_DELETE_TITLES);
            *result = 0;
            return true;
        case NM_DBLCLK:
            if (list != TunesList(state)) return false;
            if (DoubleClickShowsInfo(UpdateRunning(state),
                                     static_cast<std::size_t>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0))))
                PostCommand(state, IDM_AUDIO_INFO);
            *result = 0;
            return true;
    }
    return false;
}

void PanelContextMenu(AppState& state, POINT screenPoint) { ShowMenu(state, BuildPanelMenu(state), screenPoint); }
