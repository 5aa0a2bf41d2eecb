// corvinel.exe itself: it starts, shows its main window and ends with exit
// code 0 when the window is closed.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

namespace {

struct Found {
    DWORD processId;
    HWND window;
};

BOOL CALLBACK FindMainWindow(HWND window, LPARAM param) {
    auto* found = reinterpret_cast<Found*>(param);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    char className[64] = {};
    GetClassNameA(window, className, sizeof className);
    if (pid == found->processId && std::string(className) == "Corvinel_Class1000") {
        found->window = window;
        return FALSE;
    }
    return TRUE;
}

TEST(AppStart, MainWindowOpensAndClosesWithExitCodeZero) {
    std::string command = std::string("\"") + CORVINEL_EXE_PATH + "\"";
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    ASSERT_TRUE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                               &process))
        << GetLastError();

    Found found{process.dwProcessId, nullptr};
    for (int i = 0; i < 300 && !found.window; ++i) {
        Sleep(50);
        EnumWindows(FindMainWindow, reinterpret_cast<LPARAM>(&found));
    }
    if (!found.window) TerminateProcess(process.hProcess, 1);
    ASSERT_NE(found.window, nullptr) << "no main window appeared";
    char title[64] = {};
    GetWindowTextA(found.window, title, sizeof title);
    EXPECT_STREQ(title, "Corvinel");
    EXPECT_NE(GetClassLongPtrA(found.window, GCLP_HICON), 0);

    PostMessageA(found.window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(process.hProcess, 20000), WAIT_OBJECT_0);
    DWORD exitCode = 99;
    GetExitCodeProcess(process.hProcess, &exitCode);
    EXPECT_EQ(exitCode, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace
