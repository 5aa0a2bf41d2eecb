// Folder identity on Windows.
#include "platform/folder_identity.h"
#include "wide_path.h"

namespace platform {

bool FolderIdentityOf(const std::string& path, FolderIdentity* identity) {
    // A folder opens only with backup semantics; asking for no access needs no rights.
    HANDLE h = ::CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                             OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info;
    const BOOL got = ::GetFileInformationByHandle(h, &info);
    const DWORD error = ::GetLastError();
    ::CloseHandle(h);
    if (!got) {
        ::SetLastError(error);
        return false;
    }
    identity->volume = info.dwVolumeSerialNumber;
    identity->index = static_cast<std::uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
    return true;
}

}  // namespace platform
