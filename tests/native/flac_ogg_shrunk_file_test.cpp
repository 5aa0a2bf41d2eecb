// Queries on an open FLAC or Ogg file, run as their callers run them: a file
// that shrinks under an open file object gives empty answers instead of a
// crash. (Only POSIX lets an open file shrink.)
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

// The FLAC file object reads its blocks when a query first needs them: a
// comment block lying past the first read (here behind 8 KB of padding)
// that is gone by the time it is needed gives the fallback answers.
TEST(FlacOggShrunkFile, FlacOperationsDeclineAfterShrinking) {
    ScratchDir dir;
    std::string bytes = testing_support::ReadFileBytes(testing_support::TestDataDir() + "\\flac_tagged.flac");
    ASSERT_EQ(bytes.substr(0, 5), std::string("fLaC\0", 5));  // STREAMINFO first, not the last block
    const std::size_t padding = 8192;
    bytes.insert(42, std::string{'\x01', '\x00', '\x20', '\x00'} + std::string(padding, '\0'));
    const std::string path = dir.File("padded.flac");
    testing_support::WriteFileBytes(path, bytes);
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    for (bool shrink : {false, true}) {
        SCOPED_TRACE(shrink ? "shrunk after opening" : "whole");
        FlacFile flac;
        ASSERT_TRUE(OpenFlacFile(flac, file));
        if (shrink) std::filesystem::resize_file(dir.root / "padded.flac", 6000);
        const std::string vendor = QueryOrFallback(std::string(), [&] { return FlacVendorText(flac); });
        EXPECT_EQ(vendor.rfind("reference libFLAC", 0) == 0, !shrink) << vendor;
        TuneRecord record;
        record.path = path;
        EXPECT_EQ(QueryOrFallback(false, [&] {
                      flac::ReadTags(flac.bytes, flac.streamInfo, record);
                      return true;
                  }),
                  !shrink);
        if (!shrink) {
            EXPECT_EQ(record.Tag(kTagArtist), "Alpha");
        }
        CloseFlacFile(flac);
    }
    platform::CloseFile(file);
}

TEST(FlacOggShrunkFile, OggOperationsDeclineAfterShrinking) {
    ScratchDir dir;
    std::string path = CopyOfTestFile(dir, "ogg_tagged.ogg");
    platform::FileHandle file = platform::OpenForSharedRead(path);
    ASSERT_NE(file, nullptr);
    OggFile ogg;
    ASSERT_TRUE(OpenOggFile(ogg, file));
    ASSERT_EQ(OggDuration(ogg), 2u);
    std::filesystem::resize_file(dir.root / "ogg_tagged.ogg", 8);
    EXPECT_EQ(OggVendorText(ogg), "");
    EXPECT_EQ(OggDuration(ogg), 0u);
    CloseOggFile(ogg);
    platform::CloseFile(file);
}

}  // namespace
