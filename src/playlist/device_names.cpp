// Names of copies for devices (see device_names.h). The name is built in
// UTF-8, where every refused character is one ASCII byte that no other
// character contains and a character's units are counted from its lead byte,
// and only then turned into the ANSI code page.
#include "playlist/device_names.h"

#include <algorithm>
#include <string_view>

#include "base/ascii_case.h"
#include "base/title_from_path.h"
#include "platform/code_page.h"
#include "platform/platform.h"

namespace {

bool IsReservedDeviceName(std::string_view name) {
    std::string_view base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
    for (const char* reserved : {"CON", "PRN", "AUX", "NUL"})
        if (EqualIgnoringAsciiCase(base, reserved)) return true;
    if (base.size() != 4 || base[3] < '1' || base[3] > '9') return false;
    return EqualIgnoringAsciiCase(base.substr(0, 3), "COM") || EqualIgnoringAsciiCase(base.substr(0, 3), "LPT");
}

// The UTF-16 units of UTF-8 text, as Windows counts a name's characters.
std::size_t Units(std::string_view utf8) {
    std::size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) != 0x80) ++units;
        if (c >= 0xF0) ++units;
    }
    return units;
}

// Drops the last whole character of UTF-8 text.
void DropLastCharacter(std::string& utf8) {
    while (!utf8.empty() && (static_cast<unsigned char>(utf8.back()) & 0xC0) == 0x80) utf8.pop_back();
    if (!utf8.empty()) utf8.pop_back();
}

void DropTrailingDotsAndSpaces(std::string& text, std::size_t keep = 0) {
    while (text.size() > keep && (text.back() == '.' || text.back() == ' ')) text.pop_back();
}

std::string ToUtf8(const std::string& ansi) {
    return platform::ConvertCodePage(ansi, platform::AnsiCodePage(), platform::kCodePageUtf8);
}

}  // namespace

std::string FatSafeName(std::string name) {
    for (char& c : name)
        if (static_cast<unsigned char>(c) < 0x20 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos)
            c = '_';
    DropTrailingDotsAndSpaces(name);
    if (IsReservedDeviceName(name)) name.insert(0, 1, '_');
    return name;
}

std::string DeviceCopyName(std::uint32_t place, std::uint32_t count, const TuneRecord& tune,
                           std::size_t folderCharacters) {
    const std::string number = std::to_string(place);
    const std::size_t digits = std::to_string(std::max(count, place)).size();
    std::string stem = std::string(digits - std::min(digits, number.size()), '0') + number;
    const std::size_t numberLength = stem.size();

    std::string title = tune.Title().value_or("");
    if (title.empty()) title = TitleFromPath(tune.path);
    const std::string artist = tune.Artist().value_or("");
    stem += " - ";
    if (!artist.empty()) stem += ToUtf8(artist) + " - ";
    stem += ToUtf8(title);

    const std::size_t slash = tune.path.find_last_of('\\');
    const std::size_t dot = tune.path.find_last_of('.');
    std::string extension =
        dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : ToUtf8(tune.path.substr(dot));

    // The folder, a backslash and the name within the short path's 259.
    const std::size_t room = folderCharacters + 1 < platform::kMaxPathLength
                                 ? platform::kMaxPathLength - folderCharacters - 1
                                 : 0;
    const std::size_t limit = std::min(kMaxDeviceNameCharacters, room);
    const std::size_t extensionUnits = Units(extension);
    bool cut = false;
    while (stem.size() > numberLength && Units(stem) + extensionUnits > limit) {
        DropLastCharacter(stem);
        cut = true;
    }
    // A cut leaves no half separator, and no dot or space before the extension.
    if (cut) {
        DropTrailingDotsAndSpaces(stem, numberLength);
        if (stem.size() >= numberLength + 2 && stem.compare(stem.size() - 2, 2, " -") == 0) stem.resize(stem.size() - 2);
        DropTrailingDotsAndSpaces(stem, numberLength);
    }
    std::string name = FatSafeName(stem + extension);
    return platform::ConvertCodePage(name, platform::kCodePageUtf8, platform::AnsiCodePage());
}
