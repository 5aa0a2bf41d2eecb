// The music directory's presence during an update (see directory_presence.h).
#include "library/directory_presence.h"

#include "platform/folder_identity.h"
#include "platform/platform.h"

namespace {

// Some network and user-mode file systems give every folder the same id, 0 or all ones.
bool TellsNothing(std::uint64_t index) {
    return index == 0 || index == ~std::uint64_t{0};
}

}  // namespace

DirectoryPresence TakePresence(const std::string& path) {
    DirectoryPresence presence;
    presence.path = path;
    std::uint64_t index = 0, volume = 0;
    if (platform::FolderIndexOf(path, &index) && !TellsNothing(index) && platform::FolderVolumeOf(path, &volume)) {
        presence.index = index;
        presence.volume = volume;
    }
    return presence;
}

bool StillThere(const DirectoryPresence& presence) {
    platform::SetLastError(platform::kErrorSuccess);
    if (!platform::IsDirectory(presence.path)) {
        if (platform::LastError() == platform::kErrorSuccess) platform::SetLastError(platform::kErrorPathNotFound);
        return false;
    }
    if (presence.index == 0) return true;
    std::uint64_t index = 0, volume = 0;
    if (!platform::FolderIndexOf(presence.path, &index) || !platform::FolderVolumeOf(presence.path, &volume))
        return false;
    if (index == presence.index && volume == presence.volume) return true;
    platform::SetLastError(platform::kErrorPathNotFound);
    return false;
}
