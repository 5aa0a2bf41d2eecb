// UTF-8 decoding to UTF-16 units, then the ANSI code page of the seam.
#include "base/ansi_text.h"

#include <cstdint>

#include "platform/code_page.h"
#include "platform/platform.h"

namespace {

// What stands for an ill-formed sequence in every code page.
constexpr char16_t kReplacement = u'?';

bool IsContinuation(std::uint8_t c) { return (c & 0xC0) == 0x80; }

}  // namespace

std::string Utf8ToAnsi(std::string_view utf8) {
    std::u16string units;
    units.reserve(utf8.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(utf8.data());
    const std::size_t n = utf8.size();
    const bool wholeUnicode = platform::AnsiCodePage() == platform::kCodePageUtf8;
    std::size_t i = 0;
    while (i < n) {
        const std::uint8_t lead = p[i];
        if (lead < 0x80) {
            units.push_back(lead);
            ++i;
            continue;
        }
        // The length of the sequence and the range its second byte must lie
        // in, which rules out overlong forms, surrogates and code points above
        // U+10FFFF (the well-formed table of the Unicode standard).
        std::size_t length = 0;
        std::uint8_t low = 0x80, high = 0xBF;
        std::uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, code = lead & 0x0F;
            if (lead == 0xE0) low = 0xA0;
            if (lead == 0xED) high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, code = lead & 0x07;
            if (lead == 0xF0) low = 0x90;
            if (lead == 0xF4) high = 0x8F;
        }
        if (length == 0) {
            units.push_back(kReplacement);
            ++i;
            continue;
        }
        // Take continuation bytes while they fit; a sequence cut short is one
        // replacement, and the byte that broke it starts afresh.
        std::size_t taken = 1;
        while (taken < length && i + taken < n) {
            const std::uint8_t c = p[i + taken];
            if (taken == 1 ? (c < low || c > high) : !IsContinuation(c)) break;
            code = code << 6 | (c & 0x3F);
            ++taken;
        }
        i += taken;
        if (taken < length) {
            units.push_back(kReplacement);
        } else if (code > 0xFFFF && wholeUnicode) {
            units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else if (code > 0xFFFF) {
            units.push_back(kReplacement);  // no legacy ANSI code page holds these
        } else {
            units.push_back(static_cast<char16_t>(code));
        }
    }
    return platform::WideToAnsiStrict(units.data(), units.size());
}

std::string Utf8TagText(std::string text, bool modernTags) {
    if (!modernTags && platform::AnsiCodePage() != platform::kCodePageUtf8) return text;
    return Utf8ToAnsi(text);
}
