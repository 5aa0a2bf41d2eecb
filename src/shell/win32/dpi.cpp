/*
 * Finds the DPI to lay a window out for, falling back from the window's own value to the system's,
 * then to the screen device's and at last to 96, with each newer user32 call looked up once and
 * kept in a function static.
 */
#include "shell/win32/dpi.h"

namespace {

template <typename Function>
Function User32Function(const char* name) {
    HMODULE user32 = GetModuleHandleA("user32.dll");
    return user32 ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name))) : nullptr;
}

}  // namespace

int SystemDpi() {
    static auto getDpiForSystem = User32Function<UINT(WINAPI*)()>("GetDpiForSystem");
    if (getDpiForSystem) return static_cast<int>(getDpiForSystem());
    HDC screen = GetDC(nullptr);
    int dpi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

int WindowDpi(HWND window) {
    static auto getDpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
    // A null window, a missing call or a returned 0 all lead to the system's DPI.
    UINT dpi = getDpiForWindow && window ? getDpiForWindow(window) : 0;
    return dpi > 0 ? static_cast<int>(dpi) : SystemDpi();
}

void LeaveDpiScalingToTheProgram(HWND dialog) {
    constexpr int kDisableAll = 1;  // DDC_DISABLE_ALL
    static auto setBehavior = User32Function<BOOL(WINAPI*)(HWND, int, int)>("SetDialogDpiChangeBehavior");
    if (setBehavior && dialog) setBehavior(dialog, kDisableAll, kDisableAll);
}
