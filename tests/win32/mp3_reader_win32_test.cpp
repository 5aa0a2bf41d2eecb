// The MP3 reader's one reported failure, shown by the shell as the real box
// under Wine: once per file, though the dispatch tries a ".mp3" twice, and
// naming the file.
#include <windows.h>

#include <gtest/gtest.h>

#include "message_box_hook.h"
#include "shell/win32/error_box.h"
#include "test_support.h"
#include "ui/win32/file_recogniser.h"

namespace {

TEST(Mp3ReaderWin32, TagLargerThanTheFileShowsTheErrorBoxOnce) {
    testing_support::ScratchDir dir;
    std::string path = dir.File("big.mp3");
    // Version 3 header whose tag size (0x0FFFFFFF) is far beyond the file.
    testing_support::WriteFileBytes(path, std::string("ID3\x03\0\0\x7F\x7F\x7F\x7F", 10) + std::string(300, '\0'));
    testing_support::MessageBoxHook hook(IDOK);
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    TuneRecord tune;
    tune.path = path;
    tune.size = 310;
    EXPECT_FALSE(FileRecogniser(nullptr, {})(file, tune));
    platform::CloseFile(file);
    ASSERT_EQ(hook.Seen().size(), 1u);
    EXPECT_EQ(hook.Seen()[0].caption, "Corvinel Error");
    char system[256];
    FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, ERROR_HANDLE_EOF, 0, system,
                   256, nullptr);
    // The system's text as it is, then a line naming the file.
    EXPECT_EQ(hook.Seen()[0].text,
              std::string("The operating system returned the following error: ") + system + "File: " + path);
}

}  // namespace
