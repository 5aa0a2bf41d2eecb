// Paths of the ANSI code page as the wide calls take them. Longer paths than
// the ANSI calls accept (MAX_PATH) get the "\\?\" form, in which the system
// opens up to 32,767 units; as that form is taken literally, the path is
// made full first ("." and "..", forward slashes).
#pragma once

#include <windows.h>

#include <string>

namespace platform {

inline std::wstring AnsiToWide(const std::string& text) {
    if (text.empty()) return {};
    int n = ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), n);
    return wide;
}

// Units the code page lacks become '?' (UTF-8 lacks none).
inline std::string WideToAnsiText(const wchar_t* wide, std::size_t count) {
    if (count == 0) return {};
    int n = ::WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(count), nullptr, 0, nullptr, nullptr);
    if (n <= 0) return std::string(count, '?');
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide, static_cast<int>(count), out.data(), n, nullptr, nullptr);
    return out;
}

// A name as WideToAnsiText gives it; `lost` says whether the code page
// lacked one of its characters.
inline std::string WideToAnsiName(const wchar_t* wide, std::size_t count, bool* lost) {
    *lost = false;
    if (count == 0 || ::GetACP() == CP_UTF8) return WideToAnsiText(wide, count);
    BOOL usedDefault = FALSE;
    int n = ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(count), nullptr, 0, nullptr,
                                  &usedDefault);
    if (n <= 0) return WideToAnsiText(wide, count);
    std::string out(static_cast<std::size_t>(n), '\0');
    ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(count), out.data(), n, nullptr,
                          &usedDefault);
    *lost = usedDefault != FALSE;
    return out;
}

// Room left below MAX_PATH for what CreateDirectory adds (an 8.3 name).
inline constexpr std::size_t kShortPathRoom = MAX_PATH - 12;

inline std::wstring WidePath(const std::string& path) {
    std::wstring wide = AnsiToWide(path);
    if (wide.size() < kShortPathRoom || wide.rfind(L"\\\\?\\", 0) == 0) return wide;
    DWORD n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (n == 0) return wide;
    std::wstring full(n, L'\0');
    n = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
    full.resize(n);
    if (full.rfind(L"\\\\?\\", 0) == 0) return full;
    if (full.rfind(L"\\\\", 0) == 0) return L"\\\\?\\UNC\\" + full.substr(2);
    return L"\\\\?\\" + full;
}

}  // namespace platform
