// The main panel's arithmetic that needs no window: reading the limit field,
// the size units, the elapsed-time text of a running update, and whether
// Generate may be pressed.
#pragma once

#include <cstdint>
#include <string>

#include "settings/settings.h"
#include "views/list_rows.h"

// The limit field in songs or seconds mode: an unsigned 32-bit decimal after
// leading blanks; text that is not a number, or a number above 4294967295,
// gives 0. Reading stops at the first character that is not a digit.
std::uint32_t ReadLimitNumber(const std::string& text);

// Bytes per unit of a SizeMode: kilobytes, megabytes, gigabytes; any other
// value counts bytes.
std::uint64_t SizeModeFactor(std::uint32_t sizeMode);

// ReadSizeLimit's arithmetic: the text as a signed 64-bit decimal (leading
// blanks skipped, reading stops at the first non-digit, no number reads as 0)
// times the factor of `sizeMode`. The product wraps rather than overflowing.
std::uint64_t SizeLimitFromText(const std::string& text, std::uint32_t sizeMode);

// ShowSizeLimit's arithmetic: the number shown (a signed 64-bit decimal) and
// the unit label: bytes, KB, MB, and GB for any other SizeMode.
struct SizeLimitDisplay {
    std::string number;
    const char* unit;
};
SizeLimitDisplay ShowSizeLimitText(std::uint64_t maxSize, std::uint32_t sizeMode);

// The size limit for a change of unit to `sizeMode`: the nearest whole
// number of the new units (a half rounds up), and at least one unit when the
// limit is not 0, so that a change of unit never loses the limit. In bytes.
std::uint64_t SizeLimitInUnit(std::uint64_t maxSize, std::uint32_t sizeMode);

// "Elapsed time: %02d:%02d:%02d" since `startTick`; a tick count below the
// start has wrapped around.
std::string ElapsedTimeText(std::uint32_t nowTick, std::uint32_t startTick);

// Generate may be pressed: the tunes list has rows, no update runs, and the
// limit of PlaylistMode (songs, size or duration) is not 0. A PlaylistMode
// that is none of the three allows nothing.
bool GenerateAllowed(const LibraryRows& rows, const Settings& settings, bool updating);
