// For fuzz targets whose code under test reads a file: each input is written
// to one scratch file per process (in memory where /dev/shm exists), which is
// removed at exit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

// The scratch file's path, made from `name` and `suffix` on the first call.
inline const std::string& ScratchInputPath(const char* name, const char* suffix = "") {
    static const std::string path = [&] {
        const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        return std::string(base) + "/" + name + "." + std::to_string(getpid()) + suffix;
    }();
    static const bool removed = std::atexit([] { std::remove(path.c_str()); }) == 0;
    (void)removed;
    return path;
}

// Writes the input to the scratch file; false when it cannot be written.
inline bool WriteScratchInput(const std::string& path, const std::uint8_t* data, std::size_t size) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    return true;
}
