// How long the window's thread takes to answer while a job runs: a thread
// of the benchmark sends the main window a message every 50 ms and keeps
// the longest wait for its answer, during a version check against a
// loopback port that accepts and never answers, and during the first
// update and the re-update of 20,000 real audio files (copies of the test
// data's tunes). Not part of the test run; start it with
//   cmake/wine-run $PWD/build/win32/wineprefix build/win32/corvinel_tests.exe
//     --gtest_also_run_disabled_tests --gtest_filter='*JobLatencyBenchmark*'
// The files are made on the first run under %TEMP%\corvinel-bench-20k.
#include <winsock2.h>

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <string>
#include <thread>

#include "resource.h"
#include "shell_fixture.h"
#include "silent_listener.h"
#include "test_support.h"

namespace testing_support {
namespace {

constexpr int kFiles = 20000;
constexpr int kPerFolder = 500;

double Now() {
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

std::string MusicFolder() {
    char temp[MAX_PATH] = {};
    GetTempPathA(sizeof temp, temp);
    std::string folder(temp);
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    return folder + "\\corvinel-bench-20k";
}

// Copies of tagged tunes of four kinds, made once.
void MakeMusicFolder() {
    const std::string done = MusicFolder() + "\\complete";
    if (GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES) return;
    const char* const sources[] = {"mp3_id3v1.mp3", "mp3_id3v24.mp3", "flac_tagged.flac", "ogg_tagged.ogg",
                                   "wma_mp4\\aac.m4a"};
    CreateDirectoryA(MusicFolder().c_str(), nullptr);
    for (int i = 0; i < kFiles; ++i) {
        const std::string folder = MusicFolder() + "\\album" + std::to_string(i / kPerFolder);
        if (i % kPerFolder == 0) CreateDirectoryA(folder.c_str(), nullptr);
        const std::string source = sources[i % 5];
        const std::string name = folder + "\\t" + std::to_string(i) + source.substr(source.rfind('.'));
        ASSERT_TRUE(CopyFileA((TestDataDir() + "\\" + source).c_str(), name.c_str(), FALSE)) << name;
    }
    HANDLE file = CreateFileA(done.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    CloseHandle(file);
}

// Sends WM_NULL to `window` every 50 ms from a thread of its own and keeps
// the longest wait for the answer.
struct LatencyProbe {
    HWND window;
    std::atomic<bool> stop{false};
    std::atomic<bool> finished{false};
    double longest = 0;
    int samples = 0;
    std::thread thread;

    explicit LatencyProbe(HWND w) : window(w) {
        thread = std::thread([this] {
            while (!stop) {
                const double from = Now();
                DWORD_PTR result = 0;
                SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result);
                longest = std::max(longest, Now() - from);
                ++samples;
                Sleep(50);
            }
            finished = true;
        });
    }
    // Serves the last message sent while it waits for the thread to end.
    void Stop() {
        stop = true;
        while (!finished) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_SENDMESSAGE);
            MSG message;
            PeekMessageA(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
        }
        thread.join();
    }
};

class JobLatencyBenchmark : public ShellTest {
protected:
    // Runs the program's loop until `job` has ended.
    void PumpUntilEnded(const std::shared_ptr<Job>& job) {
        while (!JobEnded(job.get())) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
            Pump();
        }
        Pump();
    }
    void Print(const char* what, const LatencyProbe& probe, double seconds) {
        std::printf("  %-44s longest answer %6.1f ms of %4d samples (%.1f s)\n", what, probe.longest * 1000,
                    probe.samples, seconds);
    }
};

TEST_F(JobLatencyBenchmark, DISABLED_TheWindowAnswersDuringASilentCheckAndAnUpdateOf20000Files) {
    MakeMusicFolder();
    CreateShell({});
    state->settings.LogLibrary = 0;
    boxes->SetAnswer(IDOK);
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    std::printf("The window's thread answering a message sent every 50 ms (%lu cores):\n",
                static_cast<unsigned long>(system.dwNumberOfProcessors));

    {
        SilentListener server;
        ASSERT_NE(server.port, 0);
        // The receive's limit, 5 s, ends the check: the connection error box.
        state->updateServer = {"127.0.0.1", server.port, 5000};
        LatencyProbe probe(state->mainWindow);
        const double from = Now();
        SendMessageA(state->mainWindow, WM_COMMAND, IDM_CHECK_VERSION, 0);
        PumpUntilEnded(state->versionCheckJob);
        const double spent = Now() - from;
        probe.Stop();
        Print("version check, a silent server", probe, spent);
    }
    for (const char* run : {"first update of 20,000 files", "re-update of the same files"}) {
        LatencyProbe probe(state->mainWindow);
        const double from = Now();
        SetItemText(IDC_MUSIC_DIRECTORY, MusicFolder());
        Click(IDC_UPDATE_LIBRARY);
        PumpUntilEnded(state->updateJob);
        const double spent = Now() - from;
        probe.Stop();
        Print(run, probe, spent);
        EXPECT_EQ(state->image.tunes.size(), static_cast<std::size_t>(kFiles));
    }
    std::fflush(stdout);
}

}  // namespace
}  // namespace testing_support
