// Names the system's short form of a path would alter or refuse (a name
// ending in a dot or a space, a device name), made on the Unix side by
// gen_awkward_names.sh: the update finds and reads them, a playlist copies
// them, and the audio information report reads them, as any other name.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "platform/code_page.h"
#include "playlist/playlist_output.h"
#include "prompt_recorder.h"
#include "readers/audio_report.h"
#include "readers/reader_dispatch.h"
#include "test_support.h"
#include "update_harness.h"

namespace {

using testing_support::Contains;
using testing_support::PromptRecorder;
using testing_support::ReadFileBytes;
using testing_support::ScratchDir;
using testing_support::SortedPaths;
using testing_support::UpdateHarness;

// Beside the test data, which the reader tests walk whole.
std::string AwkwardNames(const char* folder) {
    std::string data = CORVINEL_TESTDATA_DIR;
    return data.substr(0, data.find_last_of('\\')) + "\\awkward_names\\" + folder;
}

// Each of gen_awkward_names.sh's openable tunes, with its title.
const std::pair<const char*, const char*> kOpenable[] = {
    {"R.E.M.\\Losing My Religion.mp3", "Losing My Religion"},
    {"Takk...\\08 Hopp\xEDpolla.mp3", "Hopp\xEDpolla"},
    {"CON\\aux.mp3", "Aux"},
    {"nul.mp3", "Nul"},
    {"com1.mp3", "Com1"},
    {"Space \\tune.mp3", "In a folder ending in a space"},
    {"tune.mp3 ", "Ending in a space"},
};

Recogniser RealReaders() {
    return [](platform::FileHandle file, TuneRecord& record) { return ReadByExtension(file, record, {}); };
}

TEST(AwkwardNamesWin32, TheUpdateFindsAndReadsEveryName) {
    UpdateHarness h;
    h.settings.MusicDirectory = AwkwardNames("openable");
    h.recognise = RealReaders();
    ASSERT_EQ(GetACP(), 1252u) << "the names above are written in code page 1252";
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    std::vector<std::string> expected;
    for (const auto& [name, title] : kOpenable) expected.push_back(h.settings.MusicDirectory + "\\" + name);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(SortedPaths(h.image), expected) << h.Log();
    for (const TuneRecord& tune : h.image.tunes) {
        SCOPED_TRACE(tune.path);
        const auto it = std::find_if(std::begin(kOpenable), std::end(kOpenable), [&](const auto& entry) {
            return tune.path == h.settings.MusicDirectory + "\\" + entry.first;
        });
        ASSERT_NE(it, std::end(kOpenable));
        EXPECT_EQ(tune.Title().value_or(""), it->second);
        EXPECT_EQ(tune.duration, 1u);
    }
}

// The copies of copy mode, the playlist's lines and the report reach the same names.
TEST(AwkwardNamesWin32, PlaylistsCopiesAndTheReportHandleEveryName) {
    const std::string music = AwkwardNames("openable");
    std::deque<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;
    SelectionList manual;
    for (const auto& [name, title] : kOpenable) {
        TuneRecord& tune = tunes.emplace_back();
        tune.path = music + "\\" + name;
        tune.type = kAudioMp3;
        tune.size = static_cast<std::uint32_t>(ReadFileBytes(tune.path).size());
        ASSERT_GT(tune.size, 1000u) << tune.path;
        rows.push_back(&tune);
        manual.push_back(&tune);
    }
    for (const TuneRecord& tune : tunes) {
        SCOPED_TRACE(tune.path);
        const ReportLines report = AudioReportLines(tune);
        EXPECT_TRUE(std::any_of(report.begin(), report.end(), [](const std::string& line) {
            return Contains(line, "44100");
        })) << "the stream's sample rate is read";
    }
    ScratchDir lists;
    for (const bool copy : {false, true}) {
        SCOPED_TRACE(copy ? "copied" : "full paths");
        Settings settings;
        settings.MusicDirectory = music;
        settings.PlaylistDirectory = lists.Path();
        settings.PlaylistMode = kPlaylistModeSongs;
        settings.MaxTunes = static_cast<std::uint32_t>(tunes.size());
        settings.CopyTunes = copy ? 1 : 0;
        PromptRecorder boxes;
        const std::string playlist = copy ? "copied.m3u" : "full.m3u";
        ASSERT_EQ(GeneratePlaylist({boxes.Prompts(), boxes.Prompts()}, playlist, rows, manual, settings, {}), 0u);
        for (const auto& box : boxes.Seen()) ADD_FAILURE() << box.text;
        std::string lines = "#EXTM3U\r\n";
        for (const TuneRecord& tune : tunes) {
            const std::string name = tune.path.substr(tune.path.find_last_of('\\') + 1);
            lines += (copy ? name : tune.path) + "\r\n";
            if (!copy) continue;
            EXPECT_TRUE(ReadFileBytes(lists.File(name)) == ReadFileBytes(tune.path)) << name << " is copied whole";
            // The scratch folder's removal reaches such names only through the seam.
            EXPECT_TRUE(platform::DeleteFileAt(lists.File(name))) << name;
        }
        // Hoppípolla's line is outside ASCII: the playlist is UTF-8 after a mark.
        const std::string utf8 =
            "\xEF\xBB\xBF" + platform::ConvertCodePage(lines, platform::AnsiCodePage(), platform::kCodePageUtf8);
        EXPECT_EQ(ReadFileBytes(lists.File(playlist)), utf8);
    }
}

// A Unix name no Windows program can open, and a file another program
// holds without sharing it: counted, logged with the system's reason and
// named in the update's one box; the rest is read.
TEST(AwkwardNamesWin32, NamesNoProgramCanOpenAndLockedFilesAreToldOnce) {
    UpdateHarness h;
    h.settings.MusicDirectory = AwkwardNames("unopenable");
    h.recognise = RealReaders();
    const std::string locked = h.settings.MusicDirectory + "\\plain.mp3";
    const std::wstring wide(locked.begin(), locked.end());
    HANDLE holder = CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(h.Run(), UpdateOutcome::Finished);
    CloseHandle(holder);
    EXPECT_TRUE(h.image.tunes.empty());
    const std::string invalid = SkippedReason(ERROR_INVALID_NAME);
    const std::string sharing = SkippedReason(ERROR_SHARING_VIOLATION);
    std::vector<std::string> told;
    for (const SkippedPath& skipped : h.report.skipped)
        told.push_back(skipped.path.substr(h.settings.MusicDirectory.size() + 1) + ": " + SkippedReason(skipped.error));
    std::sort(told.begin(), told.end());
    EXPECT_EQ(told,
              (std::vector<std::string>{"a\"quote.mp3: " + invalid, "back\\slash.mp3: " + invalid,
                                        "pipe|.mp3: " + invalid, "plain.mp3: " + sharing, "what?.mp3: " + invalid}));
    EXPECT_EQ(h.LastStatus(0), "5 files could not be read (see library.log)");
    const std::string box = h.EndBox();
    EXPECT_TRUE(Contains(
        box, "Not in the library image: 5 files under '" + h.settings.MusicDirectory + "' that could not be read."))
        << box;
    EXPECT_TRUE(Contains(box, locked + "\n    " + sharing + "\n")) << box;
    const std::string log = h.Log();
    EXPECT_TRUE(Contains(log, "'" + locked + "'\tError code 32: " + sharing + "\n")) << log;
}

}  // namespace
