// Whether the copies of a playlist fit where they go: the room they take,
// counted in the clusters files occupy, against the free space of the
// destination, asked before the first copy; and, when the user chose to copy
// only what fits, the room left as the copies are made in playlist order.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "library/library_model.h"

struct CopyRoom {
    bool limited = false;      // only the entries that fit, in playlist order, are copied
    std::uint64_t left = 0;    // bytes left for copies
    std::uint32_t clusterBytes = 0;
    bool ranOut = false;       // an entry did not fit: the playlist ended before it
};

// A file's size rounded up to whole clusters (a cluster of 0 counts as 1 byte).
std::uint64_t BytesOnDisk(std::uint64_t size, std::uint32_t clusterBytes);

// The room held back for the playlist file of `entries` entries.
std::uint64_t PlaylistFileRoom(std::size_t entries, std::uint32_t clusterBytes);

// The room the copies of `chosen` take (each tune once, as it is copied once),
// with the playlist file's.
std::uint64_t RoomForCopies(const std::vector<const TuneRecord*>& chosen, std::uint32_t clusterBytes);

// Takes the room of the copy of a tune of `size` bytes: false, and `ranOut`
// set, when it does not fit in what is left. Always true when not limited.
bool TakeRoom(CopyRoom& room, std::uint64_t size);

// "1.5 GB", "812.4 MB", "200.0 KB", "5000 bytes": sizes as the question tells them.
std::string RoomText(std::uint64_t bytes);

// The question when the copies do not fit: Yes copies only what fits.
std::string NoRoomQuestion(std::uint64_t needed, std::uint64_t free, const std::string& directory);

// The summary's line when only the copies that fit were made:
// "2 songs did not fit on the destination".
std::string LeftOutForRoomLine(std::uint32_t entries);
