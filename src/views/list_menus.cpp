// The menus' items and their availability.
#include "views/list_menus.h"

namespace {

MenuItem Item(const char* text, int command, bool unavailable, const MenuState& state) {
    return {text, command, unavailable || state.updateRunning};
}

MenuItem Separator() { return {}; }

}  // namespace

std::vector<MenuItem> ListMenuItems(MenuList list, const MenuState& s) {
    const bool none = s.selectedRows == 0;
    const bool empty = s.rows == 0;
    switch (list) {
        case MenuList::Tunes:
            return {Item("Play Selected Songs", kCommandPlaySelected, none, s),
                    Item("View Manually Selected Songs", kCommandViewManualSelections, s.manualSelectionsEmpty, s),
                    Item("Audio File Information", kCommandAudioInfo, s.selectedRows != 1, s),
                    Separator(),
                    Item("Check selected title(s)", kCommandCheckTunes, none, s),
                    Item("Uncheck selected title(s)", kCommandUncheckTunes, none, s),
                    Separator(),
                    Item("Select all", kCommandSelectAllTunes, empty, s),
                    Item("Delete selected title(s) from Image", kCommandDeleteTitles, none, s)};
        case MenuList::Genres: {
            std::vector<MenuItem> items;
            if (s.aggregationOn) {
                items.push_back(Item("View Genre in Aggregate", kCommandViewAggregate, false, s));
                items.push_back(Separator());
            }
            items.push_back(Item("Check selected genre(s)", kCommandCheckGenres, none, s));
            items.push_back(Item("Uncheck selected genre(s)", kCommandUncheckGenres, none, s));
            items.push_back(Separator());
            items.push_back(Item("Select all", kCommandSelectAllGenres, empty, s));
            return items;
        }
        case MenuList::Artists:
            return {Item("Check selected artists(s)", kCommandCheckArtists, none, s),
                    Item("Uncheck selected artists(s)", kCommandUncheckArtists, none, s),
                    Separator(),
                    Item("Select all", kCommandSelectAllArtists, empty, s)};
    }
    return {};
}

std::vector<MenuItem> PanelMenuItems(const MenuState& s) {
    return {Item("View playlist", kCommandViewPlaylist, !s.playlistOpenable, s),
            Separator(),
            Item("Select all", kCommandSelectAllTunes, s.rows == 0, s)};
}

std::string PanelPlaylistPath(const std::string& playlistDirectory) { return playlistDirectory + "\\playlist.m3u"; }
