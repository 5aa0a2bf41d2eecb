// The menus' items and their availability.
#include "views/list_menus.h"

#include "playlist/playlist_lines.h"
#include "playlist/playlist_output.h"

namespace {

// Builds the pop-up menus of the lists and the panel as plain data and picks the playlist path for
// the panel. Each item passes through one helper that joins its own condition with the running
// update, so an update makes every command unavailable while the items stay in the menu. The
// conditions come from the MenuState alone, so it must be up to date when the menu is built.
MenuItem Item(const char* text, int command, bool unavailable, const MenuState& state) {
    return {text, command, unavailable || state.updateRunning};
}

// A default MenuItem stands for a separator and is not touched by the update state.
MenuItem Separator() { return {}; }

}  // namespace

std::vector<MenuItem> ListMenuItems(MenuList list, const MenuState& s) {
    const bool none = s.selectedRows == 0;
    const bool empty = s.rows == 0;
    switch (list) {
        case MenuList::Tunes:
            // Audio information needs exactly one selected row, and the manual selections go by
            // their own flag, whatever is selected.
            return {Item("&Play Selected Songs", IDM_PLAY_SELECTED, none, s),
                    Item("View &Manually Selected Songs", IDM_VIEW_MANUAL_SELECTIONS, s.manualSelectionsEmpty, s),
                    Item("&Audio File Information", IDM_AUDIO_INFO, s.selectedRows != 1, s),
                    Separator(),
                    Item("&Check selected title(s)", IDM_CHECK_TUNES, none, s),
                    Item("&Uncheck selected title(s)", IDM_UNCHECK_TUNES, none, s),
                    Separator(),
                    Item("&Select all", IDM_SELECT_ALL_TUNES, empty, s),
                    Item("&Delete selected title(s) from Image", IDM_DELETE_TITLES, none, s)};
        case MenuList::Genres: {
            std::vector<MenuItem> items;
            // These two items appear only with aggregation on, so the positions of the rest shift
            // by two; the command ids do not.
            if (s.aggregationOn) {
                items.push_back(Item("&View Genre in Aggregate", IDM_VIEW_AGGREGATE, false, s));
                items.push_back(Separator());
            }
            items.push_back(Item("&Check selected genre(s)", IDM_CHECK_GENRES, none, s));
            items.push_back(Item("&Uncheck selected genre(s)", IDM_UNCHECK_GENRES, none, s));
            items.push_back(Separator());
            items.push_back(Item("&Select all", IDM_SELECT_ALL_GENRES, empty, s));
            return items;
        }
        case MenuList::Artists:
            return {Item("&Check selected artists(s)", IDM_CHECK_ARTISTS, none, s),
                    Item("&Uncheck selected artists(s)", IDM_UNCHECK_ARTISTS, none, s), Separator(),
                    Item("&Select all", IDM_SELECT_ALL_ARTISTS, empty, s)};
    }
    // Reached only by a value outside the three lists, which gets an empty menu.
    return {};
}

std::vector<MenuItem> PanelMenuItems(const MenuState& s) {
    return {Item("&View playlist", IDM_VIEW_PLAYLIST, !s.playlistOpenable, s), Separator(),
            Item("&Select all", IDM_SELECT_ALL_TUNES, s.rows == 0, s)};
}

std::string PanelPlaylistPath(const std::string& lastPlaylist, const std::string& playlistDirectory,
                              const std::string& executableDirectory, const std::string& defaultPlaylist) {
    // The last playlist is taken as it stands, without adding a directory or an extension.
    if (!lastPlaylist.empty()) return lastPlaylist;
    return PlaylistPath(playlistDirectory.empty() ? executableDirectory : playlistDirectory,
                        WithPlaylistExtension(defaultPlaylist));
}
