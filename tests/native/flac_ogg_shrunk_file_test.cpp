// Queries on an open FLAC or Ogg file, run under GuardedQuery as their
// callers run them: a file that shrinks under an open mapping gives empty
// answers instead of a crash. (Only POSIX lets a mapped file shrink.)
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
    ASSERT_TRUE(OpenFlacFile(flac, file));
    auto vendor = [&] { return GuardedQuery(std::string(), [&] { return FlacVendorText(flac); }); };
    ASSERT_EQ(vendor().rfind("reference libFLAC", 0), 0u);
    std::filesystem::resize_file(dir.root / "flac_tagged.flac", 8);
    EXPECT_EQ(vendor(), "");
    TuneRecord record;
    EXPECT_FALSE(GuardedQuery(false, [&] {
        flac::ReadTags(flac.Bytes(), flac.streamInfo, record);
        return true;
    }));
    CloseFlacFile(flac);
    platform::CloseFile(file);
}

TEST(FlacOggShrunkFile, OggOperationsDeclineAfterShrinking) {
    ScratchDir dir;
    std::string path = CopyOfTestFile(dir, "ogg_tagged.ogg");
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    OggFile ogg;
    ASSERT_TRUE(OpenOggFile(ogg, file));
    auto duration = [&] { return GuardedQuery(std::uint32_t{0}, [&] { return OggDuration(ogg); }); };
    ASSERT_EQ(duration(), 2u);
    std::filesystem::resize_file(dir.root / "ogg_tagged.ogg", 8);
    EXPECT_EQ(GuardedQuery(std::string(), [&] { return OggVendorText(ogg); }), "");
    EXPECT_EQ(duration(), 0u);
    CloseOggFile(ogg);
    platform::CloseFile(file);
}

}  // namespace
