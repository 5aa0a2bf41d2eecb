// The plain reference for the playlist choice: the same manual selections,
// pool and draws as SelectTunes, but each drawn entry is erased from a vector
// and the rest moved down, which is quadratic on large pools. The unit tests
// hold the rank tree to it; the selection benchmark measures the two.
#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "playlist/playlist_selection.h"

namespace testing_support {

struct ShiftDownResult {
    std::vector<const TuneRecord*> chosen;   // in the order taken
    std::vector<const TuneRecord*> written;  // in the order written to the playlist
    RandomGenerator random;                  // after the last entry was written
};

// Follows `settings` as they stand: it asks no duplicates question, and
// with duplicates it assumes the limit can be reached.
inline ShiftDownResult ShiftDownPlaylist(const std::vector<const TuneRecord*>& rows, const SelectionList& manual,
                                         const Settings& settings, std::uint32_t seed) {
    ShiftDownResult result;
    std::uint32_t count = 0;
    std::uint64_t size = 0, duration = 0;
    auto take = [&](const TuneRecord* tune) {
        result.chosen.push_back(tune);
        ++count;
        size += tune->size;
        duration += tune->duration;
        switch (settings.PlaylistMode) {
            case kPlaylistModeSongs: return count == settings.MaxTunes;
            case kPlaylistModeSize: return size > settings.MaxSize;
            case kPlaylistModeDuration: return duration > settings.MaxDuration;
            default: return false;
        }
    };
    bool reached = false;
    for (const TuneRecord* tune : manual)
        if ((reached = take(tune))) break;

    const bool duplicates = settings.AllowDuplicateEntries == 1;
    std::vector<const TuneRecord*> pool;
    // Without duplicates a tune is one candidate, at its first row.
    std::unordered_set<const TuneRecord*> left_out(manual.begin(), manual.end());
    for (const TuneRecord* tune : rows) {
        if (duplicates) {
            pool.push_back(tune);
        } else if (left_out.count(tune) == 0) {
            pool.push_back(tune);
            left_out.insert(tune);
        }
    }

    SeedRandom(result.random, seed);
    while (!reached && !pool.empty()) {
        std::uint32_t i = DrawIndex(result.random, static_cast<std::uint32_t>(pool.size()));
        reached = take(pool[i]);
        if (!duplicates) pool.erase(pool.begin() + i);
    }

    if (settings.RandomizeManualSelections != 1) {
        result.written = result.chosen;
        return result;
    }
    std::vector<const TuneRecord*> left = result.chosen;
    while (!left.empty()) {
        std::uint32_t i = DrawIndex(result.random, static_cast<std::uint32_t>(left.size()));
        result.written.push_back(left[i]);
        left.erase(left.begin() + i);
    }
    return result;
}

}  // namespace testing_support
