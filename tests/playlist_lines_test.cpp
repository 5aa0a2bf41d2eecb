// The pieces of playlist lines the options add: title lines, paths from the
// playlist's folder, forward slashes, and the playlist's name and encoding.
#include <gtest/gtest.h>

#include "playlist/playlist_lines.h"

namespace {

TuneRecord Tune(const char* path, const char* title, const char* artist, std::uint32_t duration) {
    TuneRecord tune;
    tune.path = path;
    tune.duration = duration;
    if (title) tune.tags.emplace(kTagTitle, title);
    if (artist) tune.tags.emplace(kTagArtist, artist);
    return tune;
}

TEST(PlaylistLines, ExtInfLines) {
    struct Case {
        const char* title;
        const char* artist;
        std::uint32_t duration;
        const char* line;
    };
    const Case cases[] = {
        {"Song, Part 2", "Ann", 245, "#EXTINF:245,Ann - Song, Part 2"},
        {"Song", nullptr, 245, "#EXTINF:245,Song"},
        {"Song", "", 3, "#EXTINF:3,Song"},
        // No title: the file name's, as the tunes list shows it.
        {nullptr, "Ann", 60, "#EXTINF:60,Ann - Road Trip"},
        {"", nullptr, 60, "#EXTINF:60,Road Trip"},
        {"Song", "Ann", 0, "#EXTINF:-1,Ann - Song"},
        // A tag's line break never starts a line of its own.
        {"One\r\n#EXTINF:1,Two", "A\tB", 7, "#EXTINF:7,A B - One  #EXTINF:1,Two"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExtInfLine(Tune("D:\\Music\\Road Trip.mp3", c.title, c.artist, c.duration)), c.line)
            << (c.title ? c.title : "(none)");
}

TEST(PlaylistLines, PathsFromThePlaylistsFolder) {
    struct Case {
        const char* path;
        const char* folder;
        const char* line;
    };
    const Case cases[] = {
        {"D:\\Music\\Rock\\a.mp3", "D:\\Lists", "..\\Music\\Rock\\a.mp3"},
        {"D:\\Music\\Rock\\a.mp3", "D:\\Music\\Rock", "a.mp3"},
        {"D:\\Music\\a.mp3", "D:\\Music\\Lists\\Car", "..\\..\\a.mp3"},
        {"D:\\Music\\a.mp3", "D:\\Musical", "..\\Music\\a.mp3"},
        // Names compare without case; doubled and trailing backslashes count for nothing.
        {"d:\\music\\Rock\\a.mp3", "D:\\MUSIC\\\\", "Rock\\a.mp3"},
        {"D:\\a.mp3", "D:\\", "a.mp3"},
        {"D:\\a.mp3", "D:\\Lists\\", "..\\a.mp3"},
        {"\\\\nas\\music\\a.mp3", "\\\\NAS\\Music\\lists", "..\\a.mp3"},
        {"\\Music\\a.mp3", "\\Lists", "..\\Music\\a.mp3"},  // from the current drive's root
        // Another drive or share: the full path, the only one that resolves.
        {"E:\\Music\\a.mp3", "D:\\Lists", "E:\\Music\\a.mp3"},
        {"\\\\nas\\music\\a.mp3", "\\\\nas\\other", "\\\\nas\\music\\a.mp3"},
        {"\\\\nas\\music\\a.mp3", "D:\\Lists", "\\\\nas\\music\\a.mp3"},
        {"\\Music\\a.mp3", "D:\\Lists", "\\Music\\a.mp3"},
        {"a.mp3", "D:\\Lists", "a.mp3"},
        {"", "D:\\Lists", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(PathFromFolder(c.path, c.folder), c.line) << c.path << " from " << c.folder;
    EXPECT_EQ(WithForwardSlashes("..\\Music\\Rock\\a.mp3"), "../Music/Rock/a.mp3");
}

TEST(PlaylistLines, FolderLiesUnder) {
    EXPECT_TRUE(FolderLiesUnder("D:\\Music", "D:\\Music"));
    EXPECT_TRUE(FolderLiesUnder("d:\\music\\Lists\\", "D:\\Music\\"));
    EXPECT_TRUE(FolderLiesUnder("E:\\Lists", "E:\\"));
    EXPECT_FALSE(FolderLiesUnder("D:\\Musical", "D:\\Music"));
    EXPECT_FALSE(FolderLiesUnder("D:\\", "D:\\Music"));
    EXPECT_FALSE(FolderLiesUnder("E:\\Music", "D:\\Music"));
}

TEST(PlaylistLines, PlaylistNamesAndTheirEncoding) {
    const std::pair<const char*, const char*> names[] = {
        {"party", "party.m3u"},         {"party.", "party.m3u"},    {"party.m3u", "party.m3u"},
        {"party.M3U8", "party.M3U8"},   {"Mix 2024.05", "Mix 2024.05"}, {"list.txt", "list.txt"},
    };
    for (const auto& [typed, written] : names) EXPECT_EQ(WithPlaylistExtension(typed), written) << typed;
    EXPECT_TRUE(NamesUtf8Playlist("Car.m3u8"));
    EXPECT_TRUE(NamesUtf8Playlist("CAR.M3U8"));
    EXPECT_FALSE(NamesUtf8Playlist("Car.m3u"));
    EXPECT_FALSE(NamesUtf8Playlist("m3u8"));
}

}  // namespace
