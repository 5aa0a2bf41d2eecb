// A playlist whose writing fails (a full disk, here /dev/full) is reported
// and gets no summary, instead of passing for a complete playlist.
#include <gtest/gtest.h>

#include <unistd.h>

#include "message_box_answers.h"
#include "playlist/playlist_output.h"

TEST(PlaylistOutputPosix, WriteFailureIsReportedWithoutSummary) {
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    TuneRecord tune;
    tune.path = "D:\\Music\\a.mp3";
    std::vector<const TuneRecord*> rows = {&tune};
    SelectionList manual = {&tune};
    PlaylistSettings settings;
    settings.PlaylistDirectory = "\\dev";
    settings.selection.MaxTunes = 1;
    int summaries = 0;
    PlaylistCallbacks callbacks;
    callbacks.showSummary = [&](const std::string&) { ++summaries; };
    testing_support::BoxAnswers boxes({platform::kIdYes});  // "overwrite" the device
    EXPECT_EQ(GeneratePlaylist({}, "full", rows, manual, settings, callbacks), 112u);  // disk full
    ASSERT_EQ(boxes.Seen().size(), 2u);
    EXPECT_EQ(boxes.Seen()[1].caption, "Corvinel Error");
    EXPECT_EQ(summaries, 0);
}
