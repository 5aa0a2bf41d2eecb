// Folder identity on Windows.
#include <winternl.h>

#include "platform/folder_identity.h"
#include "wide_path.h"

namespace platform {
namespace {

// A folder opens only with backup semantics; asking for no access needs no rights.
HANDLE OpenFolder(const std::string& path) {
    // All sharing is granted, so this short look does not keep others from writing, renaming or
    // deleting meanwhile, nor fail because they already hold such a handle.
    return ::CreateFileW(WidePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                         OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

constexpr int kFileInternalInformation = 6;
struct FileInternalInformation {
    LARGE_INTEGER indexNumber;
};

}  // namespace

// The id is unique only within its volume; pair it with FolderVolumeOf to compare folders on
// different ones.
bool FolderIndexOf(const std::string& path, std::uint64_t* index) {
    HANDLE h = OpenFolder(path);
    if (h == INVALID_HANDLE_VALUE) return false;
    // The id alone: GetFileInformationByHandle would ask the volume as well.
    IO_STATUS_BLOCK status{};
    FileInternalInformation info{};
    const NTSTATUS result = ::NtQueryInformationFile(h, &status, &info, sizeof info,
                                                     static_cast<FILE_INFORMATION_CLASS>(kFileInternalInformation));
    ::CloseHandle(h);
    // An NTSTATUS error is negative and comes back as the result, not in the last error. It is
    // translated after CloseHandle, so that closing cannot overwrite the code the caller reads.
    if (result < 0) {
        ::SetLastError(::RtlNtStatusToDosError(result));
        return false;
    }
    *index = static_cast<std::uint64_t>(info.indexNumber.QuadPart);
    return true;
}

bool FolderVolumeOf(const std::string& path, std::uint64_t* volume) {
    HANDLE h = OpenFolder(path);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD serial = 0;
    const BOOL got = ::GetVolumeInformationByHandleW(h, nullptr, 0, &serial, nullptr, nullptr, nullptr, 0);
    // Read before CloseHandle can change it; it is put back only if the query failed.
    const DWORD error = ::GetLastError();
    ::CloseHandle(h);
    if (!got) {
        ::SetLastError(error);
        return false;
    }
    *volume = serial;
    return true;
}

}  // namespace platform
