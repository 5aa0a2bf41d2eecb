// Which folder a path reaches, whatever way it gets there (a link, a
// junction, a second mount point), and how long a path the system opens:
// the update's walk enters each folder once and skips what it cannot open.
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

// Whether the system cannot open a path this long. Windows counts UTF-16
// units, as its own limit does (the long-path form holds 32,767 of them);
// POSIX counts the bytes of PATH_MAX.
bool PathTooLong(const std::string& path);

// The characters of an ANSI text as Windows counts them (UTF-16 units): a
// path's length for the limits the user is told of.
std::size_t PathCharacters(const std::string& path);

}  // namespace platform
