// Writing playlists: the file bytes, the three path forms, copying with its
// progress and failures, the questions, refused long paths, the summary and
// the scratch playlist.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>

#include "base/format_text.h"
#include "base/system_error_text.h"
#include "playlist/playlist_output.h"
#include "playlist/scratch_playlist.h"
#include "prompt_recorder.h"
#include "test_support.h"

namespace {

using testing_support::kNo;
using testing_support::kYes;
using testing_support::PromptKind;
using testing_support::PromptRecorder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

// The panel and the main window both answered by one recorder.
PlaylistPrompts Both(PromptRecorder& boxes) { return {boxes.Prompts(), boxes.Prompts()}; }

// Keeps what the generator reports as plain text in the order it arrives, so a test can compare a
// whole sequence of status bar changes with one vector. The lambdas hold this pointer, so a
// Recorder has to stay in place for as long as the callbacks it handed out are in use.
struct Recorder {
    std::vector<std::string> events;
    std::string summary;
    // Counted apart from the text, so that a test can tell a summary that was not shown from an
    // empty one, and one summary from two.
    int summaries = 0;

    // The summary goes to its own fields and not into events. A run without copying can therefore
    // be checked for an empty event list although its summary was shown.
    PlaylistCallbacks Callbacks(std::uint32_t seed = 1) {
        PlaylistCallbacks callbacks;
        callbacks.setStatusText = [this](int part, const std::string& text) {
            events.push_back("status " + std::to_string(part) + " " + text);
        };
        callbacks.showProgressBar = [this](std::uint32_t range) { events.push_back("show " + std::to_string(range)); };
        callbacks.setProgressPos = [this](std::uint32_t pos) { events.push_back("pos " + std::to_string(pos)); };
        callbacks.hideProgressBar = [this] { events.push_back("hide"); };
        callbacks.showTotals = [this] { events.push_back("totals"); };
        callbacks.showSummary = [this](const std::string& text) {
            summary = text;
            ++summaries;
        };
        // The seed is captured by value because the parameter is gone once Callbacks returns. The
        // clock stands still, so anything drawn from it comes out the same on each run.
        callbacks.tickCount = [seed] { return seed; };
        return callbacks;
    }
};

// Tunes chosen as manual selections come out in the order ticked, so a
// playlist of exactly these tunes is fixed.
struct Chosen {
    // A deque keeps its elements where they are when more are appended, and rows and manual point
    // into it. With a vector, a growing list would leave those pointers dangling. A copied Chosen
    // would still point at the tunes of the one it was copied from.
    std::deque<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;
    SelectionList manual;

    // Each tune claims 1000 bytes and 60 seconds whatever lies on the disk, so the totals follow
    // from the number of entries: three tunes give 3000 bytes and 00:03:00.
    explicit Chosen(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            TuneRecord& tune = tunes.emplace_back();
            tune.path = path;
            tune.size = 1000;
            tune.duration = 60;
            rows.push_back(&tune);
            manual.push_back(&tune);
        }
    }
};

// The count becomes the limit of the songs mode. Tests that expect no question pass exactly as
// many as they have entries; a larger count brings up the question about duplicates.
Settings OutputSettings(const std::string& playlistDirectory, std::uint32_t count) {
    Settings settings;
    settings.MusicDirectory = "D:\\Music";
    settings.PlaylistDirectory = playlistDirectory;
    settings.PlaylistMode = kPlaylistModeSongs;
    settings.MaxTunes = count;
    // Paths stay relative to the music directory without a question.
    settings.RelativeTo = kRelativeToMusicDirectoryKept;
    return settings;
}

TEST(PlaylistOutput, FileHoldsHeaderAndOneCrLfLinePerEntry) {
    ScratchDir dir;
    Chosen chosen({"D:\\Music\\Rock\\a.mp3", "D:\\Music\\b.flac", "E:\\Other\\c.ogg"});
    Settings settings = OutputSettings(dir.Path(), 3);
    Recorder recorder;
    PromptRecorder boxes;
    EXPECT_EQ(GeneratePlaylist(Both(boxes), "Evening Mix", chosen.rows, chosen.manual, settings, recorder.Callbacks()), 0u);
    // A name without an extension gets ".m3u": a file without one opens in no player.
    EXPECT_EQ(ReadFileBytes(dir.File("Evening Mix.m3u")),
              "#EXTM3U\r\nD:\\Music\\Rock\\a.mp3\r\nD:\\Music\\b.flac\r\nE:\\Other\\c.ogg\r\n");
    // Guards against a second, empty file being left under the name as it was typed.
    EXPECT_FALSE(std::filesystem::exists(dir.root / "Evening Mix"));
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_TRUE(recorder.events.empty());  // the status bar is only touched when copying
    EXPECT_EQ(recorder.summaries, 1);
    // The summary names the file with the extension it was given, not the name passed in. The
    // totals are 3 x 1000 bytes and 3 x 60 = 180 seconds.
    EXPECT_EQ(recorder.summary,
              "Last Playlist Created: Evening Mix.m3u\r\n\nPlaylist Contained:\r\n3 Songs\r\n"
              "3000 (Bytes) Total Size\r\nDuration 00:03:00\r\n\n");
}

// Writes single entries without going through GeneratePlaylist. The expected bytes have no #EXTM3U
// line, because neither Create nor WritePlaylistEntry adds it; that line belongs to the steps
// around them.
TEST(PlaylistOutput, PathForms) {
    struct Case {
        std::string music;
        std::uint32_t relative;
        std::string path;
        std::string line;
    };
    // A prefix counts as the music directory just when it ends at a separator: "D:\Musical" begins
    // with "D:\Music" but keeps its full path. The directory may be given with or without its last
    // backslash. An empty directory leaves the path whole, and an empty path still gives a line,
    // holding nothing but its CR LF.
    const Case cases[] = {
        {"D:\\Music", 0, "D:\\Music\\Rock\\a.mp3", "D:\\Music\\Rock\\a.mp3"},
        {"D:\\Music", 1, "D:\\Music\\Rock\\a.mp3", "Rock\\a.mp3"},
        {"D:\\Music\\", 1, "D:\\Music\\Rock\\a.mp3", "Rock\\a.mp3"},
        {"D:\\Music", 1, "D:\\Music\\a.mp3", "a.mp3"},
        // Not under the music directory: the full path, not a broken line.
        {"D:\\Music", 1, "E:\\Dropped\\b.mp3", "E:\\Dropped\\b.mp3"},
        {"D:\\Music", 1, "D:\\Musical\\c.mp3", "D:\\Musical\\c.mp3"},
        {"D:\\Music\\", 1, "D:\\Music", "D:\\Music"},
        {"", 1, "D:\\Music\\a.mp3", "D:\\Music\\a.mp3"},
        {"D:\\Music", 1, "", ""},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        Settings settings = OutputSettings(dir.Path(), 1);
        settings.MusicDirectory = c.music;
        settings.RelativePaths = c.relative;
        TuneRecord tune;
        tune.path = c.path;
        PlaylistFile file;
        ASSERT_TRUE(file.Create(dir.File("p.m3u")));
        CopyNames names;
        // Nothing is copied here and no path is too long, so empty prompts and callbacks will do.
        EXPECT_EQ(WritePlaylistEntry(tune, file, dir.Path(), settings, {}, {}, names), 0u);
        // The file is closed before its bytes are read, and a failed close ends the test there, so
        // the comparison below is not made on a half-written file.
        ASSERT_TRUE(file.Close());
        EXPECT_EQ(ReadFileBytes(dir.File("p.m3u")), c.line + "\r\n") << c.music << " | " << c.path;
    }
}

// Two tunes share the name a.mp3 in different folders, which would overwrite each other if both
// were copied under their own names. Their contents differ, so the checks show which source ended
// up under which name.
TEST(PlaylistOutput, CopyModeWritesBareNamesAndCopiesBesideThePlaylist) {
    ScratchDir music, lists;
    std::filesystem::create_directories(music.root / "x");
    std::filesystem::create_directories(music.root / "y");
    WriteFileBytes(music.File("x\\a.mp3"), "first");
    WriteFileBytes(music.File("y\\a.mp3"), "second");
    WriteFileBytes(music.File("b.mp3"), "bee");
    Chosen chosen({music.File("x\\a.mp3"), music.File("y\\a.mp3"), music.File("b.mp3")});
    Settings settings = OutputSettings(lists.Path(), 3);
    settings.MusicDirectory = music.Path();
    settings.CopyTunes = 1;
    settings.RelativePaths = 1;  // copy mode wins
    Recorder recorder;
    PromptRecorder boxes;
    EXPECT_EQ(GeneratePlaylist(Both(boxes), "copied.m3u", chosen.rows, chosen.manual, settings, recorder.Callbacks()), 0u);
    // The second a.mp3 is copied under a name of its own and listed by it.
    EXPECT_EQ(ReadFileBytes(lists.File("copied.m3u")), "#EXTM3U\r\na.mp3\r\na (2).mp3\r\nb.mp3\r\n");
    EXPECT_EQ(ReadFileBytes(lists.File("a.mp3")), "first");
    EXPECT_EQ(ReadFileBytes(lists.File("a (2).mp3")), "second");
    EXPECT_EQ(ReadFileBytes(lists.File("b.mp3")), "bee");
    EXPECT_TRUE(boxes.Seen().empty());
    // The full life of the status bar: a message, the other three parts cleared, a bar ranged to
    // the number of entries, three events per tune, then everything put back. The copying message
    // names the source file, so a.mp3 appears twice although the second copy is called "a
    // (2).mp3". The position moves after the copy, not before it.
    const std::vector<std::string> expected = {
        "status 0 Preparing to create playlist and copy files",
        "status 1 ", "status 2 ", "status 3 ", "show 3",
        "status 0 Copying 'a.mp3'", "status 3 Processed 1 / 3", "pos 1",
        "status 0 Copying 'a.mp3'", "status 3 Processed 2 / 3", "pos 2",
        "status 0 Copying 'b.mp3'", "status 3 Processed 3 / 3", "pos 3",
        "hide", "status 0 Ready", "status 3 ", "totals"};
    // The whole list is compared, so an extra, missing or reordered event fails the test as well.
    EXPECT_EQ(recorder.events, expected);
}

// Names already given in this run are skipped, ignoring letter case; a file
// left by an earlier run is replaced; a tune written again is copied once;
// a tune lying in the playlist directory is neither copied onto itself nor
// overwritten by another tune of its name.
TEST(PlaylistOutput, CopyNamesInOneRun) {
    ScratchDir music, lists;
    for (const char* folder : {"x", "y", "z"}) std::filesystem::create_directories(music.root / folder);
    WriteFileBytes(music.File("x\\Song.mp3"), "x");
    WriteFileBytes(music.File("y\\song (2).mp3"), "y2");
    WriteFileBytes(music.File("z\\SONG.mp3"), "z");
    WriteFileBytes(music.File("y\\plain"), "p1");
    WriteFileBytes(music.File("z\\plain"), "p2");
    // Seeded with other contents, so that reading "x" from it later proves it was replaced. No
    // question is expected for it, unlike for an existing playlist file.
    WriteFileBytes(lists.File("Song.mp3"), "from an earlier run");
    WriteFileBytes(lists.File("here.ogg"), "in place");
    WriteFileBytes(music.File("x\\here.ogg"), "elsewhere");
    // The order matters. Song.mp3 and "song (2).mp3" take their names first, so SONG.mp3 finds
    // both its own name and number 2 taken and becomes "SONG (3).mp3". The here.ogg from outside
    // comes before the one already in the playlist directory, yet must leave that name alone and
    // becomes "here (2).ogg". A name without an extension gets its number at the end: "plain (2)".
    Chosen chosen({music.File("x\\Song.mp3"), music.File("y\\song (2).mp3"), music.File("z\\SONG.mp3"),
                   music.File("y\\plain"), music.File("z\\plain"), music.File("x\\here.ogg"), lists.File("here.ogg")});
    chosen.manual.push_back(&chosen.tunes[0]);  // written twice
    Settings settings = OutputSettings(lists.Path(), 8);
    settings.CopyTunes = 1;
    // Lets the first tune stand in the list twice without a question; the seven tunes with that
    // repeat make up the eight entries asked for.
    settings.AllowDuplicateEntries = 1;
    Recorder recorder;
    PromptRecorder boxes;
    EXPECT_EQ(GeneratePlaylist(Both(boxes), "list.m3u", chosen.rows, chosen.manual, settings, recorder.Callbacks()), 0u);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(ReadFileBytes(lists.File("list.m3u")),
              "#EXTM3U\r\nSong.mp3\r\nsong (2).mp3\r\nSONG (3).mp3\r\nplain\r\nplain (2)\r\nhere (2).ogg\r\n"
              "here.ogg\r\nSong.mp3\r\n");
    EXPECT_EQ(ReadFileBytes(lists.File("Song.mp3")), "x");
    EXPECT_EQ(ReadFileBytes(lists.File("song (2).mp3")), "y2");
    EXPECT_EQ(ReadFileBytes(lists.File("SONG (3).mp3")), "z");
    EXPECT_EQ(ReadFileBytes(lists.File("plain")), "p1");
    EXPECT_EQ(ReadFileBytes(lists.File("plain (2)")), "p2");
    EXPECT_EQ(ReadFileBytes(lists.File("here.ogg")), "in place");
    EXPECT_EQ(ReadFileBytes(lists.File("here (2).ogg")), "elsewhere");
    // Six copies: neither the second Song.mp3 entry nor the tune in place is copied.
    EXPECT_EQ(std::count_if(recorder.events.begin(), recorder.events.end(),
                            [](const std::string& e) { return e.rfind("status 0 Copying", 0) == 0; }),
              6);
    // The summary counts entries and not copies: eight songs, though six files were copied.
    EXPECT_NE(recorder.summary.find("8 Songs\r\n"), std::string::npos);
}

// A source that does not exist sits third of four, so there is something before it that must be
// kept and something after it that must not be tried.
TEST(PlaylistOutput, FailedCopyStopsTheEntriesAndRestoresTheStatusBar) {
    ScratchDir music, lists;
    WriteFileBytes(music.File("one.mp3"), "1");
    WriteFileBytes(music.File("two.mp3"), "2");
    WriteFileBytes(music.File("four.mp3"), "4");
    // three.mp3 is listed but was not created above, which is what makes its copy fail.
    Chosen chosen({music.File("one.mp3"), music.File("two.mp3"), music.File("three.mp3"), music.File("four.mp3")});
    Settings settings = OutputSettings(lists.Path(), 4);
    settings.CopyTunes = 1;
    Recorder recorder;
    PromptRecorder boxes;
    std::uint32_t result = GeneratePlaylist(Both(boxes), "list.m3u", chosen.rows, chosen.manual, settings, recorder.Callbacks());
    EXPECT_EQ(result, 2u);  // the file was not found
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::SystemError);
    // The box shows the system's text for the same code that is returned.
    EXPECT_EQ(boxes.Seen()[0].text, SystemErrorText(2));
    // The tune whose copy failed is not listed.
    EXPECT_EQ(ReadFileBytes(lists.File("list.m3u")), "#EXTM3U\r\none.mp3\r\ntwo.mp3\r\n");
    EXPECT_TRUE(std::filesystem::exists(lists.root / "two.mp3"));
    // The run ends at the failure, so the tune after it is not copied either.
    EXPECT_FALSE(std::filesystem::exists(lists.root / "four.mp3"));
    // No "Processed" or "pos" event follows the failed copy, and the bar is still taken down just
    // as after a full run.
    const std::vector<std::string> tail = {"status 0 Copying 'three.mp3'", "hide", "status 0 Ready", "status 3 ",
                                           "totals"};
    // Stops the test if there are too few events; otherwise end() minus the tail's size would
    // point before the beginning.
    ASSERT_GE(recorder.events.size(), tail.size());
    EXPECT_EQ(std::vector<std::string>(recorder.events.end() - tail.size(), recorder.events.end()), tail);
    // The summary reports the two entries written before the failed copy, and that it stopped there.
    EXPECT_EQ(recorder.summaries, 1);
    // Two entries at 1000 bytes and 60 seconds make 2000 and 120. The added text carries the
    // entries written and the entries planned, 2 of 4.
    EXPECT_EQ(recorder.summary, PlaylistSummary("list.m3u", 2, 2000, 120) + FormatText(kCopyStoppedText, 2, 4));
}

// Goes through the three outcomes for a directory that does not exist: declined, created, and
// impossible to create. The first block has to leave nothing behind, since the second asks about
// the same directory.
TEST(PlaylistOutput, MissingDirectoryQuestion) {
    ScratchDir root;
    Chosen chosen({"D:\\Music\\a.mp3"});
    const std::string missing = root.File("new");
    const std::string question = "The specified path '" + missing + "' does not exist.\n\nWould you like to create it?";
    {
        Settings settings = OutputSettings(missing, 1);
        Recorder recorder;
        PromptRecorder boxes({kNo});
        // Declining is not an error: the result is 0, so a caller has to look at something other
        // than the result to know whether a playlist was written. Here the missing summary shows
        // it.
        EXPECT_EQ(GeneratePlaylist(Both(boxes), "p.m3u", chosen.rows, chosen.manual, settings, recorder.Callbacks()), 0u);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].text, question);
        EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Question);
        EXPECT_FALSE(std::filesystem::exists(root.root / "new"));
        EXPECT_EQ(recorder.summaries, 0);
    }
    {
        Settings settings = OutputSettings(missing, 1);
        Recorder recorder;
        PromptRecorder boxes({kYes});
        // After a yes the run goes on with the same call: the directory is made and the playlist
        // written into it, with no further box.
        EXPECT_EQ(GeneratePlaylist(Both(boxes), "p.m3u", chosen.rows, chosen.manual, settings, recorder.Callbacks()), 0u);
        EXPECT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(ReadFileBytes(missing + "\\p.m3u"), "#EXTM3U\r\nD:\\Music\\a.mp3\r\n");
    }
    {
        // One level only: a missing parent makes the creation fail.
        Settings settings = OutputSettings(root.File("absent\\deeper"), 1);
        Recorder recorder;
        PromptRecorder boxes({kYes});
        EXPECT_NE(GeneratePlaylist(Both(boxes), "p.m3u", chosen.rows, chosen.manual, settings, recorder.Callbacks()), 0u);
        // The question comes first and the system error second, because the creation is tried
        // after the answer. ASSERT guards the index used below.
        ASSERT_EQ(boxes.Seen().size(), 2u);
        EXPECT_EQ(boxes.Seen()[1].kind, PromptKind::SystemError);
        EXPECT_EQ(recorder.summaries, 0);
    }
}

// The question comes before the tunes are chosen, so a no costs nothing and asks nothing more.
// Both parts use a count larger than the number of rows, which makes the order of the two
// questions visible.
TEST(PlaylistOutput, OverwriteQuestion) {
    ScratchDir dir;
    Chosen chosen({"D:\\Music\\a.mp3"});
    WriteFileBytes(dir.File("Playlist.m3u"), "old");
    const std::string question = "The playlist file '" + dir.File("Playlist.m3u") +
                                 "' already exists.\n\nWould you like to overwrite this file?";
    // A trailing backslash on the directory is not doubled.
    for (const std::string& directory : {dir.Path(), dir.Path() + "\\"}) {
        Settings settings = OutputSettings(directory, 5);  // fewer rows than asked: would prompt
        Recorder recorder;
        PromptRecorder boxes({kNo});
        // As with the directory question, a no returns 0 and leaves the old bytes as they were.
        EXPECT_EQ(GeneratePlaylist(Both(boxes), "Playlist.m3u", chosen.rows, chosen.manual, settings, recorder.Callbacks()),
                  0u);
        ASSERT_EQ(boxes.Seen().size(), 1u);  // no duplicates prompt: the selection never ran
        EXPECT_EQ(boxes.Seen()[0].text, question);
        EXPECT_EQ(ReadFileBytes(dir.File("Playlist.m3u")), "old");
        EXPECT_EQ(recorder.summaries, 0);
    }
    Settings settings = OutputSettings(dir.Path(), 5);
    Recorder recorder;
    // The answers are used in the order the boxes appear, so this order is part of what is tested.
    PromptRecorder boxes({kYes, kYes});  // overwrite, then allow duplicates
    EXPECT_EQ(GeneratePlaylist(Both(boxes), "Playlist.m3u", chosen.rows, chosen.manual, settings, recorder.Callbacks()), 0u);
    ASSERT_EQ(boxes.Seen().size(), 2u);
    // Compares the opening words alone. The literal is exactly 54 characters long and must stay
    // equal in length to the substr count if either is changed.
    EXPECT_EQ(boxes.Seen()[1].text.substr(0, 54), "The number of songs available for inclusion in the pla");
    EXPECT_EQ(settings.AllowDuplicateEntries, 1u);  // handed back for the settings store
    std::string bytes = ReadFileBytes(dir.File("Playlist.m3u"));
    std::string line = "D:\\Music\\a.mp3\r\n";
    std::string expected = "#EXTM3U\r\n";
    // One tune and five entries asked for: once duplicates are allowed, the same line fills all
    // five places.
    for (int i = 0; i < 5; ++i) expected += line;
    EXPECT_EQ(bytes, expected);
}

// This test writes outside a scratch directory, so it has to clean up after itself. Its checks are
// EXPECT and not ASSERT, so a failed one still lets the deletion at the end run.
TEST(PlaylistOutput, EmptyPlaylistDirectoryMeansBesideTheExecutable) {
    Chosen chosen({"D:\\Music\\a.mp3"});
    Settings settings = OutputSettings("", 1);
    Recorder recorder;
    PromptRecorder boxes;
    const std::string name = "corvinel-output-test.m3u";
    const std::string path = platform::ExecutableDirectory() + "\\" + name;
    // A file left by an interrupted run would bring up the overwrite question and fail the check
    // for no boxes.
    platform::DeleteFileAt(path);
    EXPECT_EQ(GeneratePlaylist(Both(boxes), name, chosen.rows, chosen.manual, settings, recorder.Callbacks()), 0u);
    EXPECT_TRUE(boxes.Seen().empty());
    EXPECT_EQ(ReadFileBytes(path), "#EXTM3U\r\nD:\\Music\\a.mp3\r\n");
    platform::DeleteFileAt(path);
}

TEST(PlaylistOutput, PlaylistFileThatCannotBeOpenedIsReported) {
    ScratchDir dir;
    // A directory already holding the playlist's name makes opening the file fail, and it does not
    // bring up the overwrite question: the system error is the one box expected.
    std::filesystem::create_directories(dir.root / "taken.m3u");
    Chosen chosen({"D:\\Music\\a.mp3"});
    Settings settings = OutputSettings(dir.Path(), 1);
    // Copying is switched on so that the empty event list means something; without it the status
    // bar would not be touched in any case. It shows that the file is opened before the status bar
    // is prepared.
    settings.CopyTunes = 1;
    Recorder recorder;
    PromptRecorder boxes;
    EXPECT_NE(GeneratePlaylist(Both(boxes), "taken.m3u", chosen.rows, chosen.manual, settings, recorder.Callbacks()), 0u);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::SystemError);
    EXPECT_TRUE(recorder.events.empty());  // the status bar was never changed
    EXPECT_EQ(recorder.summaries, 0);
}

// Paths are built for 260-byte buffers: a longer one is refused, not cut.
TEST(PlaylistOutput, LongPathsAreRefused) {
    ScratchDir dir;
    // With a directory of length L, the destination is L + 1 for the backslash + (259 - L) = 260,
    // one more than allowed. The scratch path must itself be no longer than 259, or this unsigned
    // subtraction would wrap.
    const std::string copied(259 - dir.Path().size(), 'c');  // its copy destination comes to 260
    struct Case {
        const char* what;
        // In the first case the name is 260 - L characters, so with the directory and its
        // backslash the path comes to 261 even before an extension is added.
        std::string playlistName;
        // In the relative case the line is 256 letters and ".mp3", 260 characters, after the
        // "D:\Music\" has been taken off. The short tune before it must still be listed.
        std::vector<std::string> tunes;
        std::uint32_t relativePaths;
        std::uint32_t copyTunes;
        std::string refusalStart;     // how the warning begins
        std::string playlist;         // the playlist file's bytes; empty: nothing was written
        const char* lastStatusEvent;  // nullptr: not checked
    };
    // The first case runs while the directory is still empty.
    const Case cases[] = {
        {"playlist path of 261 characters",
         std::string(260 - dir.Path().size(), 'n'),
         {"D:\\Music\\a.mp3"},
         0,
         0,
         "The playlist path '" + dir.Path() + "\\nnn",
         "",
         nullptr},
        {"relative line of 260 characters: the playlist ends before it",
         "rel.m3u",
         {"D:\\Music\\a.mp3", "D:\\Music\\" + std::string(256, 'r') + ".mp3"},
         1,
         0,
         "The relative path 'rrr",
         "#EXTM3U\r\na.mp3\r\n",
         nullptr},
        {"copy destination of 260 characters: the copy refused, and so its line",
         "copy.m3u",
         {"D:\\Music\\" + copied},
         0,
         1,
         "The copy destination '" + dir.Path() + "\\ccc",
         "#EXTM3U\r\n",
         "totals"},  // the status bar came back
    };
    for (const Case& c : cases) {
        // The cases share one directory and one test body, so a failure needs the case's name to
        // be traced back.
        SCOPED_TRACE(c.what);
        Chosen chosen(c.tunes);
        Settings settings = OutputSettings(dir.Path(), static_cast<std::uint32_t>(c.tunes.size()));
        settings.RelativePaths = c.relativePaths;
        settings.CopyTunes = c.copyTunes;
        Recorder recorder;
        PromptRecorder boxes;
        EXPECT_EQ(
            GeneratePlaylist(Both(boxes), c.playlistName, chosen.rows, chosen.manual, settings, recorder.Callbacks()),
            platform::kErrorFilenameTooLong);
        // One box even though an error code comes back: the refusal is told as a warning and not
        // repeated as a system error. The tune of the copy case does not exist on disk, so a
        // warning instead of "file not found" also shows that the length is checked before the
        // copy is tried.
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Warning);
        // rfind with position 0 can match at the start alone, so this tests how the text begins.
        EXPECT_EQ(boxes.Seen()[0].text.rfind(c.refusalStart, 0), 0u);
        EXPECT_NE(boxes.Seen()[0].text.find("longer than 259 characters"), std::string::npos);
        // Requires an untouched directory, which can hold for the first case alone, as later ones
        // leave their playlists in it.
        if (c.playlist.empty()) {
            EXPECT_TRUE(std::filesystem::is_empty(dir.root));
            EXPECT_EQ(recorder.summaries, 0);
        } else {
            EXPECT_EQ(ReadFileBytes(dir.File(c.playlistName)), c.playlist);
        }
        if (c.lastStatusEvent) {
            ASSERT_FALSE(recorder.events.empty());
            EXPECT_EQ(recorder.events.back(), c.lastStatusEvent);
        }
    }
}

TEST(PlaylistOutput, ANameWindowsRefusesIsToldWithTheCharactersAndNothingIsWritten) {
    ScratchDir dir;
    Chosen chosen({"D:\\Music\\a.mp3"});
    // Between them the names hold each character the message lists, and a tab, which is refused
    // too though the message does not show it. A backslash is refused as well, so a name cannot
    // lead into another folder.
    for (const std::string& name : std::vector<std::string>{"Mix: 2024/05?", "a<b>.m3u", "pipe|", "back\\slash", "star*", "\"quoted\"",
                                   std::string("tab\there")}) {
        SCOPED_TRACE(name);
        Settings settings = OutputSettings(dir.File("absent"), 1);  // not even the directory question comes
        Recorder recorder;
        PromptRecorder boxes;
        EXPECT_EQ(GeneratePlaylist(Both(boxes), name, chosen.rows, chosen.manual, settings, recorder.Callbacks()),
                  platform::kErrorInvalidName);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Warning);
        EXPECT_EQ(boxes.Seen()[0].text, "The playlist name '" + name +
                                            "' cannot be used: a file name may not hold any of the characters "
                                            "\\ / : * ? \" < > |\n\nPlease choose another name.");
        // Holds for the directory "absent" too: the name is checked before the directory is looked
        // at or created.
        EXPECT_TRUE(std::filesystem::is_empty(dir.root));
        EXPECT_EQ(recorder.summaries, 0);
    }
    // Spaces, hyphens, parentheses and letters outside ASCII remain allowed.
    EXPECT_FALSE(HasRefusedNameCharacter("Mix 2024-05 (été).m3u"));
}

// A name outside ASCII (here in code page 1252) makes the whole playlist
// UTF-8 after a byte-order mark, in each path form; ASCII lines stay as ever.
TEST(PlaylistOutput, LinesOutsideAsciiAreWrittenInUtf8AfterAMark) {
    const std::string mark = kUtf8ByteOrderMark;
    // Byte F6 in code page 1252 becomes C3 B6 in UTF-8, and 80, the euro sign, becomes E2 82 AC.
    // The first case has an ASCII line before the other one, so the mark at the start depends on
    // lines that come later. In the third, the byte FC is in the music directory and is cut off
    // with it; what counts is the text written, not the tune's full path.
    const struct {
        const char* what;
        std::vector<std::string> paths;
        std::uint32_t relative, copy;
        std::string playlist;
    } cases[] = {
        {"full paths", {"D:\\Music\\a.mp3", "D:\\Music\\Bj\xF6rk.mp3"}, 0, 0,
         mark + "#EXTM3U\r\nD:\\Music\\a.mp3\r\nD:\\Music\\Bj\xC3\xB6rk.mp3\r\n"},
        {"relative paths", {"D:\\Music\\\x80\\a.mp3"}, 1, 0, mark + "#EXTM3U\r\n\xE2\x82\xAC\\a.mp3\r\n"},
        {"relative ASCII lines under a music folder outside ASCII", {"D:\\M\xFCsic\\a.mp3"}, 1, 0,
         "#EXTM3U\r\na.mp3\r\n"},
        {"ASCII only", {"D:\\Music\\a.mp3", "D:\\Music\\b.mp3"}, 0, 0,
         "#EXTM3U\r\nD:\\Music\\a.mp3\r\nD:\\Music\\b.mp3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        Chosen chosen(c.paths);
        Settings settings = OutputSettings(dir.Path(), static_cast<std::uint32_t>(c.paths.size()));
        settings.RelativePaths = c.relative;
        // Takes the tune's first folder as the music directory. The search starts at index 3, past
        // "D:\", so "D:\Music\a.mp3" is cut at index 8 to "D:\Music".
        settings.MusicDirectory = c.paths[0].substr(0, c.paths[0].find('\\', 3));
        Recorder recorder;
        PromptRecorder boxes;
        ASSERT_EQ(GeneratePlaylist(Both(boxes), "list.m3u", chosen.rows, chosen.manual, settings, recorder.Callbacks()), 0u);
        EXPECT_EQ(ReadFileBytes(dir.File("list.m3u")), c.playlist);
    }
    // The scratch playlist the same way.
    ScratchDir dir;
    TuneRecord tune;
    tune.path = "D:\\Music\\Bj\xF6rk.mp3";
    std::uint32_t lines = 0;
    ASSERT_EQ(WriteScratchPlaylist({}, dir.File("s.m3u"), {&tune}, &lines), 0u);
    EXPECT_EQ(ReadFileBytes(dir.File("s.m3u")), mark + "#EXTM3U\r\nD:\\Music\\Bj\xC3\xB6rk.mp3\r\n");
}

// Tunes with tags, written as the options ask: lines byte for byte.
struct Tagged {
    // A deque for the same reason as in Chosen: the pointers below, and the reference Add returns,
    // must survive later additions.
    std::deque<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;
    SelectionList manual;

    // A null title or artist leaves the tag out altogether, which is a different case from an
    // empty tag.
    TuneRecord& Add(const std::string& path, const char* title, const char* artist, std::uint32_t duration) {
        TuneRecord& tune = tunes.emplace_back();
        tune.path = path;
        tune.size = 1000;
        tune.duration = duration;
        if (title) tune.tags.emplace(kTagTitle, title);
        if (artist) tune.tags.emplace(kTagArtist, artist);
        rows.push_back(&tune);
        manual.push_back(&tune);
        return tune;
    }
};

// One set of three tunes runs through the options: one with both tags, one with neither tag nor
// duration, and one with a title alone on another drive.
TEST(PlaylistOutput, LinesOfEachOptionAndTogether) {
    Tagged tagged;
    tagged.Add("D:\\Music\\Rock\\a.mp3", "Alpha", "Ann", 245);
    tagged.Add("D:\\Music\\b.flac", nullptr, nullptr, 0);
    tagged.Add("E:\\Other\\c.ogg", "Gamma", nullptr, 61);
    // With both tags the text is "artist - title", with a title alone just that, and with neither
    // the file name without its extension. An unknown duration, stored as 0, is written as -1.
    const std::string titles[] = {"#EXTINF:245,Ann - Alpha\r\n", "#EXTINF:-1,b\r\n", "#EXTINF:61,Gamma\r\n"};
    struct Case {
        const char* what;
        std::uint32_t extended, relative, relativeTo, slashes;
        std::vector<std::string> lines;
    };
    // The numbers are the extended, relative, relativeTo and slashes options, in that order. For
    // relativeTo, 0 and 2 give the same lines from the music directory and 1 starts at the
    // playlist's folder. From "D:\Lists" the way to "D:\Music\b.flac" goes up one level:
    // "..\Music\b.flac".
    const Case cases[] = {
        {"all off", 0, 0, 0, 0, {"D:\\Music\\Rock\\a.mp3", "D:\\Music\\b.flac", "E:\\Other\\c.ogg"}},
        // Full paths keep their backslashes and ignore where relative paths start.
        {"full paths, slashes and the playlist's folder", 0, 0, 1, 1,
         {"D:\\Music\\Rock\\a.mp3", "D:\\Music\\b.flac", "E:\\Other\\c.ogg"}},
        {"titles", 1, 0, 0, 0, {"D:\\Music\\Rock\\a.mp3", "D:\\Music\\b.flac", "E:\\Other\\c.ogg"}},
        {"from the music directory", 0, 1, 0, 0, {"Rock\\a.mp3", "b.flac", "E:\\Other\\c.ogg"}},
        {"from the music directory, kept", 0, 1, 2, 0, {"Rock\\a.mp3", "b.flac", "E:\\Other\\c.ogg"}},
        {"from the music directory with slashes", 0, 1, 0, 1, {"Rock/a.mp3", "b.flac", "E:\\Other\\c.ogg"}},
        // Another drive keeps its full path, backslashes and all.
        {"from the playlist's folder", 0, 1, 1, 0,
         {"..\\Music\\Rock\\a.mp3", "..\\Music\\b.flac", "E:\\Other\\c.ogg"}},
        {"everything", 1, 1, 1, 1, {"../Music/Rock/a.mp3", "../Music/b.flac", "E:\\Other\\c.ogg"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        Settings settings = OutputSettings(dir.Path(), 3);
        settings.ExtendedM3U = c.extended;
        settings.RelativePaths = c.relative;
        settings.RelativeTo = c.relativeTo;
        settings.ForwardSlashes = c.slashes;
        PlaylistFile file;
        ASSERT_TRUE(file.Create(dir.File("p.m3u")));
        CopyNames names;
        // The playlist's folder is passed as "D:\Lists" although the file lies in a scratch
        // directory, so the relative lines are worked out from the text of the paths and are the
        // same on any machine.
        for (const TuneRecord& tune : tagged.tunes)
            ASSERT_EQ(WritePlaylistEntry(tune, file, "D:\\Lists", settings, {}, {}, names), 0u);
        ASSERT_TRUE(file.Close());
        std::string expected;
        // A title line stands directly before the path it belongs to. Slashes do not touch the
        // title lines.
        for (std::size_t i = 0; i < 3; ++i) expected += (c.extended ? titles[i] : "") + c.lines[i] + "\r\n";
        EXPECT_EQ(ReadFileBytes(dir.File("p.m3u")), expected);
    }
}

// Copy mode with tagged tunes, one of them twice: with the options off, the
// bare names, copies and summary of ever; with device names and titles, the
// numbered names in playlist order, each tune copied once.
TEST(PlaylistOutput, CopiesNamedForDevices) {
    ScratchDir music;
    std::filesystem::create_directories(music.root / "x");
    std::filesystem::create_directories(music.root / "y");
    WriteFileBytes(music.File("x\\a.mp3"), "first");
    WriteFileBytes(music.File("y\\a.mp3"), "second");
    WriteFileBytes(music.File("b.flac"), "bee");
    Tagged tagged;
    tagged.Add(music.File("x\\a.mp3"), "Alpha", "Ann", 60);
    // Both tags hold characters a file name may not have. They become underscores in the copy's
    // name, "2 - AC_DC - Back_.mp3", while the title line keeps them as they are.
    tagged.Add(music.File("y\\a.mp3"), "Back?", "AC/DC", 0);
    tagged.Add(music.File("b.flac"), nullptr, nullptr, 61);
    tagged.manual.push_back(&tagged.tunes[0]);
    struct Case {
        std::uint32_t options;
        std::string playlist;
        std::vector<std::pair<std::string, std::string>> files;
    };
    // A device name is the position, the tags and the source's extension; without tags the file's
    // own name follows the number: "3 - b.flac". The fourth entry is the first tune again and
    // reuses "1 - Ann - Alpha.mp3" rather than starting a number 4. The leading number also keeps
    // the two a.mp3 files apart without a "(2)".
    const Case cases[] = {
        {0, "#EXTM3U\r\na.mp3\r\na (2).mp3\r\nb.flac\r\na.mp3\r\n",
         {{"a.mp3", "first"}, {"a (2).mp3", "second"}, {"b.flac", "bee"}}},
        {1,
         "#EXTM3U\r\n#EXTINF:60,Ann - Alpha\r\n1 - Ann - Alpha.mp3\r\n#EXTINF:-1,AC/DC - Back?\r\n"
         "2 - AC_DC - Back_.mp3\r\n#EXTINF:61,b\r\n3 - b.flac\r\n#EXTINF:60,Ann - Alpha\r\n1 - Ann - Alpha.mp3\r\n",
         {{"1 - Ann - Alpha.mp3", "first"}, {"2 - AC_DC - Back_.mp3", "second"}, {"3 - b.flac", "bee"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options ? "device names and titles" : "options off");
        ScratchDir lists;
        Settings settings = OutputSettings(lists.Path(), 4);
        settings.CopyTunes = 1;
        settings.AllowDuplicateEntries = 1;
        settings.DeviceNames = settings.ExtendedM3U = c.options;
        Recorder recorder;
        PromptRecorder boxes;
        ASSERT_EQ(GeneratePlaylist(Both(boxes), "car.m3u", tagged.rows, tagged.manual, settings, recorder.Callbacks()),
                  0u);
        EXPECT_TRUE(boxes.Seen().empty());
        EXPECT_EQ(ReadFileBytes(lists.File("car.m3u")), c.playlist);
        std::size_t files = 0;
        for (const auto& entry : std::filesystem::directory_iterator(lists.root)) files += entry.is_regular_file();
        // The copies plus the playlist itself. This catches a file too many, such as a second copy
        // of the repeated tune, which reading the expected files would miss.
        EXPECT_EQ(files, c.files.size() + 1);
        for (const auto& [name, bytes] : c.files) EXPECT_EQ(ReadFileBytes(lists.File(name)), bytes) << name;
        // One copy at a time, in playlist order.
        std::vector<std::string> copies;
        for (const std::string& e : recorder.events)
            if (e.rfind("status 0 Copying", 0) == 0) copies.push_back(e);
        // Three copies for four entries. The messages show the source names even when the copies
        // are named for devices.
        EXPECT_EQ(copies, (std::vector<std::string>{"status 0 Copying 'a.mp3'", "status 0 Copying 'a.mp3'",
                                                    "status 0 Copying 'b.flac'"}));
        // The repeated tune counts twice in the totals: 4 x 1000 bytes and 60 + 0 + 61 + 60 = 181
        // seconds. The text is the same in both cases.
        EXPECT_EQ(recorder.summary, "Last Playlist Created: car.m3u\r\n\nPlaylist Contained:\r\n4 Songs\r\n"
                                    "4000 (Bytes) Total Size\r\nDuration 00:03:01\r\n\n");
    }
}

// ".m3u8" is UTF-8 without a mark, ASCII or not; ".m3u" keeps its rule, now
// for title lines too.
TEST(PlaylistOutput, M3u8IsUtf8WithoutAMark) {
    const std::string mark = kUtf8ByteOrderMark;
    // The extension is matched without regard to letter case. The last two cases differ in the
    // title option alone: the path is ASCII, so the mark appears just when the artist's name, with
    // F3 turned into C3 B3, is actually written.
    const struct {
        const char* name;
        const char* path;
        std::uint32_t extended;
        std::string playlist;
    } cases[] = {
        {"car.m3u8", "D:\\Music\\Bj\xF6rk.mp3", 0, "#EXTM3U\r\nD:\\Music\\Bj\xC3\xB6rk.mp3\r\n"},
        {"car.M3U8", "D:\\Music\\a.mp3", 1, "#EXTM3U\r\n#EXTINF:60,Sigur R\xC3\xB3s - Hopp\r\nD:\\Music\\a.mp3\r\n"},
        {"car.m3u", "D:\\Music\\a.mp3", 0, "#EXTM3U\r\nD:\\Music\\a.mp3\r\n"},
        {"car.m3u", "D:\\Music\\a.mp3", 1, mark + "#EXTM3U\r\n#EXTINF:60,Sigur R\xC3\xB3s - Hopp\r\nD:\\Music\\a.mp3\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.extended ? " with titles" : ""));
        ScratchDir dir;
        Tagged tagged;
        // The artist outside ASCII is there in each case, so the cases without titles also show
        // that an unwritten tag does not change the encoding.
        tagged.Add(c.path, "Hopp", "Sigur R\xF3s", 60);
        Settings settings = OutputSettings(dir.Path(), 1);
        settings.ExtendedM3U = c.extended;
        Recorder recorder;
        PromptRecorder boxes;
        ASSERT_EQ(GeneratePlaylist(Both(boxes), c.name, tagged.rows, tagged.manual, settings, recorder.Callbacks()), 0u);
        EXPECT_EQ(ReadFileBytes(dir.File(c.name)), c.playlist);
    }
}

TEST(PlaylistOutput, SummaryLines) {
    struct Case {
        std::uint64_t size;
        std::uint64_t duration;
        const char* sizeLine;
        const char* durationLine;
    };
    // Units are powers of 1024: 204800 / 1024 = 200.0, and 1572864 is 1.5 x 1048576. 102399, one
    // short of 100 x 1024, is still given in bytes. Hours are not folded into days and may take
    // three digits: 360000 seconds are 100:00:00.
    const Case cases[] = {
        {50000, 3725, "50000 (Bytes) Total Size\r\n", "Duration 01:02:05\r\n\n"},
        {102399, 0, "102399 (Bytes) Total Size\r\n", "Duration 00:00:00\r\n\n"},
        {204800, 360000, "200.0 (KBytes) Total Size\r\n", "Duration 100:00:00\r\n\n"},
        {1572864, 59, "1.5 (MBytes) Total Size\r\n", "Duration 00:00:59\r\n\n"},
        {3221225472ull, 86399, "3.0 (GBytes) Total Size\r\n", "Duration 23:59:59\r\n\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaylistSummary("Mix.m3u", 12, c.size, c.duration),
                  std::string("Last Playlist Created: Mix.m3u\r\n\nPlaylist Contained:\r\n12 Songs\r\n") + c.sizeLine +
                      c.durationLine);
    }
}

TEST(ScratchPlaylist, HighlightedTunesWithFullPaths) {
    ScratchDir dir;
    EXPECT_EQ(ScratchPlaylistPath("C:\\Program Files\\Corvinel"), "C:\\Program Files\\Corvinel\\corvinel.m3u");
    TuneRecord a, b;
    a.path = "D:\\Music\\Rock\\a.mp3";
    b.path = "D:\\Music\\b.mp3";
    const std::string path = ScratchPlaylistPath(dir.Path());
    // Starts at a value no call here should give, so that a count left unset would show.
    std::uint32_t lines = 99;
    PromptRecorder boxes;
    // Rows without a tune are skipped; the path forms of playlists do not apply here.
    EXPECT_EQ(WriteScratchPlaylist(boxes.Prompts(), path, {&a, nullptr, &b}, &lines), 0u);
    EXPECT_EQ(lines, 2u);
    EXPECT_EQ(ReadFileBytes(path), "#EXTM3U\r\nD:\\Music\\Rock\\a.mp3\r\nD:\\Music\\b.mp3\r\n");

    // Writes over the file from the call above with no question asked, and an empty selection
    // still leaves a playlist with its header.
    EXPECT_EQ(WriteScratchPlaylist(boxes.Prompts(), path, {}, &lines), 0u);
    EXPECT_EQ(lines, 0u);  // nothing to play: the shell opens nothing
    EXPECT_EQ(ReadFileBytes(path), "#EXTM3U\r\n");
    EXPECT_TRUE(boxes.Seen().empty());

    // Unlike the playlist directory, a missing folder is not offered for creation here; the
    // failure is reported straight away.
    EXPECT_NE(WriteScratchPlaylist(boxes.Prompts(), dir.File("missing\\corvinel.m3u"), {&a}, &lines), 0u);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::SystemError);
}

// What the box says when the shell plays nothing: no program for playlists,
// or the system's reason for the shell's other codes.
TEST(ScratchPlaylist, TheShellsAnswerSaysWhyNothingPlays) {
    const std::string noProgram = PlayFailureText(31);  // SE_ERR_NOASSOC
    EXPECT_NE(noProgram.find("No program is set to open playlists (.m3u files)"), std::string::npos);
    EXPECT_EQ(PlayFailureText(27), noProgram);  // an association without its command
    // Code 2 means the same to the shell and to the system, so it is passed on as it is.
    EXPECT_EQ(PlayFailureText(2), "The selected songs cannot be played: " + SystemReasonText(2));
    // The shell's 8 is SE_ERR_OOM, which is told with the text of system error 14,
    // ERROR_OUTOFMEMORY.
    EXPECT_EQ(PlayFailureText(8), "The selected songs cannot be played: " + SystemReasonText(14));
    // ShellExecute reports success with values above 32, so 33 is the lowest that must give no
    // text.
    EXPECT_EQ(PlayFailureText(33), "");  // a program took the file
    EXPECT_EQ(PlayFailureText(42), "");
}

}  // namespace

namespace {

TEST(PlaylistOutput, OptionSummaryLines) {
    struct Case {
        std::uint32_t fit, mode;
        std::uint64_t limit, size, duration;
        std::uint32_t usedAgain, same;
        const char* lines;
    };
    // The share is cut, not rounded, to one decimal: 3586 / 3600 is 99.61 and gives 99.6, while
    // 9999 / 10000 gives 99.9, so 100.0 stands for a limit fully reached. It needs the fit option
    // and a size or duration limit. The two counts appear when above zero, independently of that
    // option, with the singular for 1.
    const Case cases[] = {
        {0, kPlaylistModeDuration, 3600, 0, 3586, 0, 0, ""},
        {1, kPlaylistModeDuration, 3600, 0, 3586, 0, 0, "99.6% of the limit\r\n"},
        {1, kPlaylistModeDuration, 10000, 0, 9999, 0, 0, "99.9% of the limit\r\n"},  // rounded down
        {1, kPlaylistModeDuration, 3600, 0, 3600, 0, 0, "100.0% of the limit\r\n"},
        {1, kPlaylistModeSize, 734003200, 733000000, 0, 0, 0, "99.8% of the limit\r\n"},
        {1, kPlaylistModeSize, 1000, 5, 0, 0, 0, "0.5% of the limit\r\n"},
        {1, kPlaylistModeSongs, 25, 0, 0, 0, 0, ""},  // a count is always kept
        {0, kPlaylistModeSongs, 25, 0, 0, 1, 0, "1 song of recent playlists used again\r\n"},
        {1, kPlaylistModeDuration, 3600, 0, 1800, 12, 2,
         "50.0% of the limit\r\n12 songs of recent playlists used again\r\n2 pairs of neighbours by the same artist\r\n"},
        {0, kPlaylistModeSongs, 25, 0, 0, 0, 1, "1 pair of neighbours by the same artist\r\n"},
    };
    for (const Case& c : cases) {
        Settings settings;
        settings.FitLimit = c.fit;
        settings.PlaylistMode = c.mode;
        settings.MaxTunes = static_cast<std::uint32_t>(c.limit);
        // The same limit goes into each field, so it is the mode that decides which total it is
        // measured against. The total not in use is 0 in the cases with a percentage, and picking
        // the wrong one would show as 0.0%.
        settings.MaxSize = settings.MaxDuration = c.limit;
        EXPECT_EQ(OptionSummaryLines(settings, c.size, c.duration, c.usedAgain, c.same), c.lines);
    }
    // The option lines go between the duration and the closing blank line, so the text still ends
    // in "\r\n\n" as it does without them.
    EXPECT_EQ(PlaylistSummary("Mix.m3u", 3, 50000, 3586, "99.6% of the limit\r\n"),
              "Last Playlist Created: Mix.m3u\r\n\nPlaylist Contained:\r\n3 Songs\r\n50000 (Bytes) Total Size\r\n"
              "Duration 00:59:46\r\n99.6% of the limit\r\n\n");
}

}  // namespace
