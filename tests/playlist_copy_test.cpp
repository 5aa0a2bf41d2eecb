// Copy mode's copy run entry by entry (playlist_output.h), as a job runs
// it: a cancel between files and within one, what stays (whole copies and
// their lines only), the summary's last line, the boxes held for the
// window's thread, and the seam's copy in pieces.
#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <memory>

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

// Three tunes ticked by hand in order, the second big enough for several pieces.
struct CopyFixture {
    ScratchDir music, lists;
    std::deque<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;
    SelectionList manual;
    Settings settings;
    std::string summary;
    PlaylistCallbacks callbacks;

    CopyFixture() {
        const std::pair<const char*, std::size_t> files[] = {
            {"one.mp3", 1000}, {"two.mp3", 3 * platform::kCopyPieceBytes + 7}, {"three.mp3", 2000}};
        for (const auto& [name, size] : files) {
            TuneRecord& tune = tunes.emplace_back();
            tune.path = music.File(name);
            tune.size = static_cast<std::uint32_t>(size);
            tune.duration = 60;
            WriteFileBytes(tune.path, std::string(size, name[1]));
            rows.push_back(&tune);
            manual.push_back(&tune);
        }
        settings.PlaylistDirectory = lists.Path();
        settings.PlaylistMode = kPlaylistModeSongs;
        settings.MaxTunes = 3;
        settings.CopyTunes = 1;
        callbacks.showSummary = [this](const std::string& text) { summary = text; };
    }

    std::unique_ptr<PlaylistCopy> Start(PromptRecorder& boxes) {
        std::unique_ptr<PlaylistCopy> copy;
        EXPECT_EQ(GeneratePlaylist({boxes.Prompts(), boxes.Prompts()}, "mix.m3u", rows, manual, settings, callbacks,
                                   platform::ExecutableDirectory(), &copy),
                  0u);
        return copy;
    }
};

TEST(PlaylistCopy, GenerateLeavesTheCopyToTheJobWithItsOwnRecords) {
    CopyFixture f;
    PromptRecorder boxes;
    std::unique_ptr<PlaylistCopy> copy = f.Start(boxes);
    ASSERT_TRUE(copy);
    // Nothing is copied yet, and the header alone waits in the open file.
    EXPECT_FALSE(std::filesystem::exists(f.lists.root / "one.mp3"));
    ASSERT_EQ(copy->entries.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_NE(copy->entries[i], f.rows[i]);  // the job never reaches the image
        EXPECT_EQ(copy->entries[i]->path, f.rows[i]->path);
    }
    // The image may change once the job has its copies.
    f.tunes.clear();
    std::atomic<std::uint8_t> cancel{0};
    std::vector<std::uint32_t> processed;
    RunPlaylistCopy(*copy, cancel, [&](const CopyProgress& p) { processed.push_back(p.processed); });
    EXPECT_EQ(copy->end, CopyEnd::Finished);
    EXPECT_EQ(processed, (std::vector<std::uint32_t>{0, 1, 1, 2, 2, 3}));
    EXPECT_EQ(FinishPlaylistCopy(*copy, {boxes.Prompts(), boxes.Prompts()}, f.callbacks), 0u);
    EXPECT_EQ(ReadFileBytes(f.lists.File("mix.m3u")), "#EXTM3U\r\none.mp3\r\ntwo.mp3\r\nthree.mp3\r\n");
    EXPECT_EQ(ReadFileBytes(f.lists.File("two.mp3")).size(), 3 * platform::kCopyPieceBytes + 7);
    EXPECT_EQ(f.summary, PlaylistSummary("mix.m3u", 3, 1000 + 3 * platform::kCopyPieceBytes + 7 + 2000, 180));
    EXPECT_TRUE(boxes.Seen().empty());
}

// A cancel between files ends before the next; one during a copy stops it
// at its next piece and removes what it wrote. Either way the playlist names
// exactly the whole copies, and the summary counts them and says why.
TEST(PlaylistCopy, CancelLeavesWholeCopiesAndTheirLinesOnly) {
    struct Case {
        const char* what;
        const char* atStatus;  // the flag is set at the progress after one entry, or as this status comes
    };
    const Case cases[] = {
        {"between the first and the second", nullptr},
        {"as the second's copy starts: the copy stops at its first piece", "Copying 'two.mp3'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CopyFixture f;
        PromptRecorder boxes;
        std::unique_ptr<PlaylistCopy> copy = f.Start(boxes);
        ASSERT_TRUE(copy);
        std::atomic<std::uint8_t> cancel{0};
        RunPlaylistCopy(*copy, cancel, [&](const CopyProgress& p) {
            if (p.processed == 1 && (!c.atStatus || p.status == c.atStatus)) cancel = 1;
        });
        EXPECT_EQ(copy->end, CopyEnd::Cancelled);
        EXPECT_EQ(FinishPlaylistCopy(*copy, {boxes.Prompts(), boxes.Prompts()}, f.callbacks), 0u);
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_EQ(ReadFileBytes(f.lists.File("mix.m3u")), "#EXTM3U\r\none.mp3\r\n");
        EXPECT_EQ(ReadFileBytes(f.lists.File("one.mp3")), std::string(1000, 'n'));
        EXPECT_FALSE(std::filesystem::exists(f.lists.root / "two.mp3"));
        EXPECT_FALSE(std::filesystem::exists(f.lists.root / "three.mp3"));
        EXPECT_EQ(f.summary, PlaylistSummary("mix.m3u", 1, 1000, 60) + FormatText(kCopyCancelledText, 1, 3));
    }
}

// The seam's copy: whole, it is the source byte for byte with its last-write
// time; stopped after some pieces, nothing of it stays; stopped before its
// first piece, a file there before is left alone.
TEST(PlaylistCopy, CopyInPiecesStopsBetweenPiecesAndRemovesThePart) {
    ScratchDir dir;
    const std::string source = dir.File("source.mp3");
    std::string bytes(3 * platform::kCopyPieceBytes + 11, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 4096);
    WriteFileBytes(source, bytes);

    std::vector<std::uint64_t> asked;
    ASSERT_TRUE(platform::CopyFileInPieces(source, dir.File("whole.mp3"), [&](std::uint64_t copied) {
        asked.push_back(copied);
        return true;
    }));
    EXPECT_EQ(ReadFileBytes(dir.File("whole.mp3")), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(dir.root / "whole.mp3"),
              std::filesystem::last_write_time(dir.root / "source.mp3"));
    EXPECT_EQ(asked.size(), 5u);  // before each of the four pieces and the end
    EXPECT_EQ(asked[1], platform::kCopyPieceBytes);

    EXPECT_FALSE(platform::CopyFileInPieces(source, dir.File("part.mp3"),
                                            [](std::uint64_t copied) { return copied < 2 * platform::kCopyPieceBytes; }));
    EXPECT_EQ(platform::LastError(), platform::kErrorRequestAborted);
    EXPECT_FALSE(std::filesystem::exists(dir.root / "part.mp3"));

    WriteFileBytes(dir.File("earlier.mp3"), "an earlier copy");
    EXPECT_FALSE(platform::CopyFileInPieces(source, dir.File("earlier.mp3"), [](std::uint64_t) { return false; }));
    EXPECT_EQ(platform::LastError(), platform::kErrorRequestAborted);
    EXPECT_EQ(ReadFileBytes(dir.File("earlier.mp3")), "an earlier copy");
}

// A failure in the job shows no box there: it is held, and shown by its
// owner when the window's thread ends the copy; the summary says it stopped.
TEST(PlaylistCopy, AFailureIsHeldForTheWindowsThread) {
    CopyFixture f;
    std::filesystem::remove(f.music.root / "two.mp3");
    PromptRecorder boxes, panel, mainWindow;
    std::unique_ptr<PlaylistCopy> copy = f.Start(boxes);
    ASSERT_TRUE(copy);
    std::atomic<std::uint8_t> cancel{0};
    RunPlaylistCopy(*copy, cancel, {});
    EXPECT_EQ(copy->end, CopyEnd::Stopped);
    ASSERT_EQ(copy->boxes.size(), 1u);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(FinishPlaylistCopy(*copy, {panel.Prompts(), mainWindow.Prompts()}, f.callbacks),
              platform::kErrorFileNotFound);
    EXPECT_TRUE(panel.Seen().empty());
    ASSERT_EQ(mainWindow.Seen().size(), 1u);
    EXPECT_EQ(mainWindow.Seen()[0].kind, PromptKind::SystemError);
    EXPECT_EQ(mainWindow.Seen()[0].code, platform::kErrorFileNotFound);
    EXPECT_EQ(ReadFileBytes(f.lists.File("mix.m3u")), "#EXTM3U\r\none.mp3\r\n");
    EXPECT_EQ(f.summary, PlaylistSummary("mix.m3u", 1, 1000, 60) + FormatText(kCopyStoppedText, 1, 3));
}

}  // namespace
