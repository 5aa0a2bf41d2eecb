// Text helpers, defaults and the start-of-file read shared by the audio
// readers.
#include "readers/reader_framework.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// Takes ints, so that values above 127 and NULs can be listed without a narrowing error; the
// string counts its bytes, and a NUL inside it does not end it.
std::string Bytes(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

TEST(ReaderFramework, TrimField) {
    // Only the ends are trimmed: "AB\0C\0\0" loses its two last NULs and keeps the one between B
    // and C.
    const std::pair<std::string, std::string> cases[] = {
        {std::string(30, '\0'), ""},
        {std::string("  Abba  ") + std::string(22, '\0'), "Abba"},
        {Bytes({'A', 'B', 0, 'C', 0, 0}), Bytes({'A', 'B', 0, 'C'})},
        {"\t\r\n\v\fx\f", "x"},
        {"", ""},
        {Bytes({0xA0, 'x', 0xA0}), Bytes({0xA0, 'x', 0xA0})},  // high bytes are not white space
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TrimField(in), out);
}

TEST(ReaderFramework, TrimSpaces) {
    EXPECT_EQ(TrimSpaces("  Rock  "), "Rock");
    EXPECT_EQ(TrimSpaces("     "), "");
    EXPECT_EQ(TrimSpaces(Bytes({0, ' ', 'a', ' ', 0})), Bytes({0, ' ', 'a', ' ', 0}));  // NUL is kept
}

TEST(ReaderFramework, TitleFromPath) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\Music\\01. Intro.mp3", "01"},
        {"C:\\Music\\Song", "Song"},
        {"C:\\Music\\.mp3", ""},
        {"song.name.flac", "song"},
        {"C:\\My.Music\\song.flac", "song"},
    };
    for (auto [path, title] : cases) EXPECT_EQ(TitleFromPath(path), title) << path;
}

// The genre is filed before the defaults run, so "Rock" has to win over the default. The path has
// nothing before its extension, so the title is filed but empty, which differs from no title at
// all.
TEST(ReaderFramework, DefaultsOnlyFillWhatIsMissing) {
    TuneRecord tune;
    tune.path = "C:\\Music\\.mp3";
    FileTag(tune.tags, kTagGenre, "Rock");
    FileDefaultTitleAndGenre(tune);
    EXPECT_EQ(*tune.Genre(), "Rock");
    // An ASSERT, because reading the value of an empty optional on the next line would be
    // undefined.
    ASSERT_TRUE(tune.Title().has_value());
    EXPECT_EQ(*tune.Title(), "");
}

TEST(ReaderFramework, ReadFileStartWantsEveryByte) {
    testing_support::ScratchDir dir;
    testing_support::WriteFileBytes(dir.File("f.bin"), "fLaC and more");
    platform::FileHandle file = platform::OpenForSharedRead(dir.File("f.bin"));
    ASSERT_NE(file, nullptr);
    std::uint8_t start[4];
    EXPECT_TRUE(ReadFileStart(file, start, sizeof start));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(start), 4), "fLaC");
    // The file holds 13 bytes, so 14 cannot be filled and a partial read has to count as a
    // failure.
    std::uint8_t more[14];
    EXPECT_FALSE(ReadFileStart(file, more, sizeof more));  // one byte past the end
    platform::CloseFile(file);
}

}  // namespace
