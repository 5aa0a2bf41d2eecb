// printf into a std::string of whatever length the result needs.
#include "base/format_text.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

// Formats into a stack buffer first and, when the text has 256 characters or more, a second time
// into a heap buffer of the exact size; a formatting error gives an empty string.
std::string FormatTextV(const char* format, std::va_list args) {
    char small[256];
    std::va_list again;
    // The first vsnprintf uses up args, so the second pass needs its own copy.
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    if (n < 0) {
        va_end(again);
        return std::string();
    }
    if (static_cast<std::size_t>(n) < sizeof small) {
        va_end(again);
        return std::string(small, static_cast<std::size_t>(n));
    }
    std::vector<char> large(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    return std::string(large.data(), static_cast<std::size_t>(n));
}

std::string FormatText(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = FormatTextV(format, args);
    va_end(args);
    return text;
}
