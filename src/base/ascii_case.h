// The one case-insensitive comparison of the program: bytes A to Z count as
// a to z and every other byte, 0x80 to 0xFF included, stands for itself, so
// names in the ANSI code page compare the same on every system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

inline unsigned char LowerAscii(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// Negative, zero or positive as `a` sorts before, with or after `b`; a
// prefix sorts first.
int CompareIgnoringAsciiCase(std::string_view a, std::string_view b);
bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b);
// Whether `text` holds `needle` somewhere.
bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view needle);

// Hash and equality of keys of an unordered set or map that ignore the case of A to Z.
struct HashIgnoringAsciiCase {
    std::size_t operator()(std::string_view text) const {
        std::uint32_t hash = 2166136261u;  // FNV-1a over the folded bytes
        for (char c : text) hash = (hash ^ LowerAscii(static_cast<unsigned char>(c))) * 16777619u;
        return hash;
    }
};
struct EqualIgnoringAsciiCaseTo {
    bool operator()(std::string_view a, std::string_view b) const { return EqualIgnoringAsciiCase(a, b); }
};

// Orders keys of a set or map by CompareIgnoringAsciiCase.
struct LessIgnoringAsciiCase {
    bool operator()(std::string_view a, std::string_view b) const { return CompareIgnoringAsciiCase(a, b) < 0; }
};
