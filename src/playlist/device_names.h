// The names copies get for car stereos, phones and portable players:
// "NNN - Artist - Title.ext", numbered in playlist order so that players
// sorting by name agree with those playing in the order files were written,
// and made of what a FAT32 device accepts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "library/library_model.h"

// The longest name some car units accept.
inline constexpr std::size_t kMaxDeviceNameCharacters = 128;

// `name` as a FAT32 device and Windows accept it: each of \ / : * ? " < > |
// and every control character becomes '_', trailing dots and spaces go, and
// a reserved device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9,
// with or without an extension) gets a '_' in front.
std::string FatSafeName(std::string name);

// The name of the copy of the entry at `place` (1 to `count`): the place
// zero-padded to the digits of `count`, " - ", the artist and " - " when the
// tune has one, the title (from the file name without a title tag), and the
// tune's extension; FatSafeName, at most 128 characters, and short enough
// that the playlist folder (of `folderCharacters` characters), a backslash
// and the name stay within 259. The title, then the artist, are cut first;
// the number and the extension stay.
std::string DeviceCopyName(std::uint32_t place, std::uint32_t count, const TuneRecord& tune,
                           std::size_t folderCharacters);
