// A bounded reader of scanf-style fields over received bytes: white space as
// the C locale knows it, literals, decimal numbers and words. It never looks
// past the bytes it was given, which need not end with a NUL.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

struct TextScanner {
    const char* text;
    std::size_t size;
    std::size_t pos = 0;

    static bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

    void SkipSpace() {
        while (pos < size && IsSpace(text[pos])) ++pos;
    }

    // Matches `literal` exactly at the current position.
    bool Literal(std::string_view literal) {
        if (size - pos < literal.size() || std::string_view(text + pos, literal.size()) != literal) return false;
        pos += literal.size();
        return true;
    }

    // Like %d or %hu: optional white space and sign, then digits. Fails when
    // there is no digit or the value lies outside [min, max].
    bool Number(std::int64_t min, std::int64_t max, std::int64_t* value) {
        SkipSpace();
        bool negative = false;
        if (pos < size && (text[pos] == '+' || text[pos] == '-')) negative = text[pos++] == '-';
        if (pos >= size || !IsDigit(text[pos])) return false;
        std::int64_t magnitude = 0;
        constexpr std::int64_t kCap = std::int64_t{1} << 40;  // far beyond any accepted value
        while (pos < size && IsDigit(text[pos])) {
            if (magnitude < kCap) magnitude = magnitude * 10 + (text[pos] - '0');
            ++pos;
        }
        std::int64_t result = negative ? -magnitude : magnitude;
        if (result < min || result > max) return false;
        *value = result;
        return true;
    }

    // Like %s: optional white space, then at least one other byte.
    bool Word() {
        SkipSpace();
        std::size_t start = pos;
        while (pos < size && !IsSpace(text[pos])) ++pos;
        return pos > start;
    }
};
