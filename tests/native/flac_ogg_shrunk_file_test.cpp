// The FLAC and Ogg file objects keep their operations guarded: a file that
// shrinks under an open mapping gives empty answers instead of a crash.
// (Only POSIX lets a mapped file shrink.)
#include <filesystem>
#include <gtest/gtest.h>

#include "readers/flac_reader.h"
#include "readers/ogg_reader.h"
#include "test_support.h"

namespace {

using testing_support::ScratchDir;

std::string CopyOfTestFile(const ScratchDir& dir, const char* name) {
    std::string path = dir.File(name);
    testing_support::WriteFileBytes(path, testing_support::ReadFileBytes(testing_support::TestDataDir() + "\\" + name));
    return path;
}

TEST(FlacOggShrunkFile, FlacOperationsDeclineAfterShrinking) {
    ScratchDir dir;
    std::string path = CopyOfTestFile(dir, "flac_tagged.flac");
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    FlacFile flac;
    ASSERT_TRUE(OpenFlacFile(file, &flac));
    ASSERT_EQ(FlacVendorText(flac).rfind("reference libFLAC", 0), 0u);
    std::filesystem::resize_file(dir.root / "flac_tagged.flac", 8);
    EXPECT_EQ(FlacVendorText(flac), "");
    TuneRecord record;
    EXPECT_FALSE(RunReaderGuarded([&] {
        ReadFlacTags(flac.Bytes(), flac.streamInfo, record);
        return true;
    }));
    CloseFlacFile(&flac);
    platform::CloseFile(file);
}

TEST(FlacOggShrunkFile, OggOperationsDeclineAfterShrinking) {
    ScratchDir dir;
    std::string path = CopyOfTestFile(dir, "ogg_tagged.ogg");
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    OggFile ogg;
    ASSERT_TRUE(OpenOggFile(file, &ogg));
    ASSERT_EQ(OggDuration(ogg), 2u);
    std::filesystem::resize_file(dir.root / "ogg_tagged.ogg", 8);
    EXPECT_EQ(OggVendorText(ogg), "");
    EXPECT_EQ(OggDuration(ogg), 0u);
    CloseOggFile(&ogg);
    platform::CloseFile(file);
}

}  // namespace
