// What the two options pages apply, and in which order, kept free of windows:
// the values read from a page's controls, the page's changed and initialising
// flags, and the calls applying makes beside storing fields (aggregation, the
// totals shown and the unit the size limit is shown in).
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

// The controls of the "Global Options" page, as read on applying; each is
// named after the setting it edits.
struct GlobalOptionsValues {
    std::uint32_t UpdateReminder = 0;
    std::uint32_t NumberOfDays = 0;
    std::uint32_t LogLibrary = 0;
    std::uint32_t EnableAggregation = 0;
    std::uint32_t AggregateSize = 0;
    std::string DefaultAggregateName;
    std::uint32_t MaintainSelections = 0;
    std::uint32_t UpdatedVersion = 0;
    std::uint32_t NumberOfDaysVersionUpdate = 0;
    std::uint32_t ReadModernTags = 0;
};

// The controls of the "Playlist Options" page, named the same way.
struct PlaylistOptionsValues {
    std::uint32_t PromptForPlaylist = 0;
    std::string DefaultPlaylist;
    std::uint32_t SizeMode = kSizeModeGigabytes;  // the selected unit
    std::uint32_t RandomizeManualSelections = 0;
    std::uint32_t AllowDuplicateEntries = 0;
};

// The controls of the "More Playlist Options" page. `RelativeTo` is 1 when
// "the playlist's folder" is selected, else 0.
struct MorePlaylistOptionsValues {
    std::uint32_t FitLimit = 0;
    std::uint32_t SpreadArtists = 0;
    std::uint32_t MaxPerArtist = 0;
    std::uint32_t AvoidRecent = 0;
    std::uint32_t ExtendedM3U = 0;
    std::uint32_t RelativeTo = 0;
    std::uint32_t ForwardSlashes = 0;
    std::uint32_t DeviceNames = 0;
};

// What a page shows when it opens.
GlobalOptionsValues GlobalOptionsFrom(const Settings& settings);
PlaylistOptionsValues PlaylistOptionsFrom(const Settings& settings);
MorePlaylistOptionsValues MorePlaylistOptionsFrom(const Settings& settings);

// A number edit's text as an unsigned 32-bit decimal, blanks around it
// allowed; text that is not such a number (empty, other characters, above
// 4294967295) reads as 0.
std::uint32_t ReadOptionNumber(std::string_view text);

// The size unit of the radio group: the first selected of bytes, kilobytes
// and megabytes, else gigabytes.
std::uint32_t SelectedSizeMode(bool bytes, bool kilobytes, bool megabytes);

// The calls applying makes besides storing fields. The three aggregation
// calls store the settings they are given (StoreAggregation).
struct OptionsEffects {
    std::function<void(std::uint32_t on, std::uint32_t size, const std::string& label)> aggregateGenres;
    std::function<void(std::uint32_t size)> changeAggregateSize;
    std::function<void(const std::string& label)> renameAggregate;
    // The genre count changed: the library totals are shown again.
    std::function<void()> showTotals;
    // The size limit is now shown in `unit` (a SizeMode value).
    std::function<void(std::uint32_t unit)> sizeUnitChanged;
};

// Stores EnableAggregation, AggregateSize and DefaultAggregateName as an
// aggregation operation left them: the image's edits never store settings.
void StoreAggregation(Settings& settings, const AggregationChange& change);

// Applies the page when its changed flag is set, then clears the flag.
// Aggregation runs at most one of its three operations for a change of state,
// size and label together: AggregateGenres stores all three first.
void ApplyGlobalOptions(Settings& settings, OptionsPageFlags& flags, const GlobalOptionsValues& values,
                        const OptionsEffects& effects);
// A new size unit is reported only in size mode, where the limit is shown in
// it; SizeMode is stored in any case.
void ApplyPlaylistOptions(Settings& settings, OptionsPageFlags& flags, const PlaylistOptionsValues& values,
                          const OptionsEffects& effects);
// The music directory chosen on the page after the playlist's folder counts
// as the user's answer to Generate's question (RelativeTo 2); left as it
// was, a question not yet asked stays to be asked.
void ApplyMorePlaylistOptions(Settings& settings, OptionsPageFlags& flags, const MorePlaylistOptionsValues& values);
