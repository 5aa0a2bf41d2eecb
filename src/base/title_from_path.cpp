// The title taken from a path.
#include "base/title_from_path.h"

// Cuts a path down to a title: C:\Music\Live.1999.mp3 gives Live, and .mp3 gives an empty string.
std::string TitleFromPath(const std::string& path) {
    std::size_t slash = path.find_last_of('\\');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::size_t dot = name.find('.');
    if (dot != std::string::npos) name.resize(dot);
    return name;
}
