// The genre names of ID3 tags, numbered 0 to 125: the ID3v1 genre byte and
// the numeric references in an ID3v2 genre text both index this table.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kId3GenreCount = 126;

// The name of genre `number`, or nullptr above 125.
const char* Id3GenreName(std::uint32_t number);
