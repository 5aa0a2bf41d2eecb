// The first update of a collection and the re-update of its unchanged files
// under Wine, with the status bar reached as the program's update job
// reaches it: the texts and the progress position go through the job
// runner, posted to a window thread of their own that shows them on a
// status bar and a progress bar.
//   wine_reupdate <root> <log folder> [stand-in|real] [helper counts]
// The files are read by the real readers (current tag forms on) or by a
// stand-in reader of tiny crafted files; each helper count is timed in turn.
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <cstdlib>
#include <string>
#include <vector>

#include "library/library_update.h"
#include "library/read_ahead.h"
#include "readers/reader_dispatch.h"
#include "platform/platform.h"
#include "shell/win32/job_runner.h"
#include "stand_in_reader.h"

namespace {

struct Bar {
    HWND frame = nullptr;
    HWND status = nullptr;
    HWND progress = nullptr;
    HANDLE ready = nullptr;
};

std::atomic<unsigned long> postedMessages{0};

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message != kJobMessage) return DefWindowProcA(window, message, w, l);
    ++postedMessages;
    HandleJobMessage(w, l);
    return 0;
}

// The window thread: a frame with a status bar and a progress bar in it.
DWORD WINAPI WindowThread(void* context) {
    Bar& bar = *static_cast<Bar*>(context);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES | ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&controls);
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = FrameProc;
    frameClass.hInstance = GetModuleHandleA(nullptr);
    frameClass.lpszClassName = "ReupdateFrame";
    RegisterClassA(&frameClass);
    HWND frame = bar.frame = CreateWindowA("ReupdateFrame", "re-update", WS_OVERLAPPEDWINDOW, 0, 0, 900, 300, nullptr, nullptr,
                               frameClass.hInstance, nullptr);
    bar.status = CreateWindowA(STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, frame, nullptr,
                               frameClass.hInstance, nullptr);
    int edges[4] = {300, 500, 700, -1};
    SendMessageA(bar.status, SB_SETPARTS, 4, reinterpret_cast<LPARAM>(edges));
    bar.progress = CreateWindowA(PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 500, 0, 200, 20, bar.status, nullptr,
                                 frameClass.hInstance, nullptr);
    SendMessageA(bar.progress, PBM_SETRANGE32, 0, 0x7FFFFFFF);
    SetEvent(bar.ready);
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}

double Milliseconds(LARGE_INTEGER begin, LARGE_INTEGER end) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return (end.QuadPart - begin.QuadPart) * 1000.0 / frequency.QuadPart;
}

// The helper counts to run, "0,7" style; 0 is one thread.
std::vector<unsigned> HelperCounts(const char* list) {
    std::vector<unsigned> counts;
    for (const char* p = list; *p;) {
        counts.push_back(static_cast<unsigned>(std::strtoul(p, const_cast<char**>(&p), 10)));
        if (*p == ',') ++p;
    }
    return counts;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wine_reupdate <root> <log folder> [stand-in|real] [helper counts, e.g. 0,7]\n");
        return 2;
    }
    for (DWORD start = GetTickCount(); GetLogicalDrives() == 0; Sleep(50))
        if (GetTickCount() - start > 10000) return 75;  // a Wine session without its drives: run again
    Bar bar;
    bar.ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CreateThread(nullptr, 0, WindowThread, &bar, 0, nullptr);
    WaitForSingleObject(bar.ready, INFINITE);

    const bool real = argc > 3 && std::string(argv[3]) == "real";
    const std::vector<unsigned> helpers =
        HelperCounts(argc > 4 ? argv[4] : ("0," + std::to_string(DefaultReadAheadHelpers())).c_str());
    // The job record the update reports to, as the program's job does; this
    // thread stands in for the job's own.
    auto job = std::make_shared<Job>();
    job->window = bar.frame;
    job->self = job;
    job->showProgress = [&bar](const JobProgress& progress) {
        for (const JobStatusStep& step : progress.steps)
            if (step.kind == JobStatusStep::Kind::Text)
                SendMessageA(bar.status, SB_SETTEXTA, static_cast<WPARAM>(step.part),
                             reinterpret_cast<LPARAM>(step.text.c_str()));
        if (progress.position) SendMessageA(bar.progress, PBM_SETPOS, *progress.position, 0);
    };
    unsigned long statusMessages = 0;
    UpdateCallbacks callbacks;
    callbacks.setStatusText = [&](int part, const std::string& text) {
        ++statusMessages;
        ReportStatusText(*job, part, text);
    };
    callbacks.setProgressPos = [&](std::uint32_t position) {
        ++statusMessages;
        ReportProgressPosition(*job, position);
    };
    callbacks.recognise = [real](platform::FileHandle file, TuneRecord& record, const UserPrompts&) {
        return real ? ReadByExtension(file, record, nullptr, ReaderOptions{true}) : RecogniseStandIn(file, record);
    };
    Settings settings;
    settings.MusicDirectory = argv[1];
    const std::string logs = argv[2];
    static const std::atomic<std::uint8_t> cancel{0};

    // A first update and a re-update of the unchanged files with each
    // helper count in turn, twice; the texts spaced out as the program spaces them.
    LARGE_INTEGER begin, end;
    auto timed = [&](const std::string& name, LibraryImage& image, unsigned count) {
        statusMessages = 0;
        postedMessages = 0;
        callbacks.readAheadHelpers = count;
        QueryPerformanceCounter(&begin);
        UpdateLibraryImage(settings, image, cancel, callbacks, logs);
        QueryPerformanceCounter(&end);
        std::printf("%s, %u helpers: %zu tunes, %.0f ms, %lu status reports, %lu messages posted\n", name.c_str(),
                    count, image.tunes.size(), Milliseconds(begin, end), statusMessages, postedMessages.load());
        std::fflush(stdout);
    };
    for (int round = 0; round < 2; ++round)
        for (unsigned count : helpers) {
            LibraryImage image;
            timed("first update", image, count);
            timed("re-update", image, count);
        }
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}
