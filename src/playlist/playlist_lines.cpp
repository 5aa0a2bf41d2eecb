// Title lines, paths from the playlist's folder and playlist names (see playlist_lines.h).
#include "playlist/playlist_lines.h"

#include <vector>

#include "base/ascii_case.h"
#include "base/title_from_path.h"

namespace {

// The cast matters where char is signed: without it, bytes from 0x80 up would be negative, count
// as below 0x20 and turn into spaces.
std::string WithoutControls(std::string text) {
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20) c = ' ';
    return text;
}

// A full path's root ("D:", "\\server\share", or "" for a path from the
// current drive's root, "\Music") and the names below it, empty names
// (doubled or trailing backslashes) left out. False for a path without a root.
bool SplitFullPath(std::string_view path, std::string_view* root, std::vector<std::string_view>* names) {
    std::size_t start;
    if (path.size() >= 2 && path[1] == ':') {
        *root = path.substr(0, 2);
        start = 2;
    } else if (path.size() > 2 && path[0] == '\\' && path[1] == '\\') {
        // For \\nas\music\a.mp3 the server ends at index 5 and the share at index 11, so the root
        // is \\nas\music and a.mp3 is the one name below it.
        std::size_t server = path.find('\\', 2);
        if (server == std::string_view::npos) return false;
        std::size_t share = path.find('\\', server + 1);
        // A path that stops at the share is all root and yields no names.
        if (share == std::string_view::npos) share = path.size();
        *root = path.substr(0, share);
        start = share;
    } else if (!path.empty() && path[0] == '\\') {
        *root = {};
        start = 0;
    } else {
        return false;
    }
    names->clear();
    while (start < path.size()) {
        std::size_t end = path.find('\\', start);
        if (end == std::string_view::npos) end = path.size();
        if (end > start) names->push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return true;
}

}  // namespace

std::string ExtInfLine(const TuneRecord& tune) {
    std::string title = tune.Title().value_or("");
    if (title.empty()) title = TitleFromPath(tune.path);
    const std::string artist = tune.Artist().value_or("");
    const std::string seconds = tune.duration == 0 ? "-1" : std::to_string(tune.duration);
    return "#EXTINF:" + seconds + "," + WithoutControls(artist.empty() ? title : artist + " - " + title);
}

std::string PathFromFolder(const std::string& path, const std::string& folder) {
    std::string_view pathRoot, folderRoot;
    std::vector<std::string_view> pathNames, folderNames;
    if (!SplitFullPath(path, &pathRoot, &pathNames) || !SplitFullPath(folder, &folderRoot, &folderNames) ||
        !EqualIgnoringAsciiCase(pathRoot, folderRoot) || pathNames.empty())
        return path;
    // The file's own name never counts as a folder in common.
    std::size_t common = 0;
    while (common < folderNames.size() && common + 1 < pathNames.size() &&
           EqualIgnoringAsciiCase(folderNames[common], pathNames[common]))
        ++common;
    std::string line;
    for (std::size_t i = common; i < folderNames.size(); ++i) line += "..\\";
    for (std::size_t i = common; i < pathNames.size(); ++i) {
        if (i > common) line += '\\';
        line += pathNames[i];
    }
    return line;
}

bool FolderLiesUnder(const std::string& folder, const std::string& directory) {
    std::string_view folderRoot, directoryRoot;
    std::vector<std::string_view> folderNames, directoryNames;
    if (!SplitFullPath(folder, &folderRoot, &folderNames) ||
        !SplitFullPath(directory, &directoryRoot, &directoryNames) ||
        !EqualIgnoringAsciiCase(folderRoot, directoryRoot) || folderNames.size() < directoryNames.size())
        return false;
    // Whole names are compared, not text, so C:\MusicOld does not count as lying under C:\Music;
    // equal folders pass.
    for (std::size_t i = 0; i < directoryNames.size(); ++i)
        if (!EqualIgnoringAsciiCase(folderNames[i], directoryNames[i])) return false;
    return true;
}

std::string WithForwardSlashes(std::string line) {
    for (char& c : line)
        if (c == '\\') c = '/';
    return line;
}

std::string WithPlaylistExtension(const std::string& name) {
    if (name.empty()) return name;
    // The + 1 skips the extension's own dot, so "Mix." becomes "Mix.m3u". "Mix.v2" already holds a
    // dot and stays as it is.
    if (name.back() == '.') return name + (kPlaylistExtension + 1);
    if (name.find('.') == std::string::npos) return name + kPlaylistExtension;
    return name;
}

bool NamesUtf8Playlist(std::string_view name) {
    constexpr std::string_view extension = ".m3u8";
    // The size test has to come first: for a shorter name the subtraction would wrap round and
    // substr would throw.
    return name.size() >= extension.size() &&
           EqualIgnoringAsciiCase(name.substr(name.size() - extension.size()), extension);
}
