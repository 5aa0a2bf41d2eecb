// "\Corvinel.recent" (see recent_playlists.h). Lines end in carriage return
// and line feed:
//   Corvinel recent playlists 1
//   <number of playlists>
//   then for each playlist, oldest first: <number of paths>, then the paths
//   end
// The counts and the last line tell a whole file from one cut short.
#include "playlist/recent_playlists.h"

#include <algorithm>
#include <charconv>
#include <new>
#include <string_view>

#include "base/scoped_file.h"
#include "platform/platform.h"

namespace {

constexpr std::string_view kHeader = "Corvinel recent playlists 1";
constexpr std::string_view kEnd = "end";
// A history is a few hundred kilobytes; a file far larger is not one.
constexpr std::uint64_t kMaxRecentFileSize = 256u << 20;

bool HoldsLineBreak(const std::string& path) {
    return std::any_of(path.begin(), path.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Takes the next line (without its CRLF) from `rest`; false when none is left
// or the line does not end in CRLF.
bool NextLine(std::string_view& rest, std::string_view& line) {
    std::size_t end = rest.find("\r\n");
    if (end == std::string_view::npos) return false;
    line = rest.substr(0, end);
    rest.remove_prefix(end + 2);
    return true;
}

bool NextNumber(std::string_view& rest, std::uint32_t limit, std::uint32_t& number) {
    std::string_view line;
    if (!NextLine(rest, line) || line.empty()) return false;
    auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), number);
    return error == std::errc() && end == line.data() + line.size() && number <= limit;
}

enum class Read { Missing, Whole, Damaged };

Read ReadRecentFile(const std::string& path, RecentPlaylists& recent) {
    std::uint64_t size = 0;
    ScopedFile file(platform::OpenForSharedRead(path, &size));
    if (!file.handle) return Read::Missing;  // not there, or locked: no history this time
    if (size > kMaxRecentFileSize) return Read::Damaged;
    std::string text;
    try {
        text.resize(static_cast<std::size_t>(size));
    } catch (const std::bad_alloc&) {
        return Read::Missing;
    }
    std::size_t done = 0;
    while (done < text.size()) {
        std::uint32_t got = 0;
        const std::uint32_t piece = static_cast<std::uint32_t>(std::min<std::size_t>(text.size() - done, 1u << 24));
        if (!platform::ReadAt(file.handle, done, text.data() + done, piece, &got)) return Read::Missing;
        if (got == 0) break;
        done += got;
    }
    text.resize(done);
    try {
        return ParseRecentPlaylists(text, recent) ? Read::Whole : Read::Damaged;
    } catch (const std::bad_alloc&) {
        recent.playlists.clear();
        return Read::Missing;
    }
}

}  // namespace

std::string RecentPlaylistsText(const RecentPlaylists& recent) {
    std::string text;
    text.append(kHeader).append("\r\n");
    text.append(std::to_string(recent.playlists.size())).append("\r\n");
    for (const std::vector<std::string>& paths : recent.playlists) {
        text.append(std::to_string(paths.size())).append("\r\n");
        for (const std::string& path : paths) text.append(path).append("\r\n");
    }
    text.append(kEnd).append("\r\n");
    return text;
}

bool ParseRecentPlaylists(const std::string& text, RecentPlaylists& recent) {
    recent.playlists.clear();
    std::string_view rest = text;
    std::string_view line;
    std::uint32_t count = 0;
    if (!NextLine(rest, line) || line != kHeader || !NextNumber(rest, kMaxRecentPlaylists, count)) return false;
    RecentPlaylists read;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t paths = 0;
        // No playlist holds more entries than the file has lines left.
        if (!NextNumber(rest, static_cast<std::uint32_t>(std::min<std::size_t>(rest.size() / 2, UINT32_MAX)), paths))
            return false;
        std::vector<std::string>& playlist = read.playlists.emplace_back();
        playlist.reserve(paths);
        for (std::uint32_t j = 0; j < paths; ++j) {
            if (!NextLine(rest, line)) return false;
            playlist.emplace_back(line);
        }
    }
    if (!NextLine(rest, line) || line != kEnd || !rest.empty()) return false;
    recent = std::move(read);
    return true;
}

RecentPlaylists LoadRecentPlaylists(const std::string& directory) {
    const std::string path = directory + kRecentFileName;
    RecentPlaylists recent;
    if (ReadRecentFile(path, recent) == Read::Damaged) {
        // Kept for a look at what went wrong; the history starts again.
        platform::MoveReplace(path, path + kDamagedRecentSuffix);
        recent.playlists.clear();
    }
    return recent;
}

bool SaveRecentPlaylists(const RecentPlaylists& recent, const std::string& directory) {
    const std::string target = directory + kRecentFileName;
    const std::string temporary = target + ".new";
    std::string text;
    try {
        text = RecentPlaylistsText(recent);
    } catch (const std::bad_alloc&) {
        return false;
    }
    ScopedFile file(platform::CreateForWrite(temporary));
    if (!file.handle) return false;
    // The data must be on the disk before the name points at it.
    const bool written = platform::WriteAll(file.handle, text.data(), text.size()) && platform::FlushFile(file.handle);
    file.Close();
    if (written && platform::MoveReplace(temporary, target)) return true;
    platform::DeleteFileAt(temporary);
    return false;
}

void AddRecentPlaylist(RecentPlaylists& recent, std::vector<std::string> paths, std::uint32_t keep) {
    keep = std::min(keep, kMaxRecentPlaylists);
    paths.erase(std::remove_if(paths.begin(), paths.end(), HoldsLineBreak), paths.end());
    recent.playlists.push_back(std::move(paths));
    if (recent.playlists.size() > keep)
        recent.playlists.erase(recent.playlists.begin(),
                               recent.playlists.begin() + static_cast<std::ptrdiff_t>(recent.playlists.size() - keep));
}
