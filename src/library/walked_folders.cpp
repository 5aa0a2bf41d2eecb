// The folders walked so far (see walked_folders.h).
#include "library/walked_folders.h"

#include "platform/folder_identity.h"

const std::string* WalkedBefore(WalkedFolders& folders, const std::string& directory) {
    std::uint64_t index = 0;
    if (!platform::FolderIndexOf(directory, &index)) return nullptr;
    std::optional<std::uint64_t> volume;
    auto [first, last] = folders.byIndex.equal_range(index);
    for (auto it = first; it != last; ++it) {
        WalkedFolders::Walked& walked = it->second;
        if (!volume) {
            std::uint64_t asked = 0;
            if (!platform::FolderVolumeOf(directory, &asked)) break;
            volume = asked;
        }
        if (!walked.volume) {
            std::uint64_t asked = 0;
            if (!platform::FolderVolumeOf(walked.path, &asked)) continue;
            walked.volume = asked;
        }
        if (*walked.volume == *volume) return &walked.path;
    }
    folders.byIndex.emplace(index, WalkedFolders::Walked{directory, volume});
    return nullptr;
}
