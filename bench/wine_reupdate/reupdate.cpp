// A re-update of an unchanged collection under Wine, with the status bar
// reached as the program's worker reaches it: the texts and the progress
// position are messages sent to a status bar and a progress bar that a
// window thread of their own serves.
//   wine_reupdate <root> <log folder>
// Runs a first update (tiny files, read by a stand-in reader), then times a
// re-update with the per-file texts spaced out as the program spaces them,
// and one with every file's texts shown (the update before the spacing).
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <string>

#include "library/library_update.h"
#include "library/status_throttle.h"
#include "platform/platform.h"
#include "stand_in_reader.h"

namespace {

struct Bar {
    HWND status = nullptr;
    HWND progress = nullptr;
    HANDLE ready = nullptr;
};

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcA(window, message, w, l);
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
    HWND frame = CreateWindowA("ReupdateFrame", "re-update", WS_OVERLAPPEDWINDOW, 0, 0, 900, 300, nullptr, nullptr,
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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wine_reupdate <root> <log folder>\n");
        return 2;
    }
    for (DWORD start = GetTickCount(); GetLogicalDrives() == 0; Sleep(50))
        if (GetTickCount() - start > 10000) return 75;  // a Wine session without its drives: run again
    Bar bar;
    bar.ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    CreateThread(nullptr, 0, WindowThread, &bar, 0, nullptr);
    WaitForSingleObject(bar.ready, INFINITE);

    unsigned long statusMessages = 0;
    UpdateCallbacks callbacks;
    callbacks.setStatusText = [&](int part, const std::string& text) {
        ++statusMessages;
        SendMessageA(bar.status, SB_SETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text.c_str()));
    };
    callbacks.setProgressPos = [&](std::uint32_t position) {
        ++statusMessages;
        SendMessageA(bar.progress, PBM_SETPOS, position, 0);
    };
    callbacks.recognise = [](platform::FileHandle file, TuneRecord& record, const UserPrompts&) {
        return RecogniseStandIn(file, record);
    };
    Settings settings;
    settings.MusicDirectory = argv[1];
    const std::string logs = argv[2];
    static const std::atomic<std::uint8_t> cancel{0};

    LibraryImage image;
    LARGE_INTEGER begin, end;
    QueryPerformanceCounter(&begin);
    UpdateLibraryImage(settings, image, cancel, callbacks, logs);
    QueryPerformanceCounter(&end);
    std::printf("first update: %zu tunes, %.0f ms, %lu status messages\n", image.tunes.size(),
                Milliseconds(begin, end), statusMessages);

    // The same re-update with every text shown and with the texts spaced out.
    std::uint32_t ticks = 0;
    const struct {
        const char* name;
        std::function<std::uint32_t()> clock;
    } runs[] = {
        {"re-update, every file's texts", [&] { return ticks += kStatusPeriod; }},
        {"re-update, texts every 30 ms", {}},
    };
    for (const auto& run : runs) {
        statusMessages = 0;
        callbacks.statusClock = run.clock;
        QueryPerformanceCounter(&begin);
        UpdateLibraryImage(settings, image, cancel, callbacks, logs);
        QueryPerformanceCounter(&end);
        std::printf("%s: %zu tunes, %.0f ms, %lu status messages\n", run.name, image.tunes.size(),
                    Milliseconds(begin, end), statusMessages);
    }
    std::fflush(stdout);
    TerminateProcess(GetCurrentProcess(), 0);
    return 0;
}
