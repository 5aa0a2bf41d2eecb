// Wide system texts as ANSI texts (see wide_text.h).
#include "shell/win32/wide_text.h"

#include <cwchar>

namespace {
std::string Narrow(const wchar_t* text, int count, BOOL* lost) {
    if (count == 0) return {};
    // UTF-8 holds every character and takes neither a flag nor a default character.
    const bool utf8 = GetACP() == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    BOOL* usedDefault = utf8 ? nullptr : lost;
    int n = WideCharToMultiByte(CP_ACP, flags, text, count, nullptr, 0, nullptr, usedDefault);
    if (n <= 0) return {};
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, flags, text, count, out.data(), n, nullptr, usedDefault);
    return out;
}
}  // namespace

std::string AnsiText(const wchar_t* text) {
    BOOL lost = FALSE;
    return Narrow(text, static_cast<int>(std::wcslen(text)), &lost);
}

bool ExactAnsiText(const std::wstring& text, std::string* ansi) {
    BOOL lost = FALSE;
    *ansi = Narrow(text.data(), static_cast<int>(text.size()), &lost);
    return !lost && !ansi->empty();
}
