// The platform seam: every operating-system service the platform-free logic
// needs. One declaration, two implementations (win32/ and posix/) chosen at
// link time. Paths are byte strings in the ANSI code page with backslash
// separators on both sides; the POSIX side turns backslashes into slashes.
// Every failing call records a Win32-style error code for the calling thread
// (LastError), so callers report failures the same way on both builds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// ---- Files ----------------------------------------------------------------

// The longest path, in characters, that the system's short form holds
// (MAX_PATH): what players reading a playlist can be counted on to open.
inline constexpr std::size_t kMaxPathLength = 259;

// A HANDLE on Windows, a descriptor on POSIX; nullptr means none.
using FileHandle = void*;

// Opens an existing file for generic read, sharing read access.
FileHandle OpenForSharedRead(const std::string& path);
// The same, and the file's size (as GetFileSize64 gives it) in `*size`, in
// as few system calls as the system allows; 0 when it cannot be taken.
FileHandle OpenForSharedRead(const std::string& path, std::uint64_t* size);
// Creates (or truncates) a file for writing, no sharing.
FileHandle CreateForWrite(const std::string& path);
void CloseFile(FileHandle file);

bool GetFileSize64(FileHandle file, std::uint64_t* size);
// Reads up to `count` bytes at `offset`; `*bytesRead` may be less at the end.
// It moves the file's position (on Windows), so a handle is read by one
// thread at a time.
bool ReadAt(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t count,
            std::uint32_t* bytesRead);
// Writes all `count` bytes at the current position.
bool WriteAll(FileHandle file, const void* data, std::size_t count);
// Flushes the file's data to the disk.
bool FlushFile(FileHandle file);

// Moves `from` over `to`, replacing it, and waits for the move to reach the disk.
bool MoveReplace(const std::string& from, const std::string& to);
bool DeleteFileAt(const std::string& path);
bool CreateDirectoryAt(const std::string& path);
// Copies a file, overwriting `to` unless `failIfExists`.
bool CopyFileTo(const std::string& from, const std::string& to, bool failIfExists);
bool FileExists(const std::string& path);
// True when the path names an existing directory.
bool IsDirectory(const std::string& path);

// ---- Directories -------------------------------------------------------------

// Attribute bits, with the values of the Win32 FILE_ATTRIBUTE_ constants.
enum : std::uint32_t {
    kAttrReadOnly = 0x1,
    kAttrHidden = 0x2,
    kAttrSystem = 0x4,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrNormal = 0x80,
    kAttrTemporary = 0x100,
    kAttrSparse = 0x200,
};

struct DirEntry {
    std::string name;          // the entry's name, "." and ".." included as the system gives them
    std::uint32_t attributes;  // kAttr bits
    std::uint64_t lastWriteTime = 0;  // FILETIME count, as SystemTimeAsFileTime
    // The ANSI code page lacks a character of the name, so `name` (with '?'
    // in its place) opens nothing. Never under UTF-8.
    bool nameLost = false;
    std::uint64_t size = 0;  // a file's size when it was listed
};

// Lists the entries matching `pattern` (a directory followed by "*.*"), in the
// order the file system returns them. False if the listing cannot be started.
bool ListDirectory(const std::string& pattern, std::vector<DirEntry>* entries);

// The directory of the running executable, without a trailing backslash.
std::string ExecutableDirectory();

// ---- Registry ---------------------------------------------------------------

enum class RegType : std::uint32_t { String = 1, Binary = 3, Dword = 4 };

// Values live under HKEY_LOCAL_MACHINE\<subkey>. Reading fails (error 2) for
// a missing key or value.
bool RegistryRead(const std::string& subkey, const std::string& name, RegType* type,
                  std::vector<std::uint8_t>* data);
// True unless the key is missing (it may be there and unreadable).
bool RegistryKeyExists(const std::string& subkey);
// Creates the key, or opens it for writing when it exists.
bool RegistryCreateKey(const std::string& subkey);
// Creates the key as needed and writes the value.
bool RegistryWrite(const std::string& subkey, const std::string& name, RegType type,
                   const void* data, std::uint32_t size);

// Deletes the key and everything below it (tests and clean-up).
bool RegistryDeleteTree(const std::string& subkey);

// ---- Time -------------------------------------------------------------------

// The system time as a FILETIME count: 100-ns intervals since 1601-01-01 UTC.
std::uint64_t SystemTimeAsFileTime();
// Milliseconds since the system started, wrapping at 2^32.
std::uint32_t TickCount();

// ---- Text -------------------------------------------------------------------

// Converts UTF-16 units to the ANSI code page; units it cannot map, and
// surrogates that are not half of a pair, become '?'.
std::string WideToAnsi(const char16_t* text, std::size_t count);

// ---- Errors -----------------------------------------------------------------

// The Win32 error codes the logic sets or tests, with the system's values; the
// POSIX side maps its errno values onto them.
enum : std::uint32_t {
    kErrorSuccess = 0,
    kErrorFileNotFound = 2,
    kErrorPathNotFound = 3,
    kErrorTooManyOpenFiles = 4,
    kErrorAccessDenied = 5,
    kErrorInvalidHandle = 6,
    kErrorNotEnoughMemory = 8,
    kErrorGenFailure = 31,
    kErrorHandleEof = 38,
    kErrorFileExists = 80,
    kErrorInvalidParameter = 87,
    kErrorDiskFull = 112,
    kErrorInvalidName = 123,
    kErrorFilenameTooLong = 206,  // ERROR_FILENAME_EXCED_RANGE
    kErrorFileTooLarge = 223,
    kErrorMoreData = 234,
    kErrorFileInvalid = 1006,
    kErrorIoDevice = 1117,
};

std::uint32_t LastError();
void SetLastError(std::uint32_t code);
// The system's message text for `code` in at most `capacity` bytes (its
// terminating NUL included); false when there is none or it does not fit.
bool SystemErrorMessage(std::uint32_t code, std::size_t capacity, std::string* text);

}  // namespace platform
