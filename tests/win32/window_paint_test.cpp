// The main window's paint after a resize: what the screen shows once the
// window has handled its messages must be what a full repaint draws. Wine's
// null driver keeps each window's pixels, so the screen copy is exact.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <string>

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

}  // namespace
}  // namespace testing_support
