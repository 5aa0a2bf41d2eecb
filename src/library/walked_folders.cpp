// The folders walked so far (see walked_folders.h).
#include "library/walked_folders.h"

const std::string* WalkedBefore(WalkedFolders& folders, const std::string& directory) {
    platform::FolderIdentity identity;
    if (!platform::FolderIdentityOf(directory, &identity)) return nullptr;
    auto [at, first] = folders.walked.try_emplace(identity, directory);
    return first ? nullptr : &at->second;
}
