// The folders the update's walk has entered, by what they are rather than by
// their path: a link back to an ancestor, or a second way into a folder
// walked already, is not walked again.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/folder_identity.h"

struct WalkedFolders {
    struct Hash {
        std::size_t operator()(const platform::FolderIdentity& id) const {
            return std::hash<std::uint64_t>()(id.index * 0x9E3779B97F4A7C15ULL ^ id.volume);
        }
    };
    // Each folder's identity with the path it was first walked under.
    std::unordered_map<platform::FolderIdentity, std::string, Hash> walked;
};

// Records `directory` as walked; returns the path under which it was walked
// before, or nullptr the first time. A folder whose identity the system
// cannot give is always walked: nothing says it was seen.
const std::string* WalkedBefore(WalkedFolders& folders, const std::string& directory);
