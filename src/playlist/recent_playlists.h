// The tunes of the last playlists written, kept in "\Corvinel.recent" beside
// the library image so that the next playlists can leave them out. The file
// is a convenience: a missing or damaged one means no history, never a
// failed Generate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kRecentFileName = "\\Corvinel.recent";
inline constexpr const char* kDamagedRecentSuffix = ".bad";
// AvoidRecent is a registry number; more playlists than this are not kept.
inline constexpr std::uint32_t kMaxRecentPlaylists = 1000;

struct RecentPlaylists {
    // The paths of each playlist's tunes, oldest playlist first.
    std::vector<std::vector<std::string>> playlists;
};

// Reads `directory` + "\Corvinel.recent". None there, or one that cannot be
// opened, gives no playlists. One that is not whole (cut short, edited by
// hand) is set aside as "Corvinel.recent.bad", replacing an older one, and
// gives no playlists.
RecentPlaylists LoadRecentPlaylists(const std::string& directory);

// Writes the whole record through a temporary file that then replaces the
// file, so a failed save leaves the previous file as it was.
bool SaveRecentPlaylists(const RecentPlaylists& recent, const std::string& directory);

// Adds a playlist as the newest and keeps only the last `keep` playlists
// (at most kMaxRecentPlaylists). A path that a line cannot hold (one with a
// control character) is not kept.
void AddRecentPlaylist(RecentPlaylists& recent, std::vector<std::string> paths, std::uint32_t keep);

// The file's text, and the reading of it; false for a text that is not whole.
std::string RecentPlaylistsText(const RecentPlaylists& recent);
bool ParseRecentPlaylists(const std::string& text, RecentPlaylists& recent);
