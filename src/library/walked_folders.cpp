// The folders walked so far (see walked_folders.h).
#include "library/walked_folders.h"

#include "platform/folder_identity.h"

const std::string* WalkedBefore(WalkedFolders& folders, const std::string& directory) {
    std::uint64_t index = 0;
    if (!platform::FolderIndexOf(directory, &index)) return nullptr;
    // Some network and user-mode file systems give every folder the same id, 0 or all ones: such an id tells
    // nothing, and taking it would leave out every folder after the first.
    if (index == 0 || index == ~std::uint64_t{0}) return nullptr;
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
