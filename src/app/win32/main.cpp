// Corvinel's entry point: the one AppState, the main window and the message loop.
#include <windows.h>
#include <commctrl.h>
#include <objbase.h>

#include "app/win32/main_window.h"
#include "shell/win32/app_state.h"

namespace {

// Constructed before the entry point runs and destroyed after it returns.
AppState appState;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    appState.instance = instance;
    LoadWindowTexts(appState);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
    // The folder browser needs the component system in a single-threaded apartment.
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return -2;
    if (!RegisterMainWindowClass(appState)) {
        CoUninitialize();
        return -3;
    }
    HWND window = CreateMainWindow(appState);
    if (!window) {
        CoUninitialize();
        return -4;
    }
    ShowWindow(window, showCommand);
    UpdateWindow(window);
    int code = RunMessageLoop(appState);
    CoUninitialize();
    return code;
}
