// FileBytes: the positioned reads behind the FLAC, WMA and MP4 readers, on a
// real file whose stated size may be more than it holds (as when the file
// shrinks between its size and the reads).
#include "readers/file_bytes.h"

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"

namespace {

// Copies the bytes into a string, so that they can be compared with a substring of the content and
// printed.
std::string Text(std::span<const std::uint8_t> bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(FileBytes, ReadsWhatIsAskedOrThrows) {
    testing_support::ScratchDir dir;
    std::string content;
    // Digits in a running order, at least three chunks long, so a read can lie wholly past the
    // first chunk.
    for (int i = 0; content.size() < 3 * FileBytes::kChunk; ++i) content += std::to_string(i % 10);
    const std::string path = dir.File("bytes.bin");
    testing_support::WriteFileBytes(path, content);
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    const std::size_t n = content.size(), chunk = FileBytes::kChunk;
    // A read is allowed if it ends within the stated size and the file really has the bytes. With
    // 100 bytes stated, 90 + 10 fits and 90 + 11 does not, although the file goes on. With n + 100
    // stated, 20 bytes from n - 10 pass the first test and fail at the file.
    const struct {
        const char* what;
        std::size_t statedSize;
        std::size_t offset, count;
        bool readable;
    } cases[] = {
        {"inside the first chunk", n, 10, 20, true},
        {"across the end of the first chunk", n, chunk - 5, 10, true},
        {"far past the first chunk", n, 2 * chunk + 7, 100, true},
        {"the last byte", n, n - 1, 1, true},
        {"nothing at the end", n, n, 0, true},
        {"past the stated size", n, n - 1, 2, false},
        {"a count far beyond the file", n, 0, static_cast<std::size_t>(-1), false},
        {"the file holds less than stated", n + 100, n - 10, 20, false},
        {"but what it holds is there", n + 100, n - 10, 10, true},
        {"a file stated shorter than the first chunk", 100, 90, 10, true},
        {"ends where stated", 100, 90, 11, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new object for each row, so the first pass starts with nothing kept from another
        // stated size.
        FileBytes bytes;
        bytes.Open(file, static_cast<std::uint32_t>(c.statedSize));
        ASSERT_EQ(bytes.size(), c.statedSize);
        for (int pass = 0; pass < 2; ++pass) {  // the second from what the first kept
            if (c.readable)
                EXPECT_EQ(Text(bytes.At(c.offset, c.count)), content.substr(c.offset, c.count));
            else
                EXPECT_THROW(bytes.At(c.offset, c.count), UnreadableBytes);
        }
    }
    FileBytes shortened;
    shortened.Open(file, static_cast<std::uint32_t>(n));
    // Lowers the size after opening: 45 + 10 is past 50 and is refused, though the file has these
    // bytes.
    shortened.Shorten(50);
    EXPECT_EQ(shortened.size(), 50u);
    EXPECT_THROW(shortened.At(45, 10), UnreadableBytes);
    platform::CloseFile(file);

    // Bytes in memory: views into them, nothing read.
    const std::span<const std::uint8_t> span(reinterpret_cast<const std::uint8_t*>(content.data()), 30);
    const FileBytes given(span);
    // Equal addresses prove that no copy was made.
    EXPECT_EQ(given.At(5, 10).data(), span.data() + 5);
    EXPECT_THROW(given.At(25, 10), UnreadableBytes);
    // The exception thrown inside the callback becomes the fallback value given first.
    EXPECT_EQ(QueryOrFallback(std::string("none"), [&] { return Text(given.At(25, 10)); }), "none");
}

}  // namespace
