// Loads and stores of little- and big-endian integers at bytes the caller has
// already bounds-checked.
#pragma once

#include <cstdint>

// Assembles integers byte by byte, so the results depend neither on the host's byte order nor on
// the pointer's alignment; the 64-bit loads join two 32-bit ones.
inline std::uint16_t LoadLE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
inline std::uint32_t LoadLE32(const std::uint8_t* p) {
    // Each byte is widened before shifting: as a signed int, p[3] << 24 would not fit for bytes
    // from 0x80 up.
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
inline void StoreLE32(std::uint8_t* p, std::uint32_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
    p[2] = static_cast<std::uint8_t>(value >> 16);
    p[3] = static_cast<std::uint8_t>(value >> 24);
}
inline std::uint64_t LoadLE64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(LoadLE32(p)) | static_cast<std::uint64_t>(LoadLE32(p + 4)) << 32;
}
inline std::uint16_t LoadBE16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }
inline std::uint32_t LoadBE24(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 16 | static_cast<std::uint32_t>(p[1]) << 8 | p[2];
}
inline std::uint32_t LoadBE32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
           static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}
inline std::uint64_t LoadBE64(const std::uint8_t* p) {
    // The first four bytes are the high half: 00 00 00 01 00 00 00 02 gives 0x100000002.
    return static_cast<std::uint64_t>(LoadBE32(p)) << 32 | LoadBE32(p + 4);
}
