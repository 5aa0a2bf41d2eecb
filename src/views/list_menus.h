// The pop-up menus of the three lists and of the panel's background: their
// items in order and which are available, decided from a snapshot of the
// state at the right-click. Also the rules for the Delete key and the
// double-click of the tunes list, and which rows a click on a box changes.
// The shell turns the items into menus.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "views/command_ids.h"

// One menu item; a command of 0 is a separator. Each item's text underlines
// one letter ('&' before it), never the same letter twice in one menu.
struct MenuItem {
    const char* text = "";
    int command = 0;
    bool greyed = false;
};

enum class MenuList { Tunes, Genres, Artists };

// What the menus depend on, taken when the menu is built.
struct MenuState {
    bool updateRunning = false;
    std::size_t rows = 0;          // of the list clicked (the tunes list for the panel menu)
    std::size_t selectedRows = 0;  // of the list clicked
    bool manualSelectionsEmpty = true;
    bool aggregationOn = false;     // EnableAggregation is 1
    bool playlistOpenable = false;  // the panel's "playlist.m3u" opens for reading and writing
};

std::vector<MenuItem> ListMenuItems(MenuList list, const MenuState& state);
std::vector<MenuItem> PanelMenuItems(const MenuState& state);

// The file the panel menu's "View playlist" shows: the playlist created
// last in this run, or before any the default one (DefaultPlaylist in the
// playlist directory, the executable's directory when none is set, with
// ".m3u" when it has no extension), where Generate would write it.
std::string PanelPlaylistPath(const std::string& lastPlaylist, const std::string& playlistDirectory,
                              const std::string& executableDirectory, const std::string& defaultPlaylist);

// The Delete key of the tunes list deletes the selected titles unless an update runs.
inline bool DeleteKeyDeletes(bool updateRunning) { return !updateRunning; }
// A double-click opens the audio information of the one selected row.
inline bool DoubleClickShowsInfo(bool updateRunning, std::size_t selectedRows) {
    return !updateRunning && selectedRows == 1;
}
// A click on a row's box (or the space bar on the focused row) gives its
// state to every selected row only when that row is one of several
// selected; a row outside the selection changes alone.
inline bool BoxClickSpreads(bool rowSelected, std::size_t selectedRows) {
    return rowSelected && selectedRows > 1;
}
