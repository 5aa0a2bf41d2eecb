// The room copies take (see copy_room.h).
#include "playlist/copy_room.h"

#include <cinttypes>
#include <cstdio>
#include <unordered_set>

#include "base/format_text.h"

namespace {

// Room held back for each line of the playlist file: a title line and a path line are rarely longer.
constexpr std::uint64_t kPlaylistBytesPerEntry = 600;

}  // namespace

// Rounds up by adding one byte less than a cluster before the whole division: 5000 bytes in
// clusters of 4096 give 9095 / 4096 = 2 clusters, 8192 bytes, while exactly 4096 stays at one.
std::uint64_t BytesOnDisk(std::uint64_t size, std::uint32_t clusterBytes) {
    // An empty file takes no cluster, and a cluster size of 0 must not reach the division below.
    if (clusterBytes <= 1 || size == 0) return size;
    return (size + clusterBytes - 1) / clusterBytes * clusterBytes;
}

std::uint64_t PlaylistFileRoom(std::size_t entries, std::uint32_t clusterBytes) {
    // The fixed 16 bytes make even a playlist without entries take a cluster; 10 entries give 6016
    // bytes, or 8192 in clusters of 4096.
    return BytesOnDisk(16 + kPlaylistBytesPerEntry * entries, clusterBytes);
}

std::uint64_t RoomForCopies(const std::vector<const TuneRecord*>& chosen, std::uint32_t clusterBytes) {
    std::unordered_set<const TuneRecord*> counted;
    // Repeated entries count here, since each has its own lines in the playlist file, though its
    // copy is counted once below.
    std::uint64_t room = PlaylistFileRoom(chosen.size(), clusterBytes);
    for (const TuneRecord* tune : chosen)
        if (counted.insert(tune).second) room += BytesOnDisk(tune->size, clusterBytes);
    return room;
}

bool TakeRoom(CopyRoom& room, std::uint64_t size) {
    if (!room.limited) return true;
    const std::uint64_t taken = BytesOnDisk(size, room.clusterBytes);
    // Compared before the subtraction, so the unsigned `left` cannot wrap; a copy that fills it
    // exactly still fits, and a refused one leaves it unchanged.
    if (taken > room.left) {
        room.ranOut = true;
        return false;
    }
    room.left -= taken;
    return true;
}

std::string RoomText(std::uint64_t bytes) {
    if (bytes >= 1073741824u) return FormatText("%0.1f GB", static_cast<double>(bytes) / 1073741824.0);
    if (bytes >= 1048576u) return FormatText("%0.1f MB", static_cast<double>(bytes) / 1048576.0);
    // KB starts only at 100 KB, so 102399 is still told in bytes and 102400 becomes "100.0 KB".
    if (bytes >= 102400u) return FormatText("%0.1f KB", static_cast<double>(bytes) / 1024.0);
    return FormatText("%" PRIu64 " bytes", bytes);
}

std::string NoRoomQuestion(std::uint64_t needed, std::uint64_t free, const std::string& directory) {
    return FormatText(
        "The songs to be copied take %s, but only %s are free in '%s'.\n\n"
        "Would you like to copy only the songs that fit, in playlist order?\n\n"
        "(No stops here: nothing is copied and no playlist is written.)",
        RoomText(needed).c_str(), RoomText(free).c_str(), directory.c_str());
}

std::string LeftOutForRoomLine(std::uint32_t entries) {
    return FormatText("%lu %s not fit on the destination\r\n", static_cast<unsigned long>(entries),
                      entries == 1 ? "song did" : "songs did");
}
