/*
 * Gives tests self-deleting scratch folders and whole-file reads and writes that go through the
 * platform layer. File names are joined to the folder with a backslash in both builds, so a POSIX
 * path may mix both separators until the platform layer converts it.
 */
#include "test_support.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

namespace testing_support {

namespace {
std::string Backslashed(std::string s) {
#ifndef _WIN32
    return s;  // the POSIX seam turns backslashes into slashes anyway
#else
    for (char& c : s)
        if (c == '/') c = '\\';
    return s;
#endif
}
}  // namespace

ScratchDir::ScratchDir() : ScratchDir(std::filesystem::temp_directory_path()) {}

ScratchDir::ScratchDir(const std::filesystem::path& parent) {
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    // The clock value tells separate runs apart; the counter tells apart folders made by one
    // process within the same clock tick.
    root = parent / ("corvinel-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}

std::string ScratchDir::Path() const { return Backslashed(root.string()); }
std::string ScratchDir::File(const std::string& name) const { return Path() + "\\" + name; }

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    platform::FileHandle file = platform::CreateForWrite(path);
    // On failure ASSERT_NE leaves only this helper, so the calling test carries on after the
    // recorded failure.
    ASSERT_NE(file, nullptr) << path;
    EXPECT_TRUE(platform::WriteAll(file, bytes.data(), bytes.size()));
    platform::CloseFile(file);
}

std::string ReadFileBytes(const std::string& path) {
    platform::FileHandle file = platform::OpenForSharedRead(path);
    if (!file) return {};
    std::uint64_t size = 0;
    platform::GetFileSize64(file, &size);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::uint32_t got = 0;
    platform::ReadAt(file, 0, bytes.data(), static_cast<std::uint32_t>(size), &got);
    platform::CloseFile(file);
    // Trims to the bytes really read. A missing file and an empty one both give an empty string.
    bytes.resize(got);
    return bytes;
}

std::string TestDataDir() { return CORVINEL_TESTDATA_DIR; }

}  // namespace testing_support
