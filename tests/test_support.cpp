/*
 * Gives tests real folders, files and registry values to work on. Scratch folders are made and
 * removed through std::filesystem, but their paths are handed out with backslashes, the form the
 * file helpers pass on to the platform layer. On Windows the registry helper goes to the system
 * directly, so a test can tell whether a text was stored with its NUL.
 */
#include "test_support.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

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
    // Shared by all instances and atomic, so folders made within one clock tick, even on two
    // threads, still get different names.
    static std::atomic<int> counter{0};
    auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    root = parent / ("corvinel-test-" + std::to_string(stamp) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    // With an error code a failed removal does not throw, which in a destructor would end the
    // program; the folder just stays behind.
    std::filesystem::remove_all(root, ignored);
}

std::string ScratchDir::Path() const { return Backslashed(root.string()); }
std::string ScratchDir::File(const std::string& name) const { return Path() + "\\" + name; }

void WriteFileBytes(const std::string& path, const std::string& bytes) {
    platform::FileHandle file = platform::CreateForWrite(path);
    // Leaves only this function on failure; the calling test runs on.
    ASSERT_NE(file, nullptr) << path;
    EXPECT_TRUE(platform::WriteAll(file, bytes.data(), bytes.size()));
    platform::CloseFile(file);
}

std::string ReadFileBytes(const std::string& path) {
    platform::FileHandle file = platform::OpenForSharedRead(path);
    // A missing file reads as empty, which ProbedTime relies on for its fallback.
    if (!file) return {};
    std::uint64_t size = 0;
    platform::GetFileSize64(file, &size);
    std::string bytes(static_cast<std::size_t>(size), '\0');
    std::uint32_t got = 0;
    platform::ReadAt(file, 0, bytes.data(), static_cast<std::uint32_t>(size), &got);
    platform::CloseFile(file);
    bytes.resize(got);
    return bytes;
}

std::string TestDataDir() { return CORVINEL_TESTDATA_DIR; }

bool StoredRegistryValue(const std::string& subkey, const std::string& name, platform::RegType* type,
                         std::vector<std::uint8_t>* data) {
#ifndef _WIN32
    return platform::RegistryRead(subkey, name, type, data);
#else
    // The seam's ANSI query adds a NUL to a text stored without one (and
    // gives it back without): the wide query gives the units as stored.
    HKEY key;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return false;
    const std::wstring wideName(name.begin(), name.end());
    DWORD kind = 0, size = 0;
    // Without a buffer this only asks for the size in bytes.
    LONG rc = RegQueryValueExW(key, wideName.c_str(), nullptr, &kind, nullptr, &size);
    std::vector<BYTE> stored(size);
    if (rc == ERROR_SUCCESS) rc = RegQueryValueExW(key, wideName.c_str(), nullptr, &kind, stored.data(), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return false;
    stored.resize(size);
    *type = static_cast<platform::RegType>(kind);
    if (kind != REG_SZ) {
        data->assign(stored.begin(), stored.end());
        return true;
    }
    const auto* units = reinterpret_cast<const wchar_t*>(stored.data());
    const int count = static_cast<int>(size / sizeof(wchar_t));
    // The explicit count, not -1, keeps a NUL exactly when stored: "Ab" with its NUL is 6 bytes, 3
    // units, and gives 3 bytes. A count of 0 would make the call fail, so it is skipped.
    const int n = count ? WideCharToMultiByte(CP_ACP, 0, units, count, nullptr, 0, nullptr, nullptr) : 0;
    data->assign(static_cast<std::size_t>(n), 0);
    if (n) WideCharToMultiByte(CP_ACP, 0, units, count, reinterpret_cast<char*>(data->data()), n, nullptr, nullptr);
    return true;
#endif
}

}  // namespace testing_support
