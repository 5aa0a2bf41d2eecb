// The settings store: defaults, registry byte forms, round trips, the side
// stores for the window position and column widths, and the reminder test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "library/image_file.h"
#include "settings/registry_values.h"
#include "settings/settings.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;

// Takes the settings through the registry and back, and checks the stored bytes as well as the
// loaded fields. The tests on SettingsStore share one key, kSettingsKey, which the fixture deletes
// around each of them; they write with SaveSettings or raw through Store, then read with
// LoadSettings or raw through ReadRaw. Changed and ExpectSameSettings serve the whole-struct
// comparisons. The last two tests touch no registry: they give plain values to PlaceInWorkArea and
// IsReminderDue, which makes their results independent of the machine's monitors and clock.
std::vector<std::uint8_t> B(std::initializer_list<int> bytes) {
    std::vector<std::uint8_t> out;
    for (int b : bytes) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}
// Copies exactly the bytes of the string, embedded NULs included, and adds no terminator. A test
// that wants a stored NUL has to put it in the text.
std::vector<std::uint8_t> B(const std::string& text) { return {text.begin(), text.end()}; }

// Every test starts and ends without the key (the real one under Wine).
class SettingsStore : public ::testing::Test {
protected:
    // Deleting beforehand as well clears what an interrupted run left behind. The result is
    // ignored, so a key that is not there does no harm.
    void SetUp() override { platform::RegistryDeleteTree(kSettingsKey); }
    void TearDown() override { platform::RegistryDeleteTree(kSettingsKey); }

    // Gives the type and bytes as they are stored, without the defaults and conversions of
    // LoadSettings, so a test can tell a missing value from one that equals its default.
    static bool ReadRaw(const std::string& key, const std::string& name, platform::RegType* type,
                        std::vector<std::uint8_t>* data) {
        return testing_support::StoredRegistryValue(key, name, type, data);
    }
    // Returns void because ASSERT_TRUE needs that. A failed write ends this helper and marks the
    // test as failed, but the calling test runs on.
    static void Store(const std::string& name, platform::RegType type, const std::vector<std::uint8_t>& data) {
        ASSERT_TRUE(platform::RegistryWrite(kSettingsKey, name, type, data.data(),
                                            static_cast<std::uint32_t>(data.size())));
    }
};

// Values chosen to differ from the defaults, so that a field lost on the way through the store
// comes back visibly different. A field added to Settings belongs here and in ExpectSameSettings,
// or the round trip does not cover it.
Settings Changed(const std::string& dir) {
    Settings s;
    s.SortMode = 2;
    s.SortColumn = 5;
    s.GenresSortMode = 1;
    s.GenresSortColumn = 2;
    s.ArtistsSortMode = 2;
    s.ArtistsSortColumn = 1;
    s.MusicDirectory = dir + "\\Music";
    s.PlaylistDirectory = "D:\\Lists \xE9t\xE9";
    s.MaxTunes = 40;
    // Needs more than 32 bits: cut to a DWORD it would come back as 0x23456789.
    s.MaxSize = 0x123456789ULL;
    // The low 32 bits are 0xE10, which is 3600, the default. A store that dropped the upper half
    // would give back the default and not this value.
    s.MaxDuration = 0x100000E10ULL;
    s.CopyTunes = 1;
    s.UpdateReminder = 0;
    s.NumberOfDays = 30;
    s.EnableAggregation = 1;
    s.AggregateSize = 5;
    s.DefaultAggregateName = "Misc";
    s.MaintainSelections = 1;
    s.LastUpdated = 1111;
    s.PromptForPlaylist = 0;
    // An empty text is a real value and must not come back as the default Playlist.m3u.
    s.DefaultPlaylist = "";
    s.SizeMode = kSizeModeGigabytes;
    s.RandomizeManualSelections = 1;
    s.AllowDuplicateEntries = 1;
    s.PlaylistMode = kPlaylistModeDuration;
    s.SplitterPos = 321;
    s.RelativePaths = 1;
    s.LogLibrary = 0;
    s.UpdatedVersion = 0;
    s.NumberOfDaysVersionUpdate = 14;
    s.NotifyUpdate = 0;
    s.LastUpdatedVersion = 2222;
    s.ReadModernTags = 1;
    s.ImageReadModernTags = 1;
    s.ImageCodePage = 65001;
    s.FitLimit = 1;
    s.SpreadArtists = 1;
    s.MaxPerArtist = 3;
    s.ExtendedM3U = 1;
    s.RelativeTo = 1;
    s.ForwardSlashes = 1;
    s.DeviceNames = 1;
    s.AvoidRecent = 4;
    return s;
}

// Compares field by field, so that a failure names the field that differs. The first argument is
// the actual value, the second the expected one.
void ExpectSameSettings(const Settings& a, const Settings& e) {
    EXPECT_EQ(a.SortMode, e.SortMode);
    EXPECT_EQ(a.SortColumn, e.SortColumn);
    EXPECT_EQ(a.GenresSortMode, e.GenresSortMode);
    EXPECT_EQ(a.GenresSortColumn, e.GenresSortColumn);
    EXPECT_EQ(a.ArtistsSortMode, e.ArtistsSortMode);
    EXPECT_EQ(a.ArtistsSortColumn, e.ArtistsSortColumn);
    EXPECT_EQ(a.MusicDirectory, e.MusicDirectory);
    EXPECT_EQ(a.PlaylistDirectory, e.PlaylistDirectory);
    EXPECT_EQ(a.MaxTunes, e.MaxTunes);
    EXPECT_EQ(a.MaxSize, e.MaxSize);
    EXPECT_EQ(a.MaxDuration, e.MaxDuration);
    EXPECT_EQ(a.CopyTunes, e.CopyTunes);
    EXPECT_EQ(a.UpdateReminder, e.UpdateReminder);
    EXPECT_EQ(a.NumberOfDays, e.NumberOfDays);
    EXPECT_EQ(a.EnableAggregation, e.EnableAggregation);
    EXPECT_EQ(a.AggregateSize, e.AggregateSize);
    EXPECT_EQ(a.DefaultAggregateName, e.DefaultAggregateName);
    EXPECT_EQ(a.MaintainSelections, e.MaintainSelections);
    EXPECT_EQ(a.LastUpdated, e.LastUpdated);
    EXPECT_EQ(a.PromptForPlaylist, e.PromptForPlaylist);
    EXPECT_EQ(a.DefaultPlaylist, e.DefaultPlaylist);
    EXPECT_EQ(a.SizeMode, e.SizeMode);
    EXPECT_EQ(a.RandomizeManualSelections, e.RandomizeManualSelections);
    EXPECT_EQ(a.AllowDuplicateEntries, e.AllowDuplicateEntries);
    EXPECT_EQ(a.PlaylistMode, e.PlaylistMode);
    EXPECT_EQ(a.SplitterPos, e.SplitterPos);
    EXPECT_EQ(a.RelativePaths, e.RelativePaths);
    EXPECT_EQ(a.LogLibrary, e.LogLibrary);
    EXPECT_EQ(a.UpdatedVersion, e.UpdatedVersion);
    EXPECT_EQ(a.NumberOfDaysVersionUpdate, e.NumberOfDaysVersionUpdate);
    EXPECT_EQ(a.NotifyUpdate, e.NotifyUpdate);
    EXPECT_EQ(a.LastUpdatedVersion, e.LastUpdatedVersion);
    EXPECT_EQ(a.ReadModernTags, e.ReadModernTags);
    EXPECT_EQ(a.ImageReadModernTags, e.ImageReadModernTags);
    EXPECT_EQ(a.ImageCodePage, e.ImageCodePage);
    EXPECT_EQ(a.FitLimit, e.FitLimit);
    EXPECT_EQ(a.SpreadArtists, e.SpreadArtists);
    EXPECT_EQ(a.MaxPerArtist, e.MaxPerArtist);
    EXPECT_EQ(a.ExtendedM3U, e.ExtendedM3U);
    EXPECT_EQ(a.RelativeTo, e.RelativeTo);
    EXPECT_EQ(a.ForwardSlashes, e.ForwardSlashes);
    EXPECT_EQ(a.DeviceNames, e.DeviceNames);
    EXPECT_EQ(a.AvoidRecent, e.AvoidRecent);
}

TEST_F(SettingsStore, FirstStartWithNoKeyGivesTheDefaults) {
    ScratchDir dir;
    // Starts from changed values, so the test also shows that loading overwrites what the struct
    // held before: without a key, old contents must give way to the defaults.
    Settings loaded = Changed(dir.Path());
    LoadSettings(loaded, dir.Path());

    Settings expected;
    expected.MusicDirectory = dir.Path();
    expected.PlaylistDirectory = dir.Path();
    expected.ReadModernTags = 1;  // a new install reads today's forms
    ExpectSameSettings(loaded, expected);
    // The defaults themselves, written out once.
    EXPECT_EQ(loaded.SortColumn, -1);
    EXPECT_EQ(loaded.MaxTunes, 25u);
    // 100 MB, as 100 * 1024 * 1024 bytes.
    EXPECT_EQ(loaded.MaxSize, 104857600u);
    EXPECT_EQ(loaded.MaxDuration, 3600u);
    EXPECT_EQ(loaded.UpdateReminder, 1u);
    EXPECT_EQ(loaded.NumberOfDays, 7u);
    EXPECT_EQ(loaded.AggregateSize, 2u);
    EXPECT_EQ(loaded.DefaultAggregateName, "Aggregate");
    EXPECT_EQ(loaded.PromptForPlaylist, 1u);
    EXPECT_EQ(loaded.DefaultPlaylist, "Playlist.m3u");
    // Written as a number and not through its constant: these numbers are what the registry holds,
    // so renumbering a constant would change the meaning of settings already stored. The same goes
    // for PlaylistMode below.
    EXPECT_EQ(loaded.SizeMode, 1204u);
    EXPECT_EQ(loaded.PlaylistMode, 1007u);
    EXPECT_EQ(loaded.LogLibrary, 1u);
    EXPECT_EQ(loaded.UpdatedVersion, 1u);
    EXPECT_EQ(loaded.NumberOfDaysVersionUpdate, 7u);
    EXPECT_EQ(loaded.NotifyUpdate, 1u);
    EXPECT_EQ(loaded.GenresSortColumn, -1);
    EXPECT_EQ(loaded.ArtistsSortColumn, -1);
    for (std::uint32_t option : {loaded.FitLimit, loaded.SpreadArtists, loaded.MaxPerArtist, loaded.ExtendedM3U,
                                 loaded.RelativeTo, loaded.ForwardSlashes, loaded.DeviceNames, loaded.AvoidRecent})
        EXPECT_EQ(option, 0u);  // the playlist options are off

    // Both time stamps are still 0 after a first start, far longer ago than the interval of 7
    // days.
    EXPECT_TRUE(IsReminderDue(loaded, kReminderImageUpdate));
    EXPECT_TRUE(IsReminderDue(loaded, kReminderVersionCheck));
    platform::RegType type;
    std::vector<std::uint8_t> data;
    EXPECT_FALSE(ReadRaw(kSettingsKey, "MaxTunes", &type, &data));  // loading creates nothing
}

// The fallback for ReadModernTags depends on whether the key exists: 1 without a key, as in the
// test above, but 0 when the key is there without the value. A stored value wins over both. An
// empty key is enough to count as an existing install.
TEST_F(SettingsStore, AnInstallWithoutTheValueKeepsTheLiteralRules) {
    ScratchDir dir;
    Settings loaded;
    // A key of an older version, with its values but none for the option.
    ASSERT_TRUE(platform::RegistryCreateKey(kSettingsKey));
    LoadSettings(loaded, dir.Path());
    EXPECT_EQ(loaded.ReadModernTags, 0u);
    // Another value in the key must not change the fallback either.
    ASSERT_TRUE(WriteDwordValue(kSettingsKey, "MaxTunes", 40));
    LoadSettings(loaded, dir.Path());
    EXPECT_EQ(loaded.ReadModernTags, 0u);
    EXPECT_EQ(loaded.MaxTunes, 40u);
    ASSERT_TRUE(WriteDwordValue(kSettingsKey, "ReadModernTags", 1));
    LoadSettings(loaded, dir.Path());
    EXPECT_EQ(loaded.ReadModernTags, 1u);
}

TEST_F(SettingsStore, SaveThenLoadKeepsEverySavedField) {
    ScratchDir dir;
    Settings saved = Changed(dir.Path());
    SaveSettings(saved, WindowSnapshot{}, {});
    EXPECT_FALSE(platform::FileExists(dir.File("Corvinel.dat")));  // the image is saved apart

    Settings loaded;
    LoadSettings(loaded, dir.Path());
    // What should come back is what was saved, apart from the fields that SaveSettings leaves out;
    // those return to their defaults.
    Settings expected = saved;
    // The time stamps are written when they change, never at exit; the
    // genres' and artists' sort pairs are not stored.
    expected.LastUpdated = 0;
    expected.LastUpdatedVersion = 0;
    expected.GenresSortMode = expected.ArtistsSortMode = 0;
    expected.GenresSortColumn = expected.ArtistsSortColumn = -1;
    ExpectSameSettings(loaded, expected);

    // Uses all eight bytes, so a stamp cut to 32 bits would show. The second stamp is small and
    // different, so a mix-up of the two names would show as well.
    WriteSettingTime("LastUpdated", 0x01D9A1B2C3D4E5F6ULL);
    WriteSettingTime("LastUpdatedVersion", 42);
    LoadSettings(loaded, dir.Path());
    EXPECT_EQ(loaded.LastUpdated, 0x01D9A1B2C3D4E5F6ULL);
    EXPECT_EQ(loaded.LastUpdatedVersion, 42u);
}

// Checks the raw bytes, since a round trip alone would also pass if saving and loading changed
// their form together, and settings already stored could then no longer be read.
TEST_F(SettingsStore, ValuesHaveTheirRegistryByteForms) {
    ScratchDir dir;
    Settings s;
    s.MusicDirectory = "C:\\Music";
    s.PlaylistDirectory = "";
    s.MaxDuration = 0x100000E10ULL;
    s.PlaylistMode = kPlaylistModeSize;
    s.ReadModernTags = 1;
    s.ImageCodePage = 1252;
    s.MaxPerArtist = 2;
    // Two different non-zero bytes, 05 01 in the registry, so both their order and the width of
    // the value are checked.
    s.AvoidRecent = 0x105;
    WindowSnapshot windows;
    // The negative x is stored as a DWORD in two's complement: -8 becomes F8 FF FF FF.
    windows.rect = {-8, 16, 900, 700};
    windows.tunesColumnWidths = {100, 80, 80, 60, 40, 40, 50, 200};
    windows.genresColumnWidths = {120, 50, 30};
    windows.artistsColumnWidths = {121, 51, 31};
    SaveSettings(s, windows, {});
    // Each byte differs, so the expected 08 to 01 fixes the byte order across the whole value.
    WriteSettingTime("LastUpdated", 0x0102030405060708ULL);

    using T = platform::RegType;
    const std::string position = std::string(kSettingsKey) + "\\Position";
    const std::string tunes = std::string(kSettingsKey) + "\\Tunes";
    const std::string artists = std::string(kSettingsKey) + "\\Artists";
    // Numbers are stored with the low byte first: a height of 700 is 0x2BC and so BC 02 00 00. The
    // 64-bit fields are Binary values of eight bytes, while position and column widths are DWORDs
    // in subkeys, the widths named by column index from 0.
    struct Case {
        std::string key, name;
        T type;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {kSettingsKey, "MaxSize", T::Binary, B({0x00, 0x00, 0x40, 0x06, 0x00, 0x00, 0x00, 0x00})},
        {kSettingsKey, "MaxDuration", T::Binary, B({0x10, 0x0E, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00})},
        {kSettingsKey, "LastUpdated", T::Binary, B({0x08, 0x07, 0x06, 0x05, 0x04, 0x03, 0x02, 0x01})},
        // Texts end in their NUL, so that an export of the key and its import keep them whole.
        {kSettingsKey, "MusicDirectory", T::String, B(std::string("C:\\Music\0", 9))},
        {kSettingsKey, "PlaylistDirectory", T::String, B(std::string("\0", 1))},
        {kSettingsKey, "DefaultAggregateName", T::String, B(std::string("Aggregate\0", 10))},
        {kSettingsKey, "DefaultPlaylist", T::String, B(std::string("Playlist.m3u\0", 13))},
        {kSettingsKey, "MaxTunes", T::Dword, B({25, 0, 0, 0})},
        {kSettingsKey, "SortColumn", T::Dword, B({0xFF, 0xFF, 0xFF, 0xFF})},
        {kSettingsKey, "PlaylistMode", T::Dword, B({0xF0, 0x03, 0x00, 0x00})},
        {kSettingsKey, "SizeMode", T::Dword, B({0xB4, 0x04, 0x00, 0x00})},
        {kSettingsKey, "LogLibrary", T::Dword, B({1, 0, 0, 0})},
        {kSettingsKey, "ReadModernTags", T::Dword, B({1, 0, 0, 0})},
        {kSettingsKey, "ImageReadModernTags", T::Dword, B({0, 0, 0, 0})},
        {kSettingsKey, "ImageCodePage", T::Dword, B({0xE4, 0x04, 0, 0})},
        {kSettingsKey, "FitLimit", T::Dword, B({0, 0, 0, 0})},
        {kSettingsKey, "MaxPerArtist", T::Dword, B({2, 0, 0, 0})},
        {kSettingsKey, "AvoidRecent", T::Dword, B({5, 1, 0, 0})},
        {kSettingsKey, "DeviceNames", T::Dword, B({0, 0, 0, 0})},
        {position, "X", T::Dword, B({0xF8, 0xFF, 0xFF, 0xFF})},
        {position, "Height", T::Dword, B({0xBC, 0x02, 0x00, 0x00})},
        {tunes, "7", T::Dword, B({200, 0, 0, 0})},
        {artists, "2", T::Dword, B({31, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        platform::RegType type{};
        std::vector<std::uint8_t> data;
        // Stops at a missing value, because the type and bytes compared below would then say
        // nothing.
        ASSERT_TRUE(ReadRaw(c.key, c.name, &type, &data)) << c.name;
        EXPECT_EQ(type, c.type) << c.name;
        EXPECT_EQ(data, c.bytes) << c.name;
    }
    platform::RegType type;
    std::vector<std::uint8_t> data;
    EXPECT_FALSE(ReadRaw(kSettingsKey, "LastUpdatedVersion", &type, &data));  // not written at exit
    EXPECT_FALSE(ReadRaw(kSettingsKey, "GenresSortMode", &type, &data));
    // The tunes list has eight widths, named 0 to 7, so 8 would be one too many.
    EXPECT_FALSE(ReadRaw(tunes, "8", &type, &data));
}

TEST_F(SettingsStore, StoredValuesAreReadWithTheFieldsOwnSize) {
    ScratchDir dir;
    using T = platform::RegType;
    // The text field has room for 260 bytes with the closing NUL, so 259 characters are the most
    // that fit, whether or not the NUL is stored. A longer text is not cut: the field falls back
    // to its default, which for MusicDirectory is the folder given to LoadSettings.
    const std::string longest(259, 'm');
    const std::string tooLong(260, 'm');
    // Stored bytes are laid over the field's default, whatever their registry type. MaxTunes
    // starts as 25, or 19 00 00 00 in bytes; the two bytes 05 01 replace the first two and give
    // 0x105, or 261. Eight bytes do not fit the four of MaxTunes, so the default 25 stays.
    struct Case {
        const char* what;
        const char* name;
        T type;
        std::vector<std::uint8_t> stored;
        std::string expected;  // the field after loading, as text
    } cases[] = {
        {"259 characters fit", "MusicDirectory", T::String, B(longest), longest},
        {"259 characters and their NUL fit", "MusicDirectory", T::String, B(longest + '\0'), longest},
        {"260 characters do not", "MusicDirectory", T::String, B(tooLong), dir.Path()},
        {"300 characters do not", "MusicDirectory", T::String, B(std::string(300, 'x')), dir.Path()},
        {"the text ends at a NUL", "DefaultPlaylist", T::String, B(std::string("a.m3u\0junk", 10)), "a.m3u"},
        {"a stored NUL is not part of the text", "DefaultPlaylist", T::String, B(std::string("b.m3u\0", 6)), "b.m3u"},
        {"an empty text is a text", "DefaultAggregateName", T::String, B(""), ""},
        {"the type is not compared", "MaxTunes", T::String, B({9, 0, 0, 0}), "9"},
        {"too large for a DWORD", "MaxTunes", T::Binary, B({9, 0, 0, 0, 0, 0, 0, 0}), "25"},
        {"shorter data keeps the other bytes", "MaxTunes", T::Binary, B({0x05, 0x01}), "261"},
        {"a DWORD into an 8-byte field", "MaxSize", T::Dword, B({0x10, 0, 0, 0}), "16"},
        {"signed sort column", "SortColumn", T::Dword, B({0xFE, 0xFF, 0xFF, 0xFF}), "-2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts each case from an empty store, so that a value from the case before cannot stand
        // in for this one. Store then creates the key again.
        platform::RegistryDeleteTree(kSettingsKey);
        Store(c.name, c.type, c.stored);
        Settings s;
        LoadSettings(s, dir.Path());
        // Picks the field named by the case. A name without a branch here ends up at SortColumn,
        // so a case for another field needs its own branch.
        std::string actual = std::string(c.name) == "MusicDirectory"         ? s.MusicDirectory
                             : std::string(c.name) == "DefaultPlaylist"      ? s.DefaultPlaylist
                             : std::string(c.name) == "DefaultAggregateName" ? s.DefaultAggregateName
                             : std::string(c.name) == "MaxTunes"             ? std::to_string(s.MaxTunes)
                             : std::string(c.name) == "MaxSize"              ? std::to_string(s.MaxSize)
                                                                             : std::to_string(s.SortColumn);
        EXPECT_EQ(actual, c.expected);
    }
}

TEST_F(SettingsStore, WindowPosition) {
    WindowRect rect{1, 2, 3, 4};
    LoadWindowPosition(rect);  // nothing stored: the values passed in stay
    EXPECT_EQ(rect.x, 1);
    EXPECT_EQ(rect.height, 4);

    SaveWindowPosition({-10, 20, 800, 600}, false);
    // While the window is maximised its rectangle is the screen's, and saving it would lose the
    // size to return to.
    SaveWindowPosition({0, 0, 1920, 1080}, true);  // maximised: the earlier rectangle stays
    ScratchDir dir;
    WindowSnapshot maximised;
    maximised.rect = {5, 5, 5, 5};
    // The same rule reached through SaveSettings: the flag holds back the rectangle but not the
    // other settings, as the check of MaxTunes below shows.
    maximised.minimizedOrMaximized = true;
    SaveSettings(Settings{}, maximised, {});
    LoadWindowPosition(rect);
    EXPECT_EQ(rect.x, -10);
    EXPECT_EQ(rect.y, 20);
    EXPECT_EQ(rect.width, 800);
    EXPECT_EQ(rect.height, 600);
    platform::RegType type;
    std::vector<std::uint8_t> data;
    EXPECT_TRUE(platform::RegistryRead(kSettingsKey, "MaxTunes", &type, &data));  // settings written all the same

    // Only the values that can be read replace what was passed in.
    platform::RegistryDeleteTree(std::string(kSettingsKey) + "\\Position");
    // Width is the one value stored, so x and height must keep what was passed in.
    std::uint32_t width = 1024;
    platform::RegistryWrite(std::string(kSettingsKey) + "\\Position", "Width", platform::RegType::Dword, &width, 4);
    rect = {1, 2, 3, 4};
    LoadWindowPosition(rect);
    EXPECT_EQ(rect.x, 1);
    EXPECT_EQ(rect.width, 1024);
    EXPECT_EQ(rect.height, 4);
}

TEST_F(SettingsStore, ColumnWidths) {
    std::vector<int> widths;
    // The result tells whether each requested width was read. With zero columns there is nothing
    // to miss, so the next call succeeds even without the subkey.
    EXPECT_FALSE(LoadColumnWidths("Tunes", kTunesColumnCount, widths));  // no subkey
    EXPECT_TRUE(LoadColumnWidths("Tunes", 0, widths));

    SaveColumnWidths("Genres", {150, 60, 40});
    widths.assign(3, 0);
    EXPECT_TRUE(LoadColumnWidths("Genres", kIndexColumnCount, widths));
    EXPECT_EQ(widths, (std::vector<int>{150, 60, 40}));

    // Only some of the tunes list's values exist: those are read, the result is false.
    const std::string tunes = std::string(kSettingsKey) + "\\Tunes";
    // Gives columns 0, 1 and 5 the widths 10, 11 and 15, leaving gaps in the middle and at the
    // end.
    for (std::uint32_t column : {0u, 1u, 5u}) {
        std::uint32_t width = 10 + column;
        platform::RegistryWrite(tunes, std::to_string(column), platform::RegType::Dword, &width, 4);
    }
    // -1 marks the slots that loading leaves alone. A false result does not mean an untouched
    // vector: reading goes on past the gap at column 2 and still fills column 5.
    widths.assign(8, -1);
    EXPECT_FALSE(LoadColumnWidths("Tunes", kTunesColumnCount, widths));
    EXPECT_EQ(widths, (std::vector<int>{10, 11, -1, -1, -1, 15, -1, -1}));
}

TEST(SettingsWindowPosition, ARectangleOffEveryMonitorIsPlacedInTheWorkArea) {
    // The right edge is at -1920 + 1920 = 0 and the bottom at 1040, so valid x values are negative
    // here and clamping x to 0 would be wrong.
    const WindowRect area{-1920, 0, 1920, 1040};  // a monitor left of the primary one
    // The size is settled first and the position follows from it. A width of 900 puts x at most at
    // 0 - 900 = -900, and a height of 900 puts y at most at 1040 - 900 = 140. A size that is zero,
    // negative or larger than the area becomes the area's own. In the last case x + width exceeds
    // a 32-bit int, so the sum has to be formed in a wider type or avoided.
    struct Case {
        const char* what;
        WindowRect stored, placed;
    } cases[] = {
        {"far to the right", {30000, 100, 900, 700}, {-900, 100, 900, 700}},
        {"above and to the left", {-40000, -500, 900, 700}, {-1920, 0, 900, 700}},
        {"larger than the area", {5000, 5000, 4000, 3000}, {-1920, 0, 1920, 1040}},
        {"no size", {-100, 10, 0, -5}, {-1920, 0, 1920, 1040}},
        {"edges beyond 32 bits", {2147483000, 2147483000, 2147483647, 900}, {-1920, 140, 1920, 900}},
    };
    for (const Case& c : cases) {
        WindowRect r = PlaceInWorkArea(c.stored, area);
        // Compared as vectors, so that a failure prints the four numbers together.
        EXPECT_EQ((std::vector<int>{r.x, r.y, r.width, r.height}),
                  (std::vector<int>{c.placed.x, c.placed.y, c.placed.width, c.placed.height}))
            << c.what;
    }
}

TEST(SettingsReminder, IsReminderDue) {
    const std::uint64_t day = kFileTimeDay;
    // A fixed time handed to IsReminderDue, so the cases at the edge of an interval can be exact
    // to one tick. It lies about 153,900 days after zero, which leaves room to subtract 8000 days
    // without going below zero.
    const std::uint64_t now = 133000000000000000ULL;
    // An interval counts as over when the time passed equals it, not one tick earlier. A stamp
    // later than now is due as well, so a clock that was once ahead cannot silence the reminder.
    // The longest interval follows from 2^64 / 864,000,000,000 ticks per day, about 21350398.2:
    // 21350398 days still fit and 21350399 do not.
    struct Case {
        const char* what;
        int kind;
        std::uint32_t reminder, days;
        std::uint64_t stamp;
        bool due;
    } cases[] = {
        {"never updated", kReminderImageUpdate, 1, 7, 0, true},
        {"reminder off", kReminderImageUpdate, 0, 7, 0, false},
        {"interval 0 is due at every start", kReminderImageUpdate, 1, 0, now, true},
        {"exactly the interval", kReminderImageUpdate, 1, 7, now - 7 * day, true},
        {"one tick short of it", kReminderImageUpdate, 1, 7, now - 7 * day + 1, false},
        {"clock set back before the stamp", kReminderImageUpdate, 1, 7, now + 1, true},
        {"version check, never checked", kReminderVersionCheck, 0, 7, 0, true},
        {"version check, recent", kReminderVersionCheck, 0, 7, now - day, false},
        {"version check, interval 0", kReminderVersionCheck, 0, 0, now, true},
        // 21350399 days in 100-ns units is past 2^64: wrapped, it would be under a day.
        {"an interval too long to count, years after", kReminderImageUpdate, 1, 21350399, now - 8000 * day, false},
        {"an interval too long to count, never checked", kReminderVersionCheck, 0, 21350399, 0, false},
        {"the longest interval that counts", kReminderImageUpdate, 1, 21350398, now - 8000 * day, false},
        {"unknown kind", 2, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        Settings s;
        s.UpdateReminder = c.reminder;
        // Each kind has its own interval and stamp, and just the pair under test is set.
        // UpdateReminder governs the image reminder alone: the version check is due in cases where
        // it is 0.
        if (c.kind == kReminderVersionCheck) {
            s.NumberOfDaysVersionUpdate = c.days;
            s.LastUpdatedVersion = c.stamp;
        } else {
            // The unknown kind 2 lands here too. Its interval of 0 would make an image reminder
            // due, so the expected false shows that the kind itself is turned down.
            s.NumberOfDays = c.days;
            s.LastUpdated = c.stamp;
        }
        EXPECT_EQ(IsReminderDue(s, c.kind, now), c.due) << c.what;
    }
}

}  // namespace
