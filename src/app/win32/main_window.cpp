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
#include "shell/win32/ui_thread.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "ui/win32/main_panel.h"

namespace {

// At 96 DPI; scaled to the window's.
constexpr int kMinTrackWidth = 900;
constexpr int kMinTrackHeight = 340;
constexpr int kInitialWidth = 900;
constexpr int kInitialHeight = 700;

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

AppState* StateOf(HWND window) { return reinterpret_cast<AppState*>(GetWindowLongPtrA(window, GWLP_USERDATA)); }

void OnCreate(AppState& state, HWND window, const CREATESTRUCTA& create) {
    state.mainWindow = window;
    state.dpi = WindowDpi(window);
    state.statusBar.dpi = state.dpi;
    CreateStatusBar(state.statusBar, window, create.cx);
    SetStatusText(state.statusBar, 0, kReadyText);
    HWND panel = CreateMainPanel(state);
    if (panel) state.panelWindow = panel;
}

// Puts the status bar along the bottom and gives the panel the rest. With a client area of 900 by
// 660 and a bar 20 high, the bar goes to y 640 and the panel gets 900 by 640. Without a bar, h
// stays 0 and the panel fills the whole area.
void OnSize(AppState& state, int cx, int cy) {
    StatusBar& bar = state.statusBar;
    StatusBarLock hold(bar);
    RECT old{};
    if (bar.statusWindow) GetWindowRect(bar.statusWindow, &old);
    int h = old.bottom - old.top;
    // Measured before the move below, since the shift of the parts needs the width the bar had
    // until now.
    int oldWidth = old.right - old.left;
    int count = (bar.statusWindow ? 1 : 0) + (state.panelWindow ? 1 : 0);
    if (count > 0) {
        HDWP moves = BeginDeferWindowPos(count);
        // Each call may return a different handle, or null on failure, after which the batch must
        // be neither extended nor ended. Hence the test before every step.
        if (moves && bar.statusWindow)
            moves = DeferWindowPos(moves, bar.statusWindow, nullptr, 0, cy - h, cx, h, SWP_NOZORDER | SWP_NOACTIVATE);
        if (moves && state.panelWindow)
            moves = DeferWindowPos(moves, state.panelWindow, nullptr, 0, 0, cx, cy - h, SWP_NOZORDER | SWP_NOACTIVATE);
        if (moves) EndDeferWindowPos(moves);
    }
    // A width of 0 on either side, as when the window is minimized, is no real resize and must not
    // shift the parts. Otherwise growing from 900 to 1000 moves them by 100, and bar.width keeps
    // the value from which later layouts are computed.
    if (cx != 0 && oldWidth != 0) {
        bar.width = cx;
        ShiftStatusParts(bar, cx - oldWidth);
    }
}

// Moved to a monitor of another DPI: the panel's controls and fonts are
// scaled, the window takes the rectangle the system suggests, and its resize
// lays out the lists and the status bar again.
void OnDpiChanged(AppState& state, int dpi, const RECT& suggested) {
    int old = state.dpi;
    if (dpi <= 0 || dpi == old) return;
    state.dpi = dpi;
    if (state.panelWindow) RescalePanel(state, old, dpi);
    SetWindowPos(state.mainWindow, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    RescaleStatusParts(state.statusBar, old, dpi);
}

void OnMenuSelect(AppState& state, WPARAM wParam, LPARAM lParam) {
    UINT item = LOWORD(wParam);
    UINT flags = HIWORD(wParam);
    // This pair of values means that the menu has closed.
    if (flags == 0xFFFF && lParam == 0) {
        SetStatusText(state.statusBar, 0, kReadyText);
        return;
    }
    // For a submenu the low word is a position in the menu, not a command, so it must not be
    // looked up as a string.
    if (flags & MF_POPUP) return;
    char text[260];
    // A command's help is the string with the same number. An item without one leaves the previous
    // text standing.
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
        int dpi = state && state->mainWindow ? state->dpi : SystemDpi();
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMinTrackSize.x = ScaleToDpi(kMinTrackWidth, dpi);
        info->ptMinTrackSize.y = ScaleToDpi(kMinTrackHeight, dpi);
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
        case kRunOnUiThreadMessage:
            (*reinterpret_cast<const std::function<void()>*>(lParam))();
            return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Reads the live windows, so it must run before the panel and its lists are destroyed.
WindowSnapshot CollectWindowSnapshot(const AppState& state) {
    WindowSnapshot snapshot;
    RECT r{};
    GetWindowRect(state.mainWindow, &r);
    snapshot.rect = {r.left, r.top, r.right - r.left, r.bottom - r.top};
    // In these states the rectangle above is not the window's normal one, so the flag goes with
    // it.
    snapshot.minimizedOrMaximized = IsIconic(state.mainWindow) || IsZoomed(state.mainWindow);
    snapshot.tunesColumnWidths = ColumnWidths(TunesList(state));
    snapshot.genresColumnWidths = ColumnWidths(GenresList(state));
    snapshot.artistsColumnWidths = ColumnWidths(ArtistsList(state));
    return snapshot;
}

}  // namespace

void LoadWindowTexts(AppState& state) {
    LoadStringA(state.instance, IDS_WINDOW_TITLE, state.windowTitle, sizeof state.windowTitle);
    LoadStringA(state.instance, IDS_WINDOW_CLASS, state.windowClassName, sizeof state.windowClassName);
}

// Needs LoadWindowTexts to have run: CreateMainWindow finds the class by the same name in `state`.
bool RegisterMainWindowClass(const AppState& state) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = CS_PARENTDC;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.hInstance = state.instance;
    windowClass.hIcon = LoadIconA(state.instance, MAKEINTRESOURCEA(IDI_CORVINEL));
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512));  // the arrow
    // The system expects a colour index plus one here, so that index 0 differs from no brush.
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDM_MAIN_MENU);
    windowClass.lpszClassName = state.windowClassName;
    return RegisterClassExA(&windowClass) != 0;
}

HWND CreateMainWindow(AppState& state) {
    // 900 by 700 at 96 DPI, centred on the primary screen; the stored position
    // and size are pixels and are taken as they are.
    int dpi = SystemDpi();
    WindowRect rect;
    rect.width = ScaleToDpi(kInitialWidth, dpi);
    rect.height = ScaleToDpi(kInitialHeight, dpi);
    rect.x = (GetSystemMetrics(SM_CXSCREEN) - rect.width) / 2;
    rect.y = (GetSystemMetrics(SM_CYSCREEN) - rect.height) / 2;
    LoadWindowPosition(rect);
    // The stored values may be anything: the far edges are summed in 64 bits.
    auto edge = [](std::int64_t value) {
        return static_cast<LONG>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
    };
    RECT wanted{rect.x, rect.y, edge(std::int64_t{rect.x} + rect.width), edge(std::int64_t{rect.y} + rect.height)};
    if (!MonitorFromRect(&wanted, MONITOR_DEFAULTTONULL)) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (GetMonitorInfoA(MonitorFromRect(&wanted, MONITOR_DEFAULTTONEAREST), &monitor)) {
            const RECT& work = monitor.rcWork;
            rect = PlaceInWorkArea(rect, {work.left, work.top, work.right - work.left, work.bottom - work.top});
        }
    }
    // Clipping its children keeps the background it erases off the panel and the status bar.
    return CreateWindowExA(WS_EX_WINDOWEDGE | WS_EX_ACCEPTFILES, state.windowClassName, state.windowTitle,
                           WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, rect.x, rect.y, rect.width, rect.height, nullptr,
                           nullptr, state.instance, &state);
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
    // The worker's lists replace the image only on this thread, and a cancel
    // seen there leaves the image as it is: whatever the worker does
    // meanwhile, the image saved is whole.
    if (UpdateRunning(state)) state.cancelRequested = 1;
    WaitForWorker(state, kSessionEndWait);
    SaveEverything(state);
}

bool ExitCommand(AppState& state) {
    if (UpdateRunning(state)) {
        MessageBoxA(state.mainWindow, "Must CANCEL load first", kMessageCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    WaitForWorker(state, INFINITE);  // an update handed over still lets go of what it replaced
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
