// The status bar: parts, texts and the progress bar in part 2.
#include "shell/win32/status_bar.h"

#include <commctrl.h>

#include <climits>

#include "shell/win32/ui_thread.h"

namespace {

void SetParts(StatusBar& bar, const StatusEdges& edges) {
    bar.edges.assign(edges.begin(), edges.end());
    bar.partCount = static_cast<int>(bar.edges.size());
    if (bar.statusWindow)
        SendMessageA(bar.statusWindow, SB_SETPARTS, bar.edges.size(), reinterpret_cast<LPARAM>(bar.edges.data()));
}

void DestroyProgressBar(StatusBar& bar) {
    if (bar.progressWindow) DestroyWindow(bar.progressWindow);
    bar.progressWindow = nullptr;
}

// A progress bar's range and position are signed 32-bit.
int ProgressValue(std::uint32_t value) { return value > INT_MAX ? INT_MAX : static_cast<int>(value); }

void RunOnStatusThread(StatusBar& bar, const std::function<void()>& work) {
    if (bar.statusWindow)
        RunOnUiThread(bar.statusWindow, work);
    else
        work();
}

}  // namespace

StatusBar::StatusBar() { InitializeCriticalSection(&lock); }

StatusBar::~StatusBar() {
    if (progressWindow && IsWindow(progressWindow)) DestroyWindow(progressWindow);
    if (statusWindow && IsWindow(statusWindow)) DestroyWindow(statusWindow);
    DeleteCriticalSection(&lock);
}

void CreateStatusBar(StatusBar& bar, HWND mainWindow, int width) {
    bar.statusWindow = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0,
                                       mainWindow, nullptr, reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(mainWindow, GWLP_HINSTANCE)), nullptr);
    StatusBarLock hold(bar);
    bar.width = width;
    SetParts(bar, StatusLayoutEdges(StatusLayout::Idle, width, bar.dpi));
}

void SetStatusText(StatusBar& bar, int part, const char* text) {
    if (!bar.statusWindow) return;
    SendMessageA(bar.statusWindow, SB_SETTEXTA, static_cast<WPARAM>(part), reinterpret_cast<LPARAM>(text));
}

void SetStatusParts(StatusBar& bar, const StatusEdges& edges) {
    RunOnStatusThread(bar, [&] { SetParts(bar, edges); });
}

void ShowProgressBar(StatusBar& bar, const StatusEdges& edges, std::uint32_t range) {
    RunOnStatusThread(bar, [&] {
        SetParts(bar, edges);
        DestroyProgressBar(bar);  // never two bars
        if (!bar.statusWindow) return;
        RECT part{};
        SendMessageA(bar.statusWindow, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&part));
        bar.progressWindow = CreateWindowExA(0, PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, part.left + 3, part.top + 3,
                                             part.right - part.left - 9, part.bottom - part.top - 6, bar.statusWindow,
                                             nullptr, nullptr, nullptr);
        if (!bar.progressWindow) return;
        SendMessageA(bar.progressWindow, PBM_SETRANGE32, 0, ProgressValue(range));
        SendMessageA(bar.progressWindow, PBM_SETPOS, 0, 0);
    });
}

void SetProgressPos(StatusBar& bar, std::uint32_t position) {
    HWND progress = bar.progressWindow;
    if (progress) SendMessageA(progress, PBM_SETPOS, static_cast<WPARAM>(ProgressValue(position)), 0);
}

void HideProgressBar(StatusBar& bar, const StatusEdges& edges) {
    RunOnStatusThread(bar, [&] {
        DestroyProgressBar(bar);
        SetParts(bar, edges);
    });
}

void ShiftStatusParts(StatusBar& bar, int change) {
    RunOnStatusThread(bar, [&] {
        if (!bar.statusWindow) return;
        int count = static_cast<int>(SendMessageA(bar.statusWindow, SB_GETPARTS, 0, 0));
        if (count != bar.partCount || static_cast<int>(bar.edges.size()) != count) {
            bar.edges.assign(count > 0 ? count : 0, 0);
            bar.partCount = count;
        }
        if (count <= 0) return;
        SendMessageA(bar.statusWindow, SB_GETPARTS, count, reinterpret_cast<LPARAM>(bar.edges.data()));
        for (int& edge : bar.edges)
            if (edge != -1) edge += change;
        SendMessageA(bar.statusWindow, SB_SETPARTS, count, reinterpret_cast<LPARAM>(bar.edges.data()));
        if (bar.progressWindow) {
            RECT part{};
            SendMessageA(bar.statusWindow, SB_GETRECT, 2, reinterpret_cast<LPARAM>(&part));
            SetWindowPos(bar.progressWindow, nullptr, part.left + 3, part.top + 3, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
    });
}

void RescaleStatusParts(StatusBar& bar, int oldDpi, int newDpi) {
    StatusBarLock hold(bar);
    bar.dpi = newDpi;
    if (!bar.statusWindow || oldDpi <= 0) return;
    int count = static_cast<int>(SendMessageA(bar.statusWindow, SB_GETPARTS, 0, 0));
    if (count <= 0) return;
    std::vector<int> edges(static_cast<std::size_t>(count));
    SendMessageA(bar.statusWindow, SB_GETPARTS, count, reinterpret_cast<LPARAM>(edges.data()));
    for (int& edge : edges)
        if (edge != -1) edge = bar.width - MulDiv(bar.width - edge, newDpi, oldDpi);
    SetParts(bar, {edges.size() > 0 ? edges[0] : -1, edges.size() > 1 ? edges[1] : -1, edges.size() > 2 ? edges[2] : -1,
                   -1});
}

void ApplyStatusLayout(StatusBar& bar, StatusLayout layout, std::uint32_t range) {
    RunOnStatusThread(bar, [&] {
        StatusBarLock hold(bar);
        StatusEdges edges = StatusLayoutEdges(layout, bar.width, bar.dpi);
        if (StatusLayoutHasProgressBar(layout))
            ShowProgressBar(bar, edges, range);
        else if (bar.progressWindow)
            HideProgressBar(bar, edges);
        else
            SetStatusParts(bar, edges);
    });
}

std::vector<int> StatusPartEdges(const StatusBar& bar) {
    if (!bar.statusWindow) return {};
    int count = static_cast<int>(SendMessageA(bar.statusWindow, SB_GETPARTS, 0, 0));
    std::vector<int> edges(count > 0 ? count : 0);
    if (count > 0) SendMessageA(bar.statusWindow, SB_GETPARTS, count, reinterpret_cast<LPARAM>(edges.data()));
    return edges;
}
