// Free space on Windows.
#include <windows.h>

#include "platform/disk_space.h"
#include "wide_path.h"

namespace platform {

bool DiskSpaceOf(const std::string& folder, DiskSpace* space) {
    const std::wstring wide = WidePath(folder);
    ULARGE_INTEGER available{};
    if (!::GetDiskFreeSpaceExW(wide.c_str(), &available, nullptr, nullptr)) return false;
    space->freeBytes = available.QuadPart;
    space->clusterBytes = 0;
    // The cluster size is asked of the volume's root, which the folder may not be.
    wchar_t root[MAX_PATH + 1] = {};
    DWORD sectorsPerCluster = 0, bytesPerSector = 0, freeClusters = 0, clusters = 0;
    if (::GetVolumePathNameW(wide.c_str(), root, MAX_PATH + 1) &&
        ::GetDiskFreeSpaceW(root, &sectorsPerCluster, &bytesPerSector, &freeClusters, &clusters))
        space->clusterBytes = sectorsPerCluster * bytesPerSector;
    return true;
}

}  // namespace platform
