// How much room is left on the volume of a folder: the copies of a playlist
// are checked against it before the first one is made.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct DiskSpace {
    std::uint64_t freeBytes = 0;    // what this user may still write there
    std::uint32_t clusterBytes = 0;  // the unit files take room in; 0 when unknown
};

// False (last error set) when the folder's volume cannot be asked.
bool DiskSpaceOf(const std::string& folder, DiskSpace* space);

// POSIX only: what DiskSpaceOf gives for every folder from now on, for tests
// of a destination that is full; nullptr gives the volume's own again.
void SetDiskSpaceForTests(const DiskSpace* space);

}  // namespace platform
