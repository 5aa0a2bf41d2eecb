// The options pages' applying order and change tracking.
#include "views/options_logic.h"

#include <utility>

namespace {

// An effect left unset is skipped, where calling an empty std::function would throw. For the
// aggregation effects that also means their settings are not stored, as ApplyGlobalOptions leaves
// that to them.
template <typename F, typename... Args>
void Call(const F& f, Args&&... args) {
    if (f) f(std::forward<Args>(args)...);
}

}  // namespace

// Filling the controls raises the same notifications as the user does; `initialising` keeps those
// from marking the page as changed.
bool NoteOptionsChange(OptionsPageFlags& flags) {
    if (flags.initialising) return false;
    flags.changed = true;
    return true;
}

GlobalOptionsValues GlobalOptionsFrom(const Settings& s) {
    // The values are matched to the struct's fields by position. Most share one type, so a changed
    // order in either place would compile and silently swap settings.
    return {s.UpdateReminder,     s.NumberOfDays,   s.LogLibrary,
            s.EnableAggregation,  s.AggregateSize,  s.DefaultAggregateName,
            s.MaintainSelections, s.UpdatedVersion, s.NumberOfDaysVersionUpdate,
            s.ReadModernTags};
}

PlaylistOptionsValues PlaylistOptionsFrom(const Settings& s) {
    return {s.PromptForPlaylist, s.DefaultPlaylist, s.SizeMode, s.RandomizeManualSelections, s.AllowDuplicateEntries};
}

MorePlaylistOptionsValues MorePlaylistOptionsFrom(const Settings& s) {
    // Every value other than the playlist folder shows as 0, so the page alone cannot tell those
    // apart; ApplyMorePlaylistOptions looks at the stored setting for that.
    const std::uint32_t playlistFolder = s.RelativeTo == kRelativeToPlaylistFolder ? 1 : 0;
    return {s.FitLimit,    s.SpreadArtists, s.MaxPerArtist,     s.AvoidRecent,
            s.ExtendedM3U, playlistFolder,  s.ForwardSlashes, s.DeviceNames};
}

// The whole text has to be a number: " 42 " gives 42, while "4 2", "-5" and "42x" give 0.
std::uint32_t ReadOptionNumber(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    if (text.empty()) return 0;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Tested after each digit, so the 64-bit value never comes near overflowing however long
        // the text is. 4294967295 is accepted, 4294967296 gives 0.
        if (value > 0xFFFFFFFFu) return 0;
    }
    return static_cast<std::uint32_t>(value);
}

std::uint32_t SelectedSizeMode(bool bytes, bool kilobytes, bool megabytes) {
    if (bytes) return kSizeModeBytes;
    if (kilobytes) return kSizeModeKilobytes;
    if (megabytes) return kSizeModeMegabytes;
    return kSizeModeGigabytes;
}

void StoreAggregation(Settings& s, const AggregationChange& change) {
    s.EnableAggregation = change.enableAggregation;
    s.AggregateSize = change.aggregateSize;
    s.DefaultAggregateName = change.aggregateName;
}

void ApplyGlobalOptions(Settings& s, OptionsPageFlags& flags, const GlobalOptionsValues& v,
                        const OptionsEffects& effects) {
    if (!flags.changed) return;
    s.UpdateReminder = v.UpdateReminder;
    s.NumberOfDays = v.NumberOfDays;
    s.LogLibrary = v.LogLibrary;
    // The three aggregation settings are compared but not stored here: each effect has to store
    // them in this same `s` before it returns. If aggregation goes from 0 to 1 and the size from 5
    // to 10 together, aggregateGenres stores both, and the size test below then finds 10 equal to
    // 10 and does not run a second operation.
    if (v.EnableAggregation != s.EnableAggregation) {
        Call(effects.aggregateGenres, v.EnableAggregation, v.AggregateSize, v.DefaultAggregateName);
        Call(effects.showTotals);
    }
    if (v.AggregateSize != s.AggregateSize) {
        Call(effects.changeAggregateSize, v.AggregateSize);
        Call(effects.showTotals);
    }
    if (v.DefaultAggregateName != s.DefaultAggregateName) Call(effects.renameAggregate, v.DefaultAggregateName);
    s.MaintainSelections = v.MaintainSelections;
    s.UpdatedVersion = v.UpdatedVersion;
    s.NumberOfDaysVersionUpdate = v.NumberOfDaysVersionUpdate;
    // Taken at the next update, which then reads every file again.
    s.ReadModernTags = v.ReadModernTags;
    // Cleared last, so applying again without a new change returns at the top.
    flags.changed = false;
}

void ApplyPlaylistOptions(Settings& s, OptionsPageFlags& flags, const PlaylistOptionsValues& v,
                          const OptionsEffects& effects) {
    if (!flags.changed) return;
    s.PromptForPlaylist = v.PromptForPlaylist;
    s.DefaultPlaylist = v.DefaultPlaylist;
    if (v.SizeMode != s.SizeMode) {
        // Called before the new unit is stored, so during the call the settings still hold the old
        // one.
        if (s.PlaylistMode == kPlaylistModeSize) Call(effects.sizeUnitChanged, v.SizeMode);
        s.SizeMode = v.SizeMode;
    }
    s.RandomizeManualSelections = v.RandomizeManualSelections;
    s.AllowDuplicateEntries = v.AllowDuplicateEntries;
    flags.changed = false;
}

void ApplyMorePlaylistOptions(Settings& s, OptionsPageFlags& flags, const MorePlaylistOptionsValues& v) {
    if (!flags.changed) return;
    s.FitLimit = v.FitLimit;
    s.SpreadArtists = v.SpreadArtists;
    s.MaxPerArtist = v.MaxPerArtist;
    s.AvoidRecent = v.AvoidRecent;
    s.ExtendedM3U = v.ExtendedM3U;
    // Three outcomes: 1 stores the playlist folder; 0 replaces a stored playlist folder with the
    // kept music directory; 0 with anything else stored leaves it alone, so merely applying the
    // page does not answer a pending question.
    if (v.RelativeTo == 1)
        s.RelativeTo = kRelativeToPlaylistFolder;
    else if (s.RelativeTo == kRelativeToPlaylistFolder)
        s.RelativeTo = kRelativeToMusicDirectoryKept;
    s.ForwardSlashes = v.ForwardSlashes;
    s.DeviceNames = v.DeviceNames;
    flags.changed = false;
}
