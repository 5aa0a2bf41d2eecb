// Saving the library image when the disk fills up mid-write: the file size
// limit of the process stands in for a full disk.
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include "library/image_file.h"
#include "test_support.h"

namespace {

TEST(ImageFilePosix, DiskFullDuringSaveKeepsThePreviousImage) {
    testing_support::ScratchDir dir;
    LibraryImage small;
    small.tunes.push_back(TuneRecord{"C:\\kept.mp3", 1, 0, 1, 2, {{kTagTitle, "Kept"}}});
    ASSERT_TRUE(SaveLibraryImage(small, dir.Path()));
    std::string before = testing_support::ReadFileBytes(dir.File("Corvinel.dat"));

    LibraryImage large;
    for (int i = 0; i < 5000; ++i)
        large.tunes.push_back(TuneRecord{"C:\\Music\\tune" + std::to_string(i) + ".mp3", 1, 0, 1, 2,
                                         {{kTagTitle, "A title long enough to fill the disk"}}});

    rlimit previous;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = previous;
    limited.rlim_cur = 100 * 1024;  // some buffers are written, then the disk is full
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    bool saved = SaveLibraryImage(large, dir.Path());
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(saved);
    EXPECT_EQ(testing_support::ReadFileBytes(dir.File("Corvinel.dat")), before);
    EXPECT_FALSE(platform::FileExists(dir.File("Corvinel.dat.new")));
}

}  // namespace
