// What the two options pages apply, and in which order, kept free of windows:
// the values read from a page's controls, the page's changed and initialising
// flags, and the calls applying makes beside storing fields (aggregation, the
// panel's totals and its size unit).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "library/aggregation.h"
#include "library/library_model.h"
#include "settings/settings.h"

// The state of one page while the sheet is shown.
struct OptionsPageFlags {
    bool changed = false;       // the user altered a control since the last apply
    bool initialising = false;  // the page is filling its controls
};

// A control of the page was altered: true when that counts as the user's
// change (the caller then tells the sheet, which enables Apply).
bool NoteOptionsChange(OptionsPageFlags& flags);

// The controls of "Global Options" (IDD_GLOBAL_OPTIONS), as read on applying.
struct GlobalOptionsValues {
    std::uint32_t UpdateReminder = 0;             // 1100
    std::uint32_t NumberOfDays = 0;               // 1101
    std::uint32_t LogLibrary = 0;                 // 1102
    std::uint32_t EnableAggregation = 0;          // 1103
    std::uint32_t AggregateSize = 0;              // 1104
    std::string DefaultAggregateName;             // 1105
    std::uint32_t MaintainSelections = 0;         // 1106
    std::uint32_t UpdatedVersion = 0;             // 1107
    std::uint32_t NumberOfDaysVersionUpdate = 0;  // 1108
};

// The controls of "Playlist Options" (IDD_PLAYLIST_OPTIONS).
struct PlaylistOptionsValues {
    std::uint32_t PromptForPlaylist = 0;          // 1200
    std::string DefaultPlaylist;                  // 1201
    std::uint32_t SizeMode = kSizeModeGigabytes;  // the selected one of 1202 to 1205
    std::uint32_t RandomizeManualSelections = 0;  // 1206
    std::uint32_t AllowDuplicateEntries = 0;      // 1207
};

// What a page shows when it opens.
GlobalOptionsValues GlobalOptionsFrom(const Settings& settings);
PlaylistOptionsValues PlaylistOptionsFrom(const Settings& settings);

// A number edit's text as an unsigned 32-bit decimal, blanks around it
// allowed; text that is not such a number (empty, other characters, above
// 4294967295) reads as 0.
std::uint32_t ReadOptionNumber(std::string_view text);

// The size unit of the radio group: the first selected of 1202, 1203, 1204,
// else 1205.
std::uint32_t SelectedSizeMode(bool bytes, bool kilobytes, bool megabytes);

// The calls applying makes besides storing fields. The three aggregation
// calls store the settings they are given, as the real operations do.
struct OptionsEffects {
    std::function<void(std::uint32_t on, std::uint32_t size, const std::string& label)> aggregateGenres;
    std::function<void(std::uint32_t size)> changeAggregateSize;
    std::function<void(const std::string& label)> renameAggregate;
    std::function<void()> showTotals;                        // UM_SHOW_TOTALS to the panel
    std::function<void(std::uint32_t unit)> sizeUnitChanged;  // UM_SIZE_UNIT_CHANGED to the panel
};

// The effects' aggregation calls as the real operations on `image`, with the
// settings' three aggregation fields; the two panel messages are left empty.
OptionsEffects AggregationEffects(LibraryImage& image, Settings& settings, const ImageViews& views);

// Applies the page when its changed flag is set, then clears the flag.
// Aggregation runs at most one of its three operations for a change of state,
// size and label together: AggregateGenres stores all three first.
void ApplyGlobalOptions(Settings& settings, OptionsPageFlags& flags, const GlobalOptionsValues& values,
                        const OptionsEffects& effects);
// A new size unit is passed to the panel only in size mode; SizeMode is stored in any case.
void ApplyPlaylistOptions(Settings& settings, OptionsPageFlags& flags, const PlaylistOptionsValues& values,
                          const OptionsEffects& effects);
