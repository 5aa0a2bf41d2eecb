// The numbered genre names of ID3v1, also used for the numeric genres of
// ID3v2 texts and of the MP4 "gnre" item.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kGenreCount = 126;

// The name of genre `number` (0 to 125), or nullptr for any other number.
const char* GenreName(std::uint32_t number);
