// Helpers for tests of both builds: scratch folders and files, test data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace testing_support {

// A fresh folder under the system's temporary folder (or under `parent`),
// removed with its contents on destruction.
struct ScratchDir {
    std::filesystem::path root;
    ScratchDir();
    explicit ScratchDir(const std::filesystem::path& parent);
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // The folder as Corvinel spells paths: backslash separators.
    std::string Path() const;
    // Path() + "\" + name.
    std::string File(const std::string& name) const;
};

// Writes the bytes to the file, replacing it; fails the test if it cannot.
void WriteFileBytes(const std::string& path, const std::string& bytes);
std::string ReadFileBytes(const std::string& path);

// The folder where the test-data generators put their files (set by CMake).
std::string TestDataDir();

// A registry value as the system stores it, a text's terminating NUL
// included when it has one (the seam's reading drops it on Windows).
bool StoredRegistryValue(const std::string& subkey, const std::string& name, platform::RegType* type,
                         std::vector<std::uint8_t>* data);

}  // namespace testing_support
