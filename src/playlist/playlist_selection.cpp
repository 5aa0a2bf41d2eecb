// The random choice of a playlist (see playlist_selection.h).
#include "playlist/playlist_selection.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <unordered_set>

#include "base/format_text.h"
#include "playlist/artist_spread.h"
#include "playlist/steered_picks.h"

namespace {

// Adds the tune's share to the count and both totals along with the entry itself, so LimitReached
// can judge without summing the list again. It tests no limit: the pickers call LimitReached after
// each take, so the tune that reaches or crosses the limit stays in the playlist.
void Take(Selection& selection, const TuneRecord* tune) {
    selection.chosen.push_back(tune);
    ++selection.count;
    selection.totalSize += tune->size;
    selection.totalDuration += tune->duration;
}

// With duplicates the pool never shrinks: when every tune in it adds 0 to
// the limited total, no number of picks can reach the limit.
bool PicksCanMoveTotal(const std::vector<const TuneRecord*>& pool, std::uint32_t mode) {
    // In songs mode each pick raises the count, so progress is certain whatever the tunes hold. An
    // unknown mode passes too, and picking with duplicates then runs to the entry cap.
    if (mode != kPlaylistModeSize && mode != kPlaylistModeDuration) return true;
    for (const TuneRecord* tune : pool)
        if ((mode == kPlaylistModeSize ? tune->size : tune->duration) != 0) return true;
    return false;
}

// The tunes of the rows, each once, at its first row.
std::vector<const TuneRecord*> DistinctTunes(const std::vector<const TuneRecord*>& rows) {
    std::vector<const TuneRecord*> tunes;
    tunes.reserve(rows.size());
    std::unordered_set<const TuneRecord*> seen;
    seen.reserve(rows.size());
    // The insert reports false for a tune already seen, so rows A, B, A give A, B. Display order
    // is kept, which matters because the random draws are positions in this list.
    for (const TuneRecord* tune : rows)
        if (seen.insert(tune).second) tunes.push_back(tune);
    return tunes;
}

// Must be called only after PicksCanMoveTotal has returned false, which leaves size and duration
// as the possible modes; hence the plain fall-through to the duration text. The count passed is
// what the playlist holds at that point, the manual selections.
std::string UnreachableLimitText(const Settings& settings, std::uint32_t count) {
    if (settings.PlaylistMode == kPlaylistModeSize)
        return FormatText("The songs available for inclusion in the playlist all have a size of 0 bytes,\n"
                          "so the total size (in bytes) requested for the playlist (%" PRId64 ") cannot be reached.\n\n"
                          "The playlist will contain %d songs.",
                          static_cast<std::int64_t>(settings.MaxSize), static_cast<int>(count));
    return FormatText("The songs available for inclusion in the playlist all have a duration of 0 seconds,\n"
                      "so the total duration (in seconds) requested for the playlist (%" PRId64
                      ") cannot be reached.\n\n"
                      "The playlist will contain %d songs.",
                      static_cast<std::int64_t>(settings.MaxDuration), static_cast<int>(count));
}

}  // namespace

// The cap appears twice in the text because it is both the limit met and the number of songs the
// playlist ends up with.
std::string EntryCapText() {
    return FormatText("The playlist has reached the largest number of entries allowed (%d)\n"
                      "before reaching the limit requested for the playlist.\n\n"
                      "The playlist will contain %d songs.",
                      static_cast<int>(kMaxPlaylistEntries), static_cast<int>(kMaxPlaylistEntries));
}

namespace {

void TellStoppedShort(const UserPrompts& user, const std::string& text) {
    Warn(user, text);
}

// Draws with replacement, so one tune may come up many times. The pool must not be empty, since
// the draw needs at least one index to choose from; SelectTunes returns before calling this with
// an empty one.
void PickWithDuplicates(const UserPrompts& user, Selection& selection, const std::vector<const TuneRecord*>& pool,
                        const Settings& settings) {
    // Without this test a pool of nothing but 0-byte tunes in size mode would fill the playlist up
    // to the entry cap.
    if (!PicksCanMoveTotal(pool, settings.PlaylistMode)) {
        selection.stoppedShort = true;
        TellStoppedShort(user, UnreachableLimitText(settings, selection.count));
        return;
    }
    for (;;) {
        // The size tested includes the manual selections, and the test comes before the draw, so
        // the cap is never exceeded here.
        if (selection.chosen.size() >= kMaxPlaylistEntries) {
            selection.stoppedShort = true;
            TellStoppedShort(user, EntryCapText());
            return;
        }
        std::uint32_t i = DrawIndex(selection.random, static_cast<std::uint32_t>(pool.size()));
        Take(selection, pool[i]);
        if (LimitReached(selection, settings)) return;
    }
}

// Draws without replacement. The draw is a rank among the tunes still left, and TakeRank turns it
// into a pool index and removes it: with four tunes, drawing rank 1 twice takes index 1, then
// index 2. If the pool runs out before the limit, picking ends without a warning and stoppedShort
// stays unset.
void PickWithRankTree(Selection& selection, const std::vector<const TuneRecord*>& pool, const Settings& settings) {
    RankTree remaining;
    InitRankTree(remaining, static_cast<std::uint32_t>(pool.size()));
    while (remaining.remaining != 0) {
        std::uint32_t i = DrawIndex(selection.random, remaining.remaining);
        Take(selection, pool[TakeRank(remaining, i)]);
        if (LimitReached(selection, settings)) return;
    }
}

}  // namespace

// Applied after each tune is taken: songs mode stops on the count, size and
// duration modes only once the total has gone over the limit.
bool LimitReached(const Selection& selection, const Settings& settings) {
    switch (settings.PlaylistMode) {
        // Equality is enough for a MaxTunes of 1 or more, because the count grows by one and is
        // tested after each take, so it cannot step over the limit.
        case kPlaylistModeSongs: return selection.count == settings.MaxTunes;
        // With MaxSize 100 and tunes of 60, 40 and 10, the total of 100 does not stop the picking;
        // the third tune brings it to 110 and does.
        case kPlaylistModeSize: return selection.totalSize > settings.MaxSize;
        case kPlaylistModeDuration: return selection.totalDuration > settings.MaxDuration;
        default: return false;
    }
}

// Keeps fromRecent parallel to chosen. Mixing this with plain Take in one selection would shift
// the flags against their tunes, so the unsteered picks use Take throughout and leave fromRecent
// empty.
void TakeEntry(Selection& selection, const TuneRecord* tune, bool fromRecent) {
    Take(selection, tune);
    selection.fromRecent.push_back(fromRecent);
}

std::string DuplicateSongsPrompt(std::uint32_t available, std::uint32_t requested) {
    return FormatText("The number of songs available for inclusion in the playlist (%d)\n"
                      "is less than the number of tunes requested for the playlist (%d).\n\n"
                      "Would you like to allow duplicate entries in the playlist to satisfy the request?",
                      static_cast<int>(available), static_cast<int>(requested));
}

std::string DuplicateSizePrompt(std::uint64_t available, std::uint64_t requested) {
    return FormatText("The total size (in bytes) available for inclusion in the playlist (%" PRId64 ")\n"
                      "is less than the total size (in bytes) requested for the playlist (%" PRId64 ").\n\n"
                      "Would you like to allow duplicate entries in the playlist to satisfy the request?",
                      static_cast<std::int64_t>(available), static_cast<std::int64_t>(requested));
}

std::string DuplicateDurationPrompt(std::uint64_t available, std::uint64_t requested) {
    return FormatText("The total duration (in seconds) available for inclusion in the playlist (%" PRId64 ")\n"
                      "is less than the total duration (in seconds) requested for the playlist (%" PRId64 ").\n\n"
                      "Would you like to allow duplicate entries in the playlist to satisfy the request?",
                      static_cast<std::int64_t>(available), static_cast<std::int64_t>(requested));
}

// The result lists the manual selections first, then the random picks in the order drawn. The same
// generator state is carried on into StartOutputOrder and NextOutputEntry.
Selection SelectTunes(const UserPrompts& user, const std::vector<const TuneRecord*>& rows,
                      const SelectionList& manualSelections, Settings& settings, std::uint32_t seed,
                      const RecentPlaylists* recent) {
    Selection selection;
    selection.chosen.reserve(rows.size());

    // Without duplicates a tune listed in several rows is one candidate: the
    // offer counts each tune once, and so does the pool below.
    const std::vector<const TuneRecord*> tunes =
        settings.AllowDuplicateEntries != 1 ? DistinctTunes(rows) : std::vector<const TuneRecord*>();

    // Offer duplicates when the tunes cannot satisfy the request; manual
    // selections count too.
    if (settings.AllowDuplicateEntries != 1) {
        // Stays empty when the tunes suffice or the mode is unknown, and then nothing is asked.
        std::string question;
        if (settings.PlaylistMode == kPlaylistModeSongs) {
            if (tunes.size() < settings.MaxTunes)
                question = DuplicateSongsPrompt(static_cast<std::uint32_t>(tunes.size()), settings.MaxTunes);
        } else if (settings.PlaylistMode == kPlaylistModeSize) {
            std::uint64_t sum = 0;
            for (const TuneRecord* tune : tunes) sum += tune->size;
            // A sum equal to the limit raises no question: the unsteered pick then simply takes
            // every tune and ends when the pool is empty.
            if (settings.MaxSize > sum) question = DuplicateSizePrompt(sum, settings.MaxSize);
        } else if (settings.PlaylistMode == kPlaylistModeDuration) {
            std::uint64_t sum = 0;
            for (const TuneRecord* tune : tunes) sum += tune->duration;
            if (settings.MaxDuration > sum) question = DuplicateDurationPrompt(sum, settings.MaxDuration);
        }
        // A Yes changes the caller's settings, so later runs with them skip the question. After a
        // No the selection goes on with what there is and may fall short of the request.
        if (!question.empty() &&
            AskYesNo(user, question))
            settings.AllowDuplicateEntries = 1;
    }
    // Read only now, since the answer above may have changed the setting.
    const bool duplicates = settings.AllowDuplicateEntries == 1;

    const bool steered = PicksSteered(settings, recent);

    // Manual selections first, in the order ticked, until the limit.
    if (steered) {
        TakeSteeredManualSelections(selection, manualSelections, settings);
    } else {
        // The list is taken as it stands, without removing repeats. manualCount later tells
        // StartOutputOrder how many leading entries to hold in place.
        for (const TuneRecord* tune : manualSelections) {
            Take(selection, tune);
            ++selection.manualCount;
            if (LimitReached(selection, settings)) {
                selection.limitByManualSelections = true;
                break;
            }
        }
    }

    // With duplicates every row is a candidate. Without, each tune is one,
    // and a manually selected tune none.
    std::vector<const TuneRecord*> pool;
    if (duplicates) {
        // A tune shown in three rows is in the pool three times, and manually selected tunes can
        // be drawn again.
        pool = rows;
    } else {
        // Duplicates being off here means the setting was not 1 on entry either, so tunes has been
        // filled.
        pool.reserve(tunes.size());
        std::unordered_set<const TuneRecord*> manual(manualSelections.begin(), manualSelections.end());
        for (const TuneRecord* tune : tunes)
            if (manual.count(tune) == 0) pool.push_back(tune);
    }

    // Seeded before the early return below, because the output order may draw from this generator
    // even when no random pick is made.
    SeedRandom(selection.random, seed);

    if (selection.limitByManualSelections || pool.empty()) return selection;
    if (steered) {
        // The counterpart of the test in PickWithDuplicates. Without duplicates it is not needed,
        // as the pool shrinks with each pick.
        if (duplicates && !PicksCanMoveTotal(pool, settings.PlaylistMode)) {
            selection.stoppedShort = true;
            TellStoppedShort(user, UnreachableLimitText(settings, selection.count));
            return selection;
        }
        PickSteered(user, selection, pool, duplicates, settings, recent);
    } else if (duplicates)
        PickWithDuplicates(user, selection, pool, settings);
    else
        PickWithRankTree(selection, pool, settings);
    return selection;
}

// Prepares an order of indexes into chosen, which must not change until NextOutputEntry has
// returned the last entry. A random order without spreading is drawn lazily, one entry per call;
// spreading has to see the whole order, so it is drawn in full here.
OutputOrder StartOutputOrder(Selection& selection, const Settings& settings) {
    OutputOrder order;
    order.randomized = settings.RandomizeManualSelections == 1;
    if (order.randomized) InitRankTree(order.remaining, static_cast<std::uint32_t>(selection.chosen.size()));
    if (settings.SpreadArtists == 0) return order;
    std::vector<std::uint32_t> given;
    given.reserve(selection.chosen.size());
    if (order.randomized) {
        // Makes the same draws NextOutputEntry would make one by one, and leaves the tree empty.
        while (order.remaining.remaining != 0)
            given.push_back(TakeRank(order.remaining, DrawIndex(selection.random, order.remaining.remaining)));
    } else {
        for (std::size_t i = 0; i < selection.chosen.size(); ++i) given.push_back(static_cast<std::uint32_t>(i));
    }
    // In list order the manual selections stay first, in the order ticked.
    const std::size_t fixed = order.randomized ? 0 : selection.manualCount;
    // With 3 manual selections among 10 entries in list order, the first 3 places are held and the
    // other 7 may move; in a random order all 10 may.
    order.sequence = SpreadArtistOrder(selection.chosen, given, fixed, &order.sameArtistNeighbours);
    order.spread = true;
    return order;
}

// Returns null once every entry has been given out. Otherwise order.last is the entry's index in
// chosen, which also finds its flag in fromRecent where that was filled.
const TuneRecord* NextOutputEntry(OutputOrder& order, Selection& selection) {
    // Tested first because a spread order may also be randomized, and its tree has already been
    // emptied; the branch at the end would report no entries.
    if (order.spread) {
        if (order.next >= order.sequence.size()) return nullptr;
        order.last = order.sequence[order.next++];
        return selection.chosen[order.last];
    }
    if (!order.randomized) {
        if (order.next >= selection.chosen.size()) return nullptr;
        order.last = order.next++;
        return selection.chosen[order.last];
    }
    if (order.remaining.remaining == 0) return nullptr;
    std::uint32_t i = DrawIndex(selection.random, order.remaining.remaining);
    order.last = TakeRank(order.remaining, i);
    return selection.chosen[order.last];
}
