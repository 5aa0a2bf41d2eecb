// The history of recent playlists: its file, kept whole or set aside, and
// Generate leaving out what the last playlists held.
#include "playlist/recent_playlists.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "playlist/playlist_output.h"
#include "prompt_recorder.h"
#include "test_support.h"

namespace {

using testing_support::PromptRecorder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// Checks the history as text, as files in a scratch folder, and as it steers what GeneratePlaylist
// picks. The file tests start from one sample of two playlists, the second empty, and pass it
// through RecentPlaylistsText, SaveRecentPlaylists and LoadRecentPlaylists. The later tests use
// Generator, whose one folder holds both the playlists and the history, so a call to Generate
// works from what the call before it left there. The order of those calls is therefore part of
// what is tested.
RecentPlaylists TwoPlaylists() {
    RecentPlaylists recent;
    recent.playlists = {{"D:\\Music\\a.mp3", "D:\\Music\\B\xE9\\b.mp3"}, {}};
    return recent;
}

TEST(RecentPlaylists, FileFormAndRoundTrip) {
    EXPECT_EQ(RecentPlaylistsText(TwoPlaylists()),
              "Corvinel recent playlists 1\r\n2\r\n2\r\nD:\\Music\\a.mp3\r\nD:\\Music\\B\xE9\\b.mp3\r\n0\r\nend\r\n");
    ScratchDir dir;
    ASSERT_TRUE(SaveRecentPlaylists(TwoPlaylists(), dir.Path()));
    EXPECT_EQ(LoadRecentPlaylists(dir.Path()).playlists, TwoPlaylists().playlists);
    EXPECT_FALSE(platform::FileExists(dir.File("Corvinel.recent.new")));
    EXPECT_TRUE(LoadRecentPlaylists(dir.File("none")).playlists.empty());  // no file: no history
}

TEST(RecentPlaylists, AFileThatIsNotWholeIsSetAside) {
    const std::string whole = RecentPlaylistsText(TwoPlaylists());
    // The last line is "end" plus CR LF, five bytes, so dropping 5 loses the whole line and
    // dropping 2 loses just its line break.
    const std::string damaged[] = {
        whole.substr(0, whole.size() - 5),                         // cut short
        whole.substr(0, whole.size() - 2),                         // the last line without its end
        whole + "x",                                               // more after the end
        "Corvinel recent playlists 2\r\n0\r\nend\r\n",             // another version
        "Corvinel recent playlists 1\r\n1001\r\nend\r\n",          // more playlists than are kept
        "Corvinel recent playlists 1\r\n1\r\n9999999\r\na\r\nend\r\n",  // more paths than lines
        "Corvinel recent playlists 1\r\n1\r\n-1\r\nend\r\n",
        "Corvinel recent playlists 1\n0\nend\n",                   // lines without carriage returns
        std::string("\0\0\0\0", 4),
    };
    for (const std::string& bytes : damaged) {
        // A new folder for each case, so that a .bad file from the case before cannot satisfy the
        // checks.
        ScratchDir dir;
        WriteFileBytes(dir.File("Corvinel.recent"), bytes);
        EXPECT_TRUE(LoadRecentPlaylists(dir.Path()).playlists.empty());
        EXPECT_FALSE(platform::FileExists(dir.File("Corvinel.recent")));
        EXPECT_EQ(ReadFileBytes(dir.File("Corvinel.recent.bad")), bytes);
    }
}

TEST(RecentPlaylists, KeepsTheLastPlaylists) {
    RecentPlaylists recent;
    // The oldest go first: with a limit of 3, adding 0 to 4 drops 0 and then 1.
    for (int i = 0; i < 5; ++i) AddRecentPlaylist(recent, {std::to_string(i)}, 3);
    EXPECT_EQ(recent.playlists, (std::vector<std::vector<std::string>>{{"2"}, {"3"}, {"4"}}));
    // The path with the break is dropped alone and its neighbours stay; the limit of 1 pushes out
    // the three playlists held so far.
    AddRecentPlaylist(recent, {"a", "b\r\nc", "d"}, 1);  // a line holds no line break
    EXPECT_EQ(recent.playlists, (std::vector<std::vector<std::string>>{{"a", "d"}}));
}

TEST(RecentPlaylists, ASaveThatFailsLeavesThePreviousFile) {
    ScratchDir dir;
    ASSERT_TRUE(SaveRecentPlaylists(TwoPlaylists(), dir.Path()));
    // A folder in the way of the temporary file.
    ASSERT_TRUE(platform::CreateDirectoryAt(dir.File("Corvinel.recent.new")));
    RecentPlaylists other;
    other.playlists = {{"x"}};
    // The save fails at the temporary file, before Corvinel.recent is touched.
    EXPECT_FALSE(SaveRecentPlaylists(other, dir.Path()));
    EXPECT_EQ(LoadRecentPlaylists(dir.Path()).playlists, TwoPlaylists().playlists);
    // A save does not create the folder it is given.
    EXPECT_FALSE(SaveRecentPlaylists(other, dir.File("missing")));
}

// Thirty tunes listed, playlists written one after another into `dir`.
struct Generator {
    ScratchDir dir;
    // A deque, because rows keeps pointers to its elements: emplace_back leaves the earlier ones
    // in place, where a vector could move them.
    std::deque<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;
    Settings settings;
    std::string summary;
    // Handed out by tickCount and raised on each call, so that successive playlists start from
    // different seeds.
    std::uint32_t seed = 1;

    explicit Generator(std::uint32_t count) {
        for (int i = 0; i < 30; ++i) {
            TuneRecord& tune = tunes.emplace_back();
            tune.path = "D:\\Music\\" + std::to_string(i) + ".mp3";
            tune.size = 1000;
            tune.duration = 100;
            rows.push_back(&tune);
        }
        settings.PlaylistDirectory = dir.Path();
        settings.PlaylistMode = kPlaylistModeSongs;
        settings.MaxTunes = count;
        settings.AvoidRecent = 1;
    }

    // The playlist's lines after the header.
    std::set<std::string> Generate(const std::string& name, PromptRecorder& boxes) {
        PlaylistCallbacks callbacks;
        callbacks.tickCount = [this] { return seed++; };
        callbacks.showSummary = [this](const std::string& text) { summary = text; };
        EXPECT_EQ(GeneratePlaylist({boxes.Prompts(), boxes.Prompts()}, name, rows, {}, settings, callbacks, dir.Path()),
                  0u);
        // A path written twice counts once here, so a size of 10 also shows that ten different
        // tunes were written.
        std::set<std::string> lines;
        std::string text = ReadFileBytes(dir.File(name));
        // Starts past the first line break, which ends the header. The loop relies on a line break
        // after each path, since it steps to end + 2.
        for (std::size_t at = text.find("\r\n") + 2; at < text.size();) {
            std::size_t end = text.find("\r\n", at);
            lines.insert(text.substr(at, end - at));
            at = end + 2;
        }
        return lines;
    }
};

std::size_t Shared(const std::set<std::string>& a, const std::set<std::string>& b) {
    std::size_t n = 0;
    for (const std::string& line : a) n += b.count(line);
    return n;
}

TEST(RecentPlaylists, SuccessivePlaylistsLeaveOutTheLastOne) {
    // Many seeds, because one pair of playlists can differ by luck: two free draws of 10 from 30
    // share about 3 tunes on average, but none in about 0.6% of cases.
    for (std::uint32_t start = 1; start <= 20; ++start) {
        Generator generator(10);
        generator.seed = start * 1000;
        PromptRecorder boxes;
        const std::set<std::string> first = generator.Generate("a.m3u", boxes);
        const std::set<std::string> second = generator.Generate("b.m3u", boxes);
        const std::set<std::string> third = generator.Generate("c.m3u", boxes);
        ASSERT_EQ(first.size(), 10u);
        EXPECT_EQ(Shared(first, second), 0u);
        EXPECT_EQ(Shared(second, third), 0u);  // only the last one is kept
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_EQ(generator.summary.find("used again"), std::string::npos);
        // AvoidRecent is 1, so the third playlist has replaced the earlier ones in the history.
        EXPECT_EQ(LoadRecentPlaylists(generator.dir.Path()).playlists.size(), 1u);
    }
}

TEST(RecentPlaylists, TheSummaryTellsHowManyCameBack) {
    Generator generator(20);
    PromptRecorder boxes;
    const std::set<std::string> first = generator.Generate("a.m3u", boxes);
    const std::set<std::string> second = generator.Generate("b.m3u", boxes);
    // The first playlist takes 20 of the 30 tunes and leaves 10 fresh, so the second must take 10
    // back. Its 20 tunes of 100 seconds make 2000 seconds, the 00:33:20 below.
    EXPECT_EQ(Shared(first, second), 10u);
    EXPECT_NE(generator.summary.find("Duration 00:33:20\r\n10 songs of recent playlists used again\r\n\n"),
              std::string::npos)
        << generator.summary;
}

TEST(RecentPlaylists, ADamagedHistoryNeverStopsAPlaylist) {
    Generator generator(10);
    // Announces 3 playlists and stops there, so loading rejects it.
    WriteFileBytes(generator.dir.File("Corvinel.recent"), "Corvinel recent playlists 1\r\n3\r\n");
    PromptRecorder boxes;
    EXPECT_EQ(generator.Generate("a.m3u", boxes).size(), 10u);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(ReadFileBytes(generator.dir.File("Corvinel.recent.bad")), "Corvinel recent playlists 1\r\n3\r\n");
    // With the damaged file moved away, a new history begins with this playlist alone.
    EXPECT_EQ(LoadRecentPlaylists(generator.dir.Path()).playlists.size(), 1u);
}

TEST(RecentPlaylists, NoHistoryIsWrittenWithTheOptionOff) {
    Generator generator(10);
    // Off means that no history is written, not merely that none is consulted.
    generator.settings.AvoidRecent = 0;
    PromptRecorder boxes;
    generator.Generate("a.m3u", boxes);
    EXPECT_FALSE(platform::FileExists(generator.dir.File("Corvinel.recent")));
}

}  // namespace
