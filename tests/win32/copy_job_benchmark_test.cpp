// Copy mode's copy of 500 tunes of 1 MB, run as the program runs it: how long
// the window's thread takes to answer a message sent to it every 50 ms while
// the copy runs (and to move the window), and how soon a click on Cancel
// ends the copy. It prints the figures and asserts no time; what it asserts
// is what a cancel leaves: whole copies only, and a playlist naming exactly
// them. Not part of the test run; start it with
//   cmake/wine-run $PWD/build/win32/wineprefix build/win32/corvinel_tests.exe
//     --gtest_also_run_disabled_tests --gtest_filter='*CopyJobBenchmark*'
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/win32/main_window.h"
#include "platform/platform.h"
#include "resource.h"
#include "shell/win32/job_runner.h"
#include "shell_fixture.h"
#include "test_support.h"

namespace testing_support {
namespace {

constexpr int kTunes = 500;
constexpr std::size_t kTuneBytes = 1 << 20;

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

// Another thread sends the main window a message every 50 ms, and moves it
// by a pixel every fifth time, timing how long its thread takes to answer.
struct AnswerSampler {
    HWND window;
    std::atomic<bool> stop{false}, done{false};
    double longestAnswer = 0, longestMove = 0;
    int samples = 0, slow = 0;
    std::thread thread;

    explicit AnswerSampler(HWND w) : window(w) {
        thread = std::thread([this] {
            while (!stop) {
                LARGE_INTEGER start = Now();
                DWORD_PTR result = 0;
                SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
                const double answer = Seconds(start, Now());
                longestAnswer = std::max(longestAnswer, answer);
                if (answer > 0.1) ++slow;
                if (++samples % 5 == 0) {
                    RECT r{};
                    GetWindowRect(window, &r);
                    start = Now();
                    SetWindowPos(window, nullptr, r.left + (samples % 10 == 0 ? -1 : 1), r.top, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                    longestMove = std::max(longestMove, Seconds(start, Now()));
                }
                Sleep(50);
            }
            done = true;
        });
    }
    // A move sent meanwhile waits for the window's thread: it is served until the sampler ends.
    void Stop() {
        stop = true;
        while (!done) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
        }
        thread.join();
    }
};

std::vector<std::string> Lines(const std::string& playlist) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < playlist.size()) {
        std::size_t end = playlist.find("\r\n", at);
        if (end == std::string::npos) end = playlist.size();
        lines.push_back(playlist.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

class CopyJobBenchmark : public ShellTest {
protected:
    void SetUp() override {
        std::vector<SampleTune> tunes(kTunes, SampleTune{"t", "Ann", "Rock", nullptr});
        CreateShell(tunes);
        std::string bytes(kTuneBytes, '\0');
        for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 31 + i / 977);
        auto tune = state->image.tunes.begin();
        for (int i = 0; i < kTunes; ++i, ++tune) {
            char name[32];
            std::snprintf(name, sizeof name, "tune%03d.mp3", i);
            std::memcpy(bytes.data(), name, 11);  // every tune's bytes its own
            tune->path = music.File(name);
            tune->size = static_cast<std::uint32_t>(kTuneBytes);
            WriteFileBytes(tune->path, bytes);
        }
        Settings& s = state->settings;
        s.PromptForPlaylist = 0;
        s.DefaultPlaylist = "mix";
        s.CopyTunes = 1;
        s.RelativePaths = 0;
        s.AllowDuplicateEntries = s.RandomizeManualSelections = 0;
        Click(IDC_MODE_SONGS);
        SetItemText(IDC_LIMIT, std::to_string(kTunes));
        boxes->SetAnswer(IDOK);
    }

    // Generate into `lists`; returns the seconds until the copy's thread has
    // ended, serving the window meanwhile as the program's loop does. With
    // `cancelAt`, Cancel is clicked once "Processed n / 500" with n at least
    // that is shown, at `*clicked`.
    double RunCopy(ScratchDir& lists, int cancelAt, LARGE_INTEGER* clicked) {
        SetItemText(IDC_PLAYLIST_DIRECTORY, lists.Path());
        const LARGE_INTEGER start = Now();
        SendMessageA(Item(IDC_GENERATE), BM_CLICK, 0, 0);
        bool pressed = false;
        handedOver = 0;
        while (!JobEnded(state->copyJob.get())) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            MSG message;
            while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
                HandleLoopMessage(*state, message);
                unsigned long processed = 0;
                if (!pressed && cancelAt > 0 &&
                    std::sscanf(StatusText(3).c_str(), "Processed %lu", &processed) == 1 &&
                    processed >= static_cast<unsigned long>(cancelAt)) {
                    pressed = true;
                    *clicked = Now();
                    ClickCancel();
                }
                if (pressed && !handedOver && !CopyRunning(*state)) handedOver = Seconds(*clicked, Now());
            }
        }
        Pump();
        return Seconds(start, Now());
    }

    // A click in the middle of Cancel, at the window the panel finds there.
    void ClickCancel() {
        RECT r = ChildRect(Item(IDC_CANCEL_UPDATE));
        POINT at{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        HWND hit = ChildWindowFromPointEx(Panel(), at, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
        ASSERT_EQ(hit, Item(IDC_CANCEL_UPDATE));
        MapWindowPoints(Panel(), hit, &at, 1);
        SendMessageA(hit, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
        SendMessageA(hit, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    }

    ScratchDir music;
    double handedOver = 0;  // seconds from the click to the hand-over's end
};

TEST_F(CopyJobBenchmark, DISABLED_TheWindowAnswersAndCancelStopsTheCopy) {
    {
        ScratchDir lists;
        AnswerSampler sampler(state->mainWindow);
        LARGE_INTEGER unused{};
        const double took = RunCopy(lists, 0, &unused);
        sampler.Stop();
        const std::vector<std::string> lines = Lines(ReadFileBytes(lists.File("mix")));
        EXPECT_EQ(lines.size(), static_cast<std::size_t>(kTunes) + 1);
        std::printf("whole copy of %d tunes of 1 MB: %.2f s; the window answered %d messages, the longest in "
                    "%.3f s (%d over 0.1 s); the longest move %.3f s\n",
                    kTunes, took, sampler.samples, sampler.longestAnswer, sampler.slow, sampler.longestMove);
    }
    {
        ScratchDir lists;
        AnswerSampler sampler(state->mainWindow);
        LARGE_INTEGER clicked{};
        RunCopy(lists, 100, &clicked);
        const double stopped = Seconds(clicked, Now());
        sampler.Stop();
        EXPECT_TRUE(boxes->Seen().empty());
        // The playlist names exactly the files copied, each whole.
        std::vector<std::string> lines = Lines(ReadFileBytes(lists.File("mix")));
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], "#EXTM3U");
        lines.erase(lines.begin());
        std::vector<platform::DirEntry> entries;
        ASSERT_TRUE(platform::ListDirectory(lists.Path() + "\\*.*", &entries));
        std::set<std::string> files;
        for (const platform::DirEntry& entry : entries)
            if (!(entry.attributes & platform::kAttrDirectory) && entry.name != "mix") files.insert(entry.name);
        EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), files);
        EXPECT_EQ(files.size(), lines.size());
        for (const std::string& name : files)
            EXPECT_EQ(ReadFileBytes(lists.File(name)), ReadFileBytes(music.File(name))) << name;
        EXPECT_LT(lines.size(), static_cast<std::size_t>(kTunes)) << "the copy ended before Cancel came";
        EXPECT_NE(ItemText(IDC_SUMMARY).find("Copying Cancelled after"), std::string::npos);
        std::printf("Cancel clicked at 'Processed 100 / %d' or later: the copy had handed over %.3f s after the "
                    "click and its thread ended within %.3f s, with %zu whole copies, each named by the playlist; "
                    "the window answered %d messages, the longest in %.3f s (%d over 0.1 s)\n",
                    kTunes, handedOver, stopped, lines.size(), sampler.samples, sampler.longestAnswer, sampler.slow);
    }
}

}  // namespace
}  // namespace testing_support
