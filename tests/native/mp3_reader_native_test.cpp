// The MP3 reader's one message box, seen by a recording user.
#include <gtest/gtest.h>

#include <vector>

#include "base/system_error_text.h"
#include "prompt_recorder.h"
#include "readers/mp3_reader.h"
#include "test_support.h"

namespace {

using testing_support::PromptKind;
using testing_support::PromptRecorder;
using testing_support::ScratchDir;

bool ReadFileAsMp3(const std::string& path, PromptRecorder& boxes) {
    platform::FileHandle file = platform::OpenForSharedRead(path);
    EXPECT_NE(file, nullptr);
    TuneRecord tune;
    tune.path = path;
    std::uint64_t size = 0;
    platform::GetFileSize64(file, &size);
    tune.size = static_cast<std::uint32_t>(size);
    bool read = ReadMp3File(file, tune, boxes.Prompts());
    platform::CloseFile(file);
    return read;
}

// "ID3", version 3, and a tag size as four 7-bit groups.
std::string Header(std::uint32_t tagSize) {
    std::string h = "ID3\x03";
    h += std::string(2, '\0');
    for (int shift = 21; shift >= 0; shift -= 7) h.push_back(static_cast<char>(tagSize >> shift & 0x7F));
    return h;
}

TEST(Mp3ReaderNative, TagLargerThanTheFileShowsTheErrorBox) {
    ScratchDir dir;
    PromptRecorder boxes;
    // The largest size a header can state: refused against the file size, nothing allocated.
    std::string path = dir.File("big.mp3");
    testing_support::WriteFileBytes(path, Header(0x0FFFFFFF) + std::string(300, '\0'));
    EXPECT_FALSE(ReadFileAsMp3(path, boxes));
    ASSERT_EQ(boxes.Seen().size(), 1u);
    EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::SystemError);
    EXPECT_EQ(boxes.Seen()[0].text, SystemErrorText(38));
    EXPECT_EQ(boxes.Seen()[0].text, "The operating system returned the following error: Reached the end of the file.\r\n");

    // One byte short of the file.
    testing_support::WriteFileBytes(path, Header(291) + std::string(290, '\0'));
    EXPECT_FALSE(ReadFileAsMp3(path, boxes));
    EXPECT_EQ(boxes.Seen().size(), 2u);
}

TEST(Mp3ReaderNative, ShortFilesAreDeclinedQuietly) {
    ScratchDir dir;
    PromptRecorder boxes;
    std::string path = dir.File("short.mp3");
    // The tag is read in full, but the file is too short for the ID3v1 read.
    testing_support::WriteFileBytes(path, Header(20) + std::string(20, '\0'));
    EXPECT_FALSE(ReadFileAsMp3(path, boxes));
    testing_support::WriteFileBytes(path, "ID3");
    EXPECT_FALSE(ReadFileAsMp3(path, boxes));
    // A tag that fills the file exactly is read.
    testing_support::WriteFileBytes(path, Header(290) + std::string(290, '\0'));
    EXPECT_TRUE(ReadFileAsMp3(path, boxes));
    EXPECT_TRUE(boxes.Seen().empty());
}

}  // namespace
