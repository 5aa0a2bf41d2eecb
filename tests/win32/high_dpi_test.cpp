// High DPI: the program asks to be per-monitor aware, and the main window,
// the panel, the status bar, the lists and every dialog are laid out for the
// DPI they are shown at. The system's DPI is fixed for a process, so the
// layout at 96, 144 and 192 DPI is checked in a run of this program of its
// own for each, started with the DPI stored where Wine reads it.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <prsht.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "layout_check.h"
#include "platform/platform.h"
#include "resource.h"
#include "screen_capture.h"
#include "settings/settings.h"
#include "shell/win32/dpi.h"
#include "shell_fixture.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "ui/win32/version_check.h"
#include "update_resource.h"

namespace testing_support {
namespace {

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

const std::vector<SampleTune> kLibrary = {
    {"Alpha", "Ann", "Rock", "1999"}, {"Bravo", "Ann", "Rock", nullptr}, {"Charlie", "Bob", "Folk", "2004"},
    {"Delta", "Bob", "Folk", nullptr}, {"Echo", "Cy", "Jazz", "1971"},
};

// The size of the bitmap a picture control shows; 0 by 0 without one.
SIZE ShownBitmapSize(HWND control) {
    BITMAP shape{};
    auto bitmap = reinterpret_cast<HBITMAP>(SendMessageA(control, STM_GETIMAGE, IMAGE_BITMAP, 0));
    if (!bitmap || !GetObjectA(bitmap, sizeof shape, &shape)) return {0, 0};
    return {shape.bmWidth, shape.bmHeight};
}

// The picture is drawn for the size it is shown at, not stretched to it.
void ExpectPictureDrawnAtItsSize(HWND control, SIZE wanted) {
    SIZE shown = ShownBitmapSize(control);
    EXPECT_EQ(shown.cx, wanted.cx);
    EXPECT_EQ(shown.cy, wanted.cy);
}

SIZE ClientSize(HWND control) {
    RECT r{};
    GetClientRect(control, &r);
    return {r.right, r.bottom};
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const std::string& line : lines) all += "\n  " + line;
    return all;
}

class HighDpi : public ShellTest {
protected:
    RECT OuterRect() const {
        RECT r{};
        GetWindowRect(state->mainWindow, &r);
        return r;
    }
    int ListHeight(HWND list) const {
        RECT r{};
        GetWindowRect(list, &r);
        return r.bottom - r.top;
    }
    int RowHeight(HWND list) const {
        RECT r{};
        r.left = LVIR_BOUNDS;
        SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r.bottom - r.top;
    }
    RECT WorkArea() const {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        GetMonitorInfoA(MonitorFromWindow(state->mainWindow, MONITOR_DEFAULTTONEAREST), &monitor);
        return monitor.rcWork;
    }
    // The main window as a user must find it on every screen at every DPI:
    // within the work area, every control inside the panel with room for its
    // text and none over another, the lists with their fewest rows (three
    // tunes, one genre or artist), the status parts at the DPI the panel is
    // laid out for, which is the monitor's where the screen has room for it,
    // and the header's check mark at the monitor's.
    void ExpectMainWindowUsable(int monitorDpi) {
        const int dpi = state->dpi;
        EXPECT_LE(dpi, monitorDpi);
        EXPECT_GE(dpi, std::min(96, monitorDpi));
        RECT outer = OuterRect(), work = WorkArea();
        EXPECT_GE(outer.left, work.left);
        EXPECT_GE(outer.top, work.top);
        EXPECT_LE(outer.right, work.right);
        EXPECT_LE(outer.bottom, work.bottom);
        MINMAXINFO limits{};
        SendMessageA(state->mainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
        EXPECT_LE(limits.ptMinTrackSize.x, work.right - work.left);
        EXPECT_LE(limits.ptMinTrackSize.y, work.bottom - work.top);
        EXPECT_GE(outer.right - outer.left, limits.ptMinTrackSize.x);
        EXPECT_GE(outer.bottom - outer.top, limits.ptMinTrackSize.y);
        EXPECT_EQ(SendMessageA(TunesList(*state), LVM_GETCOLUMNWIDTH, 0, 0), ScaleToDpi(28, dpi));
        for (HWND list : {TunesList(*state), GenresList(*state), ArtistsList(*state)}) {
            HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
            int width = 0, height = 0;
            ImageList_GetIconSize(reinterpret_cast<HIMAGELIST>(SendMessageA(header, HDM_GETIMAGELIST, 0, 0)), &width,
                                  &height);
            // Drawn for the monitor, beside the boxes the system draws for it.
            EXPECT_EQ(width, ScaleToDpi(13, monitorDpi)) << "the header's check mark";
            EXPECT_EQ(height, ScaleToDpi(14, monitorDpi));
        }
        // The idle layout's parts 1 and 2, 175 pixels wide at 96 DPI, each
        // edge's distance from the right end scaled on its own (a pixel
        // either way when scaled from another DPI).
        std::vector<int> edges = StatusPartEdges(state->statusBar);
        ASSERT_EQ(edges.size(), 4u);
        EXPECT_NEAR(edges[1] - edges[0], ScaleToDpi(525, dpi) - ScaleToDpi(350, dpi), 1);
        EXPECT_NEAR(edges[2] - edges[1], ScaleToDpi(350, dpi) - ScaleToDpi(175, dpi), 1);
        // The totals fit their parts.
        for (int part = 1; part <= 3; ++part) {
            RECT r{};
            SendMessageA(state->statusBar.statusWindow, SB_GETRECT, part, reinterpret_cast<LPARAM>(&r));
            HDC dc = GetDC(state->statusBar.statusWindow);
            HGDIOBJ old = SelectObject(
                dc, reinterpret_cast<HFONT>(SendMessageA(state->statusBar.statusWindow, WM_GETFONT, 0, 0)));
            std::string text = StatusText(part);
            SIZE size{};
            GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size);
            SelectObject(dc, old);
            ReleaseDC(state->statusBar.statusWindow, dc);
            EXPECT_LE(size.cx, r.right - r.left) << "\"" << text << "\" is cut";
        }
        EXPECT_GE(ListHeight(TunesList(*state)), ListHeightForRows(TunesList(*state), 3)) << "fewer than three tunes";
        for (HWND list : {GenresList(*state), ArtistsList(*state)})
            EXPECT_GE(ListHeight(list), ListHeightForRows(list, 1)) << "no genre or artist row";
        HWND logo = GetDlgItem(Panel(), IDC_LOGO);
        if (IsWindowVisible(logo)) ExpectPictureDrawnAtItsSize(logo, ClientSize(logo));
        // The panel fills the window above the status bar.
        RECT panel{}, client{};
        GetWindowRect(Panel(), &panel);
        GetClientRect(state->mainWindow, &client);
        EXPECT_EQ(panel.right - panel.left, client.right);
        // Laid out below the monitor's DPI (a screen too small for the panel
        // at its own), the system still draws the squares of check boxes and
        // radio buttons at the monitor's: the panel makes them as tall as it
        // has room for, and their texts must fit all the same.
        std::vector<std::string> faults;
        for (const std::string& fault : LayoutFaults(Panel(), dpi))
            if (dpi == monitorDpi || fault.find(": it needs ") == std::string::npos) faults.push_back(fault);
        EXPECT_TRUE(faults.empty()) << "at " << dpi << " DPI:" << Joined(faults);
    }
};

TEST_F(HighDpi, TheProgramIsPerMonitorAware) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    auto getContext = reinterpret_cast<HANDLE(WINAPI*)()>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetThreadDpiAwarenessContext")));
    auto same = reinterpret_cast<BOOL(WINAPI*)(HANDLE, HANDLE)>(
        reinterpret_cast<void*>(GetProcAddress(user32, "AreDpiAwarenessContextsEqual")));
    if (!getContext || !same) GTEST_SKIP() << "this system has no per-monitor DPI awareness";
    auto awarenessOf = reinterpret_cast<int(WINAPI*)(HANDLE)>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetAwarenessFromDpiAwarenessContext")));
    ASSERT_NE(awarenessOf, nullptr);
    constexpr int kPerMonitorAware = 2;
    EXPECT_EQ(awarenessOf(getContext()), kPerMonitorAware);
    // Windows knows the second version, which also scales the dialogs' frames;
    // this Wine may take the manifest's first choice for the first version.
    const HANDLE perMonitorV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
    const HANDLE perMonitor = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));
    EXPECT_TRUE(same(getContext(), perMonitorV2) || same(getContext(), perMonitor));
}

// A DPI change while running: the window takes the suggested rectangle
// where it fits the work area, and everything is laid out again for the new
// DPI (or the largest one the screen has room for) with a font made for it.
TEST_F(HighDpi, ADpiChangeTakesTheSuggestedRectangleAndLaysOutAgain) {
    CreateShell(kLibrary);
    int dpi = state->dpi;
    int next = dpi * 3 / 2;
    RECT now = OuterRect();
    RECT suggested{now.left, now.top, now.left + MulDiv(now.right - now.left, next, dpi),
                   now.top + MulDiv(now.bottom - now.top, next, dpi)};
    HWND tunes = TunesList(*state);
    int titleWidth = static_cast<int>(SendMessageA(tunes, LVM_GETCOLUMNWIDTH, 1, 0));
    // The height of the panel's text, as its Generate button has it.
    auto TextHeight = [&] {
        LOGFONTA face{};
        auto font = reinterpret_cast<HFONT>(SendDlgItemMessageA(state->panelWindow, IDC_GENERATE, WM_GETFONT, 0, 0));
        return font && GetObjectA(font, sizeof face, &face) ? face.lfHeight : 0;
    };
    const LONG startHeight = TextHeight();
    ASSERT_NE(startHeight, 0);
    SendMessageA(state->mainWindow, WM_DPICHANGED, MAKEWPARAM(next, next), reinterpret_cast<LPARAM>(&suggested));
    Pump();
    RECT after = OuterRect(), work = WorkArea();
    const bool fits = suggested.right <= work.right && suggested.bottom <= work.bottom;
    if (fits && state->dpi == next) {
        EXPECT_EQ(after.left, suggested.left);
        EXPECT_EQ(after.top, suggested.top);
        EXPECT_EQ(after.right, suggested.right);
        EXPECT_EQ(after.bottom, suggested.bottom);
    }
    EXPECT_NEAR(SendMessageA(tunes, LVM_GETCOLUMNWIDTH, 1, 0), MulDiv(titleWidth, state->dpi, dpi), 1);
    ExpectMainWindowUsable(next);

    // And back: the text is as high as it was at the start.
    SendMessageA(state->mainWindow, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&now));
    Pump();
    EXPECT_EQ(state->dpi, dpi);
    EXPECT_EQ(TextHeight(), startHeight);
    ExpectMainWindowUsable(dpi);
}

// Stored values (at 96 DPI) keep their form, but a splitter position or a
// column width from anywhere is brought within what the lists need.
TEST_F(HighDpi, StoredSplitterAndColumnWidthsAreBroughtWithinLimits) {
    for (std::uint32_t splitter : {10u, 5000u}) {
        SCOPED_TRACE("SplitterPos " + std::to_string(splitter));
        storedDwords = {{"SplitterPos", splitter}};
        for (int i = 0; i < kTunesColumnCount; ++i) storedDwords.push_back({"Tunes\\" + std::to_string(i), 20000});
        CreateShell(kLibrary);
        for (HWND list : {TunesList(*state), GenresList(*state), ArtistsList(*state)})
            EXPECT_GE(ListHeight(list), 3 * RowHeight(list)) << "a list shows fewer than three rows";
        HWND tunes = TunesList(*state);
        RECT client{};
        GetClientRect(tunes, &client);
        for (int column = 1; column < kTunesColumnCount; ++column)
            EXPECT_LE(SendMessageA(tunes, LVM_GETCOLUMNWIDTH, column, 0), client.right) << "column " << column;
        EXPECT_EQ(state->settings.SplitterPos, splitter);  // the setting keeps what was stored
        TearDown();
    }
}

// Runs this program again with the system's DPI stored as `dpi`, for the
// checks below that must see that DPI from their start.
int RunAtSystemDpi(int dpi) {
    const char* key = "Control Panel\\Desktop";
    HKEY desktop = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &desktop, nullptr) !=
        ERROR_SUCCESS)
        return -1;
    DWORD old = 0, size = sizeof old, type = 0;
    bool hadOld = RegQueryValueExA(desktop, "LogPixels", nullptr, &type, reinterpret_cast<BYTE*>(&old), &size) ==
                  ERROR_SUCCESS;
    DWORD wanted = static_cast<DWORD>(dpi);
    RegSetValueExA(desktop, "LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&wanted), sizeof wanted);

    char program[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, program, sizeof program);
    std::string command = std::string("\"") + program +
                          "\" --gtest_also_run_disabled_tests --gtest_filter=AtSystemDpi.DISABLED_*";
    SetEnvironmentVariableA("CORVINEL_TEST_DPI", std::to_string(dpi).c_str());
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    DWORD code = static_cast<DWORD>(-1);
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        if (WaitForSingleObject(process.hProcess, 120000) != WAIT_OBJECT_0) TerminateProcess(process.hProcess, 124);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    SetEnvironmentVariableA("CORVINEL_TEST_DPI", nullptr);
    if (hadOld)
        RegSetValueExA(desktop, "LogPixels", 0, type, reinterpret_cast<const BYTE*>(&old), sizeof old);
    else
        RegDeleteValueA(desktop, "LogPixels");
    RegCloseKey(desktop);
    return static_cast<int>(code);
}

TEST(HighDpiRuns, TheWindowAndTheDialogsFitAt96_144And192Dpi) {
    for (int dpi : {96, 144, 192}) EXPECT_EQ(RunAtSystemDpi(dpi), 0) << "the checks at " << dpi << " DPI failed";
}

// ---- Run at the system DPI set by RunAtSystemDpi --------------------------------

int WantedDpi() {
    const char* wanted = std::getenv("CORVINEL_TEST_DPI");
    return wanted ? std::atoi(wanted) : 0;
}

class AtSystemDpi : public HighDpi {
protected:
    void SetUp() override {
        dpi = WantedDpi();
        if (dpi == 0) GTEST_SKIP() << "run by HighDpiRuns only";
        ASSERT_EQ(SystemDpi(), dpi) << "the system's DPI was not set";
    }
    // Shows a dialog with `show`, checks its layout from inside its loop
    // (and that of every page, for the options sheet), then closes it.
    void ExpectDialogFits(const char* caption, const std::function<void()>& show, int close = IDOK) {
        std::vector<std::string> faults;
        bool shown = false;
        DialogDriver driver(caption, {[&](HWND dialog) {
                                shown = true;
                                if (HWND page = PropSheet_GetCurrentPageHwnd(dialog)) {
                                    const int pages = TabCtrl_GetItemCount(PropSheet_GetTabControl(dialog));
                                    for (int index = 0; index < pages; ++index) {
                                        PropSheet_SetCurSel(dialog, nullptr, index);
                                        page = PropSheet_GetCurrentPageHwnd(dialog);
                                        for (const std::string& f : LayoutFaults(page, dpi)) faults.push_back(f);
                                    }
                                } else {
                                    faults = LayoutFaults(dialog, dpi);
                                }
                                HWND about = GetDlgItem(dialog, IDC_ABOUT_PICTURE);
                                HWND notice = GetDlgItem(dialog, IDC_UPDATE_BITMAP);
                                const bool pictured = std::string(caption) == "About Corvinel..." || notice;
                                if (pictured && !notice) ExpectPictureDrawnAtItsSize(about, ClientSize(about));
                                if (notice) ExpectPictureDrawnAtItsSize(notice, {ScaleToDpi(64, dpi), ScaleToDpi(64, dpi)});
                                // On the screens of scripts/screenshots, the pictures are looked at too.
                                if (pictured && std::getenv("CORVINEL_SCREEN"))
                                    SaveBitmap(CaptureAfterFullRepaint(dialog),
                                               std::string(CORVINEL_SCREENSHOT_DIR) + "\\dialog_" +
                                                   (notice ? "update_notice_" : "about_") + std::getenv("CORVINEL_SCREEN") +
                                                   "_" + std::to_string(dpi) + "dpi.bmp");
                                ClickDialogButton(dialog, close);
                            }});
        show();
        EXPECT_TRUE(shown) << caption;
        EXPECT_TRUE(faults.empty()) << caption << " at " << dpi << " DPI:" << Joined(faults);
    }
    int dpi = 0;
};

// Where scripts/screenshots names the screen, the shots say which it was.
std::string ShotName(int dpi, const char* start) {
    const char* screen = std::getenv("CORVINEL_SCREEN");
    return std::string(CORVINEL_SCREENSHOT_DIR) + "\\main_window_" + (screen ? std::string(screen) + "_" : "") +
           std::to_string(dpi) + "dpi_" + start + ".bmp";
}

// A first start, a restart with what a run at 96 DPI stored, and a frame
// dragged smaller than the panel allows: each time the window fits the
// screen's work area and every control its place.
TEST_F(AtSystemDpi, DISABLED_TheMainWindowIsLaidOutForTheDpi) {
    CreateShell(kLibrary);
    RECT r = OuterRect(), work = WorkArea();
    EXPECT_EQ(r.right - r.left, std::min<int>(ScaleToDpi(900, state->dpi), work.right - work.left));
    ExpectMainWindowUsable(dpi);
    SaveBitmap(CaptureAfterFullRepaint(state->mainWindow), ShotName(dpi, "first"));
    const int firstDpi = state->dpi;
    // The frame dragged to a size below what the panel needs stops at its minimum.
    SetWindowPos(state->mainWindow, nullptr, 0, 0, ScaleToDpi(300, dpi), ScaleToDpi(200, dpi),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Pump();
    ExpectMainWindowUsable(dpi);
    TearDown();

    // What a run at 96 DPI left: a window of 950 by 720, the splitter, widths.
    storedDwords = {{"Position\\Width", 950}, {"Position\\Height", 720}, {"Position\\X", 10}, {"Position\\Y", 10},
                    {"SplitterPos", 460}};
    for (int i = 0; i < kTunesColumnCount; ++i) storedDwords.push_back({"Tunes\\" + std::to_string(i), i ? 90 : 28});
    CreateShell(kLibrary);
    EXPECT_EQ(state->dpi, firstDpi);
    r = OuterRect();
    EXPECT_EQ(r.right - r.left, std::min<int>(ScaleToDpi(950, state->dpi), work.right - work.left));
    EXPECT_NEAR(SendMessageA(TunesList(*state), LVM_GETCOLUMNWIDTH, 1, 0), ScaleToDpi(90, state->dpi), 1);
    ExpectMainWindowUsable(dpi);
    SaveBitmap(CaptureAfterFullRepaint(state->mainWindow), ShotName(dpi, "restart"));

    // Exit stores what it read, at 96 DPI again: the width (where the screen
    // took the whole window), the splitter and the columns.
    const bool whole = ScaleToDpi(950, state->dpi) <= work.right - work.left;
    SendMessageA(state->mainWindow, WM_COMMAND, IDM_EXIT, 0);
    Pump();
    WindowRect stored;
    LoadWindowPosition(stored);
    if (whole) {
        EXPECT_NEAR(stored.width, 950, 1);
    }
    std::vector<int> widths;
    ASSERT_TRUE(LoadColumnWidths(kTunesColumnsSubkey, kTunesColumnCount, widths));
    EXPECT_NEAR(widths[1], 90, 1);
    EXPECT_EQ(widths[0], 28);
    Settings reread;
    LoadSettings(reread);
    EXPECT_EQ(reread.SplitterPos, 460u);
    platform::DeleteFileAt(platform::ExecutableDirectory() + "\\Corvinel.dat");
}

TEST_F(AtSystemDpi, DISABLED_EveryDialogFitsItsTexts) {
    CreateShell(kLibrary);
    const TuneRecord& tune = state->image.tunes.front();
    ExpectDialogFits("About Corvinel...", [&] { ShowAboutDialog(*state); });
    ExpectDialogFits("Genres in 'Aggregate'", [&] { ShowAggregateDialog(*state, Panel()); });
    ExpectDialogFits("Manually Selected Songs", [&] { ShowManualSelectionsDialog(*state, Panel()); });
    ExpectDialogFits("Audio Information - Alpha", [&] { ShowAudioInfoDialog(*state, Panel(), tune); });
    ExpectDialogFits("Corvinel Update Notice", [&] { ShowUpdateNotice(state->mainWindow); }, IDNO);
    std::string name = "playlist";
    ExpectDialogFits("Enter Playlist Name", [&] { AskPlaylistName(*state, name); });
    ExpectDialogFits("Corvinel Options", [&] { ShowOptions(*state); }, IDCANCEL);
}

}  // namespace
}  // namespace testing_support
