// An M3U playlist being written: the header, then one line per entry, every
// line ending in carriage return and line feed. Lines are gathered and
// written in large pieces; a failed write is remembered so that the caller
// can report it and tell a complete playlist from a broken one. A playlist
// with a line outside ASCII is written in UTF-8 after a byte-order mark, so
// that players and Notepad read its names in any script; one of ASCII lines
// only has no mark, as ever. A ".m3u8" playlist is UTF-8 without the mark,
// as that extension's convention has it.
#pragma once

#include <string>

#include "platform/platform.h"

inline constexpr const char* kM3uHeader = "#EXTM3U";
inline constexpr const char* kUtf8ByteOrderMark = "\xEF\xBB\xBF";

// Whether `text` holds a byte outside ASCII.
bool HoldsNonAscii(const std::string& text);

class PlaylistFile {
public:
    PlaylistFile() = default;
    ~PlaylistFile();
    PlaylistFile(const PlaylistFile&) = delete;
    PlaylistFile& operator=(const PlaylistFile&) = delete;
    // The open file goes with a move: Generate hands it to the copy that runs on.
    PlaylistFile(PlaylistFile&& other) noexcept;
    PlaylistFile& operator=(PlaylistFile&& other) noexcept;

    // Creates or truncates the file; false with the system's last error set.
    // `utf8`: every line turned from the ANSI code page into UTF-8, after
    // the byte-order mark when `mark`.
    bool Create(const std::string& path, bool utf8 = false, bool mark = true);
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
    bool utf8_ = false;
};
