// The code page every text Corvinel keeps is in: the process's ANSI code
// page. The program asks for UTF-8 in its manifest; where the system honours
// that (Windows 10 1903 on, Wine), GetACP gives 65001, elsewhere the user's
// legacy code page. The conversions here bring tag texts and texts written
// by earlier versions into it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

inline constexpr std::uint32_t kCodePageUtf8 = 65001;
inline constexpr std::uint32_t kCodePageWestern = 1252;

// GetACP; on POSIX the stand-in's, 1252 unless a test sets another.
std::uint32_t AnsiCodePage();
// The ANSI code page of the user's locale, which the process would have
// without the manifest's request: what earlier versions wrote. 1252 on POSIX.
std::uint32_t LegacyAnsiCodePage();
// POSIX only: the stand-in's ANSI code page (1252 or 65001), for tests.
void SetAnsiCodePageForTests(std::uint32_t codePage);

// `text` in code page `from` as text in code page `to`; what `to` cannot
// hold becomes '?'. The same bytes when the two are the same. POSIX knows
// 1252 and 65001 only and leaves other texts as they are.
std::string ConvertCodePage(std::string_view text, std::uint32_t from, std::uint32_t to);

// Single-byte tag text (ID3v1, ID3v2 encoding 0, units up to 0xFF of
// UTF-16) in the ANSI code page: unchanged in a legacy code page, as before;
// under UTF-8 the text those bytes showed in the legacy code page.
std::string Latin1ToAnsi(std::string_view bytes);

// UTF-16 units in the ANSI code page without look-alikes. WideToAnsi of
// platform.h lets Windows give a unit the code page lacks a character it
// holds (its "best fit": U+0100 becomes 'A', U+2212 '-'), which the POSIX
// side cannot know; here every such unit becomes '?', so both sides give
// the same bytes. The conversions that came with the current tag forms use
// it; the older ones keep WideToAnsi's bytes.
std::string WideToAnsiStrict(const char16_t* text, std::size_t count);

}  // namespace platform
