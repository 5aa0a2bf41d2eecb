// Free space on POSIX.
#include <sys/statvfs.h>

#include <cerrno>

#include "platform/disk_space.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Answers how much room a folder's file system has by asking statvfs, unless a test has set a
// fixed figure, which then stands for every folder until a null pointer lifts it.
bool overridden = false;
DiskSpace overriddenSpace;

}  // namespace

void SetDiskSpaceForTests(const DiskSpace* space) {
    overridden = space != nullptr;
    if (space) overriddenSpace = *space;
}

bool DiskSpaceOf(const std::string& folder, DiskSpace* space) {
    if (overridden) {
        *space = overriddenSpace;
        return true;
    }
    std::string native = folder;
    for (char& c : native)
        if (c == '\\') c = '/';
    struct statvfs st;
    if (::statvfs(native.c_str(), &st) != 0) {
        SetLastError(errno == ENOENT ? kErrorPathNotFound : kErrorGenFailure);
        return false;
    }
    // f_bavail counts the blocks an unprivileged process may use, in units of f_frsize: 1,000
    // blocks of 4,096 bytes give 4,096,000.
    space->freeBytes = static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
    space->clusterBytes = static_cast<std::uint32_t>(st.f_frsize);
    return true;
}

}  // namespace platform
