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
    // A FIFO is neither a regular file nor a directory, which is the kind of entry this test
    // expects to carry the system attribute.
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
    // The two entries made here plus "." and "..". Without this count the loop would also pass if
    // ".hidden.mp3" or "pipe" were left out of the listing, since its checks run just for names
    // that turn up.
    EXPECT_EQ(entries.size(), 4u);
}

}  // namespace
