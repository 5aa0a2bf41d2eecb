// The main window: its class, creation, procedure, menu help, layout and Exit.
#include "app/win32/main_window.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdint>
#include <functional>

#include "base/status_texts.h"
#include "library/image_file.h"
#include "platform/code_page.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell/win32/dpi.h"
#include "shell/win32/error_box.h"
#include "shell/win32/job_runner.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "ui/win32/main_panel.h"
#include "views/panel_layout.h"

namespace {

// At 96 DPI; scaled to the window's. The minimum holds until the panel has
// measured what it needs.
constexpr int kMinTrackWidth = 900;
constexpr int kMinTrackHeight = 340;
constexpr int kInitialWidth = 900;
constexpr int kInitialHeight = 700;
constexpr std::int32_t kUnplaced = INT32_MIN;  // no stored place: centred

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

AppState* StateOf(HWND window) { return reinterpret_cast<AppState*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void OnCreate(AppState& state, HWND window, const CREATESTRUCTA& create) {
    state.mainWindow = window;
    state.dpi = WindowDpi(window);
    state.monitorDpi = state.dpi;
    state.statusBar.dpi = state.dpi;
    CreateStatusBar(state.statusBar, window, create.cx);
    SetStatusText(state.statusBar, 0, kReadyText);
    HWND panel = CreateMainPanel(state);
    if (panel) state.panelWindow = panel;
}

void OnSize(AppState& state, int cx, int cy) {
    StatusBar& bar = state.statusBar;
    RECT old{};
    if (bar.statusWindow) GetWindowRect(bar.statusWindow, &old);
    int h = old.bottom - old.top;
    int oldWidth = old.right - old.left;
    int count = (bar.statusWindow ? 1 : 0) + (state.panelWindow ? 1 : 0);
    if (count > 0) {
        HDWP moves = BeginDeferWindowPos(count);
        if (moves && bar.statusWindow)
            moves = DeferWindowPos(moves, bar.statusWindow, nullptr, 0, cy - h, cx, h, SWP_NOZORDER | SWP_NOACTIVATE);
        if (moves && state.panelWindow)
            moves = DeferWindowPos(moves, state.panelWindow, nullptr, 0, 0, cx, cy - h, SWP_NOZORDER | SWP_NOACTIVATE);
        if (moves) EndDeferWindowPos(moves);
    }
    if (cx != 0 && oldWidth != 0) {
        bar.width = cx;
        ShiftStatusParts(bar, cx - oldWidth);
    }
}

// What the window has around the panel: its frame, caption and menu bar,
// and the status bar.
PanelSize Chrome(const AppState& state) {
    RECT window{}, client{}, bar{};
    GetWindowRect(state.mainWindow, &window);
    GetClientRect(state.mainWindow, &client);
    if (state.statusBar.statusWindow) GetWindowRect(state.statusBar.statusWindow, &bar);
    if (IsIconic(state.mainWindow)) {
        // A minimised window has no client area to measure by.
        window = {0, 0, 0, 0};
        AdjustWindowRectEx(&window, static_cast<DWORD>(GetWindowLongA(state.mainWindow, GWL_STYLE)),
                           GetMenu(state.mainWindow) != nullptr,
                           static_cast<DWORD>(GetWindowLongA(state.mainWindow, GWL_EXSTYLE)));
        client = {0, 0, 0, 0};
    }
    return {(window.right - window.left) - client.right,
            (window.bottom - window.top) - client.bottom + (bar.bottom - bar.top)};
}

// The smallest outer size at which the panel is usable.
PanelSize MinimumWindowSize(const AppState& state) {
    PanelSize panel = PanelMinimumSize(state);
    if (panel.width <= 0) return {ScaleToDpi(kMinTrackWidth, state.dpi), ScaleToDpi(kMinTrackHeight, state.dpi)};
    PanelSize chrome = Chrome(state);
    return {panel.width + chrome.width, panel.height + chrome.height};
}

void SetLayoutDpi(AppState& state, int dpi) {
    int old = state.dpi;
    if (dpi <= 0 || dpi == old) return;
    state.dpi = dpi;
    if (state.panelWindow) RescalePanel(state, old, dpi);
    RescaleStatusParts(state.statusBar, old, dpi);
    RescaleStatusFont(state.statusBar, old, dpi);
}

// Puts the window at `wanted` (its size at 96 DPI, its place in pixels or
// kUnplaced) on the monitor there, whose DPI is `monitorDpi`: the panel is
// laid out for that DPI, or for the largest lower one at which it fits the
// monitor's work area, and the window is kept within that area and at least
// as large as the panel needs.
void PlaceMainWindow(AppState& state, WindowRect wanted, int monitorDpi) {
    const bool centred = wanted.x == kUnplaced || wanted.y == kUnplaced;
    // The stored place may be anything.
    RECT probe{centred ? 0 : std::min(wanted.x, INT32_MAX - 1), centred ? 0 : std::min(wanted.y, INT32_MAX - 1), 0, 0};
    probe.right = probe.left + 1;
    probe.bottom = probe.top + 1;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    HMONITOR on = centred ? MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY)
                          : MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST);
    if (!GetMonitorInfoA(on, &monitor)) return;
    const RECT& w = monitor.rcWork;
    const WindowRect work{w.left, w.top, w.right - w.left, w.bottom - w.top};

    const bool newMonitorDpi = monitorDpi != state.monitorDpi;
    state.monitorDpi = monitorDpi;
    PanelSize panel = PanelMinimumSize(state);
    const int before = state.dpi;
    if (panel.width > 0) {
        PanelSize at96{RescaleLength(panel.width, state.dpi, 96), RescaleLength(panel.height, state.dpi, 96)};
        SetLayoutDpi(state, FittingDpi(at96, Chrome(state), monitorDpi, {work.width, work.height}));
    }
    // The panel kept its DPI on a monitor of another: the check marks follow the monitor.
    if (newMonitorDpi && state.dpi == before)
        for (HWND list : {TunesList(state), GenresList(state), ArtistsList(state)}) ShowHeaderCheckMark(state, list);
    const PanelSize least = MinimumWindowSize(state);
    WindowRect rect;
    rect.width = std::max(RescaleLength(wanted.width, 96, state.dpi), least.width);
    rect.height = std::max(RescaleLength(wanted.height, 96, state.dpi), least.height);
    rect.x = centred ? work.x + (work.width - std::min(rect.width, work.width)) / 2 : wanted.x;
    rect.y = centred ? work.y + (work.height - std::min(rect.height, work.height)) / 2 : wanted.y;
    rect = PlaceInWorkArea(rect, work);
    SetWindowPos(state.mainWindow, nullptr, rect.x, rect.y, rect.width, rect.height, SWP_NOZORDER | SWP_NOACTIVATE);
    // A window of the same size after a change of DPI is laid out all the same.
    RECT client{};
    GetClientRect(state.mainWindow, &client);
    OnSize(state, client.right, client.bottom);
}

// Moved to a monitor of another DPI: the window takes the rectangle the
// system suggests, within that monitor's work area, and the panel is laid
// out for the new DPI (or the largest that fits there).
void OnDpiChanged(AppState& state, int dpi, const RECT& suggested) {
    if (dpi <= 0) return;
    WindowRect wanted{suggested.left, suggested.top, RescaleLength(suggested.right - suggested.left, dpi, 96),
                      RescaleLength(suggested.bottom - suggested.top, dpi, 96)};
    PlaceMainWindow(state, wanted, dpi);
}

void OnMenuSelect(AppState& state, WPARAM wParam, LPARAM lParam) {
    UINT item = LOWORD(wParam);
    UINT flags = HIWORD(wParam);
    if (flags == 0xFFFF && lParam == 0) {
        SetStatusText(state.statusBar, 0, kReadyText);
        return;
    }
    if (flags & MF_POPUP) return;
    char text[260];
    if (LoadStringA(state.instance, item, text, sizeof text) > 0) SetStatusText(state.statusBar, 0, text);
}

void OnCommand(AppState& state, int command) {
    switch (command) {
        case IDM_EXIT: ExitCommand(state); break;
        case IDM_ABOUT: ShowAboutDialog(state); break;
        case IDM_VIEW_PLAYLIST:
            if (state.panelWindow) SendMessageA(state.panelWindow, WM_COMMAND, IDM_VIEW_PLAYLIST, 0);
            break;
        case IDM_OPTIONS: ShowOptions(state); break;
        case IDM_CHECK_VERSION:
            if (state.panelWindow) SendMessageA(state.panelWindow, UM_CHECK_VERSION, 0, 1);
            break;
    }
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    AppState* state = StateOf(window);
    if (message == WM_GETMINMAXINFO) {
        // Asked for before the window's creation too, when only the system's DPI is known.
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        if (state && state->mainWindow) {
            PanelSize least = MinimumWindowSize(*state);
            info->ptMinTrackSize.x = least.width;
            info->ptMinTrackSize.y = least.height;
        } else {
            info->ptMinTrackSize.x = ScaleToDpi(kMinTrackWidth, SystemDpi());
            info->ptMinTrackSize.y = ScaleToDpi(kMinTrackHeight, SystemDpi());
        }
        return 0;
    }
    if (!state) return DefWindowProcA(window, message, wParam, lParam);
    switch (message) {
        case WM_CREATE:
            OnCreate(*state, window, *reinterpret_cast<CREATESTRUCTA*>(lParam));
            return 0;
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        case WM_SIZE:
            // A minimised window's client area is empty: laid out for it, the
            // lists would lose their heights for good.
            if (wParam != SIZE_MINIMIZED) OnSize(*state, LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_CLOSE:
            PostMessageA(window, WM_COMMAND, IDM_EXIT, 0);
            return 0;
        case WM_QUERYENDSESSION:
            return TRUE;
        case WM_ENDSESSION:
            if (wParam) EndSession(*state);
            return 0;
        case WM_COMMAND:
            OnCommand(*state, LOWORD(wParam));
            return 0;
        case WM_ACTIVATE:
            // The control that had the focus gets it back when the window is active again.
            if (LOWORD(wParam) == WA_INACTIVE) {
                HWND focus = GetFocus();
                if (focus && state->panelWindow && IsChild(state->panelWindow, focus)) state->panel.lastFocus = focus;
            }
            break;
        case WM_SETFOCUS:
            if (state->panelWindow) {
                HWND focus = state->panel.lastFocus;
                if (!focus || !IsWindow(focus) || !IsChild(state->panelWindow, focus) || !IsWindowEnabled(focus))
                    focus = GetNextDlgTabItem(state->panelWindow, nullptr, FALSE);
                // The focus coming back with the window is not the user moving it: no help text.
                state->panel.restoringFocus = true;
                if (focus) SetFocus(focus);
                state->panel.restoringFocus = false;
            }
            return 0;
        case WM_MENUSELECT:
            OnMenuSelect(*state, wParam, lParam);
            return 0;
        case WM_DPICHANGED:
            OnDpiChanged(*state, LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
            return 0;
        case WM_DROPFILES: {
            HDROP drop = reinterpret_cast<HDROP>(wParam);
            AcceptDroppedFiles(*state, drop);
            DragFinish(drop);
            return 0;
        }
        case kJobMessage:
            HandleJobMessage(wParam, lParam);
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// The window's rectangle and the columns at 96 DPI; a maximised window's
// rectangle is the one it is restored to.
WindowSnapshot CollectWindowSnapshot(const AppState& state) {
    WindowSnapshot snapshot;
    RECT r{};
    GetWindowRect(state.mainWindow, &r);
    snapshot.minimized = IsIconic(state.mainWindow);
    snapshot.maximized = IsZoomed(state.mainWindow);
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    if (snapshot.maximized && GetWindowPlacement(state.mainWindow, &placement)) {
        // In workspace coordinates: from the work area's corner.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        r = placement.rcNormalPosition;
        if (GetMonitorInfoA(MonitorFromWindow(state.mainWindow, MONITOR_DEFAULTTONEAREST), &monitor))
            OffsetRect(&r, monitor.rcWork.left - monitor.rcMonitor.left, monitor.rcWork.top - monitor.rcMonitor.top);
    }
    snapshot.rect = {r.left, r.top, RescaleLength(r.right - r.left, state.dpi, 96),
                     RescaleLength(r.bottom - r.top, state.dpi, 96)};
    auto at96 = [&](std::vector<int> widths) {
        for (int& width : widths) width = RescaleLength(width, state.dpi, 96);
        return widths;
    };
    snapshot.tunesColumnWidths = at96(ColumnWidths(TunesList(state)));
    snapshot.genresColumnWidths = at96(ColumnWidths(GenresList(state)));
    snapshot.artistsColumnWidths = at96(ColumnWidths(ArtistsList(state)));
    return snapshot;
}

}  // namespace

void LoadWindowTexts(AppState& state) {
    LoadStringA(state.instance, IDS_WINDOW_TITLE, state.windowTitle, sizeof state.windowTitle);
    LoadStringA(state.instance, IDS_WINDOW_CLASS, state.windowClassName, sizeof state.windowClassName);
}

bool RegisterMainWindowClass(const AppState& state) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_PARENTDC;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = state.instance;
    windowClass.hIcon = LoadIconA(state.instance, MAKEINTRESOURCEA(IDI_CORVINEL));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN_MENU);
    windowClass.lpszClassName = state.windowClassName;
    return RegisterClassExA(&windowClass) != 0;
}

HWND CreateMainWindow(AppState& state) {
    // 900 by 700 at 96 DPI, centred, or the stored size (at 96 DPI) and place;
    // the panel's needs and the work area decide once it is made.
    WindowRect wanted{kUnplaced, kUnplaced, kInitialWidth, kInitialHeight};
    LoadWindowPosition(wanted, &state.startMaximized);
    int dpi = SystemDpi();
    // Clipping its children keeps the background it erases off the panel and the status bar.
    HWND window = CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES, state.windowClassName, state.windowTitle,
                                  WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                  ScaleToDpi(kInitialWidth, dpi), ScaleToDpi(kInitialHeight, dpi), nullptr, nullptr,
                                  state.instance, &state);
    if (!window) return nullptr;
    PlaceMainWindow(state, wanted, WindowDpi(window));
    return window;
}

void ShowMainWindow(AppState& state, int showCommand) {
    // Maximised at the last exit: shown so, unless asked for another state.
    if (state.startMaximized &&
        (showCommand == SW_SHOWNORMAL || showCommand == SW_SHOW || showCommand == SW_SHOWDEFAULT))
        showCommand = SW_SHOWMAXIMIZED;
    ShowWindow(state.mainWindow, showCommand);
    UpdateWindow(state.mainWindow);
}

namespace {

// The image file first, then the registry values and the window's layout.
void SaveEverything(AppState& state) {
    if (SaveLibraryImageAtExit(state.image, state.imageLoadedWhole, WindowPrompts(state.mainWindow))) {
        state.imageLoadedWhole = true;
        state.settings.ImageCodePage = platform::AnsiCodePage();  // the file's texts now are in it
    }
    SaveSettings(state.settings, CollectWindowSnapshot(state), WindowPrompts(state.mainWindow));
}


}  // namespace

void EndSession(AppState& state) {
    state.endingSession = true;
    // The job's lists replace the image only on this thread, and a cancel
    // seen there leaves the image as it is: whatever the job does meanwhile,
    // the image saved is whole. Its questions are answered No unseen.
    if (UpdateRunning(state)) {
        CancelJob(*state.updateJob);
        QuietJob(*state.updateJob);
    }
    EndVersionCheck(state);
    WaitForUpdate(state, kSessionEndWait);
    // A copy stops within its piece; what it copied stays, named by the playlist.
    if (state.copyJob) {
        QuietJob(*state.copyJob);
        CancelJob(*state.copyJob);
        WaitForJob(state.copyJob, kSessionEndWait);
    }
    SaveEverything(state);
}

bool ExitCommand(AppState& state) {
    if (LongWorkRunning(state)) {
        MessageBoxA(state.mainWindow, "Must CANCEL load first", kMessageCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    EndVersionCheck(state);
    WaitForUpdate(state, INFINITE);  // an update handed over still lets go of what it replaced
    WaitForJob(state.copyJob, INFINITE);  // so does a copy
    ShowWindow(state.mainWindow, SW_HIDE);
    SaveEverything(state);
    if (state.panelWindow) DestroyWindow(state.panelWindow);
    state.panelWindow = nullptr;
    DestroyWindow(state.mainWindow);
    return true;
}

void HandleLoopMessage(const AppState& state, MSG& message) {
    // The panel's dialog keys: Tab and Shift+Tab, Alt with a control's letter,
    // the arrows within a group of radio buttons.
    if (state.panelWindow && IsDialogMessageA(state.panelWindow, &message)) return;
    TranslateMessage(&message);
    DispatchMessageA(&message);
}

int RunMessageLoop(const AppState& state) {
    MSG message;
    for (;;) {
        BOOL result = GetMessageA(&message, nullptr, 0, 0);
        if (result == 0) break;
        if (result == -1) continue;
        HandleLoopMessage(state, message);
    }
    return static_cast<int>(message.wParam);
}
