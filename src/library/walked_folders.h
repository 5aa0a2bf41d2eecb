// The folders the update's walk has entered, by what they are rather than by
// their path: a link back to an ancestor, or a second way into a folder
// walked already, is not walked again.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

struct WalkedFolders {
    struct Walked {
        std::string path;                     // the path it was first walked under
        std::optional<std::uint64_t> volume;  // asked only when another folder has its id
    };
    // By file id; folders of different volumes may share one.
    std::unordered_multimap<std::uint64_t, Walked> byIndex;
};

// Records `directory` as walked; returns the path under which the same
// folder was walked before, or nullptr the first time. A folder whose id or
// volume the system cannot give is walked: nothing says it was seen.
const std::string* WalkedBefore(WalkedFolders& folders, const std::string& directory);
