// Which folder a path reaches, whatever way it gets there (a link, a
// junction, a second mount point): the update's walk enters each folder once.
// A folder is the pair of its volume and its file id on Windows (its device
// and inode on POSIX). The id comes cheaply; the volume costs a query of its
// own (about half a millisecond under Wine), so the walk asks for it only
// when two folders share an id.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

// The folder's file id (inode). False (last error set) when it cannot be asked.
bool FolderIndexOf(const std::string& path, std::uint64_t* index);
// The serial number of the folder's volume (its device).
bool FolderVolumeOf(const std::string& path, std::uint64_t* volume);

}  // namespace platform
