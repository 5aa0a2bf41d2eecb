// The error box and the seam's Windows-only behaviour, under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include "message_box_hook.h"
#include "readers/reader_framework.h"
#include "shell/win32/error_box.h"
#include "test_support.h"

namespace {

// The code is planted as the thread's last error, so the box's text and the return value both have
// to come from there. No call that could change the last error may slip in between.
TEST(ErrorBoxWin32, ShowsTheSystemTextForCodeTwo) {
    testing_support::MessageBoxHook hook(IDOK);
    ::SetLastError(ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(ShowSystemError(nullptr), 2u);
    ASSERT_EQ(hook.Seen().size(), 1u);
    EXPECT_EQ(hook.Seen()[0].caption, "Corvinel Error");
    char system[256];
    // The expected text is asked of the system, not written out, because its wording varies with
    // language and between Windows and Wine. No arguments are passed, so inserts must be ignored.
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, 2, 0, system, 256, nullptr);
    EXPECT_EQ(hook.Seen()[0].text, std::string("The operating system returned the following error: ") + system);
}

// Bit 29 (0x20000000) is set in 0x2000FEDC. Windows keeps that bit for application-defined codes,
// so the system has no message for it.
TEST(ErrorBoxWin32, ShowsTheFallbackForAnUnknownCode) {
    testing_support::MessageBoxHook hook(IDOK);
    ::SetLastError(0x2000FEDC);
    EXPECT_EQ(ShowSystemError(nullptr), 0x2000FEDCu);
    ASSERT_EQ(hook.Seen().size(), 1u);
    EXPECT_EQ(hook.Seen()[0].text,
              "The operating system returned the following error: 0x2000FEDC (message string not found)");
}

TEST(PlatformWin32, HiddenAndSystemAttributesAreListed) {
    testing_support::ScratchDir dir;
    testing_support::WriteFileBytes(dir.File("hidden.mp3"), "x");
    testing_support::WriteFileBytes(dir.File("system.mp3"), "x");
    ASSERT_TRUE(SetFileAttributesA(dir.File("hidden.mp3").c_str(), FILE_ATTRIBUTE_HIDDEN));
    ASSERT_TRUE(SetFileAttributesA(dir.File("system.mp3").c_str(), FILE_ATTRIBUTE_SYSTEM));
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(dir.Path() + "\\*.*", &entries));
    int seen = 0;
    for (const auto& e : entries) {
        if (e.name == "hidden.mp3") {
            EXPECT_TRUE(e.attributes & platform::kAttrHidden);
            ++seen;
        } else if (e.name == "system.mp3") {
            EXPECT_TRUE(e.attributes & platform::kAttrSystem);
            ++seen;
        }
    }
    // The loop checks only entries that were listed; the count fails the test if either file was
    // left out.
    EXPECT_EQ(seen, 2);
    SetFileAttributesA(dir.File("hidden.mp3").c_str(), FILE_ATTRIBUTE_NORMAL);
    SetFileAttributesA(dir.File("system.mp3").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(PlatformWin32, ExecutableDirectoryHoldsTheTestProgram) {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string expected(path);
    // Cuts at the last backslash and drops it too: "C:\build\tests.exe" becomes "C:\build".
    expected.resize(expected.find_last_of('\\'));
    EXPECT_EQ(platform::ExecutableDirectory(), expected);
}

}  // namespace
