// The lines of a playlist beyond the bare path: the title line of extended
// M3U, a path relative to the playlist's own folder, forward slashes for
// phones and servers, and the name and encoding rules of the playlist file.
#pragma once

#include <string>
#include <string_view>

#include "library/library_model.h"

inline constexpr const char* kPlaylistExtension = ".m3u";

// "#EXTINF:<seconds>,<Artist> - <Title>", or "#EXTINF:<seconds>,<Title>" for
// a tune without an artist; the title from the file name when the tune has
// none, and -1 as the seconds of a tune whose duration is 0. A control
// character of a tag (a line break) becomes a space, so that a tag can never
// add a line of its own to the playlist.
std::string ExtInfLine(const TuneRecord& tune);

// `path` as seen from `folder` ("..\Music\Rock\a.mp3"), both full paths with
// backslashes, compared without case. A path with another root (another
// drive, another share, or a drive letter against a path from the current
// drive's root) or without a root of its own comes back unchanged.
std::string PathFromFolder(const std::string& path, const std::string& folder);

// Whether `folder` is `directory` or lies below it.
bool FolderLiesUnder(const std::string& folder, const std::string& directory);

// Every backslash as a slash.
std::string WithForwardSlashes(std::string line);

// The name a playlist is written under: a name without an extension gets
// ".m3u" (a file without one opens in no player); ending in a dot, "m3u"
// after it.
std::string WithPlaylistExtension(const std::string& name);

// Whether the name ends in ".m3u8": that extension means UTF-8 without a
// byte-order mark.
bool NamesUtf8Playlist(std::string_view name);
