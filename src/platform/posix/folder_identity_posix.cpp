// Folder identity on POSIX.
#include <sys/stat.h>

#include <cerrno>

#include "platform/folder_identity.h"
#include "platform/platform.h"

namespace platform {

bool FolderIdentityOf(const std::string& path, FolderIdentity* identity) {
    std::string native = path;
    for (char& c : native)
        if (c == '\\') c = '/';
    struct stat st;
    if (::stat(native.c_str(), &st) != 0) {
        SetLastError(errno == ENAMETOOLONG ? kErrorFilenameTooLong : kErrorPathNotFound);
        return false;
    }
    identity->volume = static_cast<std::uint64_t>(st.st_dev);
    identity->index = static_cast<std::uint64_t>(st.st_ino);
    return true;
}

}  // namespace platform
