// Win32 side of the platform seam.
#include "platform/code_page.h"
#include "platform/platform.h"

#include <windows.h>

#include "wide_path.h"

namespace platform {
namespace {

// Carries file, folder, registry, clock and error calls over to the Win32 API. Paths pass through
// WidePath to the wide functions, while the registry calls use the ANSI ones under
// HKEY_LOCAL_MACHINE. A failure shows as false or a null handle, with the reason in the thread's
// last error; FailWith puts it there where an API returns its code instead. File handles are the
// system's own, except that null replaces INVALID_HANDLE_VALUE, and the caller owns them until
// CloseFile.
bool FailWith(DWORD code) {
    ::SetLastError(code);
    return false;
}

}  // namespace

FileHandle OpenForSharedRead(const std::string& path) {
    // Others may read the file while it is open here, but not write or delete it. The open fails
    // if someone already has it open for writing.
    HANDLE h = ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

FileHandle OpenForSharedRead(const std::string& path, std::uint64_t* size) {
    *size = 0;
    FileHandle file = OpenForSharedRead(path);
    // A failed size query still returns the open file, with *size at 0.
    if (file) GetFileSize64(file, size);
    return file;
}

FileHandle CreateForWrite(const std::string& path) {
    // With no sharing, nobody else can open the file until it is closed. CREATE_ALWAYS empties an
    // existing file at once.
    HANDLE h = ::CreateFileW(WidePath(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    return h == INVALID_HANDLE_VALUE ? nullptr : h;
}

void CloseFile(FileHandle file) {
    if (file) ::CloseHandle(file);
}

bool GetFileSize64(FileHandle file, std::uint64_t* size) {
    LARGE_INTEGER li;
    if (!::GetFileSizeEx(file, &li)) return false;
    *size = static_cast<std::uint64_t>(li.QuadPart);
    return true;
}

// A seek and a plain read: under Wine a read at an OVERLAPPED offset makes a
// round trip to the Wine server each time, a seek and a read do not (the
// size query and three reads of a small file: 192 us against 54 us), and the
// readers make several reads of every file.
bool ReadAt(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t count,
            std::uint32_t* bytesRead) {
    *bytesRead = 0;
    LARGE_INTEGER at;
    at.QuadPart = static_cast<LONGLONG>(offset);
    // This moves the handle's one file pointer, so two threads must not read through the same
    // handle at once. A read at or past the end succeeds with 0 bytes.
    if (!::SetFilePointerEx(file, at, nullptr, FILE_BEGIN)) return false;
    DWORD got = 0;
    if (!::ReadFile(file, buffer, count, &got, nullptr)) return false;
    *bytesRead = got;
    return true;
}

bool WriteAll(FileHandle file, const void* data, std::size_t count) {
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        // WriteFile takes a 32-bit count, so large data goes in pieces of at most 1 GiB: 2.5 GiB
        // is written as 1, 1 and 0.5.
        DWORD chunk = count > 0x40000000 ? 0x40000000 : static_cast<DWORD>(count);
        DWORD written = 0;
        if (!::WriteFile(file, p, chunk, &written, nullptr)) return false;
        // A success that wrote nothing would keep the loop turning for ever, so it is made an
        // error with a code of its own.
        if (written == 0) return FailWith(ERROR_WRITE_FAULT);
        p += written;
        count -= written;
    }
    return true;
}

bool FlushFile(FileHandle file) { return ::FlushFileBuffers(file) != 0; }

bool MoveReplace(const std::string& from, const std::string& to) {
    // Write-through returns only once the move has reached the disk. Copying is not allowed here,
    // so moving a file to another volume fails.
    return ::MoveFileExW(WidePath(from).c_str(), WidePath(to).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool DeleteFileAt(const std::string& path) { return ::DeleteFileW(WidePath(path).c_str()) != 0; }

bool CreateDirectoryAt(const std::string& path) { return ::CreateDirectoryW(WidePath(path).c_str(), nullptr) != 0; }

bool CopyFileTo(const std::string& from, const std::string& to, bool failIfExists) {
    return ::CopyFileW(WidePath(from).c_str(), WidePath(to).c_str(), failIfExists) != 0;
}

bool FileExists(const std::string& path) {
    // Any failure to get the attributes, a refused access included, counts as not existing.
    return ::GetFileAttributesW(WidePath(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool IsDirectory(const std::string& path) {
    DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ListDirectory(const std::string& pattern, std::vector<DirEntry>* entries) {
    WIN32_FIND_DATAW data;
    HANDLE find = ::FindFirstFileW(WidePath(pattern).c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return false;
    entries->clear();
    // FindFirstFileW has already delivered the first entry, so it is stored before the next one is
    // asked for.
    do {
        const std::uint64_t written =
            (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
        bool lost = false;
        std::string name = WideToAnsiName(data.cFileName, wcslen(data.cFileName), &lost);
        const std::uint64_t size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        entries->push_back({std::move(name), data.dwFileAttributes, written, lost, size});
    } while (::FindNextFileW(find, &data));
    ::FindClose(find);
    return true;
}

std::string ExecutableDirectory() {
    std::wstring buffer(32768, L'\0');
    DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), 32768);
    // A count equal to the buffer's size means that the path was cut. It is treated like a
    // failure: no characters are taken, no separator is found, and the answer is ".".
    std::string path = WideToAnsiText(buffer.data(), n < 32768 ? n : 0);
    std::size_t slash = path.find_last_of('\\');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool RegistryRead(const std::string& subkey, const std::string& name, RegType* type,
                  std::vector<std::uint8_t>* data) {
    HKEY key;
    LONG rc = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (rc != ERROR_SUCCESS) return FailWith(static_cast<DWORD>(rc));
    DWORD kind = 0, size = 0;
    // The first query gives only the size and the second fetches the bytes, after which the data
    // shrinks to what was returned. Should the value grow between them, the second fails with
    // ERROR_MORE_DATA instead of writing past the buffer. *data may have changed even when the
    // call fails.
    rc = ::RegQueryValueExA(key, name.c_str(), nullptr, &kind, nullptr, &size);
    if (rc == ERROR_SUCCESS) {
        data->assign(size, 0);
        rc = ::RegQueryValueExA(key, name.c_str(), nullptr, &kind, size ? data->data() : nullptr, &size);
        data->resize(size);
    }
    ::RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return FailWith(static_cast<DWORD>(rc));
    // A string comes back without its terminating NUL, whether it was stored
    // with one or not (the ANSI query adds one where it was not).
    if (kind == REG_SZ && !data->empty() && data->back() == 0) data->pop_back();
    *type = static_cast<RegType>(kind);
    return true;
}

bool RegistryKeyExists(const std::string& subkey) {
    HKEY key;
    const LONG rc = ::RegOpenKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, KEY_QUERY_VALUE, &key);
    if (rc == ERROR_SUCCESS) ::RegCloseKey(key);
    // Only the two "not found" codes mean no. A key that is there but may not be opened, as with
    // access denied, still counts as existing.
    return rc != ERROR_FILE_NOT_FOUND && rc != ERROR_PATH_NOT_FOUND;
}

bool RegistryCreateKey(const std::string& subkey) {
    HKEY key;
    // Opens the key if it exists already, which is a success too and keeps its values.
    LONG rc = ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_WRITE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) return FailWith(static_cast<DWORD>(rc));
    ::RegCloseKey(key);
    return true;
}

bool RegistryWrite(const std::string& subkey, const std::string& name, RegType type,
                   const void* data, std::uint32_t size) {
    HKEY key;
    // Creates a missing key on the way, and asks for no right beyond setting values.
    LONG rc = ::RegCreateKeyExA(HKEY_LOCAL_MACHINE, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_SET_VALUE, nullptr, &key, nullptr);
    if (rc != ERROR_SUCCESS) return FailWith(static_cast<DWORD>(rc));
    rc = ::RegSetValueExA(key, name.c_str(), 0, static_cast<DWORD>(type), static_cast<const BYTE*>(data), size);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS || FailWith(static_cast<DWORD>(rc));
}

bool RegistryDeleteTree(const std::string& subkey) {
    // RegDeleteTree empties the key; some versions remove the key itself too.
    LONG rc = ::RegDeleteTreeA(HKEY_LOCAL_MACHINE, subkey.c_str());
    if (rc == ERROR_SUCCESS) {
        // If the key went with its tree, "not found" here is the wanted outcome and rc stays a
        // success. Any other result of this second delete becomes the function's own.
        LONG removed = ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, subkey.c_str());
        if (removed != ERROR_FILE_NOT_FOUND) rc = removed;
    }
    return rc == ERROR_SUCCESS || FailWith(static_cast<DWORD>(rc));
}

std::uint64_t SystemTimeAsFileTime() {
    FILETIME ft;
    ::GetSystemTimeAsFileTime(&ft);
    // The two 32-bit halves form one count of 100-ns intervals since 1601, in UTC.
    return (static_cast<std::uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
}

// Milliseconds since the system started, wrapping to 0 after about 49.7 days.
std::uint32_t TickCount() { return ::GetTickCount(); }

std::uint32_t LastError() { return ::GetLastError(); }
void SetLastError(std::uint32_t code) { ::SetLastError(code); }

bool SystemErrorMessage(std::uint32_t code, std::size_t capacity, std::string* text) {
    char buffer[1024];
    // Capped so that FormatMessageA cannot write past the local buffer, however large a capacity
    // the caller names.
    if (capacity > sizeof buffer) capacity = sizeof buffer;
    // Inserts such as %1 stay in the text, since no arguments are passed for them. A message that
    // does not fit the capacity with its NUL gives 0, and *text is left unchanged.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
                               MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT), buffer, static_cast<DWORD>(capacity),
                               nullptr);
    if (n == 0) return false;
    text->assign(buffer, n);
    return true;
}

}  // namespace platform
