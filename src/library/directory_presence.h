// Whether the music directory is still the folder an update started in. A
// drive unplugged, a card taken out, a share gone or a volume unmounted
// (leaving its empty mount point in its place) makes the files listed
// before fail to open one after another; told apart from files deleted one
// by one, it ends the update instead of shrinking the image.
#pragma once

#include <cstdint>
#include <string>

struct DirectoryPresence {
    std::string path;
    std::uint64_t index = 0;   // the folder's file id; 0 when it told none
    std::uint64_t volume = 0;  // its volume's serial number (device)
};

// The folder's identity as it is now (a folder that cannot be asked, or
// gives no id, is then known by its existence alone).
DirectoryPresence TakePresence(const std::string& path);

// False when the folder is gone or another folder stands in its place; the
// last error then says why (the path not found for another folder).
bool StillThere(const DirectoryPresence& presence);
