// Names of copies for devices: numbers, refused characters, reserved names
// and the two length limits.
#include <gtest/gtest.h>

#include "platform/path_length.h"
#include "playlist/device_names.h"
#include "utf8_code_page.h"

namespace {

TuneRecord Tune(const std::string& path, const char* title, const char* artist) {
    TuneRecord tune;
    tune.path = path;
    if (title) tune.tags.emplace(kTagTitle, title);
    if (artist) tune.tags.emplace(kTagArtist, artist);
    return tune;
}

TEST(DeviceNames, NumberArtistTitleAndExtension) {
    struct Case {
        std::uint32_t place, count;
        const char* path;
        const char* title;
        const char* artist;
        const char* name;
    };
    const Case cases[] = {
        {1, 9, "D:\\M\\x.mp3", "Song", "Ann", "1 - Ann - Song.mp3"},
        {7, 12, "D:\\M\\x.mp3", "Song", "Ann", "07 - Ann - Song.mp3"},
        {3, 100, "D:\\M\\x.FLAC", "Song", "Ann", "003 - Ann - Song.FLAC"},
        {12, 12, "D:\\M\\x.ogg", "Song", nullptr, "12 - Song.ogg"},
        {1, 1, "D:\\M\\Road Trip.v2.m4a", nullptr, "Ann", "1 - Ann - Road Trip.m4a"},
        {1, 1, "D:\\M.old\\noext", "Song", "Ann", "1 - Ann - Song"},
        // Every character FAT32 refuses, and control characters.
        {1, 1, "D:\\M\\x.mp3", "What? \"Live\" <1> | 2: *\t", "AC/DC\\", "1 - AC_DC_ - What_ _Live_ _1_ _ 2_ __.mp3"},
        // No trailing dot or space where nothing follows them.
        {1, 1, "D:\\M\\noext", "Mr. ", nullptr, "1 - Mr"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeviceCopyName(c.place, c.count, Tune(c.path, c.title, c.artist), 10), c.name) << c.name;
}

TEST(DeviceNames, FatSafeNames) {
    const std::pair<const char*, const char*> names[] = {
        {"CON", "_CON"},       {"nul.mp3", "_nul.mp3"}, {"Com1.txt", "_Com1.txt"}, {"LPT9", "_LPT9"},
        {"AUX .mp3", "_AUX .mp3"}, {"COM10.mp3", "COM10.mp3"}, {"CONCERT.mp3", "CONCERT.mp3"},
        {"Take 5...", "Take 5"},   {"a:b", "a_b"},
    };
    for (const auto& [name, safe] : names) EXPECT_EQ(FatSafeName(name), safe) << name;
}

// The name keeps its number and extension; the title, then the artist, are
// cut to 128 characters or to what the folder leaves of 259.
TEST(DeviceNames, LengthLimits) {
    const std::string longTitle(200, 't');
    const std::string name128 = DeviceCopyName(1, 10, Tune("D:\\M\\x.mp3", longTitle.c_str(), "Ann"), 10);
    EXPECT_EQ(name128, "01 - Ann - " + std::string(128 - 11 - 4, 't') + ".mp3");

    // A folder of 200 characters leaves 58 for the name.
    const std::string name58 = DeviceCopyName(1, 10, Tune("D:\\M\\x.mp3", longTitle.c_str(), "Ann"), 200);
    EXPECT_EQ(name58.size(), 58u);
    EXPECT_EQ(200 + 1 + name58.size(), 259u);

    // A cut never leaves half a separator or a dot before the extension.
    EXPECT_EQ(DeviceCopyName(1, 10, Tune("D:\\M\\x.mp3", "Song", "Ann"), 259 - 1 - 14), "01 - Ann.mp3");
    EXPECT_EQ(DeviceCopyName(1, 10, Tune("D:\\M\\x.mp3", "Song", "A. B"), 259 - 1 - 11), "01 - A.mp3");
    // No room at all: the number and extension, which the copy then refuses as too long.
    EXPECT_EQ(DeviceCopyName(5, 10, Tune("D:\\M\\x.mp3", "Song", "Ann"), 259), "05.mp3");
}

// Under UTF-8 a character is cut whole, and counted as Windows counts it.
TEST_F(Utf8CodePage, DeviceNamesCutWholeCharacters) {
    std::string title;
    for (int i = 0; i < 200; ++i) title += "\xC3\xA9";  // é: 2 bytes, 1 unit
    title += "\xF0\x9F\x8E\xB5";                          // a note: 4 bytes, 2 units
    const std::string name = DeviceCopyName(1, 1, Tune("D:\\M\\x.mp3", title.c_str(), nullptr), 10);
    EXPECT_EQ(platform::PathCharacters(name), 128u);
    EXPECT_EQ(name, "1 - " + title.substr(0, 2 * (128 - 4 - 4)) + ".mp3");
    // The note is two units: cut whole, never half.
    const std::string notes = "\xF0\x9F\x8E\xB5\xF0\x9F\x8E\xB5";
    EXPECT_EQ(DeviceCopyName(1, 1, Tune("D:\\M\\x.mp3", notes.c_str(), nullptr), 259 - 1 - 11), "1 - \xF0\x9F\x8E\xB5.mp3");
}

}  // namespace
