// An open file of the platform seam, closed when the holder goes out of
// scope. Closing keeps the thread's last error, which the holder's user may
// be about to report.
#pragma once

#include <cstdint>
#include <string>

#include "platform/platform.h"

struct ScopedFile {
    platform::FileHandle handle = nullptr;

    explicit ScopedFile(const std::string& path) : handle(platform::OpenForSharedRead(path)) {}
    explicit ScopedFile(platform::FileHandle opened) : handle(opened) {}
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    ~ScopedFile() { Close(); }

    void Close() {
        if (!handle) return;
        const std::uint32_t error = platform::LastError();
        platform::CloseFile(handle);
        platform::SetLastError(error);
        handle = nullptr;
    }
    // Gives the file up to another owner.
    platform::FileHandle Release() {
        platform::FileHandle released = handle;
        handle = nullptr;
        return released;
    }
};
