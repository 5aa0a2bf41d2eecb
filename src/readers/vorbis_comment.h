// The Vorbis comment list that FLAC files keep in a metadata block and Ogg
// Vorbis files keep after the "vorbis" signature of their comment header:
// a vendor text, a count, and length-prefixed NAME=value comments, every
// number 32-bit little-endian.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The comment names the readers look up.
inline constexpr std::string_view kCommentTitle = "Title";
inline constexpr std::string_view kCommentArtist = "Artist";
inline constexpr std::string_view kCommentAlbum = "AlbumTitle";
inline constexpr std::string_view kCommentYear = "Date";
inline constexpr std::string_view kCommentTrack = "TrackNumber";
inline constexpr std::string_view kCommentGenre = "Genre";
// Where today's taggers keep the album; read only with current tag forms.
inline constexpr std::string_view kCommentModernAlbum = "Album";

// True for the names above, ignoring ASCII case: the comments a reader may
// take a value from.
bool IsReaderCommentName(std::string_view name);
// The longest of those names with its "=".
inline constexpr std::size_t kLongestReaderCommentPrefix = kCommentTrack.size() + 1;

// `list` starts at the vendor text length and ends where nothing may be read
// any more (the end of a FLAC block, the end of an Ogg file).

// The vendor text; empty when its length runs past the end of `list`.
std::string VorbisVendorText(std::span<const std::uint8_t> list);

// The text after the "=" of the first comment whose name (the text before
// its first "=") equals `name`, ignoring ASCII case. None when no comment
// matches among the stated number of comments, or when a length runs past
// the end of `list` first. Values are copied byte for byte.
std::optional<std::string> VorbisCommentValue(std::span<const std::uint8_t> list, std::string_view name);

// The value a reader takes for `name`: VorbisCommentValue alone by the
// literal rules; with current tag forms (`modernTags`) an album comes from
// "Album" where there is no "AlbumTitle", and the UTF-8 of the value is
// turned into the ANSI code page.
std::optional<std::string> ReaderCommentValue(std::span<const std::uint8_t> list, std::string_view name,
                                              bool modernTags);

