// The POSIX stand-in of the ANSI code page: Windows-1252, or UTF-8 for the
// tests of the new code page.
#include <atomic>

#include "platform/code_page.h"
#include "utf8_units.h"

namespace platform {
namespace {

// Converts texts between Windows-1252 and UTF-8 by way of UTF-16: ToUnits decodes the source page
// and FromUnits encodes the target, with '?' for what is malformed or cannot be held. The code
// page set here is the only changing state; it is atomic, and AnsiCodePage reads it on each call,
// so a change affects later Latin1ToAnsi calls but no text already converted.
std::atomic<std::uint32_t> standInCodePage{kCodePageWestern};

// Windows-1252's 0x80..0x9F; the five it leaves undefined keep their unit.
constexpr char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                                0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                                0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

std::u16string ToUnits(std::string_view text, std::uint32_t codePage) {
    return codePage == kCodePageUtf8 ? Utf8ToUtf16(text) : Cp1252ToUtf16(text);
}

std::string FromUnits(const std::u16string& units, std::uint32_t codePage) {
    return codePage == kCodePageUtf8 ? Utf16ToUtf8(units.data(), units.size())
                                     : Utf16ToCp1252(units.data(), units.size());
}

// ToUnits and FromUnits treat every page other than UTF-8 as 1252, so ConvertCodePage asks this
// before calling them.
bool Known(std::uint32_t codePage) {
    return codePage == kCodePageUtf8 || codePage == kCodePageWestern;
}

}  // namespace

std::uint32_t AnsiCodePage() {
    return standInCodePage.load(std::memory_order_relaxed);
}
std::uint32_t LegacyAnsiCodePage() {
    return kCodePageWestern;
}
void SetAnsiCodePageForTests(std::uint32_t codePage) {
    standInCodePage.store(codePage);
}

std::string ConvertCodePage(std::string_view text, std::uint32_t from, std::uint32_t to) {
    // Equal pages return before any decoding, so even malformed bytes come back unchanged.
    if (from == to || !Known(from) || !Known(to)) return std::string(text);
    return FromUnits(ToUnits(text, from), to);
}

std::string Latin1ToAnsi(std::string_view bytes) {
    // With the ANSI page at 1252 both pages are equal and the bytes pass through; under UTF-8 the
    // byte E9 becomes C3 A9.
    return ConvertCodePage(bytes, LegacyAnsiCodePage(), AnsiCodePage());
}

std::string Utf16ToUtf8(const char16_t* text, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t code = text[i];
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; the extra step of i
            // consumes the low half.
            code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            // Half a pair on its own has no UTF-8 form; only this unit is replaced, and the next
            // is read afresh.
            out.push_back('?');
            continue;
        }
        if (code < 0x80) {
            out.push_back(static_cast<char>(code));
        } else if (code < 0x800) {
            out.push_back(static_cast<char>(0xC0 | code >> 6));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(static_cast<char>(0xE0 | code >> 12));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        } else {
            out.push_back(static_cast<char>(0xF0 | code >> 18));
            out.push_back(static_cast<char>(0x80 | (code >> 12 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code >> 6 & 0x3F)));
            out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    for (std::size_t i = 0; i < n;) {
        const unsigned char lead = p[i];
        // C0 and C1 could only start overlong forms, and F5 upward would pass 0x10FFFF; these and
        // stray continuation bytes get length 0.
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        std::uint32_t code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        std::size_t taken = length ? 1 : 0;
        // Stops at the end of the text or at the first byte that is not a continuation, which is
        // left to start the next character: E2 82 41 gives '?' and then 'A'.
        while (taken && taken < length && i + taken < n && (p[i + taken] & 0xC0) == 0x80)
            code = code << 6 | (p[i + taken++] & 0x3F);
        // Complete sequences are still refused when overlong (E0 80 80), when they encode a
        // surrogate (ED A0 80) or when they pass 0x10FFFF (F4 90 80 80). Two-byte forms need no
        // check, as the lead range already excludes overlong ones.
        const bool whole = length != 0 && taken == length &&
                           !(length == 3 && (code < 0x800 || (code >= 0xD800 && code <= 0xDFFF))) &&
                           !(length == 4 && (code < 0x10000 || code > 0x10FFFF));
        // A bad lead byte has taken nothing, so one byte is skipped to keep the loop moving.
        i += taken ? taken : 1;
        if (!whole) {
            out.push_back(u'?');
        } else if (code >= 0x10000) {
            // 0x1F600 less 0x10000 is 0xF600: its top ten bits, 0x3D, give D83D and its low ten,
            // 0x200, give DE00.
            out.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(code));
        }
    }
    return out;
}

std::u16string Cp1252ToUtf16(std::string_view text) {
    std::u16string out;
    out.reserve(text.size());
    // The unsigned loop variable keeps bytes from 0x80 up positive for the comparison and the
    // table index; 0x80 becomes U+20AC.
    for (unsigned char c : text) out.push_back(c >= 0x80 && c < 0xA0 ? kHigh[c - 0x80] : c);
    return out;
}

std::string Utf16ToCp1252(const char16_t* text, std::size_t count) {
    std::string out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const char16_t u = text[i];
        // Units 0x80 to 0x9F are left to the table search, because most of those bytes stand for
        // other characters in 1252.
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.push_back(static_cast<char>(u));
            continue;
        }
        // Stays '?' unless the table holds the unit: U+20AC is found at 0 and gives byte 0x80,
        // U+0081 at 1 gives 0x81, while U+0080 is not in it.
        char mapped = '?';
        for (int k = 0; k < 32; ++k)
            if (kHigh[k] == u) mapped = static_cast<char>(0x80 + k);
        // A surrogate pair is one character the code page lacks.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
        out.push_back(mapped);
    }
    return out;
}

}  // namespace platform
