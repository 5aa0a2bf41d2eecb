// POSIX side of the platform seam, for the native build (tests, fuzzing,
// benchmarks). Error codes are kept per thread as their Win32 equivalents,
// and the registry is an in-process store with the same names, types and
// byte forms as the real one.
#include "platform/code_page.h"
#include "platform/platform.h"
#include "utf8_units.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// A POSIX time as a FILETIME count (100-ns intervals since 1601).
std::uint64_t FileTimeOf(const timespec& ts) {
    const std::uint64_t kEpochDelta = 11644473600ULL;  // seconds from 1601 to 1970
    // The Unix epoch itself gives 11644473600 * 10000000 = 116444736000000000. Nanoseconds below a
    // full 100 are dropped.
    return (static_cast<std::uint64_t>(ts.tv_sec) + kEpochDelta) * 10000000ULL +
           static_cast<std::uint64_t>(ts.tv_nsec) / 100;
}

// Plays the part of the Win32 last error. No call here clears it on success, so it means something
// only right after a failure.
thread_local std::uint32_t lastError = 0;

// Win32 codes for the errno values the seam can meet.
std::uint32_t Win32Code(int err) {
    switch (err) {
        case 0: return 0;
        case ENOENT: return kErrorFileNotFound;
        case ENOTDIR: return kErrorPathNotFound;
        case EMFILE: return kErrorTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR: return kErrorAccessDenied;
        case EBADF: return kErrorInvalidHandle;
        case ENOMEM: return kErrorNotEnoughMemory;
        case EEXIST: return kErrorFileExists;
        case EINVAL: return kErrorInvalidParameter;
        case ENOSPC: return kErrorDiskFull;
        case EFBIG: return kErrorFileTooLarge;
        case ENAMETOOLONG: return kErrorFilenameTooLong;
        case EIO: return kErrorIoDevice;
        default: return kErrorGenFailure;
    }
}

// Gives false so that a caller can fail in one expression, as in "ok || Fail(errno)". Pass errno
// before another system call can overwrite it.
bool Fail(int err) {
    lastError = Win32Code(err);
    return false;
}

// Callers may use either separator: "logs\a.txt" becomes "logs/a.txt". A POSIX name that itself
// holds a backslash therefore cannot be reached through these functions.
std::string Native(const std::string& path) {
    std::string out = path;
    for (char& c : out)
        if (c == '\\') c = '/';
    return out;
}

// A handle is the descriptor plus one, because descriptor 0 is valid while a null handle means
// failure: 0 travels as 1 and comes back as 0.
int Fd(FileHandle file) { return static_cast<int>(reinterpret_cast<std::intptr_t>(file)) - 1; }
FileHandle Handle(int fd) { return reinterpret_cast<FileHandle>(static_cast<std::intptr_t>(fd) + 1); }

}  // namespace

FileHandle OpenForSharedRead(const std::string& path, std::uint64_t* size) {
    *size = 0;
    int fd = ::open(Native(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        Fail(errno);
        return nullptr;
    }
    struct stat st;
    // If fstat fails the file is still handed out with *size at 0, so 0 does not prove that the
    // file is empty.
    if (::fstat(fd, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {  // Windows cannot open a directory as a file
            ::close(fd);
            Fail(EACCES);
            return nullptr;
        }
        *size = static_cast<std::uint64_t>(st.st_size);
    }
    return Handle(fd);
}

FileHandle OpenForSharedRead(const std::string& path) {
    std::uint64_t size = 0;
    return OpenForSharedRead(path, &size);
}

FileHandle CreateForWrite(const std::string& path) {
    // O_TRUNC empties an existing file at once, before the first write. The umask may take bits
    // away from 0644.
    int fd = ::open(Native(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Fail(errno);
        return nullptr;
    }
    return Handle(fd);
}

void CloseFile(FileHandle file) {
    if (file) ::close(Fd(file));
}

bool GetFileSize64(FileHandle file, std::uint64_t* size) {
    struct stat st;
    if (::fstat(Fd(file), &st) != 0) return Fail(errno);
    *size = static_cast<std::uint64_t>(st.st_size);
    return true;
}

// Reads with pread, which leaves the descriptor's own position alone, and goes on until count
// bytes or the end of the file. Meeting the end is a success with a short count: 100 bytes asked
// at offset 950 of a 1,000-byte file give 50. On an error *bytesRead still tells how much arrived.
bool ReadAt(FileHandle file, std::uint64_t offset, void* buffer, std::uint32_t count,
            std::uint32_t* bytesRead) {
    std::uint32_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(Fd(file), static_cast<char*>(buffer) + done, count - done,
                            static_cast<off_t>(offset + done));
        if (n < 0) {
            // A signal came before any byte was moved, so the same piece is asked for again.
            if (errno == EINTR) continue;
            *bytesRead = done;
            return Fail(errno);
        }
        if (n == 0) break;
        done += static_cast<std::uint32_t>(n);
    }
    *bytesRead = done;
    return true;
}

// write may take fewer bytes than it was given, so the loop moves on by what was taken. After a
// failure part of the data may already be in the file.
bool WriteAll(FileHandle file, const void* data, std::size_t count) {
    const char* p = static_cast<const char*>(data);
    while (count > 0) {
        ssize_t n = ::write(Fd(file), p, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return Fail(errno);
        }
        p += n;
        count -= static_cast<std::size_t>(n);
    }
    return true;
}

bool FlushFile(FileHandle file) { return ::fsync(Fd(file)) == 0 || Fail(errno); }

bool MoveReplace(const std::string& from, const std::string& to) {
    // rename swaps the target in one step, so the name holds either the old file or the new one.
    // It cannot cross file systems; that error has no case in Win32Code and comes out as
    // kErrorGenFailure.
    if (::rename(Native(from).c_str(), Native(to).c_str()) != 0) return Fail(errno);
    // Make the new directory entry durable, as write-through does on Windows.
    std::string dir = Native(to);
    std::size_t slash = dir.find_last_of('/');
    // The folder that holds the target: "a/b.txt" gives "a", "/b.txt" gives "/", and a bare
    // "b.txt" gives ".".
    dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : dir.substr(0, slash));
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The rename has already taken place, so a folder that cannot be opened or synced does not
    // turn the result into a failure.
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

bool DeleteFileAt(const std::string& path) {
    return ::unlink(Native(path).c_str()) == 0 || Fail(errno);
}

bool CreateDirectoryAt(const std::string& path) {
    return ::mkdir(Native(path).c_str(), 0755) == 0 || Fail(errno == EEXIST ? EEXIST : errno);
}

// Copies piece by piece and passes goOn the bytes copied so far; an empty goOn is not asked. Once
// the target has been opened, a stop or an error deletes it, even where it replaced an older file,
// whose contents the open had already discarded. If the source cannot be opened, the target is
// left alone.
bool CopyFileInPieces(const std::string& from, const std::string& to, const CopyGoOn& goOn) {
    // A stop before the first piece touches nothing.
    if (goOn && !goOn(0)) {
        lastError = kErrorRequestAborted;
        return false;
    }
    int in = ::open(Native(from).c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Fail(errno);
    const std::string target = Native(to);
    int out = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (out < 0) {
        // close may change errno, so the reason for the failure is kept first.
        int err = errno;
        ::close(in);
        return Fail(err);
    }
    std::vector<char> buffer(kCopyPieceBytes);
    std::uint64_t copied = 0;
    std::uint32_t error = 0;
    for (bool first = true;; first = false) {
        // The first turn skips the question because goOn(0) was asked before the files were
        // opened. It is asked again after the last piece, before the read that finds the end, so a
        // stop there still discards the whole copy.
        if (!first && goOn && !goOn(copied)) {
            error = kErrorRequestAborted;
            break;
        }
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Win32Code(errno);
            break;
        }
        if (n == 0) break;
        if (!WriteAll(Handle(out), buffer.data(), static_cast<std::size_t>(n))) {
            // WriteAll has already put the translated code in lastError; errno is not read again
            // here.
            error = lastError;
            break;
        }
        copied += static_cast<std::uint64_t>(n);
    }
    struct stat st;
    // The times are set after the last write, since a later write would renew the modification
    // time. Failing to set them does not fail the copy.
    if (error == 0 && ::fstat(in, &st) == 0) {
        const timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
    }
    ::close(in);
    // close can report a write error that was held back until then, so its result counts, but it
    // must not replace an earlier error.
    if (::close(out) != 0 && error == 0) error = Win32Code(errno);
    if (error == 0) return true;
    ::unlink(target.c_str());
    lastError = error;
    return false;
}

bool FileExists(const std::string& path) {
    struct stat st;
    // stat follows links, so a link that points nowhere counts as missing. A false answer leaves
    // lastError as it was.
    return ::stat(Native(path).c_str(), &st) == 0;
}

bool IsDirectory(const std::string& path) {
    struct stat st;
    if (::stat(Native(path).c_str(), &st) != 0) return Fail(errno);
    // For something that exists but is no directory the answer is false with lastError untouched;
    // only a failed stat sets it.
    return S_ISDIR(st.st_mode);
}


bool ListDirectory(const std::string& pattern, std::vector<DirEntry>* entries) {
    // The pattern is always "<dir>\*.*": list everything in <dir>.
    std::string dir = pattern;
    // Only the wildcard is cut and the separator stays: "logs\*.*" becomes "logs/" after Native. A
    // bare "*.*" leaves nothing, which then stands for the current folder.
    if (dir.size() >= 3 && dir.compare(dir.size() - 3, 3, "*.*") == 0) dir.resize(dir.size() - 3);
    dir = Native(dir);
    if (dir.empty()) dir = ".";
    DIR* d = ::opendir(dir.c_str());
    if (!d) return Fail(errno);
    // Cleared only once the folder is open, so a failed call leaves the caller's list unchanged.
    entries->clear();
    while (dirent* e = ::readdir(d)) {
        // A link is what it points at, as Windows lists a link to a folder as
        // a folder; one that points nowhere is listed as itself. Asked by the
        // folder, so that a name whose full path is too long is still listed.
        struct stat st;
        if (::fstatat(::dirfd(d), e->d_name, &st, 0) != 0 &&
            ::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        std::uint32_t attributes = 0;
        if (S_ISDIR(st.st_mode)) attributes |= kAttrDirectory;
        if (e->d_name[0] == '.' && std::strcmp(e->d_name, ".") != 0 && std::strcmp(e->d_name, "..") != 0)
            attributes |= kAttrHidden;  // the Unix convention for hidden files
        // Looks at the owner's write bit alone, not at whether this process may write.
        if (!(st.st_mode & S_IWUSR)) attributes |= kAttrReadOnly;
        if (!S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode)) attributes |= kAttrSystem;  // devices, sockets
        // A plain, visible, writable file has collected no bits so far; it gets this one so that
        // the attributes are not zero.
        if (attributes == 0) attributes = kAttrArchive;
        entries->push_back({e->d_name, attributes, FileTimeOf(st.st_mtim), false, static_cast<std::uint64_t>(st.st_size)});
    }
    ::closedir(d);
    return true;
}

std::string ExecutableDirectory() {
    char buffer[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned length. Where
    // /proc is not mounted the call fails and "." is the answer.
    ssize_t n = ::readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(n));
    std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

// ---- Registry stand-in ----------------------------------------------------------

namespace {
struct StoredValue {
    RegType type;
    std::vector<std::uint8_t> data;
};
// Held by each registry function for its whole call, as the store is shared by all threads.
std::mutex registryMutex;
// Maps a subkey's full path to its values by name. The paths are flat strings matched byte for
// byte: adding "A\B" does not add "A". Being a local static, the store is built at its first use.
std::map<std::string, std::map<std::string, StoredValue>>& Registry() {
    static std::map<std::string, std::map<std::string, StoredValue>> store;
    return store;
}
}  // namespace

bool RegistryRead(const std::string& subkey, const std::string& name, RegType* type,
                  std::vector<std::uint8_t>* data) {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto key = Registry().find(subkey);
    if (key == Registry().end()) return Fail(ENOENT);
    auto value = key->second.find(name);
    if (value == key->second.end()) return Fail(ENOENT);
    *type = value->second.type;
    *data = value->second.data;
    return true;
}

bool RegistryKeyExists(const std::string& subkey) {
    std::lock_guard<std::mutex> lock(registryMutex);
    return Registry().count(subkey) != 0;
}

bool RegistryCreateKey(const std::string& subkey) {
    std::lock_guard<std::mutex> lock(registryMutex);
    // Indexing adds the key where it is missing and keeps the values of one that exists.
    Registry()[subkey];
    return true;
}

bool RegistryWrite(const std::string& subkey, const std::string& name, RegType type,
                   const void* data, std::uint32_t size) {
    std::lock_guard<std::mutex> lock(registryMutex);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    // Creates the key if need be, and replaces the type and the bytes of an existing value
    // together.
    Registry()[subkey][name] = StoredValue{type, std::vector<std::uint8_t>(bytes, bytes + size)};
    return true;
}

bool RegistryDeleteTree(const std::string& subkey) {
    std::lock_guard<std::mutex> lock(registryMutex);
    auto& store = Registry();
    bool found = false;
    for (auto it = store.begin(); it != store.end();) {
        // Takes the key itself and whatever continues it after a backslash: "Soft\App" takes
        // "Soft\App\Log" but not "Soft\Apple". The size test comes first so that the character
        // after the prefix exists.
        bool below = it->first == subkey ||
                     (it->first.size() > subkey.size() && it->first.compare(0, subkey.size(), subkey) == 0 &&
                      it->first[subkey.size()] == '\\');
        if (below) {
            // erase invalidates the iterator, so the loop goes on from the one it returns.
            it = store.erase(it);
            found = true;
        } else {
            ++it;
        }
    }
    return found || Fail(ENOENT);
}

// ---- Time, text, errors ------------------------------------------------------------

std::uint64_t SystemTimeAsFileTime() {
    timespec ts;
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return FileTimeOf(ts);
}

std::uint32_t TickCount() {
    timespec ts;
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    // Milliseconds cut to 32 bits, which wrap after about 49.7 days; take differences in unsigned
    // arithmetic. The monotonic clock does not jump when the system time is set.
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(ts.tv_sec) * 1000 +
                                      static_cast<std::uint64_t>(ts.tv_nsec) / 1000000);
}

std::string WideToAnsi(const char16_t* text, std::size_t count) {
    // Each code page other than UTF-8 is handled as 1252.
    return AnsiCodePage() == kCodePageUtf8 ? Utf16ToUtf8(text, count) : Utf16ToCp1252(text, count);
}

// Code page 1252 has no look-alikes here: the two conversions agree.
std::string WideToAnsiStrict(const char16_t* text, std::size_t count) { return WideToAnsi(text, count); }

std::uint32_t LastError() { return lastError; }
void SetLastError(std::uint32_t code) { lastError = code; }

bool SystemErrorMessage(std::uint32_t code, std::size_t capacity, std::string* text) {
    // The texts Windows gives for the codes this stand-in produces.
    static const std::map<std::uint32_t, const char*> kTexts = {
        {0, "The operation completed successfully.\r\n"},
        {2, "The system cannot find the file specified.\r\n"},
        {3, "The system cannot find the path specified.\r\n"},
        {4, "The system cannot open the file.\r\n"},
        {5, "Access is denied.\r\n"},
        {6, "The handle is invalid.\r\n"},
        {8, "Not enough memory resources are available to process this command.\r\n"},
        {31, "A device attached to the system is not functioning.\r\n"},
        {38, "Reached the end of the file.\r\n"},
        {80, "The file exists.\r\n"},
        {87, "The parameter is incorrect.\r\n"},
        {112, "There is not enough space on the disk.\r\n"},
        {123, "The filename, directory name, or volume label syntax is incorrect.\r\n"},
        {206, "The filename or extension is too long.\r\n"},
        {223, "The file size exceeds the limit allowed and cannot be saved.\r\n"},
        {1006, "The volume for a file has been externally altered so that the opened file is no longer valid.\r\n"},
        {1117, "The request could not be performed because of an I/O device error.\r\n"},
    };
    auto it = kTexts.find(code);
    // The capacity must also hold a terminating NUL: "Access is denied." with its line end has 19
    // characters and needs 20. An unknown code or too small a capacity leaves *text unchanged.
    if (it == kTexts.end() || std::strlen(it->second) + 1 > capacity) return false;
    *text = it->second;
    return true;
}

}  // namespace platform
