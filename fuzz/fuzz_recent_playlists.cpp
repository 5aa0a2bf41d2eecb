// Fuzzes the reading of "\Corvinel.recent", the history of recent playlists:
// any input is read whole or refused, and what is read writes and reads
// back to the same playlists.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "playlist/recent_playlists.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    RecentPlaylists recent;
    if (!ParseRecentPlaylists(text, recent)) {
        if (!recent.playlists.empty()) std::abort();  // a refused file gives no history
        return 0;
    }
    RecentPlaylists again;
    if (!ParseRecentPlaylists(RecentPlaylistsText(recent), again) || again.playlists != recent.playlists) std::abort();
    return 0;
}
