// Running work on the user-interface thread.
#include "shell/win32/ui_thread.h"

void RunOnUiThread(HWND window, const std::function<void()>& work) {
    HWND root = window ? GetAncestor(window, GA_ROOT) : nullptr;
    if (!root || GetWindowThreadProcessId(root, nullptr) == GetCurrentThreadId()) {
        work();
        return;
    }
    SendMessageA(root, kRunOnUiThreadMessage, 0, reinterpret_cast<LPARAM>(&work));
}
