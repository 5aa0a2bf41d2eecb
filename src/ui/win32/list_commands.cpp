// The right-click menus of the three lists and of the panel, the Delete key
// and the double-click of the tunes list, and the list commands the panel
// passes on: ticking, selecting and deleting rows, and the dialogs and
// players of other parts.
#include "ui/win32/list_commands.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/wide_path.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "views/list_menus.h"
#include "views/title_deletion.h"

namespace {

// A command of 0 stands for a separator. The menu belongs to the caller, who has to destroy it;
// null when Windows cannot create one.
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

// `at` is in screen coordinates. Without TPM_RETURNCMD the choice reaches the panel window as a
// WM_COMMAND message, so nothing is returned here and the menu can be destroyed at once. A null
// menu, as BuildListMenu gives for an unknown list, shows nothing.
void ShowMenu(AppState& state, HMENU menu, POINT at) {
    if (!menu) return;
    TrackPopupMenu(menu, TPM_LEFTBUTTON, at.x, at.y, 0, state.panelWindow, nullptr);
    DestroyMenu(menu);
}

// A snapshot of what the menu items depend on, taken when the menu is built. `playlistOpenable` is
// left alone here, since only the panel's menu sets it.
MenuState ListState(AppState& state, HWND list) {
    MenuState s;
    s.updateRunning = UpdateRunning(state);
    s.rows = static_cast<std::size_t>(RowCount(list));
    s.selectedRows = static_cast<std::size_t>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0));
    s.manualSelectionsEmpty = state.image.manualSelections.empty();
    s.aggregationOn = state.settings.EnableAggregation == 1;
    return s;
}

// The playlist the panel's menu shows.
std::string PanelPlaylist(const AppState& state) {
    const Settings& s = state.settings;
    // Both the panel menu's test for an openable file and its "View playlist" command get their
    // path here, so they follow the same choice between the last playlist and the default one.
    return PanelPlaylistPath(state.panel.lastPlaylist, s.PlaylistDirectory, platform::ExecutableDirectory(),
                             s.DefaultPlaylist);
}

// The panel's playlist file exists and opens for reading and writing while
// others may read it.
bool PlaylistOpenable(const AppState& state) {
    std::string path = PanelPlaylist(state);
    // The seam's form of the path: a playlist directory may have a name the short form alters.
    HANDLE file = CreateFileW(platform::WidePath(path).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // Also fails for a read-only file, or while another program has the file open for writing,
    // since only reading is shared.
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

void PostCommand(AppState& state, int command) {
    // Posted, not sent: the list's notification returns first, and only then does the command
    // delete rows or open a modal dialog.
    PostMessageA(state.panelWindow, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void SetSelection(HWND list, UINT selected) {
    LVITEMA item{};
    item.state = selected;
    item.stateMask = LVIS_SELECTED;
    // Index -1 addresses all the rows at once; the mask limits the change to the selection bit, so
    // the focus stays where it is.
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&item));
}

// Every selected row, from the first, gets the box `ticked`, in one pass (Ticking).
void TickSelected(AppState& state, ListKind kind, bool ticked) {
    TickRows(state, kind, SelectedRows(ListOf(state, kind)), ticked);
}

void ShowInfoOfFirstSelected(AppState& state) {
    const std::vector<TuneRow>& rows = state.rows.tunes;
    std::vector<int> selected = SelectedRows(TunesList(state));
    // The row number comes from the control and the record from `rows`, so the number is checked
    // against the vector before it is used. With no selection nothing opens.
    if (selected.empty() || static_cast<std::size_t>(selected.front()) >= rows.size()) return;
    if (const TuneRecord* tune = rows[static_cast<std::size_t>(selected.front())].tune)
        ShowAudioInfoDialog(state, state.panelWindow, *tune);
}

void DeleteTitles(AppState& state) {
    HWND tunes = TunesList(state);
    LibraryRows& rows = state.rows;
    // The selected numbers are positions in `rows.tunes`, so they must be read before the deletion
    // moves the rows.
    std::vector<int> selected = SelectedRows(tunes);
    bool emptied = DeleteSelectedTitles(rows.tunes, selected, state.image, state.settings.DefaultAggregateName);
    // Every selected row is gone; the rows left were not selected.
    LVITEMA none{};
    // The control keeps these states by row number, not by tune. With rows 2 and 3 deleted, the
    // former rows 4 and 5 take their places and would appear selected if the states were not
    // cleared.
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageA(tunes, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    // The control must learn the new count, or it would go on asking for rows past the end of the
    // vector; LVSICF_NOSCROLL keeps the scroll position.
    SendMessageA(tunes, LVM_SETITEMCOUNT, rows.tunes.size(), LVSICF_NOSCROLL);
    // No selection mark, so that a later Shift+click does not extend from the position of a
    // deleted row.
    SendMessageA(tunes, LVM_SETSELECTIONMARK, 0, -1);
    if (emptied) {
        rows.genres.clear();
        rows.artists.clear();
    } else {
        // The image's indexes are put in order before RefillIndexLists builds the genre and artist
        // rows from them.
        SortGenres(state.image);
        SortArtists(state.image);
    }
    RowChanges changes = RefillIndexLists(rows, state.image);
    // The refill concerns the genre and artist lists; the tunes list changed too, so it is added
    // to the changes before the single ShowRowChanges call.
    changes.tunes.Touched();
    ShowRowChanges(state, changes);
    WidenLastColumn(tunes);
}

}  // namespace

// The list is told by its window handle; a handle that is none of the three gives null.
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

void ShowListMenuAtFocus(AppState& state, HWND list) {
    RECT client{};
    GetClientRect(list, &client);
    // The fallback position for a list without a focused row: the top left corner, moved down by
    // the header's height where one is visible. A header 24 pixels high puts the menu at y = 24.
    POINT at{client.left, client.top};
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT headerRect{};
    if (header && IsWindowVisible(header) && GetWindowRect(header, &headerRect))
        at.y += headerRect.bottom - headerRect.top;
    // Starting from -1 makes the search include row 0; the answer is -1 when no row has the focus.
    const int row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    if (row >= 0) {
        // Scrolled first, because the rectangle asked for below depends on the scroll position.
        SendMessageA(list, LVM_ENSUREVISIBLE, row, FALSE);
        // Below the row's first text, where the eye is.
        RECT cell{};
        // LVM_GETSUBITEMRECT reads its request from the rectangle it later fills: `top` names the
        // subitem, `left` the part of it that is wanted.
        cell.top = 1;
        cell.left = LVIR_LABEL;
        // Kept within the visible area: in a client area 300 high, a cell ending at 310 gives y =
        // 300, and a cell scrolled to x = -40 gives x = 0. If the message fails, the position
        // under the header stays.
        if (SendMessageA(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell)))
            at = {std::clamp<LONG>(cell.left, client.left, client.right),
                  std::clamp<LONG>(cell.bottom, at.y, client.bottom)};
    }
    ClientToScreen(list, &at);
    ShowMenu(state, BuildListMenu(state, list), at);
}

HMENU BuildPanelMenu(AppState& state) {
    MenuState s = ListState(state, TunesList(state));
    // The update is tested first, so the file is not opened at all while one runs.
    s.playlistOpenable = !s.updateRunning && PlaylistOpenable(state);
    return MakeMenu(PanelMenuItems(s));
}

// Ids not listed here are ignored. Where two ids share a line, the comparison supplies the box's
// new state: IDM_UNCHECK_TUNES differs from IDM_CHECK_TUNES, so the rows are unticked.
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

// False leaves the notification to the caller and `*result` untouched; true means it was dealt
// with and `*result` is 0.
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
        case LVN_KEYDOWN: {
            const WORD key = reinterpret_cast<NMLVKEYDOWN*>(header)->wVKey;
            const bool tunes = list == TunesList(state);
            // A negative GetKeyState means the key is down. Alt must be up because many keyboard
            // layouts report AltGr as Ctrl and Alt together.
            if (key == 'A' && GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0) {
                SetSelection(list, LVIS_SELECTED);  // Ctrl+A, as the list's "Select all"
            } else if (tunes && key == VK_DELETE) {
                // The key counts as handled even when DeleteKeyDeletes refuses and nothing is
                // posted.
                if (DeleteKeyDeletes(UpdateRunning(state))) PostCommand(state, IDM_DELETE_TITLES);
            } else if (tunes && key == VK_RETURN) {
                // Enter opens the tune as a double-click does.
                if (DoubleClickShowsInfo(UpdateRunning(state),
                                         static_cast<std::size_t>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0))))
                    PostCommand(state, IDM_AUDIO_INFO);
            } else {
                return false;
            }
            *result = 0;
            return true;
        }
        case NM_DBLCLK:
            // Only the tunes list answers a double-click; for genres and artists it is passed back
            // as not handled.
            if (list != TunesList(state)) return false;
            if (DoubleClickShowsInfo(UpdateRunning(state),
                                     static_cast<std::size_t>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0))))
                PostCommand(state, IDM_AUDIO_INFO);
            *result = 0;
            return true;
    }
    return false;
}

void PanelContextMenu(AppState& state, POINT screenPoint) {
    HMENU menu = BuildPanelMenu(state);
    // TPM_RETURNCMD makes the call below return the chosen id instead of sending it to the panel,
    // which lets "View playlist" be treated apart from the other commands.
    if (!menu) return;
    // Its "View playlist" shows the file its availability was decided by,
    // where the main menu's lets the user choose one.
    const int command = static_cast<int>(TrackPopupMenu(menu, TPM_LEFTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
                                                        screenPoint.x, screenPoint.y, 0, state.panelWindow, nullptr));
    const std::string playlist = PanelPlaylist(state);
    DestroyMenu(menu);
    // The id is 0 when the menu was dismissed without a choice, and then nothing runs.
    if (command == IDM_VIEW_PLAYLIST)
        ViewPlaylistFile(playlist);
    else if (command != 0)
        ListCommand(state, command);
}
