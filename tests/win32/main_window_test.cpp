// The main window: status bar parts and their shift on resize, menu help,
// Exit refused while an update runs and saving otherwise, the session's end,
// the image file kept or reported at exit, and a position off every monitor.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "app/win32/main_window.h"
#include "library/image_file.h"
#include "platform/platform.h"
#include "resource.h"
#include "settings/settings.h"
#include "layout_check.h"
#include "shell_fixture.h"
#include "test_support.h"
#include "ui/win32/list_views.h"

namespace testing_support {
namespace {

class MainWindow : public ShellTest {};

DWORD WINAPI ApplySettleLayout(void* appState) {
    ApplyStatusLayout(static_cast<AppState*>(appState)->statusBar, StatusLayout::Settle);
    return 0;
}

std::vector<int> ClientSizeAfter(HWND window, int width, int height) {
    SetWindowPos(window, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

TEST_F(MainWindow, StatusPartsFollowTheRightEndOnResize) {
    CreateShell();
    RECT outer{};
    GetWindowRect(state->mainWindow, &outer);
    ASSERT_EQ(outer.right - outer.left, 900);
    EXPECT_EQ(StatusPartEdges(state->statusBar), (std::vector<int>{375, 550, 725, -1}));
    EXPECT_EQ(StatusText(0), "Ready");
    EXPECT_EQ(StatusText(1), "Total Tunes Found: 0");
    EXPECT_EQ(StatusText(2), "Total Genres Found: 0 ");

    ClientSizeAfter(state->mainWindow, 1000, 700);
    EXPECT_EQ(StatusPartEdges(state->statusBar), (std::vector<int>{475, 650, 825, -1}));
    RECT client{}, bar{}, panel{};
    GetClientRect(state->mainWindow, &client);
    GetWindowRect(state->statusBar.statusWindow, &bar);
    GetWindowRect(state->panelWindow, &panel);
    EXPECT_EQ(state->statusBar.width, client.right);
    EXPECT_EQ(panel.right - panel.left, client.right);
    EXPECT_EQ(panel.bottom - panel.top, client.bottom - (bar.bottom - bar.top));

    // Minimised and restored: nothing recorded, nothing shifted, the lists
    // as high as before.
    auto heights = [&] {
        std::vector<int> all;
        for (HWND list : {TunesList(*state), GenresList(*state), ArtistsList(*state)}) {
            RECT r{};
            GetWindowRect(list, &r);
            all.push_back(r.bottom - r.top);
        }
        return all;
    };
    const std::vector<int> before = heights();
    ShowWindow(state->mainWindow, SW_MINIMIZE);
    Pump();
    ShowWindow(state->mainWindow, SW_RESTORE);
    Pump();
    EXPECT_EQ(StatusPartEdges(state->statusBar), (std::vector<int>{475, 650, 825, -1}));
    EXPECT_EQ(heights(), before);

    // The minimum tracking size holds: what the panel needs to keep every
    // control apart and the lists their fewest rows.
    ClientSizeAfter(state->mainWindow, 300, 100);
    GetWindowRect(state->mainWindow, &outer);
    MINMAXINFO limits{};
    SendMessageA(state->mainWindow, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    EXPECT_EQ(outer.right - outer.left, limits.ptMinTrackSize.x);
    EXPECT_EQ(outer.bottom - outer.top, limits.ptMinTrackSize.y);
    EXPECT_LT(limits.ptMinTrackSize.x, 900);
    EXPECT_GT(limits.ptMinTrackSize.y, 340);
    EXPECT_TRUE(LayoutFaults(Panel(), 96).empty());
}

TEST_F(MainWindow, LayoutsAndProgressBar) {
    CreateShell();
    // After the first resize the layouts are computed from the client width.
    RECT client{};
    GetClientRect(state->mainWindow, &client);
    int w = client.right;
    ASSERT_EQ(state->statusBar.width, w);
    ApplyStatusLayout(state->statusBar, StatusLayout::Read, 100000);
    EXPECT_EQ(StatusPartEdges(state->statusBar), (std::vector<int>{w - 525, w - 400, w - 200, -1}));
    ASSERT_NE(state->statusBar.progressWindow, nullptr);
    RECT part{}, progress{};
    SendMessageA(state->statusBar.statusWindow, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&part));
    GetWindowRect(state->statusBar.progressWindow, &progress);
    MapWindowPoints(nullptr, state->statusBar.statusWindow, reinterpret_cast<POINT*>(&progress), 2);
    EXPECT_EQ(progress.left, part.left + 3);
    EXPECT_EQ(progress.top, part.top + 3);
    EXPECT_EQ(progress.right - progress.left, part.right - part.left - 9);
    // A range beyond 16 bits is kept whole.
    PBRANGE range{};
    SendMessageA(state->statusBar.progressWindow, PBM_GETRANGE, FALSE, reinterpret_cast<LPARAM>(&range));
    EXPECT_EQ(range.iHigh, 100000);
    SetProgressPos(state->statusBar, 70000);
    EXPECT_EQ(SendMessageA(state->statusBar.progressWindow, PBM_GETPOS, 0, 0), 70000);

    // The progress bar moves with part 2 when the window grows.
    SetWindowPos(state->mainWindow, nullptr, 0, 0, 1000, 700, SWP_NOMOVE | SWP_NOZORDER);
    RECT moved{};
    GetWindowRect(state->statusBar.progressWindow, &moved);
    MapWindowPoints(nullptr, state->statusBar.statusWindow, reinterpret_cast<POINT*>(&moved), 2);
    EXPECT_EQ(moved.left, progress.left + 100);

    // From another thread, as the update does.
    HANDLE thread = CreateThread(nullptr, 0, ApplySettleLayout, state.get(), 0, nullptr);
    while (MsgWaitForMultipleObjects(1, &thread, FALSE, 10000, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) Pump();
    CloseHandle(thread);
    EXPECT_EQ(state->statusBar.progressWindow, nullptr);
    w += 100;
    EXPECT_EQ(StatusPartEdges(state->statusBar), (std::vector<int>{w - 190, w - 65, w - 45, -1}));
}

TEST_F(MainWindow, MenuHelpTexts) {
    CreateShell();
    HWND w = state->mainWindow;
    HMENU menu = GetMenu(w);
    SetStatusText(state->statusBar, 0, "before");
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(2, MF_POPUP), reinterpret_cast<LPARAM>(menu));
    EXPECT_EQ(StatusText(0), "before");  // opening "About" changes nothing
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(IDM_CHECK_VERSION, 0), reinterpret_cast<LPARAM>(menu));
    EXPECT_EQ(StatusText(0), "Check for latest version from Pellucant Web Site");
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(IDM_OPTIONS, 0), reinterpret_cast<LPARAM>(menu));
    EXPECT_EQ(StatusText(0), "Check for latest version from Pellucant Web Site");  // Options has no help
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(IDM_EXIT, 0), reinterpret_cast<LPARAM>(menu));
    EXPECT_EQ(StatusText(0), "Quits the application");
    SendMessageA(w, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(StatusText(0), "Ready");

    char text[64] = {};
    GetMenuStringA(menu, 1, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "&Options");  // the & underlines the O of Alt+O
    EXPECT_EQ(GetMenuItemID(menu, 1), static_cast<UINT>(IDM_OPTIONS));
    EXPECT_EQ(GetMenuItemID(GetSubMenu(menu, 0), 2), static_cast<UINT>(IDM_EXIT));
}

TEST_F(MainWindow, ExitIsRefusedWhileAnUpdateRunsAndSavesOtherwise) {
    CreateShell({{"a", "Ann", "Rock", nullptr}, {"b", "Bob", "Jazz", nullptr}});
    state->settings.MaxTunes = 37;
    platform::DeleteFileAt(platform::ExecutableDirectory() + "\\Corvinel.dat");
    std::size_t boxesBefore = boxes->Seen().size();  // start-up questions, if any
    {
        StandInWorker worker;
        ASSERT_NE(worker.Job(), nullptr);
        state->updateJob = worker.Job();
        boxes->SetAnswer(IDOK);
        PostMessageA(state->mainWindow, WM_CLOSE, 0, 0);  // the close box goes through Exit
        Pump();
        ASSERT_EQ(boxes->Seen().size(), boxesBefore + 1);
        EXPECT_EQ(boxes->Seen().back().text, "Must CANCEL load first");
        EXPECT_EQ(boxes->Seen().back().caption, "Corvinel");
        EXPECT_TRUE(IsWindowVisible(state->mainWindow));
        EXPECT_FALSE(platform::FileExists(platform::ExecutableDirectory() + "\\Corvinel.dat"));
        worker.Finish();
        // The thread has ended although its handle is still set: Exit goes ahead.
        SendMessageA(state->mainWindow, WM_COMMAND, IDM_EXIT, 0);
        state->updateJob = nullptr;
    }
    EXPECT_EQ(boxes->Seen().size(), boxesBefore + 1);
    // What Exit saved: the image file, the settings, the window and the columns.
    LibraryImage saved;
    LoadLibraryImage(saved, {});
    EXPECT_EQ(saved.tunes.size(), 2u);
    Settings reread;
    LoadSettings(reread);
    EXPECT_EQ(reread.MaxTunes, 37u);
    WindowRect rect;
    LoadWindowPosition(rect);
    EXPECT_EQ(rect.width, 900);
    std::vector<int> widths;
    EXPECT_TRUE(LoadColumnWidths(kTunesColumnsSubkey, 8, widths));
    EXPECT_EQ(widths[0], 28);
    EXPECT_EQ(state->panelWindow, nullptr);
    EXPECT_FALSE(IsWindow(state->mainWindow));
    MSG quit{};
    EXPECT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(quit.wParam, 0u);
    platform::DeleteFileAt(platform::ExecutableDirectory() + "\\Corvinel.dat");
}

// A position stored on a monitor that is gone: the window opens inside the
// work area of the nearest one, as the system reports it.
TEST_F(MainWindow, APositionOffEveryMonitorOpensOnTheNearestWorkArea) {
    // Stored after the fixture has cleared the settings, before the window is made.
    CreateShellWith([](LibraryImage&) {
        const std::string position = std::string(kSettingsKey) + "\\" + kPositionSubkey;
        const std::pair<const char*, std::int32_t> values[] = {
            {"X", 30000}, {"Y", 30000}, {"Width", 950}, {"Height", 400}};
        for (auto [name, value] : values)
            platform::RegistryWrite(position, name, platform::RegType::Dword, &value, 4);
    });
    RECT window{};
    GetWindowRect(state->mainWindow, &window);
    HMONITOR monitor = MonitorFromWindow(state->mainWindow, MONITOR_DEFAULTTONULL);
    ASSERT_NE(monitor, nullptr);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    ASSERT_TRUE(GetMonitorInfoA(monitor, &info));
    const RECT& work = info.rcWork;
    EXPECT_GE(window.left, work.left);
    EXPECT_GE(window.top, work.top);
    EXPECT_LE(window.right, work.right);
    EXPECT_LE(window.bottom, work.bottom);
    EXPECT_EQ(window.right - window.left, std::min<LONG>(950, work.right - work.left));
    // Beyond the right and bottom edges: placed against them.
    EXPECT_EQ(window.right, work.right);
    EXPECT_EQ(window.bottom, work.bottom);
}

// Maximised at exit: the next start shows the window maximised, keeps the
// size it had for its restore, and gives the extra height to the tunes list;
// Exit stores both again.
TEST_F(MainWindow, AMaximisedWindowComesBackMaximisedWithItsRestoredSize) {
    storedDwords = {{"Position\\X", 20},     {"Position\\Y", 30},        {"Position\\Width", 880},
                    {"Position\\Height", 600}, {"Position\\Maximized", 1}};
    CreateShell({{"a", "Ann", "Rock", nullptr}, {"b", "Bob", "Jazz", nullptr}});
    auto height = [&](HWND list) {
        RECT r = ChildRect(list);
        return r.bottom - r.top;
    };
    const int tunes = height(TunesList(*state)), genres = height(GenresList(*state));
    ShowMainWindow(*state, SW_SHOWNORMAL);
    Pump();
    ASSERT_TRUE(IsZoomed(state->mainWindow));
    EXPECT_GT(height(TunesList(*state)), tunes) << "the extra height is the tunes list's";
    EXPECT_EQ(height(GenresList(*state)), genres);
    EXPECT_EQ(height(ArtistsList(*state)), genres);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    ASSERT_TRUE(GetWindowPlacement(state->mainWindow, &placement));
    EXPECT_EQ(placement.rcNormalPosition.right - placement.rcNormalPosition.left, 880);
    EXPECT_EQ(placement.rcNormalPosition.bottom - placement.rcNormalPosition.top, 600);

    // Restored, the lists are as they were; maximised again, and Exit.
    ShowWindow(state->mainWindow, SW_RESTORE);
    Pump();
    EXPECT_EQ(height(TunesList(*state)), tunes);
    EXPECT_EQ(height(GenresList(*state)), genres);
    ShowWindow(state->mainWindow, SW_MAXIMIZE);
    Pump();
    SendMessageA(state->mainWindow, WM_COMMAND, IDM_EXIT, 0);
    Pump();
    WindowRect rect;
    bool maximized = false;
    LoadWindowPosition(rect, &maximized);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(rect.x, 20);
    EXPECT_EQ(rect.y, 30);
    EXPECT_EQ(rect.width, 880);
    EXPECT_EQ(rect.height, 600);
    platform::DeleteFileAt(platform::ExecutableDirectory() + "\\Corvinel.dat");
}

std::string ImageFile() { return platform::ExecutableDirectory() + "\\Corvinel.dat"; }

std::size_t ErrorBoxes(const MessageBoxHook& hook) {
    std::size_t n = 0;
    for (const SeenBox& box : hook.Seen()) n += box.caption == "Corvinel Error";
    return n;
}

// The boxes that tell of the library image file: damaged at start, not saved at exit.
std::vector<std::string> ImageBoxes(const MessageBoxHook& hook) {
    std::vector<std::string> texts;
    for (const SeenBox& box : hook.Seen())
        if (box.text.rfind("The library image", 0) == 0) texts.push_back(box.text);
    return texts;
}

TEST_F(MainWindow, SessionEndSavesLikeExit) {
    CreateShell({{"a", "Ann", "Rock", nullptr}, {"b", "Bob", "Jazz", nullptr}});
    state->settings.MaxTunes = 41;
    platform::DeleteFileAt(ImageFile());
    // A session end that was called off saves nothing.
    EXPECT_EQ(SendMessageA(state->mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    SendMessageA(state->mainWindow, WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF);
    EXPECT_FALSE(platform::FileExists(ImageFile()));

    EXPECT_EQ(SendMessageA(state->mainWindow, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
    SendMessageA(state->mainWindow, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    LibraryImage saved;
    EXPECT_TRUE(LoadLibraryImage(saved, {}));
    EXPECT_EQ(saved.tunes.size(), 2u);
    Settings reread;
    LoadSettings(reread);
    EXPECT_EQ(reread.MaxTunes, 41u);
    std::vector<int> widths;
    EXPECT_TRUE(LoadColumnWidths(kTunesColumnsSubkey, 8, widths));
    EXPECT_EQ(ErrorBoxes(*boxes), 0u);
    platform::DeleteFileAt(ImageFile());
}

// A locked image file is not taken for a missing one: the error box at
// start, and at exit it is kept as "Corvinel.dat.bad" before the new image
// replaces it.
TEST_F(MainWindow, AnUnreadableImageFileIsKeptBeforeTheSave) {
    LibraryImage three;
    FillImage(three, {{"a", "Ann", "Rock", nullptr}, {"b", "Bob", "Jazz", nullptr}, {"c", "Cy", "Ska", nullptr}});
    platform::DeleteFileAt(ImageFile() + ".bad");
    ASSERT_TRUE(SaveLibraryImage(three));
    const std::string intact = ReadFileBytes(ImageFile());
    // Opened without sharing, as another program might hold it; the fixture
    // cannot delete it either.
    HANDLE lock = CreateFileA(ImageFile().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    CreateShell({{"d", "Dee", "Pop", nullptr}});
    CloseHandle(lock);
    ASSERT_EQ(ImageBoxes(*boxes).size(), 1u);
    EXPECT_EQ(ImageBoxes(*boxes)[0].rfind("The library image '" + ImageFile() + "' could not be read.", 0), 0u)
        << ImageBoxes(*boxes)[0];
    EXPECT_FALSE(state->imageLoadedWhole);
    EXPECT_EQ(state->image.tunes.size(), 1u);
    SendMessageA(state->mainWindow, WM_COMMAND, IDM_EXIT, 0);
    Pump();
    EXPECT_EQ(ReadFileBytes(ImageFile() + ".bad"), intact);
    LibraryImage saved;
    EXPECT_TRUE(LoadLibraryImage(saved, {}));
    EXPECT_EQ(saved.tunes.size(), 1u);
    EXPECT_EQ(ImageBoxes(*boxes).size(), 1u);
    platform::DeleteFileAt(ImageFile() + ".bad");
}

TEST_F(MainWindow, AFailedSaveIsReportedAndKeepsTheFile) {
    CreateShell({{"e", "Eve", "Pop", nullptr}});
    LibraryImage three;
    FillImage(three, {{"a", "Ann", "Rock", nullptr}, {"b", "Bob", "Jazz", nullptr}, {"c", "Cy", "Ska", nullptr}});
    ASSERT_TRUE(SaveLibraryImage(three));
    const std::string intact = ReadFileBytes(ImageFile());
    // The save's temporary file cannot be made: a folder stands in its way.
    ASSERT_TRUE(platform::CreateDirectoryAt(ImageFile() + ".new"));
    SendMessageA(state->mainWindow, WM_COMMAND, IDM_EXIT, 0);
    Pump();
    RemoveDirectoryA((ImageFile() + ".new").c_str());
    ASSERT_EQ(ImageBoxes(*boxes).size(), 1u);
    EXPECT_EQ(ImageBoxes(*boxes)[0].rfind("The library image was not saved: '" + ImageFile() + "' could not be written.", 0),
              0u)
        << ImageBoxes(*boxes)[0];
    EXPECT_EQ(ReadFileBytes(ImageFile()), intact);
    EXPECT_FALSE(platform::FileExists(ImageFile() + ".bad"));
    platform::DeleteFileAt(ImageFile());
}

}  // namespace
}  // namespace testing_support
