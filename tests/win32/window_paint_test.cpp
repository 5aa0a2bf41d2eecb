// The main window's paint after a resize: what the screen shows once the
// window has handled its messages must be what a full repaint draws. Wine's
// null driver keeps each window's pixels, so the screen copy is exact.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "layout_check.h"
#include "resource.h"
#include "screen_capture.h"
#include "shell_fixture.h"
#include "ui/win32/list_views.h"

namespace testing_support {
namespace {

const std::vector<SampleTune> kLibrary = {
    {"Alpha", "Ann", "Rock", "1999"}, {"Bravo", "Ann", "Rock", nullptr}, {"Charlie", "Bob", "Folk", "2004"},
    {"Delta", "Bob", "Folk", nullptr}, {"Echo", "Cy", "Jazz", "1971"},
};

class WindowPaint : public ShellTest {
protected:
    // After `step`, the screen must already show what a full repaint shows.
    void ExpectPaintedWhole(const char* what, const std::function<void()>& step) {
        step();
        Pump();
        Screenshot shown = CaptureWindow(state->mainWindow);
        Screenshot fresh = CaptureAfterFullRepaint(state->mainWindow);
        PixelDifference d = Compare(shown, fresh);
        EXPECT_EQ(d.count, 0) << "after " << what << ", " << d.count << " pixels were stale, within (" << d.box.left
                              << ", " << d.box.top << ")-(" << d.box.right << ", " << d.box.bottom << ")";
        if (d.count != 0) {
            std::string name = std::string(CORVINEL_SCREENSHOT_DIR) + "\\stale_" + what;
            for (char& c : name)
                if (c == ' ') c = '_';
            SaveBitmap(shown, name + "_shown.bmp");
            SaveBitmap(fresh, name + "_repainted.bmp");
        }
    }
    void Resize(int width, int height) {
        SetWindowPos(state->mainWindow, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    }
};

TEST_F(WindowPaint, ResizesMaximisingAndTheSplitterLeaveNothingStale) {
    CreateShell(kLibrary);
    SetWindowPos(state->mainWindow, nullptr, 0, 0, 1000, 720, SWP_NOZORDER);
    Pump();
    CaptureAfterFullRepaint(state->mainWindow);

    ExpectPaintedWhole("narrower and lower", [&] { Resize(920, 600); });
    ExpectPaintedWhole("wider and taller", [&] { Resize(1150, 820); });
    // Narrower than the panel's template: the logo and its frame shrink, and
    // the frame dragged on stops at the window's minimum.
    ExpectPaintedWhole("narrower than the panel", [&] { Resize(860, 600); });
    ExpectPaintedWhole("below the minimum", [&] { Resize(500, 300); });
    ExpectPaintedWhole("wide again", [&] { Resize(1000, 720); });
    ExpectPaintedWhole("maximised", [&] { ShowWindow(state->mainWindow, SW_MAXIMIZE); });
    ExpectPaintedWhole("restored", [&] { ShowWindow(state->mainWindow, SW_RESTORE); });
    ExpectPaintedWhole("splitter dragged up", [&] {
        HWND tunes = TunesList(*state);
        RECT t = ChildRect(tunes);
        int x = (t.left + t.right) / 2;
        Mouse(WM_LBUTTONDOWN, x, t.bottom + 2);
        Mouse(WM_MOUSEMOVE, x, t.bottom - 30);
        Mouse(WM_LBUTTONUP, x, t.bottom - 30);
    });
    ExpectPaintedWhole("splitter dragged down", [&] {
        HWND tunes = TunesList(*state);
        RECT t = ChildRect(tunes);
        int x = (t.left + t.right) / 2;
        Mouse(WM_LBUTTONDOWN, x, t.bottom + 2);
        Mouse(WM_MOUSEMOVE, x, t.bottom + 60);
        Mouse(WM_LBUTTONUP, x, t.bottom + 60);
    });
}

// The pointer moved to (x, y) on the screen, with the button changes in `flags`.
void MovePointer(int x, int y, DWORD flags = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = MulDiv(x, 65535, GetSystemMetrics(SM_CXSCREEN) - 1);
    input.mi.dy = MulDiv(y, 65535, GetSystemMetrics(SM_CYSCREEN) - 1);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | flags;
    SendInput(1, &input, sizeof input);
}

// A hand drags the frame's corner up and left, well below the panel's size,
// through the system's own sizing loop (Wine draws and runs the frame, as
// Windows does): the window stops at its minimum, no control lies over
// another, and what the screen shows is what a full repaint draws.
TEST_F(WindowPaint, AFrameDraggedByItsCornerStopsAtTheMinimumAndPaintsWhole) {
    CreateShell(kLibrary);
    SetWindowPos(state->mainWindow, nullptr, 10, 10, 1000, 720, SWP_NOZORDER);
    Pump();
    SetForegroundWindow(state->mainWindow);
    CaptureAfterFullRepaint(state->mainWindow);
    RECT r{};
    GetWindowRect(state->mainWindow, &r);
    const POINT corner{r.right - 3, r.bottom - 3};
    // The hand's own thread: the window's thread sits in the sizing loop meanwhile.
    std::atomic<bool> done{false};
    std::thread hand([&] {
        MovePointer(corner.x, corner.y);
        Sleep(100);
        MovePointer(corner.x, corner.y, MOUSEEVENTF_LEFTDOWN);
        Sleep(150);
        for (int step = 1; step <= 10; ++step) {
            MovePointer(corner.x - 40 * step, corner.y - 30 * step);
            Sleep(40);
        }
        MovePointer(corner.x - 400, corner.y - 300, MOUSEEVENTF_LEFTUP);
        Sleep(150);
        done = true;
    });
    while (!done) {
        Pump();
        Sleep(10);
    }
    hand.join();
    Pump();
    GetWindowRect(state->mainWindow, &r);
    MINMAXINFO limits{};
    SendMessageA(state->mainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(r.right - r.left, limits.ptMinTrackSize.x) << "the drag stops at the minimum width";
    EXPECT_EQ(r.bottom - r.top, limits.ptMinTrackSize.y) << "and at the minimum height";
    EXPECT_LT(r.right - r.left, 1000);
    std::vector<std::string> faults = LayoutFaults(Panel(), 96);
    EXPECT_TRUE(faults.empty()) << faults.size() << " faults, the first: " << (faults.empty() ? "" : faults[0]);
    ExpectPaintedWhole("the corner dragged", [] {});
}

}  // namespace
}  // namespace testing_support
