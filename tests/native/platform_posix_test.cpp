// POSIX-only behaviour of the seam: hidden and system files, faults on a
// mapped file that shrinks.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "readers/reader_framework.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;

TEST(PlatformPosix, HiddenAndSystemAttributes) {
    ScratchDir dir;
    testing_support::WriteFileBytes(dir.File(".hidden.mp3"), "x");
    ASSERT_EQ(::mkfifo((dir.root / "pipe").c_str(), 0600), 0);
    std::vector<platform::DirEntry> entries;
    ASSERT_TRUE(platform::ListDirectory(dir.Path() + "\\*.*", &entries));
    for (const auto& e : entries) {
        if (e.name == ".hidden.mp3") {
            EXPECT_EQ(e.attributes & platform::kAttrHidden, platform::kAttrHidden);
        } else if (e.name == "pipe") {
            EXPECT_EQ(e.attributes & platform::kAttrSystem, platform::kAttrSystem);
        } else {
            EXPECT_NE(e.attributes & platform::kAttrDirectory, 0u) << e.name;  // "." and ".."
        }
    }
    EXPECT_EQ(entries.size(), 4u);
}

TEST(PlatformPosix, ShrunkMappedFileMakesTheReaderDecline) {
    ScratchDir dir;
    std::string path = dir.File("shrinks.flac");
    testing_support::WriteFileBytes(path, std::string(3 * 65536, 'x'));
    platform::FileHandle file = platform::OpenForSharedRead(path);
    MappedAudioFile mapped;
    ASSERT_TRUE(mapped.Open(file, 0));
    ASSERT_EQ(::truncate((dir.root / "shrinks.flac").c_str(), 10), 0);
    volatile std::uint8_t sink = 0;
    bool recognised = RunReaderGuarded([&] {
        for (std::size_t i = 0; i < mapped.size(); i += 4096) sink = sink + mapped.data()[i];
        return true;
    });
    EXPECT_FALSE(recognised);
    EXPECT_TRUE(RunReaderGuarded([] { return true; }));  // the guard is usable again
    mapped.Close();
    platform::CloseFile(file);
}

}  // namespace
