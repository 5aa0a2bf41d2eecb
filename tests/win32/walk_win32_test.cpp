// The update's walk on the real file system under Wine: a Unix link back to
// an ancestor shows as a folder and is walked once, and a path longer than
// the system's short form is walked and read.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "crafted_tunes.h"
#include "update_harness.h"

namespace {

using testing_support::CraftedTune;
using testing_support::UpdateHarness;
using testing_support::WriteFileBytes;

using testing_support::Contains;
using testing_support::SortedPaths;

TEST(WalkWin32, UnixLinksBackToAnAncestorAreWalkedOnce) {
    // Made by gen_links.sh: one\d1\back leads to one; two\d1\d2 holds back
    // (to two) and up (to two\d1).
    const std::string links = std::string(CORVINEL_TESTDATA_DIR) + "\\links";
    const struct {
        const char* root;
        std::vector<std::string> folders;
        std::vector<std::pair<std::string, std::string>> skipped;  // link, walked before as
    } cases[] = {
        {"one", {"", "\\d1"}, {{"\\d1\\back", ""}}},
        {"two", {"", "\\d1", "\\d1\\d2"}, {{"\\d1\\d2\\back", ""}, {"\\d1\\d2\\up", "\\d1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.root);
        UpdateHarness h;
        const std::string root = links + "\\" + c.root;
        h.settings.MusicDirectory = root;
        std::vector<std::string> tunes;
        for (const std::string& folder : c.folders) {
            tunes.push_back(root + folder + "\\tune.mp3");
            WriteFileBytes(tunes.back(), CraftedTune("Rock", "Ann"));
        }
        ASSERT_TRUE(platform::IsDirectory(root + c.skipped[0].first)) << "the link shows as a folder";
        EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
        std::sort(tunes.begin(), tunes.end());
        EXPECT_EQ(SortedPaths(h.image), tunes);
        const std::string log = h.Log();
        for (const auto& [link, before] : c.skipped)
            EXPECT_TRUE(Contains(log, "Omit '" + root + link + "' (FOLDER WALKED BEFORE AS '" + root + before + "')"))
                << log;
    }
}

TEST(WalkWin32, PathOf300CharactersIsWalkedAndRead) {
    UpdateHarness h;
    const std::string root = h.music.Path();
    ASSERT_LT(root.size(), 200u);
    const std::string folder = root + "\\" + std::string(200 - root.size() - 1, 'f');
    const std::string deeper = folder + "\\" + std::string(300 - folder.size() - 1 - 9, 'g');
    ASSERT_TRUE(platform::CreateDirectoryAt(folder));
    ASSERT_TRUE(platform::CreateDirectoryAt(deeper)) << platform::LastError();
    const std::string tune = deeper + "\\tune.mp3";
    ASSERT_EQ(tune.size(), 300u);
    WriteFileBytes(tune, CraftedTune("Rock", "Ann"));
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    EXPECT_EQ(SortedPaths(h.image), std::vector<std::string>{tune});
    EXPECT_EQ(h.recogniserCalls, 1);
    EXPECT_EQ(h.EndBox(), "");
}

// In a code page without the name's characters (this program runs in 1252,
// as a system that does not honour the manifest's UTF-8 would) the name
// cannot be kept: it is logged as left out and told rather than lost without a word.
TEST(WalkWin32, ANameOutsideTheCodePageIsLoggedAsLeftOut) {
    UpdateHarness h;
    const std::string root = h.music.Path();  // ASCII
    const std::wstring folder(root.begin(), root.end());
    HANDLE file = CreateFileW((folder + L"\\\u5149.mp3").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    CloseHandle(file);
    WriteFileBytes(h.music.File("kept.mp3"), CraftedTune("Rock", "Ann"));
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    EXPECT_EQ(SortedPaths(h.image), std::vector<std::string>{h.music.File("kept.mp3")});
    EXPECT_TRUE(Contains(h.Log(), "Omit '" + h.music.File("?.mp3") + "' (0x00000020 NAME OUTSIDE THE CODE PAGE)\n"))
        << h.Log();
    // And counted and told as a name the system cannot express.
    EXPECT_EQ(h.EndBox(), "Not in the library image: 1 file under '" + root + "' that could not be read.\n\n" +
                              h.music.File("?.mp3") + "\n    " + kNameLostReason + "\n");
}

// Wine opens no path whose Unix name passes 4096 bytes (gen_deep_paths.sh
// nests folders past that): what lies past it is counted and told once.
TEST(WalkWin32, WhatWineCannotOpenForLengthIsCountedAndToldOnce) {
    UpdateHarness h;
    const std::string root = std::string(CORVINEL_TESTDATA_DIR) + "\\..\\deep_paths";
    ASSERT_TRUE(platform::FileExists(root + "\\short.mp3"));
    h.settings.MusicDirectory = root;
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    const std::string log = h.Log();
    EXPECT_TRUE(Contains(log, "'" + root + "\\short.mp3' (MP3)\n")) << log;
    // The deepest tunes Wine opened, the first it could not: all others lie deeper.
    std::size_t read = 0;
    for (const TuneRecord& tune : h.image.tunes) read += Contains(tune.path, "tune.mp3");
    EXPECT_GT(read, 10u);
    EXPECT_TRUE(Contains(log, "tune.mp3' (PATH TOO LONG)\n")) << log;
    ASSERT_FALSE(h.report.skipped.empty());
    for (const SkippedPath& skipped : h.report.skipped) EXPECT_EQ(skipped.error, kSkippedTooLong) << skipped.path;
    EXPECT_TRUE(Contains(h.EndBox(), "Not in the library image: ")) << h.EndBox();
    EXPECT_TRUE(Contains(h.EndBox(), kTooLongReason)) << h.EndBox();
    EXPECT_TRUE(Contains(h.LastStatus(0), " could not be read (see library.log)")) << h.LastStatus(0);
}

}  // namespace
