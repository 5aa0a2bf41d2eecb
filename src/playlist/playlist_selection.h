// The random choice of a playlist: the manual selections first, then random
// picks from the candidate rows until the limit (songs, size or duration) is
// reached, and the order in which the chosen entries are written. The random
// generator is part of the result: the same seed, rows, manual selections and
// settings always give the same playlist.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "base/user_prompts.h"
#include "library/library_model.h"
#include "platform/platform.h"
#include "playlist/rank_tree.h"
#include "playlist/recent_playlists.h"
#include "settings/settings.h"

// With duplicates allowed a selection never takes more entries than this, so
// that a limit the pool cannot reach ends instead of exhausting the memory of
// a 32-bit process (a million entries is years of music).
inline constexpr std::uint32_t kMaxPlaylistEntries = 1000000;

// The generator: state * 214013 + 2531011, yielding bits 16 to 30 (0 to 32767).
struct RandomGenerator {
    std::uint32_t state = 0;
};

inline void SeedRandom(RandomGenerator& random, std::uint32_t seed) { random.state = seed; }
inline std::uint32_t DrawRandom(RandomGenerator& random) {
    random.state = random.state * 214013u + 2531011u;
    return (random.state >> 16) & 0x7FFF;
}

// An index into a sequence of n entries (n at least 1). One draw covers at
// most 32768 entries, so a longer sequence takes two successive draws as one
// 30-bit number, which reaches every entry with nearly equal chance.
inline std::uint32_t DrawIndex(RandomGenerator& random, std::uint32_t n) {
    std::uint32_t draw = DrawRandom(random);
    if (n > 32768) draw = (draw << 15) | DrawRandom(random);
    return draw % n;
}

// One selection: the chosen entries in the order taken, with their totals, and
// the generator that the output order goes on drawing from.
struct Selection {
    std::vector<const TuneRecord*> chosen;
    std::uint32_t count = 0;
    std::uint64_t totalSize = 0;
    std::uint64_t totalDuration = 0;
    bool limitByManualSelections = false;  // the manual selections alone reached the limit
    bool stoppedShort = false;             // picks stopped because the limit could not be reached
    RandomGenerator random;
    // The manual selections taken: the first entries of `chosen`.
    std::uint32_t manualCount = 0;
    // With AvoidRecent: per entry, whether a tune of a recent playlist came
    // back to reach the limit (empty when no option steered the picks).
    std::vector<bool> fromRecent;
};

// Applied after each tune is taken: songs mode stops on the count, size and
// duration modes only once the total has gone over the limit.
bool LimitReached(const Selection& selection, const Settings& settings);

// Adds a tune to the chosen entries and their totals (`fromRecent` kept as
// long as `chosen` by the picks that mark it).
void TakeEntry(Selection& selection, const TuneRecord* tune, bool fromRecent);

// The duplicate prompts, filled as the system shows them.
std::string DuplicateSongsPrompt(std::uint32_t available, std::uint32_t requested);
std::string DuplicateSizePrompt(std::uint64_t available, std::uint64_t requested);
std::string DuplicateDurationPrompt(std::uint64_t available, std::uint64_t requested);
// The warning when the picks reach kMaxPlaylistEntries.
std::string EntryCapText();

// Chooses the playlist. `rows` are the candidate rows of the tunes list in
// display order (a tune may stand in several rows; without duplicates it is
// one candidate, at its first row); `manualSelections` the
// tunes ticked by hand, in the order ticked. Reads PlaylistMode, its limit
// and AllowDuplicateEntries; a Yes to a duplicates question sets
// AllowDuplicateEntries to 1, which stays for later playlists. Questions and
// messages go to `user`. FitLimit, MaxPerArtist and AvoidRecent (with the
// playlists of `recent`) steer the picks (steered_picks.h); with all three
// off every draw is as it has always been.
Selection SelectTunes(const UserPrompts& user, const std::vector<const TuneRecord*>& rows,
                      const SelectionList& manualSelections, Settings& settings, std::uint32_t seed,
                      const RecentPlaylists* recent = nullptr);

// The order in which the chosen entries are written. With random order each
// entry is drawn only when it is asked for, so stopping early draws no more.
// With SpreadArtists the whole order is worked out at the start: the random
// order drawn in full, or the list order with the manual selections kept in
// their places, then the artists spread apart (artist_spread.h).
struct OutputOrder {
    bool randomized = false;
    std::size_t next = 0;                 // in list order: the next index
    RankTree remaining;                   // in random order: entries not yet written
    bool spread = false;
    std::vector<std::uint32_t> sequence;  // spread: the indices into `chosen` in written order
    std::uint32_t sameArtistNeighbours = 0;  // spread: neighbours by one artist it could not avoid
    std::size_t last = 0;                 // the index into `chosen` of the entry given last
};

OutputOrder StartOutputOrder(Selection& selection, const Settings& settings);
// The next entry to write, or nullptr when every entry has been taken.
const TuneRecord* NextOutputEntry(OutputOrder& order, Selection& selection);
