// Names and texts in every script under the code page the program gets: run
// by corvinel_utf8_tests, which carries the program's own manifest and so
// runs in UTF-8 under Wine (and Windows 10 1903 on).
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/code_page.h"
#include "utf8_code_page.h"

namespace {

TEST_F(Utf8CodePage, TheProgramsManifestGivesUtf8) {
    EXPECT_EQ(GetACP(), 65001u);
    EXPECT_EQ(platform::AnsiCodePage(), platform::kCodePageUtf8);
    // What an image of an earlier version was written in.
    EXPECT_EQ(platform::LegacyAnsiCodePage(), 1252u);
}

}  // namespace
