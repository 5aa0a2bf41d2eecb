// An open file of the platform seam, closed when the holder goes out of scope.
#pragma once

#include <string>

#include "platform/platform.h"

struct ScopedFile {
    platform::FileHandle handle = nullptr;

    explicit ScopedFile(const std::string& path) : handle(platform::OpenForSharedRead(path)) {}
    ScopedFile(const ScopedFile&) = delete;
    ScopedFile& operator=(const ScopedFile&) = delete;
    ~ScopedFile() { Close(); }

    void Close() {
        if (handle) platform::CloseFile(handle);
        handle = nullptr;
    }
};
