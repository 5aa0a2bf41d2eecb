// The ID3v2 tag at the head of an MP3 file (major versions 2, 3 and 4): the
// header, the walk over its frames, the decoding of the seven text frames
// Corvinel keeps, and the genre rule for their genre frame.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "library/library_model.h"
#include "readers/reader_framework.h"

inline constexpr std::size_t kId3v2HeaderSize = 10;

// The span begins with "ID3".
bool HasId3v2Header(std::span<const std::uint8_t> bytes);

// The size of the tag after its 10-byte header: four 7-bit groups at bytes
// 6 to 9, most significant first. `header` holds at least 10 bytes.
std::uint32_t Id3v2TagSize(const std::uint8_t* header);

// Where the stream after a tag at the start of a file begins: the 10-byte
// header, the tag, and the 10-byte footer a version 4 tag may carry (flag
// 0x10). 0 unless `header` (10 bytes) begins with "ID3". Taggers put such a
// tag in front of FLAC and Ogg streams too.
std::uint64_t Id3v2StreamStart(const std::uint8_t* header);

// True when the bytes at a stream start hold the marker of a FLAC stream
// ("fLaC") or an Ogg page ("OggS"): a file of those kinds behind an ID3v2 tag.
bool IsFlacOrOggStart(std::span<const std::uint8_t> bytes);

// Files the tag's text frames into the record, then the default title, and
// sets the type to MP3. `tag` holds the 10-byte header and the tag after it;
// the walk never leaves the span, even if the header claims more. A span
// shorter than the header files only the default title. With current tag
// forms, a recording time ("TDRC") gives the year, its first four
// characters, when the tag has no "TYER".
void ReadId3v2Tag(std::span<const std::uint8_t> tag, TuneRecord& record, const ReaderOptions& options = {});

// The value of a text frame's body (encoding byte and text): Latin-1 or
// UTF-16 with a byte-order mark narrowed to single bytes, then trimmed.
// Empty for other encodings, unless current tag forms are read: then UTF-8
// (3) and UTF-16 big-endian without a mark (2) are decoded too, and in a tag
// of major version `major` 4 only the first of NUL-separated values counts.
std::string DecodeId3v2Text(std::span<const std::uint8_t> body, const ReaderOptions& options = {},
                            std::uint8_t major = 3);

// A genre frame's value: '(n)' with n from 0 to 125 becomes the name of
// genre n; a value without such a reference gets its words capitalised. With
// current tag forms, a bare number from 0 to 125 is taken as '(n)'.
std::string ApplyId3v2GenreRule(std::string value, const ReaderOptions& options = {});
