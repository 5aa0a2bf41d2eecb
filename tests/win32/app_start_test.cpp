// corvinel.exe carries the resources the entry point loads: the window title
// and class name strings, icon 104 and the version resource.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "resource.h"

namespace {

TEST(AppResources, ExecutableCarriesTitleClassIconAndVersion) {
    HMODULE exe = LoadLibraryExA(CORVINEL_EXE_PATH, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(exe, nullptr) << GetLastError();
    char text[260] = {};
    ASSERT_GT(LoadStringA(exe, IDS_WINDOW_TITLE, text, sizeof text), 0);
    EXPECT_STREQ(text, "Corvinel");
    ASSERT_GT(LoadStringA(exe, IDS_WINDOW_CLASS, text, sizeof text), 0);
    EXPECT_STREQ(text, "Corvinel_Class1000");
    EXPECT_NE(FindResourceA(exe, MAKEINTRESOURCEA(IDI_CORVINEL), MAKEINTRESOURCEA(14)), nullptr);  // RT_GROUP_ICON
    EXPECT_NE(FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24)), nullptr);             // RT_MANIFEST
    EXPECT_NE(FindResourceA(exe, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(16)), nullptr);             // RT_VERSION
    FreeLibrary(exe);
}

}  // namespace
