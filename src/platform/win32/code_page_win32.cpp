// The ANSI code page and the conversions between code pages and from UTF-16 on Windows.
#include "platform/code_page.h"
#include "platform/platform.h"

#include <windows.h>

#include "wide_path.h"

namespace platform {

std::uint32_t AnsiCodePage() {
    return ::GetACP();
}

namespace {
bool Ascii(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

DWORD LocaleAnsiCodePage() {
    // The locale's own code page, which GetACP no longer gives once the
    // manifest's UTF-8 is honoured.
    DWORD codePage = 0;
    if (::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_IDEFAULTANSICODEPAGE | LOCALE_RETURN_NUMBER,
                          reinterpret_cast<LPWSTR>(&codePage), sizeof codePage / sizeof(WCHAR)) == 0 ||
        codePage == 0)
        return ::GetACP();
    return codePage;
}
}  // namespace

std::uint32_t LegacyAnsiCodePage() {
    static const DWORD codePage = LocaleAnsiCodePage();
    return codePage;
}

void SetAnsiCodePageForTests(std::uint32_t) {}

std::string ConvertCodePage(std::string_view text, std::uint32_t from, std::uint32_t to) {
    // Every ANSI code page and UTF-8 spell ASCII alike.
    if (from == to || Ascii(text)) return std::string(text);
    const int size = static_cast<int>(text.size());
    int units = ::MultiByteToWideChar(from, 0, text.data(), size, nullptr, 0);
    if (units <= 0) return std::string(text);
    std::wstring wide(static_cast<std::size_t>(units), L'\0');
    ::MultiByteToWideChar(from, 0, text.data(), size, wide.data(), units);
    // UTF-8 takes neither flags nor a default character.
    const char* fallback = to == CP_UTF8 ? nullptr : "?";
    int n = ::WideCharToMultiByte(to, 0, wide.data(), units, nullptr, 0, fallback, nullptr);
    if (n <= 0) return std::string(text);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(to, 0, wide.data(), units, out.data(), n, fallback, nullptr);
    return out;
}

std::string Latin1ToAnsi(std::string_view bytes) {
    return ConvertCodePage(bytes, LegacyAnsiCodePage(), AnsiCodePage());
}

namespace {

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The units with each surrogate that is not half of a pair made '?': the
// system's UTF-8 conversion gives U+FFFD for one, where the conversions
// promise '?' (as the POSIX side gives) and a legacy code page's gives it.
std::wstring WithPairedSurrogates(const wchar_t* wide, std::size_t count) {
    std::wstring units(wide, count);
    for (std::size_t i = 0; i < count; ++i) {
        if (IsHighSurrogate(units[i]) && i + 1 < count && IsLowSurrogate(units[i + 1])) {
            ++i;
        } else if (IsHighSurrogate(units[i]) || IsLowSurrogate(units[i])) {
            units[i] = L'?';
        }
    }
    return units;
}

std::string WideToCodePage(const char16_t* text, std::size_t count, DWORD flags) {
    if (count == 0) return {};
    const std::wstring wide = WithPairedSurrogates(reinterpret_cast<const wchar_t*>(text), count);
    // UTF-8 holds every character, and takes neither flags nor a default character.
    if (::GetACP() == CP_UTF8) return WideToAnsiText(wide.data(), count);
    int n = ::WideCharToMultiByte(CP_ACP, flags, wide.data(), static_cast<int>(count), nullptr, 0, "?", nullptr);
    if (n <= 0) return std::string(count, '?');
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, flags, wide.data(), static_cast<int>(count), out.data(), n, "?", nullptr);
    return out;
}

}  // namespace

std::string WideToAnsi(const char16_t* text, std::size_t count) { return WideToCodePage(text, count, 0); }

std::string WideToAnsiStrict(const char16_t* text, std::size_t count) {
    return WideToCodePage(text, count, WC_NO_BEST_FIT_CHARS);
}

}  // namespace platform
