// Paths of the ANSI code page as the wide calls take them. A path that the
// short form would refuse or alter gets the "\\?\" form, which the system
// takes literally: a long one (past MAX_PATH; the long form holds up to
// 32,767 units), and one with a name ending in a dot or a space (the short
// form drops them) or a device name (CON, NUL, AUX, COM1, ...: the short
// form opens the device). As that form is taken literally, the path is made
// full first ("." and "..", forward slashes).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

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

namespace wide_path_detail {

inline bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

inline wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

// A device name the short form opens as the device, whatever extension
// follows: CON, PRN, AUX, NUL, COM0-9 and LPT0-9 (the digits ¹ ² ³ too),
// CONIN$ and CONOUT$, with spaces before the extension ignored.
inline bool IsDeviceName(const wchar_t* name, std::size_t length) {
    std::size_t base = 0;
    while (base < length && name[base] != L'.') ++base;
    while (base > 0 && name[base - 1] == L' ') --base;
    auto is = [&](const wchar_t* device) {
        std::size_t i = 0;
        for (; device[i]; ++i)
            if (i >= base || Upper(name[i]) != device[i]) return false;
        return i == base;
    };
    if (is(L"CON") || is(L"PRN") || is(L"AUX") || is(L"NUL") || is(L"CONIN$") || is(L"CONOUT$")) return true;
    if (base != 4) return false;
    const wchar_t digit = name[3];
    const bool isDigit = (digit >= L'0' && digit <= L'9') || digit == L'\u00B9' || digit == L'\u00B2' ||
                         digit == L'\u00B3';
    if (!isDigit) return false;
    const wchar_t prefix[] = {Upper(name[0]), Upper(name[1]), Upper(name[2]), L'\0'};
    return std::wstring_view(prefix) == L"COM" || std::wstring_view(prefix) == L"LPT";
}

// A name the short form would change: it ends in a dot or a space ("." and
// ".." are the folder and its parent), or it is a device name.
inline bool IsAlteredName(const wchar_t* name, std::size_t length) {
    if (length == 0) return false;
    const bool navigation = (length == 1 && name[0] == L'.') || (length == 2 && name[0] == L'.' && name[1] == L'.');
    if (navigation) return false;
    const wchar_t last = name[length - 1];
    return last == L'.' || last == L' ' || IsDeviceName(name, length);
}

// Whether one of the path's names (after its drive or server and share) is altered.
inline bool HasAlteredName(const std::wstring& path, std::size_t from) {
    std::size_t start = from;
    for (std::size_t i = from; i <= path.size(); ++i) {
        if (i == path.size() || IsSeparator(path[i])) {
            if (IsAlteredName(path.data() + start, i - start)) return true;
            start = i + 1;
        }
    }
    return false;
}

// Where the names of a full path begin: after "X:\" or "\\server\share\";
// 0 when the path is not full (relative, "\folder" or "X:folder").
inline std::size_t NamesStart(const std::wstring& path) {
    if (path.size() >= 3 && path[1] == L':' && IsSeparator(path[2])) return 3;
    if (path.size() < 2 || !IsSeparator(path[0]) || !IsSeparator(path[1])) return 0;
    std::size_t i = 2;
    for (int part = 0; part < 2; ++part) {
        const std::size_t begin = i;
        while (i < path.size() && !IsSeparator(path[i])) ++i;
        if (i == begin) return 0;
        if (i < path.size()) ++i;
    }
    return i;
}

// The long form of a full path whose names begin at `start`: backslashes,
// "." dropped, ".." taking the name before it away, no doubled separators;
// every other name exactly as it is, which is the point of the form.
inline std::wstring LongForm(const std::wstring& path, std::size_t start) {
    std::wstring root = path.substr(0, start);
    for (wchar_t& c : root)
        if (c == L'/') c = L'\\';
    if (root.back() != L'\\') root.push_back(L'\\');
    std::wstring names;
    std::size_t begin = start;
    for (std::size_t i = start; i <= path.size(); ++i) {
        if (i < path.size() && !IsSeparator(path[i])) continue;
        const std::wstring_view name(path.data() + begin, i - begin);
        begin = i + 1;
        if (name.empty() || name == L".") continue;
        if (name == L"..") {
            const std::size_t cut = names.rfind(L'\\');
            names.erase(cut == std::wstring::npos ? 0 : cut);
            continue;
        }
        names.push_back(L'\\');
        names.append(name);
    }
    // A path that ends in a separator keeps it (a folder, as the caller wrote it).
    if (!path.empty() && IsSeparator(path.back()) && !names.empty()) names.push_back(L'\\');
    root.pop_back();
    if (root.size() >= 2 && root[1] == L':') return L"\\\\?\\" + root + (names.empty() ? L"\\" : names);
    return L"\\\\?\\UNC\\" + root.substr(2) + names;
}

}  // namespace wide_path_detail

inline std::wstring WidePath(const std::string& path) {
    using namespace wide_path_detail;
    std::wstring wide = AnsiToWide(path);
    if (wide.rfind(L"\\\\?\\", 0) == 0 || wide.rfind(L"\\\\.\\", 0) == 0) return wide;
    std::size_t start = NamesStart(wide);
    const bool altered = HasAlteredName(wide, start);
    if (wide.size() < kShortPathRoom && !altered) return wide;
    if (start == 0) {
        // Made full against the current folder by hand: the system's own
        // making full would drop a trailing dot or space and take a device
        // name for the device, the very names the long form is for.
        DWORD n = ::GetFullPathNameW(L".", 0, nullptr, nullptr);
        if (n == 0) return wide;
        std::wstring current(n, L'\0');
        n = ::GetFullPathNameW(L".", n, current.data(), nullptr);
        current.resize(n);
        if (!wide.empty() && IsSeparator(wide[0])) {
            // "\folder": from the current drive's root.
            const std::size_t root = NamesStart(current);
            if (root == 0) return wide;
            wide = current.substr(0, root - 1) + wide;
        } else if (wide.size() >= 2 && wide[1] == L':') {
            // "X:folder" is rare: the system's own making full will do.
            n = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
            if (n == 0) return wide;
            std::wstring full(n, L'\0');
            n = ::GetFullPathNameW(wide.c_str(), n, full.data(), nullptr);
            full.resize(n);
            wide = full;
        } else {
            wide = current + L"\\" + wide;
        }
        start = NamesStart(wide);
        if (start == 0) return wide;
    }
    return LongForm(wide, start);
}

}  // namespace platform
