// Folder identity and path length on POSIX.
#include "platform/folder_identity.h"

#include <cerrno>
#include <climits>
#include <sys/stat.h>

#include "platform/code_page.h"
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

bool PathTooLong(const std::string& path) { return path.size() > PATH_MAX - 1; }

std::size_t PathCharacters(const std::string& path) {
    // UTF-8 under the UTF-8 code page: every lead byte starts a character, and
    // four-byte ones take two units as in UTF-16. Elsewhere a byte a character.
    if (AnsiCodePage() != kCodePageUtf8) return path.size();
    std::size_t units = 0;
    for (unsigned char c : path) {
        if ((c & 0xC0) != 0x80) ++units;
        if (c >= 0xF0) ++units;
    }
    return units;
}

}  // namespace platform
