// The paths the Windows seam hands the wide calls: the long form exactly
// where the short form would alter or refuse a name, and the names kept as
// they are in it.
#include <gtest/gtest.h>

#include "platform/win32/wide_path.h"

namespace {

TEST(WidePathWin32, TheLongFormWhereTheShortFormWouldAlterAName) {
    const struct {
        const char* path;
        const wchar_t* wide;
    } cases[] = {
        {"C:\\Music\\a.mp3", L"C:\\Music\\a.mp3"},
        {"C:\\Music\\R.E.M.\\Losing.mp3", L"\\\\?\\C:\\Music\\R.E.M.\\Losing.mp3"},
        {"C:\\Music\\Takk...\\*.*", L"\\\\?\\C:\\Music\\Takk...\\*.*"},
        {"C:\\Music\\Space \\a.mp3", L"\\\\?\\C:\\Music\\Space \\a.mp3"},
        {"C:\\Music\\a.mp3 ", L"\\\\?\\C:\\Music\\a.mp3 "},
        // Device names, with any extension and letter case, spaces before the extension.
        {"C:\\Music\\CON\\aux.mp3", L"\\\\?\\C:\\Music\\CON\\aux.mp3"},
        {"C:\\Music\\nul.mp3", L"\\\\?\\C:\\Music\\nul.mp3"},
        {"C:\\Music\\Com1.tar.gz", L"\\\\?\\C:\\Music\\Com1.tar.gz"},
        {"C:\\Music\\lpt9", L"\\\\?\\C:\\Music\\lpt9"},
        {"C:\\Music\\prn .mp3", L"\\\\?\\C:\\Music\\prn .mp3"},
        {"C:\\Music\\conout$", L"\\\\?\\C:\\Music\\conout$"},
        // Names that only resemble them.
        {"C:\\Music\\CONSOLE.mp3", L"C:\\Music\\CONSOLE.mp3"},
        {"C:\\Music\\COM10.mp3", L"C:\\Music\\COM10.mp3"},
        {"C:\\Music\\.hidden", L"C:\\Music\\.hidden"},
        {"C:\\Music\\..\\x.mp3", L"C:\\Music\\..\\x.mp3"},
        // Made full by hand: "." and ".." gone, forward slashes turned, doubled ones single.
        {"C:/Music/./CON/../R.E.M./a.mp3", L"\\\\?\\C:\\Music\\R.E.M.\\a.mp3"},
        {"C:\\Music\\\\nul\\", L"\\\\?\\C:\\Music\\nul\\"},
        {"\\\\server\\share\\Takk...\\a.mp3", L"\\\\?\\UNC\\server\\share\\Takk...\\a.mp3"},
        // Already in a form the system takes literally.
        {"\\\\?\\C:\\Music\\nul.mp3", L"\\\\?\\C:\\Music\\nul.mp3"},
        {"\\\\.\\COM1", L"\\\\.\\COM1"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::WidePath(c.path), c.wide) << c.path;
}

TEST(WidePathWin32, ARelativePathIsMadeFullAgainstTheCurrentFolderKeepingItsNames) {
    wchar_t current[MAX_PATH];
    const DWORD n = GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_GT(n, 2u);
    std::wstring folder(current, n);
    if (folder.back() == L'\\') folder.pop_back();
    EXPECT_EQ(platform::WidePath("R.E.M.\\a.mp3"), L"\\\\?\\" + folder + L"\\R.E.M.\\a.mp3");
    EXPECT_EQ(platform::WidePath("\\nul.mp3"), L"\\\\?\\" + folder.substr(0, 2) + L"\\nul.mp3");
    const std::string longName(300, 'x');
    EXPECT_EQ(platform::WidePath(longName), L"\\\\?\\" + folder + L"\\" + std::wstring(300, L'x'));
}

}  // namespace
