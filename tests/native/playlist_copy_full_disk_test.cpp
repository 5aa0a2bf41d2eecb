// Copy mode onto a disk that fills up half way through a tune: the file-size
// limit of the process stands in for the full disk, so that the copy's
// writes fail after some bytes as they would there.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>

#include "base/format_text.h"
#include "playlist/playlist_output.h"
#include "prompt_recorder.h"
#include "test_support.h"

namespace {

using testing_support::PromptKind;
using testing_support::PromptRecorder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Files may grow to `limit` bytes while it lives; a write past it fails.
struct FileSizeLimit {
    rlimit saved{};
    void (*savedHandler)(int) = nullptr;
    explicit FileSizeLimit(rlim_t limit) {
        getrlimit(RLIMIT_FSIZE, &saved);
        savedHandler = std::signal(SIGXFSZ, SIG_IGN);  // the write fails instead of ending the process
        rlimit now = saved;
        now.rlim_cur = limit;
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedHandler);
    }
};

TEST(PlaylistCopyFullDisk, TheCutCopyIsRemovedAndNotListed) {
    ScratchDir music, lists;
    std::vector<TuneRecord> tunes(3);
    const char* names[] = {"small1.mp3", "small2.mp3", "big.mp3"};
    for (int i = 0; i < 3; ++i) {
        tunes[i].path = music.File(names[i]);
        tunes[i].size = i < 2 ? 10000 : 100000;
        tunes[i].duration = 60;
        WriteFileBytes(tunes[i].path, std::string(tunes[i].size, static_cast<char>('a' + i)));
    }
    // The big one last, as manual selections in order.
    std::vector<const TuneRecord*> rows = {&tunes[0], &tunes[1], &tunes[2]};
    SelectionList manual = {&tunes[0], &tunes[1], &tunes[2]};
    Settings settings;
    settings.PlaylistDirectory = lists.Path();
    settings.MaxTunes = 3;
    settings.CopyTunes = 1;
    std::string summary;
    PlaylistCallbacks callbacks;
    callbacks.showSummary = [&](const std::string& text) { summary = text; };
    PromptRecorder boxes;
    std::uint32_t result;
    {
        FileSizeLimit limit(40000);
        result = GeneratePlaylist({boxes.Prompts(), boxes.Prompts()}, "mix.m3u", rows, manual, settings, callbacks);
    }
    EXPECT_EQ(result, platform::kErrorFileTooLarge);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::SystemError);
    EXPECT_EQ(ReadFileBytes(lists.File("small2.mp3")).size(), 10000u);
    EXPECT_FALSE(std::filesystem::exists(lists.root / "big.mp3"));
    EXPECT_EQ(ReadFileBytes(lists.File("mix.m3u")), "#EXTM3U\r\nsmall1.mp3\r\nsmall2.mp3\r\n");
    EXPECT_EQ(summary, PlaylistSummary("mix.m3u", 2, 20000, 120) + FormatText(kCopyStoppedText, 2, 3));
}

// A copy that cannot even start (the tune's drive is gone) leaves a file of
// that name alone: it may be an earlier playlist's copy.
TEST(PlaylistCopyFullDisk, ACopyThatFailsToStartLeavesTheFileThereBefore) {
    ScratchDir music, lists;
    TuneRecord gone;
    gone.path = music.File("gone.mp3");  // never written
    gone.size = 1000;
    gone.duration = 60;
    WriteFileBytes(lists.File("gone.mp3"), "an earlier copy");
    std::vector<const TuneRecord*> rows = {&gone};
    SelectionList manual = {&gone};
    Settings settings;
    settings.PlaylistDirectory = lists.Path();
    settings.MaxTunes = 1;
    settings.CopyTunes = 1;
    PlaylistCallbacks callbacks;
    PromptRecorder boxes;
    EXPECT_NE(GeneratePlaylist({boxes.Prompts(), boxes.Prompts()}, "mix.m3u", rows, manual, settings, callbacks), 0u);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::SystemError);
    EXPECT_EQ(ReadFileBytes(lists.File("gone.mp3")), "an earlier copy");
}

}  // namespace
