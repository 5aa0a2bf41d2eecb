// An M3U playlist being written: the header, then one line per entry, every
// line ending in carriage return and line feed. Lines are gathered and
// written in large pieces; a failed write is remembered so that the caller
// can report it and tell a complete playlist from a broken one.
#pragma once

#include <string>

#include "platform/platform.h"

inline constexpr const char* kM3uHeader = "#EXTM3U";

class PlaylistFile {
public:
    PlaylistFile() = default;
    ~PlaylistFile();
    PlaylistFile(const PlaylistFile&) = delete;
    PlaylistFile& operator=(const PlaylistFile&) = delete;

    // Creates or truncates the file; false with the system's last error set.
    bool Create(const std::string& path);
    // Adds a line; false when writing gathered lines failed (last error set).
    bool WriteLine(const std::string& line);
    // Writes what is gathered to the file.
    bool Flush();
    // Flushes and closes; false if the flush failed.
    bool Close();
    bool Failed() const { return failed_; }

private:
    platform::FileHandle handle_ = nullptr;
    std::string pending_;
    bool failed_ = false;
};
