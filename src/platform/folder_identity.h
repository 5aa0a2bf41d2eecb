// Which folder a path reaches, whatever way it gets there (a link, a
// junction, a second mount point): the update's walk enters each folder once.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The volume and the file id on Windows, the device and the inode on POSIX.
struct FolderIdentity {
    std::uint64_t volume = 0;
    std::uint64_t index = 0;
    bool operator==(const FolderIdentity&) const = default;
};

// False (last error set) when the folder cannot be asked.
bool FolderIdentityOf(const std::string& path, FolderIdentity* identity);
}  // namespace platform
