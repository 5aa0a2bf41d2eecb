// A program version as four 16-bit numbers, compared field by field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct VersionNumber {
    std::uint16_t major = 0;
    std::uint16_t minor = 0;
    std::uint16_t build = 0;
    std::uint16_t revision = 0;
    bool operator==(const VersionNumber&) const = default;
};

// True when `candidate` is greater than `running`: major first, then minor,
// build and revision, the first difference deciding.
bool IsNewerVersion(const VersionNumber& candidate, const VersionNumber& running);

// The file version of a version resource's fixed information: major and minor
// in the high and low halves of the most significant word, build and revision
// in those of the least significant word.
VersionNumber VersionFromFileWords(std::uint32_t mostSignificant, std::uint32_t leastSignificant);

// Reads "%hu.%hu.%hu.%hu" from the start of `text` (each number may follow
// white space and a '+'). Returns how many numbers were read, 0 to 4; a
// number beyond 65535 or with a minus sign is not read, so a version is
// never silently wrapped. Anything after the fourth number is ignored.
int ScanVersionText(const char* text, std::size_t size, VersionNumber* version);
