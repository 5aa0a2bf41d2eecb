// The fixture of the tests of the UTF-8 code page. Natively it switches the
// seam's stand-in to UTF-8 for the test; under Wine the test program that
// carries the program's own manifest (corvinel_utf8_tests) runs in it, and
// the other one leaves these suites out.
#pragma once

#include <gtest/gtest.h>

#include "platform/code_page.h"

class Utf8CodePage : public ::testing::Test {
protected:
    void SetUp() override {
        platform::SetAnsiCodePageForTests(platform::kCodePageUtf8);
        ASSERT_EQ(platform::AnsiCodePage(), platform::kCodePageUtf8) << "a run in the legacy code page";
    }
    void TearDown() override { platform::SetAnsiCodePageForTests(platform::kCodePageWestern); }
};
