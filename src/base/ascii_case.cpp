// Comparing byte strings with A to Z folded to lower case.
#include "base/ascii_case.h"

#include <algorithm>

// Compares byte by byte as unsigned values after folding, and lets length decide only when the
// shorter string is a prefix; equality and the substring search are built on that.
int CompareIgnoringAsciiCase(std::string_view a, std::string_view b) {
    std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = LowerAscii(static_cast<unsigned char>(a[i]));
        unsigned char y = LowerAscii(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareIgnoringAsciiCase(a, b) == 0;
}

bool ContainsIgnoringAsciiCase(std::string_view text, std::string_view needle) {
    if (needle.size() > text.size()) return false;
    // An empty needle matches at position 0, even in an empty text, since 0 + 0 <= 0.
    for (std::size_t at = 0; at + needle.size() <= text.size(); ++at)
        if (EqualIgnoringAsciiCase(text.substr(at, needle.size()), needle)) return true;
    return false;
}
