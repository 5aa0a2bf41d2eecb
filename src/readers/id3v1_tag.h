// The ID3v1 tag in the last 128 bytes of an MP3 file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "library/library_model.h"

inline constexpr std::size_t kId3v1Size = 128;

// The span holds at least 128 bytes beginning with "TAG".
bool HasId3v1Tag(std::span<const std::uint8_t> tail);

// Files the tag's fields into the record (title, artist, album, year,
// comment, track, genre) and sets the type to MP3. `tail` is the last 128
// bytes of the file and begins with "TAG".
void ReadId3v1Tag(std::span<const std::uint8_t, kId3v1Size> tail, TuneRecord& record);
