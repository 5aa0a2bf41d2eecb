// The platform seam, the same expectations on both sides.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/system_error_text.h"
#include "platform/code_page.h"
#include "platform/platform.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;
using testing_support::WriteFileBytes;

TEST(Platform, ReadsAFile) {
    ScratchDir dir;
    std::string path = dir.File("data.bin");
    WriteFileBytes(path, "0123456789");

    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    std::uint64_t size = 0;
    ASSERT_TRUE(platform::GetFileSize64(file, &size));
    EXPECT_EQ(size, 10u);

    char buffer[8] = {};
    std::uint32_t got = 0;
    // Starting at offset 7 of ten bytes leaves three, so asking for eight still succeeds and sets
    // got to 3. Running into the end is not a failure, and callers must go by got rather than by
    // the size they asked for.
    ASSERT_TRUE(platform::ReadAt(file, 7, buffer, 8, &got));
    EXPECT_EQ(std::string(buffer, got), "789");  // short read at the end

    platform::CloseFile(file);
}

TEST(Platform, MissingFileSetsErrorTwo) {
    ScratchDir dir;
    EXPECT_EQ(platform::OpenForSharedRead(dir.File("absent.mp3")), nullptr);
    // The error is read straight after the failed open, because another platform call in between
    // could replace it.
    EXPECT_EQ(platform::LastError(), 2u);
}

TEST(Platform, ListsADirectoryWithAttributes) {
    ScratchDir dir;
    WriteFileBytes(dir.File("a.mp3"), "x");
    ASSERT_TRUE(platform::CreateDirectoryAt(dir.File("sub")));
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(dir.Path() + "\\*.*", &entries));
    // Entries are looked up by exact name, so the test does not depend on the order in which the
    // directory is listed.
    auto find = [&](const char* name) {
        return std::find_if(entries.begin(), entries.end(), [&](auto& e) { return e.name == name; });
    };
    // An assertion that ends the test here keeps the next line from dereferencing end().
    ASSERT_NE(find("a.mp3"), entries.end());
    EXPECT_EQ(find("a.mp3")->attributes & platform::kAttrDirectory, 0u);
    ASSERT_NE(find("sub"), entries.end());
    EXPECT_NE(find("sub")->attributes & platform::kAttrDirectory, 0u);
    // A directory that does not exist is a failure, not a successful listing with no entries.
    EXPECT_FALSE(platform::ListDirectory(dir.File("absent") + "\\*.*", &entries));
}

TEST(Platform, MoveReplaceOverwritesAndCreates) {
    ScratchDir dir;
    WriteFileBytes(dir.File("new"), "new");
    ASSERT_TRUE(platform::MoveReplace(dir.File("new"), dir.File("target")));  // no target yet
    WriteFileBytes(dir.File("newer"), "newer");
    ASSERT_TRUE(platform::MoveReplace(dir.File("newer"), dir.File("target")));
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("target")), "newer");
    EXPECT_FALSE(platform::FileExists(dir.File("newer")));
}

TEST(Platform, RegistryKeepsTypesAndBytes) {
    const std::string key = "SOFTWARE\\Pellucant\\CorvinelTest";
    // Clears what an interrupted run may have left. The result is not checked, since normally
    // there is no key to delete.
    platform::RegistryDeleteTree(key);
    // The zero bytes matter: a round trip that treated the data as text would cut it short.
    const std::uint8_t eight[8] = {0x00, 0x00, 0x40, 0x06, 0, 0, 0, 0};
    ASSERT_TRUE(platform::RegistryWrite(key, "MaxSize", platform::RegType::Binary, eight, 8));
    ASSERT_TRUE(platform::RegistryWrite(key, "Name", platform::RegType::String, "abc", 3));
    platform::RegType type;
    std::vector<std::uint8_t> data;
    ASSERT_TRUE(platform::RegistryRead(key, "MaxSize", &type, &data));
    EXPECT_EQ(type, platform::RegType::Binary);
    EXPECT_EQ(data, std::vector<std::uint8_t>(eight, eight + 8));
    ASSERT_TRUE(platform::RegistryRead(key, "Name", &type, &data));
    EXPECT_EQ(type, platform::RegType::String);
    EXPECT_EQ(std::string(data.begin(), data.end()), "abc");  // stored without a terminating NUL
    EXPECT_FALSE(platform::RegistryRead(key, "Absent", &type, &data));
    EXPECT_EQ(platform::LastError(), 2u);
    // This removes the test's key as well as checking the delete; the read after it shows that the
    // values went with the key.
    EXPECT_TRUE(platform::RegistryDeleteTree(key));
    EXPECT_FALSE(platform::RegistryRead(key, "Name", &type, &data));
}

TEST(Platform, WideToAnsiUsesCodePage1252) {
    // 'A' and U+00E9 keep their values, U+20AC becomes 0x80, and U+4E2D has no place in the code
    // page and turns into '?'.
    const char16_t text[] = {u'A', 0x00E9, 0x20AC, 0x4E2D};
    EXPECT_EQ(platform::WideToAnsi(text, 4), std::string("A\xE9\x80?"));
}

// Without look-alikes: what 1252 lacks is '?' on both sides (Windows would
// otherwise make U+0100 'A', U+2212 '-' and U+FF21 'A').
TEST(Platform, WideToAnsiStrictHasNoLookAlikes) {
    // The first five have no exact counterpart and give the five question marks; the last three
    // do, and become E9, 80 and 92.
    const char16_t text[] = {0x0100, 0x0141, 0x2212, 0xFF21, 0xFFFD, 0x00E9, 0x20AC, 0x2019};
    EXPECT_EQ(platform::WideToAnsiStrict(text, 8), std::string("?????\xE9\x80\x92"));
}

TEST(Platform, ClockAndTicksMove) {
    // 2020-01-01 as a FILETIME count; the clock is later than that.
    EXPECT_GT(platform::SystemTimeAsFileTime(), 132223104000000000ULL);
    std::uint32_t a = platform::TickCount();
    // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is 0x20
    // ticks. Two equal readings pass too.
    EXPECT_LT(platform::TickCount() - a, 10000u);
}

TEST(ErrorBox, TextForKnownAndUnknownCodes) {
    std::string known = SystemErrorText(2);
    const std::string intro = "The operating system returned the following error: ";
    ASSERT_EQ(known.compare(0, intro.size(), intro), 0);
    std::string system;
    // The expected text is fetched from the system instead of being spelled out, so the test holds
    // in whatever language Windows reports its errors.
    ASSERT_TRUE(platform::SystemErrorMessage(2, 256, &system));
    EXPECT_EQ(known, intro + system);
    // A code the system has no message for is shown in hexadecimal after the same introduction.
    EXPECT_EQ(SystemErrorText(0x2000FEDC), intro + "0x2000FEDC (message string not found)");
}

}  // namespace
