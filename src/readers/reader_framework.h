// What the five audio readers share: the text helpers for tag fields, the
// default title and genre, and the read of a file's first bytes.
//
// No reader maps a file. The header readers (FLAC, WMA, MP4) reach the
// blocks, objects and atoms their walks visit through FileBytes
// (readers/file_bytes.h); the MPEG frame count and the Ogg page walk, which
// go through every byte, read large chunks through ByteWindow
// (readers/byte_window.h). A read that comes up short makes the reader
// decline or a query give its fallback, by a plain return or an exception
// that unwinds like any other.
//
// The FLAC, Ogg, MP4 and WMA readers are built alike: parsers in a namespace
// of the format (flac::, ogg::, mp4::, asf::), which accept any bytes and
// never read outside them; a file object opened by Open<Kind>File(file
// object, handle), which first looks at the file's start so that files of
// another kind cost one small read, and closed by Close<Kind>File; queries on
// the file object for the report; and the entry point Read<Kind>File.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/title_from_path.h"
#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/reader_options.h"

inline constexpr const char* kUnknownGenre = "Unknown";

// Space, tab, line feed, vertical tab, form feed, carriage return. Bytes
// 0x80 to 0xFF are never white space (nor letters) for the readers.
inline bool IsTagSpace(std::uint8_t c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// The bytes from the first to the last byte that is neither NUL nor white
// space; NULs inside are kept.
std::string TrimField(const std::uint8_t* bytes, std::size_t count);
inline std::string TrimField(const std::string& s) {
    return TrimField(reinterpret_cast<const std::uint8_t*>(s.data()), s.size());
}

// White space removed from both ends; NUL is not white space here.
std::string TrimSpaces(std::string value);

// Files TitleFromPath under TIT2 and "Unknown" under TCON where no value was filed.
void FileDefaultTitleAndGenre(TuneRecord& record);

// Reads the `count` bytes at `offset` into `bytes`; false unless all of
// them were there.
bool ReadExactlyAt(platform::FileHandle file, std::uint64_t offset, std::uint8_t* bytes, std::uint32_t count);

// The first `count` bytes. The open checks look at these first, so that the
// many files of another kind cost one small read.
inline bool ReadFileStart(platform::FileHandle file, std::uint8_t* bytes, std::uint32_t count) {
    return ReadExactlyAt(file, 0, bytes, count);
}
