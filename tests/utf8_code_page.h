// The fixture of the tests of the UTF-8 code page. Natively it switches the
// seam's stand-in to UTF-8 for the test; under Wine the test program that
// carries the program's own manifest (corvinel_utf8_tests) runs in it, and
// the other one leaves these suites out.
#pragma once

#include <gtest/gtest.h>
#ifdef _WIN32
#include <windows.h>
#endif

#include <cstring>
#include <string>
#include <vector>

#include "platform/code_page.h"

// True in corvinel_tests.exe, which runs in the legacy code page: the
// suites of the UTF-8 code page are run by corvinel_utf8_tests.exe instead.
inline bool InLegacyTestProgram() {
#ifdef _WIN32
    char path[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    const char* name = "\\corvinel_tests.exe";
    return n >= std::strlen(name) && _stricmp(path + n - std::strlen(name), name) == 0;
#else
    return false;
#endif
}

class Utf8CodePage : public ::testing::Test {
protected:
    void SetUp() override {
        if (InLegacyTestProgram()) GTEST_SKIP() << "run by corvinel_utf8_tests.exe";
        platform::SetAnsiCodePageForTests(platform::kCodePageUtf8);
        ASSERT_EQ(platform::AnsiCodePage(), platform::kCodePageUtf8) << "a run in the legacy code page";
    }
    void TearDown() override { platform::SetAnsiCodePageForTests(platform::kCodePageWestern); }
};

// Fifteen names in six scripts: five folders and ten files in them or beside
// them, in Cyrillic, Japanese, Greek, emoji, Polish and Czech, and names code
// page 1252 holds. Paths relative to the music folder, in UTF-8.
struct ScriptNames {
    std::vector<std::string> folders;
    std::vector<std::string> files;
};
inline ScriptNames FifteenNames() {
    ScriptNames names;
    names.folders = {
        "\xD0\x9C\xD1\x83\xD0\xBC\xD0\xB8\xD0\xB9 \xD0\xA2\xD1\x80\xD0\xBE\xD0\xBB\xD0\xBB\xD1\x8C",  // Мумий Тролль
        "\xE5\xAE\x87\xE5\xA4\x9A\xE7\x94\xB0\xE3\x83\x92\xE3\x82\xAB\xE3\x83\xAB",  // 宇多田ヒカル
        "Dvo\xC5\x99\xC3\xA1k",                                                      // Dvořák
        "\xC5\x81\xC3\xB3\x64\xC5\xBA",                                              // Łódź
        "Caf\xC3\xA9",                                                               // Café
    };
    const std::vector<std::string>& f = names.folders;
    names.files = {
        f[0] +
            "\\\xD0\x92\xD0\xBB\xD0\xB0\xD0\xB4\xD0\xB8\xD0\xB2\xD0\xBE\xD1\x81\xD1\x82\xD0\xBE\xD0\xBA.mp3",  // Владивосток
        f[1] + "\\\xE5\x85\x89.mp3",                                                                           // 光
        "\xE9\x9B\xA8.mp3",                                                                                    // 雨
        "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1.mp3",                                // Αθήνα
        "\xCE\x95\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD\xCE\xB9\xCE\xBA\xCE\xAC.ogg",        // Ελληνικά
        "\xF0\x9F\x8E\xB5 \xF0\x9F\x8E\xB6.ogg",                                       // 🎵 🎶
        f[2] + "\\Rusalka \xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD.flac",                 // Žluťoučký
        f[3] + "\\Za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87 g\xC4\x99\xC5\x9Bl\xC4\x85.m4a",  // Zażółć gęślą
        f[4] + "\\Bj\xC3\xB6rk.mp3",                                                   // Björk
        "Se\xC3\xB1or.mp3",                                                            // Señor
    };
    return names;
}
