// Copies for devices onto a destination without room for them all: asked
// before anything is copied, then only what fits, in playlist order, counted
// in whole clusters; or nothing at all. The seam's stand-in gives the free
// space the test sets.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>

#include "platform/disk_space.h"
#include "playlist/playlist_output.h"
#include "prompt_recorder.h"
#include "test_support.h"

namespace {

using testing_support::PromptKind;
using testing_support::PromptRecorder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

struct FreeSpace {
    explicit FreeSpace(std::uint64_t bytes, std::uint32_t cluster) {
        platform::DiskSpace space{bytes, cluster};
        platform::SetDiskSpaceForTests(&space);
    }
    ~FreeSpace() { platform::SetDiskSpaceForTests(nullptr); }
};

class CopyRoom : public ::testing::Test {
protected:
    void SetUp() override {
        // Small files that the image says are larger: the room is counted from the image.
        for (const char* name : {"one.mp3", "two.mp3", "three.mp3"}) {
            WriteFileBytes(music.File(name), name);
            TuneRecord& tune = tunes.emplace_back();
            tune.path = music.File(name);
            tune.size = tunes.size() == 3 ? 3000 : 5000;
            tune.duration = 60;
            rows.push_back(&tune);
            manual.push_back(&tune);
        }
        settings.PlaylistDirectory = lists.Path();
        settings.MaxTunes = 3;
        settings.CopyTunes = 1;
        settings.DeviceNames = 1;
    }

    std::uint32_t Generate(PromptRecorder& boxes) {
        PlaylistCallbacks callbacks;
        callbacks.showSummary = [this](const std::string& text) {
            summary = text;
            ++summaries;
        };
        callbacks.tickCount = [] { return 1u; };
        return GeneratePlaylist({boxes.Prompts(), boxes.Prompts()}, "car.m3u", rows, manual, settings, callbacks);
    }

    std::size_t FilesInLists() const {
        std::size_t n = 0;
        for (const auto& entry : std::filesystem::directory_iterator(lists.root)) n += entry.is_regular_file();
        return n;
    }

    ScratchDir music, lists;
    std::deque<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;
    SelectionList manual;
    Settings settings;
    std::string summary;
    int summaries = 0;
};

// 4096-byte clusters: the playlist 4096, the copies 8192, 8192 and 4096.
TEST_F(CopyRoom, OnlyWhatFitsInPlaylistOrderWhenTheUserSaysYes) {
    FreeSpace space(20000, 4096);
    PromptRecorder boxes({true});
    EXPECT_EQ(Generate(boxes), 0u);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Question);
    EXPECT_EQ(boxes.Seen()[0].text, "The songs to be copied take 24576 bytes, but only 20000 bytes are free in '" +
                                        lists.Path() +
                                        "'.\n\nWould you like to copy only the songs that fit, in playlist order?"
                                        "\n\n(No stops here: nothing is copied and no playlist is written.)");
    // 15904 bytes were left for copies: the first takes 8192, the second would need 8192 more.
    EXPECT_EQ(ReadFileBytes(lists.File("car.m3u")), "#EXTM3U\r\n1 - one.mp3\r\n");
    EXPECT_EQ(ReadFileBytes(lists.File("1 - one.mp3")), "one.mp3");
    EXPECT_EQ(FilesInLists(), 2u);
    EXPECT_EQ(summaries, 1);
    EXPECT_EQ(summary, "Last Playlist Created: car.m3u\r\n\nPlaylist Contained:\r\n1 Songs\r\n"
                       "5000 (Bytes) Total Size\r\nDuration 00:01:00\r\n2 songs did not fit on the destination\r\n\n");
}

TEST_F(CopyRoom, NothingAtAllWhenTheUserSaysNo) {
    FreeSpace space(20000, 4096);
    PromptRecorder boxes({false});
    EXPECT_EQ(Generate(boxes), 0u);
    EXPECT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(FilesInLists(), 0u);
    EXPECT_EQ(summaries, 0);
}

TEST_F(CopyRoom, NoQuestionWhenTheCopiesFitOrWithoutDeviceNames) {
    {
        FreeSpace space(24576, 4096);  // exactly enough
        PromptRecorder boxes;
        EXPECT_EQ(Generate(boxes), 0u);
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_EQ(FilesInLists(), 4u);
    }
    {
        // The check belongs to device names: without them copying goes on as ever.
        FreeSpace space(100, 4096);
        settings.DeviceNames = 0;
        PromptRecorder boxes({true});
        EXPECT_EQ(Generate(boxes), 0u);
        EXPECT_EQ(boxes.Seen().size(), 1u);  // only the overwrite question
        EXPECT_EQ(ReadFileBytes(lists.File("car.m3u")), "#EXTM3U\r\none.mp3\r\ntwo.mp3\r\nthree.mp3\r\n");
    }
    // The stand-in's own answer comes from the volume.
    platform::DiskSpace real;
    ASSERT_TRUE(platform::DiskSpaceOf(lists.Path(), &real));
    EXPECT_GT(real.freeBytes, 0u);
    EXPECT_GT(real.clusterBytes, 0u);
    EXPECT_FALSE(platform::DiskSpaceOf(lists.File("missing"), &real));
}

}  // namespace
