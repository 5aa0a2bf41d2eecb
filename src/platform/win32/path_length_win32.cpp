// Path length on Windows.
#include "platform/path_length.h"
#include "wide_path.h"

namespace platform {

// The "\\?\UNC\" form and its terminating unit come out of the 32,767.
bool PathTooLong(const std::string& path) {
    return PathCharacters(path) > 32767 - 8 - 1;
}

std::size_t PathCharacters(const std::string& path) {
    return AnsiToWide(path).size();
}

}  // namespace platform
