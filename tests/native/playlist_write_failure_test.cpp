// A playlist whose writing fails (a full disk, here /dev/full) is reported
// and gets no summary, instead of passing for a complete playlist.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "playlist/playlist_output.h"
#include "prompt_recorder.h"
#include "test_support.h"

TEST(PlaylistOutputPosix, WriteFailureIsReportedWithoutSummary) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    TuneRecord tune;
    tune.path = "D:\\Music\\a.mp3";
    std::vector<const TuneRecord*> rows = {&tune};
    SelectionList manual = {&tune};
    Settings settings;
    // The playlist name has its extension: a link of that name to the device.
    testing_support::ScratchDir dir;
    std::filesystem::create_symlink("/dev/full", dir.root / "full.m3u");
    settings.PlaylistDirectory = dir.Path();
    settings.MaxTunes = 1;
    int summaries = 0;
    PlaylistCallbacks callbacks;
    callbacks.showSummary = [&](const std::string&) { ++summaries; };
    testing_support::PromptRecorder boxes({testing_support::kYes});  // "overwrite" the device
    EXPECT_EQ(GeneratePlaylist({boxes.Prompts(), boxes.Prompts()}, "full.m3u", rows, manual, settings, callbacks), 112u);  // disk full
    ASSERT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(boxes.Seen()[1].kind, testing_support::PromptKind::SystemError);
    EXPECT_EQ(summaries, 0);
}
