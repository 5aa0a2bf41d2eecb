// Path length on POSIX.
#include <climits>

#include "platform/code_page.h"
#include "platform/path_length.h"

namespace platform {

bool PathTooLong(const std::string& path) {
    return path.size() > PATH_MAX - 1;
}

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
