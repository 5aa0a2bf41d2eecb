// Folder identity on POSIX.
#include <sys/stat.h>

#include <cerrno>

#include "platform/folder_identity.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Tells folders apart by number: the path gets forward slashes and goes to stat, and the inode or
// the device number comes back. An inode is unique only within its device, so comparing folders
// across volumes needs both numbers.
bool Stat(const std::string& path, struct stat* st) {
    std::string native = path;
    for (char& c : native)
        if (c == '\\') c = '/';
    if (::stat(native.c_str(), st) == 0) return true;
    SetLastError(errno == ENAMETOOLONG ? kErrorFilenameTooLong : kErrorPathNotFound);
    return false;
}

}  // namespace

bool FolderIndexOf(const std::string& path, std::uint64_t* index) {
    struct stat st;
    if (!Stat(path, &st)) return false;
    *index = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

bool FolderVolumeOf(const std::string& path, std::uint64_t* volume) {
    struct stat st;
    if (!Stat(path, &st)) return false;
    *volume = static_cast<std::uint64_t>(st.st_dev);
    return true;
}

}  // namespace platform
