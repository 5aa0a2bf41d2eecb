// UTF-16 units and UTF-8 bytes, for the POSIX stand-in of the UTF-8 code
// page. Unpaired surrogates and ill-formed bytes become '?', as the Windows
// conversions with no default character leave nothing in their place that
// a path could match.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

std::string Utf16ToUtf8(const char16_t* text, std::size_t count);
std::u16string Utf8ToUtf16(std::string_view text);
// Windows-1252 both ways: 0x80..0x9F hold the characters of its table; what
// it cannot hold becomes '?'.
std::u16string Cp1252ToUtf16(std::string_view text);
std::string Utf16ToCp1252(const char16_t* text, std::size_t count);

}  // namespace platform
