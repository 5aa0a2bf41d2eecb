// The folders from a path up to its root.
#include "views/browse_folders.h"

namespace {

// "C:" and "C:\" are a drive's root.
bool IsDriveRoot(const std::string& folder) {
    return (folder.size() == 2 || folder.size() == 3) && folder[1] == ':' && (folder.size() == 2 || folder[2] == '\\');
}

}  // namespace

std::vector<std::string> FoldersUpFrom(const std::string& path) {
    std::vector<std::string> folders;
    std::string folder = path;
    while (folder.size() > 1 && folder.back() == '\\') folder.pop_back();
    // A share's own name ("\\server\share") is as high as its folders go:
    // the backslash after the server's name is the last one to cut at.
    const bool share = folder.rfind("\\\\", 0) == 0;
    const std::size_t afterServer = share ? folder.find('\\', 2) : std::string::npos;
    while (!folder.empty()) {
        if (IsDriveRoot(folder)) {
            folders.push_back(folder.substr(0, 2) + "\\");
            break;
        }
        folders.push_back(folder);
        const std::size_t slash = folder.rfind('\\');
        if (slash == std::string::npos || (share && (afterServer == std::string::npos || slash <= afterServer))) break;
        folder.resize(slash);
    }
    return folders;
}
