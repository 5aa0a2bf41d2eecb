// The options pages without windows: what a page applies, in which order the
// aggregation operations run, and when the size unit reaches the panel.
#include "views/options_logic.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "views/image_edits_shown.h"

namespace {

using Strings = std::vector<std::string>;

// Effects that record their calls and store settings as the real ones do.
struct Recorder {
    // Held by reference, so what an effect stores lands in the same settings the test hands to the
    // apply functions and checks afterwards.
    Settings& settings;
    Strings calls;

    // The closures capture this, so the recorder has to outlive the effects made from it; the
    // tests keep it as a local and pass the effects straight into the apply call.
    OptionsEffects Effects() {
        OptionsEffects e;
        // One call carries the switch, the size and the label together and stores all three, so a
        // page that turns aggregation on or off needs no separate size or rename call.
        e.aggregateGenres = [this](std::uint32_t on, std::uint32_t size, const std::string& label) {
            calls.push_back("AggregateGenres " + std::to_string(on) + " " + std::to_string(size) + " " + label);
            settings.EnableAggregation = on;
            settings.AggregateSize = size;
            settings.DefaultAggregateName = label;
        };
        e.changeAggregateSize = [this](std::uint32_t size) {
            calls.push_back("ChangeAggregateSize " + std::to_string(size));
            settings.AggregateSize = size;
        };
        e.renameAggregate = [this](const std::string& label) {
            calls.push_back("RenameAggregate " + label);
            settings.DefaultAggregateName = label;
        };
        // The two panel messages are only recorded: they store nothing, so a new size unit must
        // reach the settings through the apply function itself.
        e.showTotals = [this] { calls.push_back("UM_SHOW_TOTALS"); };
        e.sizeUnitChanged = [this](std::uint32_t unit) { calls.push_back("UM_SIZE_UNIT_CHANGED " + std::to_string(unit)); };
        return e;
    }
};

// Filling a page's controls raises the same notifications as typing does. While initialising is
// set a change is refused and changed stays false; the same call counts once the flag is cleared.
TEST(OptionsPage, ChangesWhileFillingDoNotCount) {
    OptionsPageFlags flags;
    flags.initialising = true;
    EXPECT_FALSE(NoteOptionsChange(flags));
    EXPECT_FALSE(flags.changed);
    flags.initialising = false;
    EXPECT_TRUE(NoteOptionsChange(flags));
    EXPECT_TRUE(flags.changed);
}

TEST(OptionsPage, NumberEditsReadUnsignedDecimalsOrZero) {
    // Spaces around the digits are dropped, but the rest must be a number as a whole: "12abc"
    // gives 0, not 12. 4294967296 would also come out as 0 by wrapping round 32 bits; the twenty
    // nines would wrap to 1661992959, so their 0 shows that the range is checked.
    const std::vector<std::pair<std::string, std::uint32_t>> cases = {
        {"7", 7},          {" 30 ", 30}, {"", 0},   {"   ", 0}, {"12abc", 0}, {"-1", 0},
        {"4294967295", 4294967295u}, {"4294967296", 0}, {"99999999999999999999", 0}, {"007", 7},
    };
    for (const auto& [text, number] : cases) EXPECT_EQ(ReadOptionNumber(text), number) << '"' << text << '"';
}

TEST(OptionsPage, UnchangedPagesApplyNothing) {
    Settings settings;
    Recorder recorder{settings, {}};
    OptionsPageFlags flags;  // never changed
    GlobalOptionsValues global = GlobalOptionsFrom(settings);
    // These values differ from the settings on purpose: if the changed flag were ignored, a call
    // would be recorded or a stored value would move.
    global.EnableAggregation = 1;
    global.NumberOfDays = 0;
    PlaylistOptionsValues playlist = PlaylistOptionsFrom(settings);
    playlist.DefaultPlaylist = "";
    ApplyGlobalOptions(settings, flags, global, recorder.Effects());
    ApplyPlaylistOptions(settings, flags, playlist, recorder.Effects());
    EXPECT_TRUE(recorder.calls.empty());
    // 7 and "Playlist.m3u" are what a fresh Settings holds.
    EXPECT_EQ(settings.NumberOfDays, 7u);
    EXPECT_EQ(settings.DefaultPlaylist, "Playlist.m3u");
}

// The settings before each case are the defaults, size 2 and label "Aggregate", apart from
// enableBefore; on, size and label are what the page then holds.
struct AggregationCase {
    const char* name;
    std::uint32_t enableBefore;
    std::uint32_t on, size;
    const char* label;
    Strings calls;
};

TEST(GlobalOptions, RunsOneAggregationOperationPerChange) {
    // The order of the calls is part of the expectation. With both size and label new, the size
    // change and its totals come before the rename. A rename alone shows no totals, it runs even
    // while aggregation is off, and a label differing only in letter case counts as new.
    const std::vector<AggregationCase> cases = {
        {"untouched", 0, 0, 2, "Aggregate", {}},
        {"on with size and label", 0, 1, 5, "Small", {"AggregateGenres 1 5 Small", "UM_SHOW_TOTALS"}},
        {"off with size", 1, 0, 9, "Aggregate", {"AggregateGenres 0 9 Aggregate", "UM_SHOW_TOTALS"}},
        {"size only", 1, 1, 4, "Aggregate", {"ChangeAggregateSize 4", "UM_SHOW_TOTALS"}},
        {"size and label", 1, 1, 0, "Few", {"ChangeAggregateSize 0", "UM_SHOW_TOTALS", "RenameAggregate Few"}},
        {"letter case of the label", 1, 1, 2, "aggregate", {"RenameAggregate aggregate"}},
        {"label while off", 0, 0, 2, "Other", {"RenameAggregate Other"}},
    };
    for (const AggregationCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.EnableAggregation = c.enableBefore;
        Recorder recorder{settings, {}};
        OptionsPageFlags flags{true, false};
        // Starting from the stored settings leaves the other fields as they were, so just the
        // three aggregation values can cause a call.
        GlobalOptionsValues v = GlobalOptionsFrom(settings);
        v.EnableAggregation = c.on;
        v.AggregateSize = c.size;
        v.DefaultAggregateName = c.label;
        ApplyGlobalOptions(settings, flags, v, recorder.Effects());
        EXPECT_EQ(recorder.calls, c.calls);
        // Applying clears the flag, so a second apply without a new edit would do nothing.
        EXPECT_FALSE(flags.changed);
        EXPECT_EQ(settings.EnableAggregation, c.on);
        EXPECT_EQ(settings.AggregateSize, c.size);
        EXPECT_EQ(settings.DefaultAggregateName, c.label);
    }
}

TEST(GlobalOptions, StoresThePlainFields) {
    Settings settings;
    Recorder recorder{settings, {}};
    OptionsPageFlags flags{true, false};
    // The values are given by position. The switch is off, the size 2 and the label "Aggregate",
    // as in fresh settings, so no aggregation operation may run while the plain fields are stored.
    GlobalOptionsValues v{0, 0, 0, 0, 2, "Aggregate", 1, 0, 30};
    ApplyGlobalOptions(settings, flags, v, recorder.Effects());
    EXPECT_EQ(settings.UpdateReminder, 0u);
    EXPECT_EQ(settings.NumberOfDays, 0u);
    EXPECT_EQ(settings.LogLibrary, 0u);
    EXPECT_EQ(settings.MaintainSelections, 1u);
    EXPECT_EQ(settings.UpdatedVersion, 0u);
    EXPECT_EQ(settings.NumberOfDaysVersionUpdate, 30u);
    EXPECT_TRUE(recorder.calls.empty());
}

// The real operations behind the effects: turning aggregation on with a new
// size and label folds once with both.
TEST(GlobalOptions, AggregationOnWithNewSizeAndLabelFoldsTheImage) {
    Settings settings;
    LibraryImage image;
    // With size 3 the limit is inclusive: Jazz (3) and Polka (1) fold into "Few" with 3 + 1 = 4,
    // while Ska (4) and Rock (10) stay.
    image.genres = {{"Rock", 10, 1}, {"Jazz", 3, 1}, {"Polka", 1, 1}, {"Ska", 4, 0}};
    LibraryRows rows;
    RowChanges changes;
    // The effects work on the same settings object that is passed to the apply call below, as the
    // recorder's do.
    OptionsEffects effects = AggregationEffects(image, rows, settings, changes);
    OptionsPageFlags flags{true, false};
    GlobalOptionsValues v = GlobalOptionsFrom(settings);
    v.EnableAggregation = 1;
    v.AggregateSize = 3;
    v.DefaultAggregateName = "Few";
    ApplyGlobalOptions(settings, flags, v, effects);

    Strings genres, members;
    for (const IndexEntry& e : image.genres) genres.push_back(e.name + " " + std::to_string(e.count));
    for (const IndexEntry& e : image.aggregateMembers) members.push_back(e.name);
    // The folded entry comes last, after the genres that stay, and its members are kept in a list
    // of their own.
    EXPECT_EQ(genres, (Strings{"Rock 10", "Ska 4", "Few 4"}));
    EXPECT_EQ(members, (Strings{"Jazz", "Polka"}));
    EXPECT_TRUE(changes.genres.refilled);
    // The rows started empty, so three of them show that the operation filled them from the folded
    // image.
    ASSERT_EQ(rows.genres.size(), 3u);
    EXPECT_EQ(rows.genres.back().name, "Few");
    EXPECT_EQ(settings.EnableAggregation, 1u);
    EXPECT_EQ(settings.AggregateSize, 3u);
    EXPECT_EQ(settings.DefaultAggregateName, "Few");
}

// The three flags are the unit buttons. Gigabytes has none here, because it is what remains when
// the other three are off.
struct UnitCase {
    const char* name;
    std::uint32_t playlistMode;
    bool bytes, kilobytes, megabytes;
    std::uint32_t stored;
    Strings calls;
};

TEST(PlaylistOptions, PassesANewUnitToThePanelOnlyInSizeMode) {
    // Each case starts from megabytes. The panel is told only if the unit differs and the playlist
    // mode is size; the unit is stored either way. In the last case kilobytes and megabytes are
    // both on, and kilobytes wins because it is tested first.
    const std::vector<UnitCase> cases = {
        {"MB to KB in size mode", kPlaylistModeSize, false, true, false, kSizeModeKilobytes,
         {"UM_SIZE_UNIT_CHANGED 1203"}},
        {"MB to GB in size mode", kPlaylistModeSize, false, false, false, kSizeModeGigabytes,
         {"UM_SIZE_UNIT_CHANGED 1205"}},
        {"MB to bytes in songs mode", kPlaylistModeSongs, true, false, false, kSizeModeBytes, {}},
        {"MB kept in size mode", kPlaylistModeSize, false, false, true, kSizeModeMegabytes, {}},
        {"first selected wins", kPlaylistModeDuration, false, true, true, kSizeModeKilobytes, {}},
    };
    for (const UnitCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings settings;
        settings.PlaylistMode = c.playlistMode;
        Recorder recorder{settings, {}};
        OptionsPageFlags flags{true, false};
        PlaylistOptionsValues v{0, "", SelectedSizeMode(c.bytes, c.kilobytes, c.megabytes), 1, 1};
        ApplyPlaylistOptions(settings, flags, v, recorder.Effects());
        EXPECT_EQ(recorder.calls, c.calls);
        EXPECT_EQ(settings.SizeMode, c.stored);
        EXPECT_EQ(settings.PromptForPlaylist, 0u);
        EXPECT_EQ(settings.DefaultPlaylist, "");
        EXPECT_EQ(settings.RandomizeManualSelections, 1u);
        EXPECT_EQ(settings.AllowDuplicateEntries, 1u);
        EXPECT_FALSE(flags.changed);
    }
}

}  // namespace

namespace {

// Where relative paths start: the page shows two buttons for three stored
// values, and the music directory chosen there answers Generate's question.
TEST(MorePlaylistOptions, RelativeToKeepsAQuestionNotYetAsked) {
    struct Case {
        std::uint32_t stored, playlistFolderSelected, applied;
    };
    // Picking the music directory after the playlist folder stores the "kept" value, which counts
    // as an answer. Leaving the music button as it was changes neither music value, so an open
    // question stays open.
    const Case cases[] = {
        {kRelativeToMusicDirectory, 0, kRelativeToMusicDirectory},
        {kRelativeToMusicDirectory, 1, kRelativeToPlaylistFolder},
        {kRelativeToPlaylistFolder, 0, kRelativeToMusicDirectoryKept},
        {kRelativeToMusicDirectoryKept, 0, kRelativeToMusicDirectoryKept},
        {kRelativeToMusicDirectoryKept, 1, kRelativeToPlaylistFolder},
    };
    for (const Case& c : cases) {
        Settings s;
        s.RelativeTo = c.stored;
        // Both music directory values show as button 0, so the page alone cannot tell them apart.
        EXPECT_EQ(MorePlaylistOptionsFrom(s).RelativeTo, c.stored == kRelativeToPlaylistFolder ? 1u : 0u);
        MorePlaylistOptionsValues v = MorePlaylistOptionsFrom(s);
        // This is a button number, not a stored value: the apply function has to combine it with
        // the old RelativeTo still in the settings to choose among the three.
        v.RelativeTo = c.playlistFolderSelected;
        OptionsPageFlags flags;
        flags.changed = true;
        ApplyMorePlaylistOptions(s, flags, v);
        EXPECT_EQ(s.RelativeTo, c.applied) << c.stored << " " << c.playlistFolderSelected;
        EXPECT_FALSE(flags.changed);
    }
}

}  // namespace
