// The FLAC reader: recognises a file by its "fLaC" marker and STREAMINFO
// block, takes the tags from the Vorbis comment block (with an ID3v1 tail
// filling the fields the block lacks) and the play time from STREAMINFO.
// The parsing works on the file's bytes as FileBytes gives them, so it runs
// the same over a span (fuzzed directly) and over positioned reads of a file.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/file_bytes.h"
#include "readers/reader_framework.h"

inline constexpr std::uint8_t kFlacStreamInfoBlock = 0;
inline constexpr std::uint8_t kFlacCommentBlock = 4;

struct FlacStreamInfo {
    std::uint32_t sampleRate = 0;
    std::uint32_t totalSamples = 0;  // the low 32 bits of the 36-bit count
    std::uint8_t bitsPerSampleMinus1 = 0;
};

// ---- The file object ----

// The bytes end at the file's size when it was opened (its low 32 bits).
struct FlacFile {
    FileBytes bytes;
    FlacStreamInfo streamInfo;
};

// Reads the marker and STREAMINFO; false (and nothing kept) when the file is
// not FLAC or cannot be read. With current tag forms an ID3v2 tag in front
// of the stream is stepped over: the bytes then start at the "fLaC" behind
// it, and the ID3v1 tail is still the file's last 128 bytes.
bool OpenFlacFile(FlacFile& flac, platform::FileHandle file, const ReaderOptions& options = {});
void CloseFlacFile(FlacFile& flac);

// Queries on an open file for the audio information report. The vendor text
// may read the file, so callers run it under QueryOrFallback.
std::string FlacVendorText(const FlacFile& flac);
inline std::uint32_t FlacSampleRate(const FlacFile& flac) { return flac.streamInfo.sampleRate; }
std::uint32_t FlacDuration(const FlacFile& flac);

// The reader entry point: true when the file is FLAC and `record` was filled.
bool ReadFlacFile(platform::FileHandle file, TuneRecord& record, const ReaderOptions& options = {});

// ---- The parsers, on the bytes of the whole file ----
// A span converts to FileBytes directly. Over a file, the walks read only the
// block headers and the blocks they need, and throw UnreadableBytes when a
// read comes up short.
namespace flac {

using Bytes = std::span<const std::uint8_t>;

// The data of the first metadata block of `type`, or none when the walk
// meets the last-block flag or a block running past the end first.
std::optional<Bytes> FindBlock(const FileBytes& file, std::uint8_t type);

// False unless the bytes begin with "fLaC" and hold a STREAMINFO block of at
// least 34 bytes.
bool ParseStreamInfo(const FileBytes& file, FlacStreamInfo& info);

// The value of comment `name` (one of the kComment names), falling back to
// the ID3v1 tail when the comment block has no such comment; none without a
// comment block. With current tag forms the comment is taken as
// ReaderCommentValue takes it; the ID3v1 fields stay as they are.
std::optional<std::string> CommentValue(const FileBytes& file, std::string_view name, const ReaderOptions& options = {});

// The comment block's vendor text; empty without one.
std::string VendorText(const FileBytes& file);

// Total samples / sample rate, truncated; 0 when the rate is 0.
std::uint32_t Duration(const FlacStreamInfo& info);

// Files the tags, the duration and the type of a recognised file.
void ReadTags(const FileBytes& file, const FlacStreamInfo& info, TuneRecord& record, const ReaderOptions& options = {});

}  // namespace flac
