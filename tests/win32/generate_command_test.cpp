// Generate, Play Selected Songs and View Playlist in the real main window:
// the M3U bytes in the three path forms, the name dialog, the directory and
// overwrite questions, the duplicates answer kept in the settings, copying
// with the copy layout and its failure, the summary, the scratch playlist
// and what would be started (recorded, never launched).
#include <gtest/gtest.h>
#include <windows.h>
#include <shlwapi.h>
#include <commctrl.h>
#include <dlgs.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/format_text.h"
#include "base/status_layouts.h"
#include "dialog_driver.h"
#include "platform/platform.h"
#include "playlist/playlist_lines.h"
#include "playlist/playlist_output.h"
#include "resource.h"
#include "shell_fixture.h"
#include "test_support.h"
#include "shell/win32/job_runner.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "ui/win32/playlist_handoff.h"

namespace testing_support {
namespace {

// No two tunes share an artist or a genre, so the totals in the status bar come out as 3 tunes, 3
// genres and 3 artists.
const std::vector<SampleTune> kThreeTunes = {
    {"a", "Ann", "Rock", nullptr}, {"b", "Bob", "Jazz", nullptr}, {"c", "Cy", "Pop", nullptr}};

// Builds the exact bytes a playlist should have: the header, then one CRLF-ended line per entry,
// the last included. M3u({"a.mp3"}) is "#EXTM3U\r\na.mp3\r\n", and an empty list gives the header
// alone.
std::string M3u(const std::vector<std::string>& lines) {
    std::string text = "#EXTM3U\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

// What the status window was told while a playlist was written.
struct StatusRecord {
    // Each inner vector holds the right edges of the parts, in the order they were sent.
    std::vector<std::vector<int>> layouts;  // every SB_SETPARTS
    std::vector<std::string> texts;         // "part:text" of every SB_SETTEXT
    // At each "Processed" text: whether a progress bar was there, its range's top and position.
    struct Progress {
        // False both when there is no bar and when the bar exists but is hidden.
        bool shown;
        // Stays 0 when there is no bar to ask.
        int top;
        // -1 stands for no bar, which keeps it apart from a bar still at position 0.
        int position;
    };
    std::vector<Progress> progress;
};
// A window procedure gets no pointer to the test, so it reaches the record through this global.
// Null turns the recording off while messages are still passed on.
StatusRecord* recording = nullptr;
// Points at the StatusBar and not at the progress window itself, because that window comes and
// goes during a copy and has to be looked up afresh at each message.
StatusBar* recordedBar = nullptr;
// The procedure that RecordStatus replaced. It also serves as the flag that a recorder is
// installed: StopRecordingStatus does nothing while it is null.
WNDPROC statusProc = nullptr;

// Notes each message before handing it on, so the progress values are those that held just before
// the status text changed.
LRESULT CALLBACK RecordStatus(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (recording && message == SB_SETPARTS) {
        // For SB_SETPARTS wParam is the number of parts and lParam points to that many ints. They
        // are copied because the array belongs to the sender.
        const int* edges = reinterpret_cast<const int*>(lParam);
        recording->layouts.emplace_back(edges, edges + wParam);
    }
    if (recording && message == SB_SETTEXTA) {
        // A null text pointer is recorded as an empty string; building a std::string from null
        // would be undefined.
        std::string text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        // The low byte of wParam is the part and the byte above it holds drawing flags, so 0x0103
        // is recorded as part 3.
        recording->texts.push_back(std::to_string(LOBYTE(LOWORD(wParam))) + ":" + text);
        // rfind with start 0 can match only at the beginning, which makes this a "starts with"
        // test.
        if (text.rfind("Processed", 0) == 0) {
            HWND bar = recordedBar->progressWindow;
            PBRANGE range{};
            // The structure is filled with both limits whatever wParam says; FALSE only picks
            // which limit is returned, and that result is not used.
            if (bar) SendMessageA(bar, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
            int position = bar ? static_cast<int>(SendMessageA(bar, PBM_GETPOS, 0, 0)) : -1;
            recording->progress.push_back({bar != nullptr && IsWindowVisible(bar) != FALSE, range.iHigh, position});
        }
    }
    // The control still has to see every message, or its parts and texts would never change and
    // the later checks on the real bar would fail.
    return CallWindowProcA(statusProc, window, message, wParam, lParam);
}

// What the hand-off commands would have started.
struct Launches {
    std::uintptr_t shellAnswer = 42;  // what the shell says to "open": above 32, a program took the file
    std::vector<std::string> opened;
    // Filled together with commandLines, so entries at the same index belong to one start.
    std::vector<std::string> programs;
    std::vector<std::string> commandLines;
};
// The recorders capture nothing and write through this pointer, which RecordLaunches must set
// before either of them runs.
Launches* launches = nullptr;

class GenerateCommand : public ShellTest {
protected:
    void SetUp() override {
        CreateShell(kThreeTunes);
        // A known start whatever an earlier run stored in the registry.
        Settings& s = state->settings;
        s.PromptForPlaylist = 0;
        s.DefaultPlaylist = "mix.m3u";
        s.CopyTunes = s.RelativePaths = 0;
        s.ExtendedM3U = s.ForwardSlashes = s.DeviceNames = 0;
        s.RelativeTo = kRelativeToMusicDirectoryKept;  // no question unless a test asks for one
        s.AllowDuplicateEntries = s.RandomizeManualSelections = 0;
        s.MaxTunes = 3;
        SetItemText(IDC_PLAYLIST_DIRECTORY, dir.Path());
        ASSERT_EQ(s.PlaylistDirectory, dir.Path());
        Click(IDC_MODE_SONGS);
        SetItemText(IDC_LIMIT, "3");
        ASSERT_TRUE(IsWindowEnabled(Item(IDC_GENERATE)));
    }

    void TearDown() override {
        if (pipe != INVALID_HANDLE_VALUE) CloseHandle(pipe);
        StopRecordingStatus();
        PlaylistLaunch() = RealPlaylistLaunchers();
        launches = nullptr;
        ShellTest::TearDown();
    }

    // The image's tunes get these paths, and are ticked by hand in this
    // order so that they are written in it.
    void UseTunes(const std::vector<std::string>& paths) {
        // Walks the image's tunes in step with the paths, so there must not be more paths than
        // tunes. With fewer, the remaining tunes keep their own path and stay unticked.
        auto tune = state->image.tunes.begin();
        for (const std::string& path : paths) {
            tune->path = path;
            // An existing file gets its real size, any other path a flat 1000 bytes. Three made-up
            // paths therefore add up to the 3000 bytes expected in the summary.
            tune->size = static_cast<std::uint32_t>(platform::FileExists(path) ? ReadFileBytes(path).size() : 1000);
            tune->selected = true;
            // Stores the address of the record inside the image, so the record must stay where it
            // is while it is listed. The order of these entries is the order of the playlist's
            // lines.
            state->image.manualSelections.push_back(&*tune);
            ++tune;
        }
    }

    // The record and the bar are set before the procedure is swapped, so the first message that
    // reaches RecordStatus already finds them.
    void StartRecordingStatus() {
        recording = &status;
        recordedBar = &state->statusBar;
        statusProc = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(
            state->statusBar.statusWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(RecordStatus)));
    }

    // May be called twice: a test calls it to end the recording early, and TearDown calls it again
    // in case an assertion left the test before that.
    void StopRecordingStatus() {
        if (!statusProc) return;
        // The window may already be gone, or never have been made if the set-up failed; then there
        // is no procedure to put back.
        if (state && IsWindow(state->statusBar.statusWindow))
            SetWindowLongPtrA(state->statusBar.statusWindow, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(statusProc));
        statusProc = nullptr;
        recording = nullptr;
    }

    void RecordLaunches() {
        launches = &launched;
        PlaylistLaunch().openDocument = [](const std::string& path) -> std::uintptr_t {
            launches->opened.push_back(path);
            return launches->shellAnswer;
        };
        PlaylistLaunch().startProcess = [](const std::string& program, const std::string& commandLine) {
            launches->programs.push_back(program);
            launches->commandLines.push_back(commandLine);
        };
    }

    // Serves the window's messages, as the program's loop does, until copy
    // mode's copy has handed over and its thread has ended.
    void WaitForCopy() {
        const DWORD start = GetTickCount();
        while (!JobEnded(state->copyJob.get()) && GetTickCount() - start < 60000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            Pump();
        }
        ASSERT_TRUE(JobEnded(state->copyJob.get())) << "the copy did not end";
        Pump();
    }

    // Gives the texts of all boxes seen since the test began, not just those of the last click, so
    // expected lists grow from step to step.
    std::vector<std::string> BoxTexts() const {
        std::vector<std::string> texts;
        for (const SeenBox& box : boxes->Seen()) texts.push_back(box.text);
        return texts;
    }

    // Takes the expected edges from the program's own layout function, so the tests check which
    // layout was applied and not its pixel numbers. The copy into a vector lets them be compared
    // with a recorded SB_SETPARTS.
    static std::vector<int> Edges(StatusLayout layout, int width) {
        StatusEdges edges = StatusLayoutEdges(layout, width);
        return {edges.begin(), edges.end()};
    }

    // A tune read from a pipe stands in for a slow device: its copy takes
    // only what the test sends. Generate copies the first of three tunes and
    // has written a part of the second when this returns.
    void StartACopyThatWaitsForASlowTune() {
        const std::string data = TestDataDir();
        const std::string pipeName = "\\\\.\\pipe\\corvinel-slow-tune";
        pipe = CreateNamedPipeA(pipeName.c_str(), PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4 << 20, 0, 0,
                                nullptr);
        ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
        const std::vector<std::string> paths = {data + "\\mp3_cbr128.mp3", pipeName, data + "\\ogg_tagged.ogg"};
        auto tune = state->image.tunes.begin();
        for (const std::string& path : paths) {
            tune->path = path;
            tune->size = 1000;
            tune->selected = true;
            state->image.manualSelections.push_back(&*tune);
            ++tune;
        }
        state->settings.CopyTunes = 1;
        boxes->SetAnswer(IDOK);
        Click(IDC_GENERATE);

        // The job has copied the first tune and now opens the pipe.
        const DWORD start = GetTickCount();
        while (StatusText(0) != "Copying 'corvinel-slow-tune'" && GetTickCount() - start < 20000) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            Pump();
        }
        ASSERT_EQ(StatusText(0), "Copying 'corvinel-slow-tune'");
        ASSERT_TRUE(ConnectNamedPipe(pipe, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED);
        ASSERT_TRUE(SendPiece());
        // A part of the copy is on the disk while the device sends.
        const std::string part = SlowTuneCopy();
        for (DWORD waited = GetTickCount(); !platform::FileExists(part) && GetTickCount() - waited < 20000;) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            Pump();
        }
        ASSERT_TRUE(platform::FileExists(part));
    }

    // Sends the slow tune's next piece: the copy writes it and waits for more.
    bool SendPiece() {
        const std::string piece(platform::kCopyPieceBytes + 1000, 'p');
        DWORD sent = 0;
        return WriteFile(pipe, piece.data(), static_cast<DWORD>(piece.size()), &sent, nullptr) != FALSE;
    }
    std::string SlowTuneCopy() const { return dir.File("corvinel-slow-tune"); }

    HANDLE pipe = INVALID_HANDLE_VALUE;

    ScratchDir dir;
    StatusRecord status;
    Launches launched;
};

TEST_F(GenerateCommand, WritesTheThreePathForms) {
    UseTunes({"C:\\music\\Rock\\a.mp3", "C:\\music\\b.mp3", "D:\\elsewhere\\c.mp3"});
    struct FormCase {
        const char* name;
        std::uint32_t relative;
        const char* musicDirectory;
        std::vector<std::string> lines;
    };
    const std::vector<FormCase> cases = {
        {"full", 0, "C:\\music", {"C:\\music\\Rock\\a.mp3", "C:\\music\\b.mp3", "D:\\elsewhere\\c.mp3"}},
        {"rel", 1, "C:\\music", {"Rock\\a.mp3", "b.mp3", "D:\\elsewhere\\c.mp3"}},
        {"relative.m3u", 1, "C:\\music\\", {"Rock\\a.mp3", "b.mp3", "D:\\elsewhere\\c.mp3"}},
    };
    for (const FormCase& c : cases) {
        SCOPED_TRACE(c.name);
        state->settings.DefaultPlaylist = c.name;
        state->settings.RelativePaths = c.relative;
        state->settings.MusicDirectory = c.musicDirectory;
        Click(IDC_GENERATE);
        // A name without an extension gets ".m3u"; one with an extension is used as entered.
        const std::string written = WithPlaylistExtension(c.name);
        EXPECT_EQ(ReadFileBytes(dir.File(written)), M3u(c.lines));
        EXPECT_EQ(ItemText(IDC_SUMMARY), "Last Playlist Created: " + written +
                                             "\r\n\nPlaylist Contained:\r\n3 Songs\r\n3000 (Bytes) Total Size\r\n"
                                             "Duration 00:03:00\r\n\n");
    }
    EXPECT_TRUE(boxes->Seen().empty());
    EXPECT_TRUE(platform::FileExists(dir.File("full.m3u")));
    EXPECT_FALSE(platform::FileExists(dir.File("full")));
}

// Relative paths from the music directory in a playlist saved outside it:
// Generate asks once, owned by the panel, and the answer stays.
TEST_F(GenerateCommand, AsksOnceWhetherPathsStartFromThePlaylistsFolder) {
    const std::string music = dir.File("music");
    UseTunes({music + "\\Rock\\a.mp3", music + "\\b.mp3", "D:\\elsewhere\\c.mp3"});
    state->settings.MusicDirectory = music;
    state->settings.RelativePaths = 1;
    SetItemText(IDC_PLAYLIST_DIRECTORY, dir.File("lists"));
    ASSERT_TRUE(platform::CreateDirectoryAt(dir.File("lists")));
    const std::string question = "The playlist will be saved in '" + dir.File("lists") +
                                 "', outside the music directory '" + music +
                                 "': paths relative to the music directory would not be found from there.\n\n"
                                 "Would you like the paths to be relative to the playlist's folder instead?\n\n"
                                 "(The answer is kept for later playlists. You can change it in Options, on the "
                                 "page \"More Playlist Options\".)";
    struct AnswerCase {
        int answer;
        std::uint32_t kept;
        std::vector<std::string> lines;
    };
    const AnswerCase cases[] = {
        {IDYES, kRelativeToPlaylistFolder, {"..\\music\\Rock\\a.mp3", "..\\music\\b.mp3", "D:\\elsewhere\\c.mp3"}},
        {IDNO, kRelativeToMusicDirectoryKept, {"Rock\\a.mp3", "b.mp3", "D:\\elsewhere\\c.mp3"}},
    };
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.answer == IDYES ? "Yes" : "No");
        state->settings.RelativeTo = kRelativeToMusicDirectory;
        platform::DeleteFileAt(dir.File("lists\\mix.m3u"));
        const std::size_t before = boxes->Seen().size();
        boxes->SetAnswer(c.answer);
        Click(IDC_GENERATE);
        ASSERT_EQ(boxes->Seen().size(), before + 1);
        EXPECT_EQ(boxes->Seen().back().caption, "Corvinel");
        EXPECT_EQ(boxes->Seen().back().text, question);
        EXPECT_EQ(state->settings.RelativeTo, c.kept);
        EXPECT_EQ(ReadFileBytes(dir.File("lists\\mix.m3u")), M3u(c.lines));
        // Asked no more: the next playlist asks only to overwrite, and has the same lines.
        boxes->SetAnswer(IDYES);
        Click(IDC_GENERATE);
        ASSERT_EQ(boxes->Seen().size(), before + 2);
        EXPECT_EQ(boxes->Seen().back().text.rfind("The playlist file '", 0), 0u);
        EXPECT_EQ(ReadFileBytes(dir.File("lists\\mix.m3u")), M3u(c.lines));
    }
}

TEST_F(GenerateCommand, NameDialogTakesTheTypedNameOrCancels) {
    UseTunes({"C:\\music\\a.mp3", "C:\\music\\b.mp3", "C:\\music\\c.mp3"});
    state->settings.PromptForPlaylist = 1;
    state->settings.DefaultPlaylist = "Default.m3u";
    // Cancel has to come first: after the OK run "Road trip.m3u" exists, and the check that
    // cancelling writes nothing could no longer hold.
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Cancel");
        // Stays null if the dialog never appears, which the first check after the click reports.
        HWND owner = nullptr;
        std::string shown;
        bool stuck = false;
        // The driver must be in place before the click that opens the dialog. Its second step is
        // reached only if the dialog is still there after the button was pressed; it then cancels,
        // so the test fails instead of hanging.
        DialogDriver driver("Enter Playlist Name",
                            {[&](HWND dialog) {
                                 owner = GetWindow(dialog, GW_OWNER);
                                 char text[300] = {};
                                 GetDlgItemTextA(dialog, IDC_PLAYLIST_NAME, text, sizeof text);
                                 shown = text;
                                 SetDlgItemTextA(dialog, IDC_PLAYLIST_NAME, "Road trip.m3u");
                                 ClickDialogButton(dialog, button);
                             },
                             [&](HWND dialog) {
                                 stuck = true;
                                 ClickDialogButton(dialog, IDCANCEL);
                             }});
        Click(IDC_GENERATE);

        EXPECT_NE(owner, nullptr) << "the name dialog was not shown";
        EXPECT_FALSE(stuck) << "the dialog stayed open";
        EXPECT_EQ(owner, state->mainWindow);
        EXPECT_EQ(shown, "Default.m3u");
        EXPECT_FALSE(platform::FileExists(dir.File("Default.m3u")));
        EXPECT_EQ(platform::FileExists(dir.File("Road trip.m3u")), button == IDOK);
        // A cancelled dialog leaves the summary blank, an accepted one fills it; comparing with
        // the button covers both runs.
        EXPECT_EQ(ItemText(IDC_SUMMARY).empty(), button == IDCANCEL);
    }
    EXPECT_EQ(ReadFileBytes(dir.File("Road trip.m3u")),
              M3u({"C:\\music\\a.mp3", "C:\\music\\b.mp3", "C:\\music\\c.mp3"}));
    EXPECT_TRUE(boxes->Seen().empty());
    // The typed name counts for one playlist and does not replace the stored default.
    EXPECT_EQ(state->settings.DefaultPlaylist, "Default.m3u");
}

TEST_F(GenerateCommand, AsksBeforeCreatingTheDirectoryAndOverwriting) {
    UseTunes({"C:\\music\\a.mp3", "C:\\music\\b.mp3", "C:\\music\\c.mp3"});
    const std::string fresh = dir.File("new lists");
    SetItemText(IDC_PLAYLIST_DIRECTORY, fresh);
    const std::string createText =
        "The specified path '" + fresh + "' does not exist.\n\nWould you like to create it?";

    boxes->SetAnswer(IDNO);
    Click(IDC_GENERATE);
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{createText});
    EXPECT_FALSE(platform::IsDirectory(fresh));

    boxes->SetAnswer(IDYES);
    Click(IDC_GENERATE);
    ASSERT_TRUE(platform::IsDirectory(fresh));
    const std::string playlist = fresh + "\\mix.m3u";
    EXPECT_EQ(ReadFileBytes(playlist), M3u({"C:\\music\\a.mp3", "C:\\music\\b.mp3", "C:\\music\\c.mp3"}));

    // Now the file exists: No leaves it as it was, Yes writes it again.
    const std::string overwriteText =
        "The playlist file '" + playlist + "' already exists.\n\nWould you like to overwrite this file?";
    WriteFileBytes(playlist, "old");
    boxes->SetAnswer(IDNO);
    Click(IDC_GENERATE);
    EXPECT_EQ(ReadFileBytes(playlist), "old");
    boxes->SetAnswer(IDYES);
    Click(IDC_GENERATE);
    EXPECT_EQ(ReadFileBytes(playlist), M3u({"C:\\music\\a.mp3", "C:\\music\\b.mp3", "C:\\music\\c.mp3"}));
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{createText, createText, overwriteText, overwriteText}));
    for (const SeenBox& box : boxes->Seen()) EXPECT_EQ(box.caption, "Corvinel");
}

TEST_F(GenerateCommand, DuplicatesAnswerStaysInTheSettings) {
    SetItemText(IDC_LIMIT, "5");
    const std::string prompt =
        "The number of songs available for inclusion in the playlist (3)\nis less than the number of tunes "
        "requested for the playlist (5).\n\nWould you like to allow duplicate entries in the playlist to satisfy "
        "the request?";
    struct AnswerCase {
        const char* name;
        int answer;
        std::size_t lines;
        std::uint32_t allowed;
    };
    for (const AnswerCase& c : {AnswerCase{"no", IDNO, 3, 0}, AnswerCase{"yes", IDYES, 5, 1}}) {
        SCOPED_TRACE(c.name);
        state->settings.DefaultPlaylist = c.name;
        boxes->SetAnswer(c.answer);
        Click(IDC_GENERATE);
        std::string text = ReadFileBytes(dir.File(WithPlaylistExtension(c.name)));
        std::size_t lines = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2)) ++lines;
        EXPECT_EQ(lines, c.lines + 1);
        EXPECT_EQ(state->settings.AllowDuplicateEntries, c.allowed);
    }
    EXPECT_EQ(BoxTexts(), (std::vector<std::string>{prompt, prompt}));
    // Once allowed, no more questions.
    state->settings.DefaultPlaylist = "again";
    Click(IDC_GENERATE);
    EXPECT_EQ(boxes->Seen().size(), 2u);
}

TEST_F(GenerateCommand, CopiesWithTheCopyLayoutAndRestoresTheStatusBar) {
    const std::string data = TestDataDir();
    const std::vector<std::string> sources = {data + "\\mp3_cbr128.mp3", data + "\\flac_tagged.flac",
                                              data + "\\ogg_tagged.ogg"};
    for (const std::string& source : sources) ASSERT_TRUE(platform::FileExists(source)) << source;
    UseTunes(sources);
    state->settings.CopyTunes = 1;
    StartRecordingStatus();
    Click(IDC_GENERATE);
    WaitForCopy();
    StopRecordingStatus();

    EXPECT_EQ(ReadFileBytes(dir.File("mix.m3u")), M3u({"mp3_cbr128.mp3", "flac_tagged.flac", "ogg_tagged.ogg"}));
    for (const std::string& source : sources)
        EXPECT_EQ(ReadFileBytes(dir.File(FileNameOf(source))), ReadFileBytes(source)) << source;

    const int width = state->statusBar.width;
    EXPECT_EQ(status.layouts,
              (std::vector<std::vector<int>>{Edges(StatusLayout::Copy, width), Edges(StatusLayout::Idle, width)}));
    // The elapsed time, as the update shows it: from 0 when the copy starts, then every second.
    std::vector<std::string> elapsed;
    auto ticks = std::stable_partition(status.texts.begin(), status.texts.end(),
                                       [](const std::string& t) { return t.rfind("1:Elapsed time: ", 0) != 0; });
    elapsed.assign(ticks, status.texts.end());
    status.texts.erase(ticks, status.texts.end());
    ASSERT_FALSE(elapsed.empty());
    EXPECT_EQ(elapsed[0], "1:Elapsed time: 00:00:00");
    // The texts of each tune as the window's thread came to them: the newest
    // each time, so some of them in order, and always the last at the end.
    const std::vector<std::string> start = {"0:Preparing to create playlist and copy files", "1:", "2:", "3:"};
    const std::vector<std::string> perTune = {"0:Copying 'mp3_cbr128.mp3'",   "3:Processed 1 / 3",
                                              "0:Copying 'flac_tagged.flac'", "3:Processed 2 / 3",
                                              "0:Copying 'ogg_tagged.ogg'",   "3:Processed 3 / 3"};
    const std::vector<std::string> end = {"0:Ready", "3:",
                                          // UM_SHOW_TOTALS, posted
                                          "1:Total Tunes Found: 3", "2:Total Genres Found: 3 ",
                                          "3:Total Artists Found: 3 "};
    ASSERT_GE(status.texts.size(), start.size() + 2 + end.size());
    EXPECT_EQ(std::vector<std::string>(status.texts.begin(), status.texts.begin() + start.size()), start);
    EXPECT_EQ(std::vector<std::string>(status.texts.end() - end.size(), status.texts.end()), end);
    const std::vector<std::string> shown(status.texts.begin() + start.size(), status.texts.end() - end.size());
    EXPECT_TRUE(std::includes(perTune.begin(), perTune.end(), shown.begin(), shown.end(),
                              [&](const std::string& a, const std::string& b) {
                                  return std::find(perTune.begin(), perTune.end(), a) <
                                         std::find(perTune.begin(), perTune.end(), b);
                              }))
        << "shown out of order or not a tune's text";
    EXPECT_EQ(std::vector<std::string>(shown.end() - 2, shown.end()),
              (std::vector<std::string>{"0:Copying 'ogg_tagged.ogg'", "3:Processed 3 / 3"}));
    ASSERT_FALSE(status.progress.empty());
    for (std::size_t i = 0; i < status.progress.size(); ++i) {
        EXPECT_TRUE(status.progress[i].shown);
        EXPECT_EQ(status.progress[i].top, 3);
        // The newest position follows the texts shown with it.
        EXPECT_LE(status.progress[i].position, 3);
        if (i > 0) {
            EXPECT_GE(status.progress[i].position, status.progress[i - 1].position);
        }
    }
    EXPECT_EQ(state->statusBar.progressWindow, nullptr);
    EXPECT_EQ(StatusPartEdges(state->statusBar), Edges(StatusLayout::Idle, width));
    EXPECT_EQ(ItemText(IDC_SUMMARY).rfind("Last Playlist Created: mix.m3u\r\n\nPlaylist Contained:\r\n3 Songs\r\n", 0),
              0u);
    EXPECT_TRUE(boxes->Seen().empty());
}

// Copies for a device from the panel: numbered names from the tags, copied
// one at a time in playlist order, and a UTF-8 playlist with titles naming them.
TEST_F(GenerateCommand, CopiesNamedForDevicesInPlaylistOrder) {
    const std::string data = TestDataDir();
    const std::vector<std::string> sources = {data + "\\mp3_cbr128.mp3", data + "\\flac_tagged.flac",
                                              data + "\\ogg_tagged.ogg"};
    UseTunes(sources);
    state->settings.CopyTunes = 1;
    state->settings.DeviceNames = 1;
    state->settings.ExtendedM3U = 1;
    state->settings.DefaultPlaylist = "car.m3u8";
    StartRecordingStatus();
    Click(IDC_GENERATE);
    WaitForCopy();
    StopRecordingStatus();

    EXPECT_TRUE(boxes->Seen().empty());
    const std::vector<std::string> names = {"1 - Ann - a.mp3", "2 - Bob - b.flac", "3 - Cy - c.ogg"};
    std::vector<std::string> lines;
    auto tune = state->image.tunes.begin();
    for (std::size_t i = 0; i < names.size(); ++i, ++tune) {
        EXPECT_EQ(ReadFileBytes(dir.File(names[i])), ReadFileBytes(sources[i])) << names[i];
        lines.push_back("#EXTINF:" + std::to_string(tune->duration) + "," + *tune->Artist() + " - " + *tune->Title());
        lines.push_back(names[i]);
    }
    EXPECT_EQ(ReadFileBytes(dir.File("car.m3u8")), M3u(lines));
    std::vector<std::string> copies;
    for (const std::string& text : status.texts)
        if (text.rfind("0:Copying", 0) == 0) copies.push_back(text);
    // The window shows the copy's newest progress, so it may skip a name, but
    // what it shows comes in playlist order and ends with the last tune.
    const std::vector<std::string> order = {"0:Copying 'mp3_cbr128.mp3'", "0:Copying 'flac_tagged.flac'",
                                            "0:Copying 'ogg_tagged.ogg'"};
    ASSERT_FALSE(copies.empty());
    EXPECT_EQ(copies.back(), order.back());
    auto next = order.begin();
    for (const std::string& copy : copies) {
        next = std::find(next, order.end(), copy);
        ASSERT_NE(next, order.end()) << copy << " out of playlist order";
        ++next;
    }
}

TEST_F(GenerateCommand, FailedCopyStopsTheListAndStillRestoresTheStatusBar) {
    const std::string data = TestDataDir();
    UseTunes({data + "\\mp3_cbr128.mp3", data + "\\ogg_tagged.ogg", data + "\\no such tune.mp3"});
    state->settings.CopyTunes = 1;
    boxes->SetAnswer(IDOK);
    Click(IDC_GENERATE);
    WaitForCopy();

    ASSERT_EQ(boxes->Seen().size(), 1u);
    EXPECT_EQ(boxes->Seen()[0].caption, "Corvinel Error");
    EXPECT_NE(boxes->Seen()[0].text.find("The operating system returned the following error"), std::string::npos);
    // The failed tune is not listed: its line waits for a whole copy.
    EXPECT_EQ(ReadFileBytes(dir.File("mix.m3u")), M3u({"mp3_cbr128.mp3", "ogg_tagged.ogg"}));
    EXPECT_TRUE(platform::FileExists(dir.File("ogg_tagged.ogg")));
    EXPECT_FALSE(platform::FileExists(dir.File("no such tune.mp3")));
    EXPECT_EQ(state->statusBar.progressWindow, nullptr);
    EXPECT_EQ(StatusPartEdges(state->statusBar), Edges(StatusLayout::Idle, state->statusBar.width));
    EXPECT_EQ(StatusText(0), "Ready");
    EXPECT_EQ(StatusText(3), "Total Artists Found: 3 ");
    // The summary tells the two entries written before the failed copy, and that it stopped there.
    const TuneRecord& first = state->image.tunes.front();
    const TuneRecord& second = *std::next(state->image.tunes.begin());
    EXPECT_EQ(ItemText(IDC_SUMMARY),
              PlaylistSummary("mix.m3u", 2, std::uint64_t{first.size} + second.size, first.duration + second.duration) +
                  FormatText(kCopyStoppedText, 2, 3));
}

// Two tunes named a.mp3 from different folders: both are copied, the second
// as "a (2).mp3", and the playlist names each copy.
TEST_F(GenerateCommand, CopiesTwoTunesOfOneNameUnderTwoNames) {
    const std::string data = TestDataDir();
    ScratchDir music;
    ASSERT_TRUE(platform::CreateDirectoryAt(music.File("x")));
    ASSERT_TRUE(platform::CreateDirectoryAt(music.File("y")));
    const std::string mp3 = ReadFileBytes(data + "\\mp3_cbr128.mp3");
    const std::string other = ReadFileBytes(data + "\\mp3_vbr.mp3");
    ASSERT_FALSE(mp3.empty());
    ASSERT_NE(mp3, other);
    WriteFileBytes(music.File("x\\a.mp3"), mp3);
    WriteFileBytes(music.File("y\\a.mp3"), other);
    UseTunes({music.File("x\\a.mp3"), music.File("y\\a.mp3")});
    SetItemText(IDC_LIMIT, "2");  // the two chosen tunes, not the library's third
    state->settings.CopyTunes = 1;
    Click(IDC_GENERATE);
    WaitForCopy();

    EXPECT_TRUE(boxes->Seen().empty());
    EXPECT_EQ(ReadFileBytes(dir.File("mix.m3u")), M3u({"a.mp3", "a (2).mp3"}));
    EXPECT_EQ(ReadFileBytes(dir.File("a.mp3")), mp3);
    EXPECT_EQ(ReadFileBytes(dir.File("a (2).mp3")), other);
}

// The Generate button, disabled while the copy runs, has the focus again
// when the copy ends, so the keyboard goes on where it was.
TEST_F(GenerateCommand, TheFocusComesBackToGenerateAfterACopy) {
    state->settings.CopyTunes = 1;
    SetFocus(Item(IDC_GENERATE));
    ASSERT_EQ(GetFocus(), Item(IDC_GENERATE));
    // The space bar on the button, through the program's own loop, as a hand presses it.
    const UINT scan = MapVirtualKeyA(VK_SPACE, MAPVK_VK_TO_VSC);
    PostMessageA(Item(IDC_GENERATE), WM_KEYDOWN, VK_SPACE, MAKELPARAM(1, scan));
    PostMessageA(Item(IDC_GENERATE), WM_KEYUP, VK_SPACE, MAKELPARAM(1, scan | KF_UP | KF_REPEAT));
    Pump();
    WaitForCopy();

    EXPECT_TRUE(IsWindowEnabled(Item(IDC_GENERATE)));
    EXPECT_EQ(GetDlgCtrlID(GetFocus()), IDC_GENERATE);
}

// While the copy waits for a slow tune the window answers, the commands that
// would change the image or the rows are off and Exit is refused as during
// an update; Cancel, clicked where a hand clicks it, stops the copy at its
// next piece, and what stays is whole copies named by the playlist.
TEST_F(GenerateCommand, CancelClickedDuringACopyLeavesWholeCopiesNamedByThePlaylist) {
    ASSERT_NO_FATAL_FAILURE(StartACopyThatWaitsForASlowTune());
    const std::string part = SlowTuneCopy();
    const std::string first = TestDataDir() + "\\mp3_cbr128.mp3";

    EXPECT_TRUE(CopyRunning(*state));
    EXPECT_TRUE(IsWindowEnabled(Item(IDC_CANCEL_UPDATE)));
    for (int id : {IDC_UPDATE_LIBRARY, IDC_BROWSE_MUSIC, IDC_GENERATE}) EXPECT_FALSE(IsWindowEnabled(Item(id))) << id;
    for (UINT menu : {0u, 1u}) EXPECT_NE(GetMenuState(GetMenu(state->mainWindow), menu, MF_BYPOSITION) & MF_GRAYED, 0u);
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutA(state->mainWindow, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer), 0);
    SendMessageA(state->mainWindow, WM_COMMAND, MAKEWPARAM(IDM_EXIT, 0), 0);
    EXPECT_TRUE(IsWindow(state->mainWindow));
    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Must CANCEL load first"});

    // A click in the middle of Cancel, at the window the panel finds there.
    RECT r = ChildRect(Item(IDC_CANCEL_UPDATE));
    POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    HWND hit = ChildWindowFromPointEx(Panel(), at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    ASSERT_EQ(hit, Item(IDC_CANCEL_UPDATE));
    MapWindowPoints(Panel(), hit, &at, 1);
    SendMessageA(hit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(hit, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_CANCEL_UPDATE)));
    // The copy waits for the device's next bytes, then stops before writing more.
    SendPiece();
    WaitForCopy();

    EXPECT_EQ(BoxTexts(), std::vector<std::string>{"Must CANCEL load first"});
    EXPECT_EQ(ReadFileBytes(dir.File("mix.m3u")), M3u({"mp3_cbr128.mp3"}));
    EXPECT_EQ(ReadFileBytes(dir.File("mp3_cbr128.mp3")), ReadFileBytes(first));
    EXPECT_FALSE(platform::FileExists(part));
    EXPECT_FALSE(platform::FileExists(dir.File("ogg_tagged.ogg")));
    EXPECT_EQ(ItemText(IDC_SUMMARY),
              PlaylistSummary("mix.m3u", 1, 1000, state->image.tunes.front().duration) +
                  FormatText(kCopyCancelledText, 1, 3));
    EXPECT_EQ(state->statusBar.progressWindow, nullptr);
    EXPECT_EQ(StatusText(0), "Ready");
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_CANCEL_UPDATE)));
    for (int id : {IDC_UPDATE_LIBRARY, IDC_BROWSE_MUSIC, IDC_GENERATE}) EXPECT_TRUE(IsWindowEnabled(Item(id))) << id;
    EXPECT_EQ(GetMenuState(GetMenu(state->mainWindow), 0, MF_BYPOSITION) & MF_GRAYED, 0u);
}

// The session ends while the copy waits for a slow tune: the copy is
// cancelled without a box, stops at the piece that comes next, and leaves the
// whole copies named by the playlist; the settings are saved as ever.
TEST_F(GenerateCommand, SessionEndCancelsTheCopy) {
    ASSERT_NO_FATAL_FAILURE(StartACopyThatWaitsForASlowTune());
    state->settings.MaxTunes = 44;  // seen in the registry only if the session's end saved it
    // The device sends again a moment after the session's end has begun.
    std::thread sender([this] {
        Sleep(300);
        SendPiece();
    });
    EXPECT_EQ(SendMessageA(state->mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    SendMessageA(state->mainWindow, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    sender.join();

    EXPECT_TRUE(JobEnded(state->copyJob.get()));
    EXPECT_TRUE(boxes->Seen().empty());
    EXPECT_EQ(ReadFileBytes(dir.File("mix.m3u")), M3u({"mp3_cbr128.mp3"}));
    EXPECT_FALSE(platform::FileExists(SlowTuneCopy()));
    EXPECT_NE(ItemText(IDC_SUMMARY).find(FormatText(kCopyCancelledText, 1, 3)), std::string::npos);
    Settings reread;
    LoadSettings(reread);
    EXPECT_EQ(reread.MaxTunes, 44u);
    platform::DeleteFileAt(platform::ExecutableDirectory() + "\\Corvinel.dat");
}

TEST_F(GenerateCommand, PlayWritesTheHighlightedRowsWithFullPaths) {
    UseTunes({"C:\\music\\Rock\\a.mp3", "C:\\music\\b.mp3", "C:\\music\\c d.mp3"});
    state->image.manualSelections.clear();
    // Neither path form of the playlists applies to the scratch playlist.
    state->settings.RelativePaths = 1;
    state->settings.MusicDirectory = "C:\\music";
    RecordLaunches();
    HWND tunes = TunesList(*state);
    const LibraryRows* rows = &state->rows;
    ASSERT_EQ(rows->tunes.size(), 3u);
    const std::string scratch = platform::ExecutableDirectory() + "\\corvinel.m3u";

    SelectRows(tunes, {0, 2});
    PlaySelectedTunes(*state);
    EXPECT_EQ(ReadFileBytes(scratch), M3u({rows->tunes[0].tune->path, rows->tunes[2].tune->path}));
    EXPECT_EQ(launched.opened, std::vector<std::string>{scratch});

    state->settings.RelativePaths = 0;
    state->settings.CopyTunes = 1;
    SelectRows(tunes, {1});
    PlaySelectedTunes(*state);
    EXPECT_EQ(ReadFileBytes(scratch), M3u({rows->tunes[1].tune->path}));

    // Nothing highlighted: the header alone, and nothing opened.
    SelectRows(tunes, {});
    PlaySelectedTunes(*state);
    EXPECT_EQ(ReadFileBytes(scratch), M3u({}));
    EXPECT_EQ(launched.opened.size(), 2u);
    EXPECT_TRUE(launched.programs.empty());
    EXPECT_TRUE(boxes->Seen().empty());
}

// With no program for playlists the shell plays nothing, and a box says so.
TEST_F(GenerateCommand, PlayWithoutAProgramForPlaylistsSaysSo) {
    UseTunes({"C:\\music\\a.mp3"});
    SelectRows(TunesList(*state), {0});
    char player[MAX_PATH] = {};
    DWORD size = MAX_PATH;
    if (AssocQueryStringA(0, ASSOCSTR_EXECUTABLE, ".m3u", "open", player, &size) == S_OK)
        GTEST_SKIP() << "this prefix plays playlists with " << player;
    PlaySelectedTunes(*state);  // the real shell
    ASSERT_EQ(boxes->Seen().size(), 1u);
    EXPECT_EQ(boxes->Seen()[0].caption, "Corvinel");
    EXPECT_EQ(boxes->Seen()[0].text,
              "No program is set to open playlists (.m3u files), so the selected songs cannot be played.\n\n"
              "Choose a player for .m3u files in Windows, then try again.");

    RecordLaunches();  // a player that takes it: no box
    PlaySelectedTunes(*state);
    EXPECT_EQ(launched.opened.size(), 1u);
    EXPECT_EQ(boxes->Seen().size(), 1u);
}

// The panel's own "View playlist", chosen by its letter from the menu that a
// right-click on the panel opens: the default playlist before any is made,
// then the one made last, in Notepad.
TEST_F(GenerateCommand, PanelViewPlaylistShowsTheLastPlaylistCreated) {
    UseTunes({"C:\\music\\a.mp3", "C:\\music\\b.mp3", "C:\\music\\c.mp3"});
    RecordLaunches();
    // A place on the panel itself, outside its controls.
    POINT background{-1, -1};
    RECT client{};
    GetClientRect(Panel(), &client);
    for (int y = client.bottom - 1; y > 0 && background.x < 0; y -= 3)
        for (int x = 1; x < client.right && background.x < 0; x += 3)
            if (ChildWindowFromPointEx(Panel(), {x, y}, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT) == Panel())
                background = {x, y};
    ASSERT_GE(background.x, 0);
    auto chooseViewPlaylist = [&] {
        MenuTyping typing('v');  // "&View playlist"
        SendMessageA(Panel(), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(background.x, background.y));
        Pump();
        EXPECT_TRUE(typing.opened);
    };

    // Before any playlist: the default name in the playlist directory.
    WriteFileBytes(dir.File("mix.m3u"), M3u({"C:\\music\\a.mp3"}));
    chooseViewPlaylist();
    ASSERT_EQ(launched.commandLines.size(), 1u);
    EXPECT_EQ(launched.commandLines[0], "notepad.exe \"" + dir.File("mix.m3u") + "\"");

    // After Generate, the playlist it made, whatever the default name is now.
    state->settings.DefaultPlaylist = "made.m3u";
    Click(IDC_GENERATE);
    ASSERT_TRUE(platform::FileExists(dir.File("made.m3u")));
    state->settings.DefaultPlaylist = "another.m3u";
    chooseViewPlaylist();
    ASSERT_EQ(launched.commandLines.size(), 2u);
    EXPECT_EQ(launched.commandLines[1], "notepad.exe \"" + dir.File("made.m3u") + "\"");
    EXPECT_TRUE(boxes->Seen().empty());
}

TEST_F(GenerateCommand, ViewPlaylistOpensTheChosenFileInNotepad) {
    RecordLaunches();
    boxes->SetAnswer(IDOK);
    WriteFileBytes(dir.File("my list.m3u"), M3u({"C:\\music\\a.mp3"}));
    // Cancel goes first. The recorded launches are checked after the loop, so a single entry there
    // must come from OK.
    for (int button : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(button == IDOK ? "OK" : "Cancel");
        std::vector<std::string> filters;
        bool shown = false, stuck = false;
        // Three steps: read the filters and enter the name, press the button, and a last one that
        // is reached only if the dialog did not close.
        DialogDriver driver("Open Playlist",
                            {[&](HWND dialog) {
                                 shown = true;
                                 // cmb1 is the file type box of the common open dialog; its
                                 // entries are the filter names.
                                 HWND types = GetDlgItem(dialog, cmb1);
                                 int count = static_cast<int>(SendMessageA(types, CB_GETCOUNT, 0, 0));
                                 for (int i = 0; i < count; ++i) {
                                     char text[128] = {};
                                     SendMessageA(types, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
                                     filters.push_back(text);
                                 }
                                 // The file name box is a combo box on Windows and an edit under Wine.
                                 for (int id : {cmb13, edt1})
                                     if (HWND box = GetDlgItem(dialog, id))
                                         SetWindowTextA(box, dir.File("my list.m3u").c_str());
                             },
                             [&](HWND dialog) { ClickDialogButton(dialog, button); },
                             [&](HWND dialog) {
                                 stuck = true;
                                 ClickDialogButton(dialog, IDCANCEL);
                             }});
        // A high word of 0 marks the command as coming from a menu.
        SendMessageA(state->mainWindow, WM_COMMAND, MAKEWPARAM(IDM_VIEW_PLAYLIST, 0), 0);
        Pump();
        EXPECT_TRUE(shown) << "the open-file dialog was not shown";
        EXPECT_FALSE(stuck) << "the dialog stayed open";
        EXPECT_EQ(filters, (std::vector<std::string>{"Playlist files (*.m3u)", "All files (*.*)"}));
    }
    // Cancel started nothing; OK started Notepad once, by its full path in the Windows directory.
    char windows[MAX_PATH] = {};
    ASSERT_GT(GetWindowsDirectoryA(windows, sizeof windows), 0u);
    EXPECT_EQ(launched.programs, std::vector<std::string>{std::string(windows) + "\\notepad.exe"});
    // The command line starts with the program's name, as a started process expects, and the path
    // is in quotes because "my list.m3u" contains a space.
    EXPECT_EQ(launched.commandLines, std::vector<std::string>{"notepad.exe \"" + dir.File("my list.m3u") + "\""});
    EXPECT_TRUE(launched.opened.empty());
    // The message after << is evaluated only when the check fails, so there is a first box to
    // read.
    EXPECT_TRUE(boxes->Seen().empty()) << boxes->Seen()[0].text;
}

// The playlist options leave the settings as the other tests expect them,
// and no history beside the program, however a test ends.
struct OptionsReset {
    Settings& settings;
    std::string history = platform::ExecutableDirectory() + "\\Corvinel.recent";
    explicit OptionsReset(Settings& s) : settings(s) { platform::DeleteFileAt(history); }
    ~OptionsReset() {
        settings.FitLimit = settings.SpreadArtists = settings.MaxPerArtist = settings.AvoidRecent = 0;
        platform::DeleteFileAt(history);
    }
};

TEST_F(GenerateCommand, AvoidRecentKeepsTheLastPlaylistsBesideTheProgram) {
    OptionsReset reset(state->settings);
    for (TuneRecord& tune : state->image.tunes) tune.duration = 60;
    state->settings.AvoidRecent = 3;
    SetItemText(IDC_LIMIT, "1");
    std::set<std::string> heard;
    for (const char* name : {"p1.m3u", "p2.m3u", "p3.m3u"}) {
        state->settings.DefaultPlaylist = name;
        Click(IDC_GENERATE);
        heard.insert(ReadFileBytes(dir.File(name)));
        EXPECT_EQ(ItemText(IDC_SUMMARY).find("used again"), std::string::npos);
    }
    EXPECT_EQ(heard.size(), 3u);  // three tunes, three playlists, none heard twice
    EXPECT_TRUE(platform::FileExists(reset.history));
    // None left unheard: the oldest playlist's tune comes back, and the summary says so.
    state->settings.DefaultPlaylist = "p4.m3u";
    Click(IDC_GENERATE);
    EXPECT_EQ(ReadFileBytes(dir.File("p4.m3u")), ReadFileBytes(dir.File("p1.m3u")));
    EXPECT_NE(ItemText(IDC_SUMMARY).find("Duration 00:01:00\r\n1 song of recent playlists used again\r\n\n"),
              std::string::npos)
        << ItemText(IDC_SUMMARY);
    EXPECT_TRUE(boxes->Seen().empty());
}

TEST_F(GenerateCommand, FitLimitKeepsTheDurationAndTellsHowFull) {
    OptionsReset reset(state->settings);
    for (TuneRecord& tune : state->image.tunes) tune.duration = 60;
    state->settings.FitLimit = 1;
    Click(IDC_MODE_DURATION);
    SetItemText(IDC_LIMIT, "150");
    ASSERT_EQ(state->settings.MaxDuration, 150u);
    Click(IDC_GENERATE);
    // Two tunes of a minute; a third would cross the limit.
    EXPECT_NE(ItemText(IDC_SUMMARY).find("2 Songs\r\n"), std::string::npos) << ItemText(IDC_SUMMARY);
    EXPECT_NE(ItemText(IDC_SUMMARY).find("Duration 00:02:00\r\n80.0% of the limit\r\n\n"), std::string::npos);
    Click(IDC_MODE_SONGS);
}

}  // namespace
}  // namespace testing_support
