// The MP3 reader's one reported failure: the system error of a tag it could not read.
#include <gtest/gtest.h>

#include <vector>

#include "base/system_error_text.h"
#include "readers/mp3_reader.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;

// `*readError` gets the error the reader reports, 0 for none.
bool ReadFileAsMp3(const std::string& path, std::uint32_t* readError) {
    platform::FileHandle file = platform::OpenForSharedRead(path);
    EXPECT_NE(file, nullptr);
    TuneRecord tune;
    tune.path = path;
    std::uint64_t size = 0;
    platform::GetFileSize64(file, &size);
    tune.size = static_cast<std::uint32_t>(size);
    *readError = 0;
    bool read = ReadMp3File(file, tune, readError);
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

TEST(Mp3ReaderNative, TagLargerThanTheFileIsDeclinedWithTheEndOfFileError) {
    ScratchDir dir;
    std::uint32_t error = 0;
    // The largest size a header can state: refused against the file size, nothing allocated.
    std::string path = dir.File("big.mp3");
    testing_support::WriteFileBytes(path, Header(0x0FFFFFFF) + std::string(300, '\0'));
    EXPECT_FALSE(ReadFileAsMp3(path, &error));
    EXPECT_EQ(error, 38u);
    EXPECT_EQ(SystemErrorText(error),
              "The operating system returned the following error: Reached the end of the file.\r\n");

    // One byte short of the file.
    testing_support::WriteFileBytes(path, Header(291) + std::string(290, '\0'));
    EXPECT_FALSE(ReadFileAsMp3(path, &error));
    EXPECT_EQ(error, 38u);
}

TEST(Mp3ReaderNative, ShortFilesAreDeclinedQuietly) {
    ScratchDir dir;
    std::uint32_t error = 0;
    std::string path = dir.File("short.mp3");
    // The tag is read in full, but the file is too short for the ID3v1 read.
    testing_support::WriteFileBytes(path, Header(20) + std::string(20, '\0'));
    EXPECT_FALSE(ReadFileAsMp3(path, &error));
    EXPECT_EQ(error, 0u);
    testing_support::WriteFileBytes(path, "ID3");
    EXPECT_FALSE(ReadFileAsMp3(path, &error));
    EXPECT_EQ(error, 0u);
    // A tag that fills the file exactly is read.
    testing_support::WriteFileBytes(path, Header(290) + std::string(290, '\0'));
    EXPECT_TRUE(ReadFileAsMp3(path, &error));
    EXPECT_EQ(error, 0u);
}

}  // namespace
