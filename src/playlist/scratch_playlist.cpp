// Writing the scratch playlist (see scratch_playlist.h).
#include "playlist/scratch_playlist.h"

#include "playlist/playlist_file.h"

std::string ScratchPlaylistPath(const std::string& executableDirectory) {
    return executableDirectory + kScratchPlaylistName;
}

std::uint32_t WriteScratchPlaylist(const UserPrompts& user, const std::string& path,
                                   const std::vector<const TuneRecord*>& highlighted, std::uint32_t* linesWritten) {
    *linesWritten = 0;
    bool utf8 = false;
    for (const TuneRecord* tune : highlighted) utf8 = utf8 || (tune && HoldsNonAscii(tune->path));
    PlaylistFile file;
    if (!file.Create(path, utf8)) return ReportLastError(user);
    file.WriteLine(kM3uHeader);
    std::uint32_t lines = 0;
    for (const TuneRecord* tune : highlighted) {
        if (!tune) continue;
        if (!file.WriteLine(tune->path)) break;
        ++lines;
    }
    if (!file.Close()) return ReportLastError(user);
    *linesWritten = lines;
    return 0;
}
