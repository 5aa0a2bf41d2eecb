// The picks under the playlist options (see steered_picks.h).
//
// The pool's entries are laid out in the order they may be drawn: the tunes
// of no recent playlist first, then those last heard in the oldest recent
// playlist, and so on, each group in pool order. A rank tree over that layout
// draws from the groups let in so far (always its first ranks) and forgets
// entries for good: a tune taken without duplicates, an artist at its cap,
// a tune larger than the room left (the room only shrinks).
//
// With the limit kept, random picks go on while they leave room for a long
// tune of the pool and more than a few tunes are left; the last stretch is
// then filled on purpose. Of a few tunes every choice is tried; of many,
// tries at random for one tune, or two, that close the room to within a
// thousandth of the limit, and failing those the best single tune or pair,
// until nothing fits.
#include "playlist/steered_picks.h"

#include <algorithm>
#include <unordered_map>

#include "playlist/artist_spread.h"
#include "playlist/playlist_selection.h"
#include "playlist/rank_tree.h"

namespace {

std::uint64_t ValueOf(const TuneRecord* tune, std::uint32_t mode) {
    return mode == kPlaylistModeSize ? tune->size : mode == kPlaylistModeDuration ? tune->duration : 1;
}

std::uint64_t LimitOf(const Settings& settings) {
    return settings.PlaylistMode == kPlaylistModeSize ? settings.MaxSize : settings.MaxDuration;
}

std::uint64_t TotalOf(const Selection& selection, std::uint32_t mode) {
    return mode == kPlaylistModeSize ? selection.totalSize : selection.totalDuration;
}

struct Picks {
    Selection& selection;
    const Settings& settings;
    const std::vector<const TuneRecord*>& pool;
    const bool duplicates;
    const bool keepLimit;
    const std::uint32_t mode;

    Picks(Selection& selection, const Settings& settings, const std::vector<const TuneRecord*>& pool, bool duplicates)
        : selection(selection), settings(settings), pool(pool), duplicates(duplicates),
          keepLimit(KeepsLimit(settings)), mode(settings.PlaylistMode) {}

    std::vector<std::uint32_t> layout;  // rank-tree position -> pool index
    std::vector<std::uint16_t> groupOf;  // per position: 0 in no recent playlist, k last in the k-th oldest
    std::vector<std::uint8_t> present;   // per position: not forgotten yet
    std::vector<std::uint32_t> groupEnd;  // positions of groups 0..k end here
    std::size_t groupsIn = 1;             // groups 0 .. groupsIn-1 may be drawn
    RankTree tree;
    std::uint32_t drawable = 0;  // present positions in the groups let in
    ArtistIds artists;
    static constexpr std::uint32_t kUnknownArtist = UINT32_MAX;
    std::vector<std::uint32_t> artistAt;  // per position, with MaxPerArtist
    std::vector<std::uint32_t> perArtist;  // entries taken, per artist id

    const TuneRecord* TuneAt(std::uint32_t position) const { return pool[layout[position]]; }
    std::uint64_t Room() const { return LimitOf(settings) - TotalOf(selection, mode); }

    bool LetNextGroupIn() {
        if (groupsIn >= groupEnd.size()) return false;
        drawable += groupEnd[groupsIn] - groupEnd[groupsIn - 1];
        ++groupsIn;
        return true;
    }

    void Forget(std::uint32_t position) {
        RemovePosition(tree, position);
        present[position] = 0;
        --drawable;
    }

    // The artist of the tune at a position, looked up once.
    std::uint32_t ArtistAt(std::uint32_t position) {
        if (artistAt.empty()) artistAt.assign(layout.size(), kUnknownArtist);
        std::uint32_t& id = artistAt[position];
        if (id == kUnknownArtist) id = artists.IdOf(TuneAt(position));
        return id;
    }

    void CountArtist(std::uint32_t id) {
        if (id >= perArtist.size()) perArtist.resize(id + 1, 0);
        ++perArtist[id];
    }

    bool ArtistFull(std::uint32_t position) {
        if (settings.MaxPerArtist == 0) return false;
        const std::uint32_t id = ArtistAt(position);
        return id < perArtist.size() && perArtist[id] >= settings.MaxPerArtist;
    }

    void Take(std::uint32_t position) {
        TakeEntry(selection, TuneAt(position), groupOf.empty() ? false : groupOf[position] != 0);
        if (settings.MaxPerArtist != 0) CountArtist(ArtistAt(position));
        if (!duplicates) Forget(position);
    }

    bool AtEntryCap(const UserPrompts& user) {
        if (selection.chosen.size() < kMaxPlaylistEntries) return false;
        selection.stoppedShort = true;
        Warn(user, EntryCapText());
        return true;
    }
};

// Lays out the pool: tunes of no recent playlist first, then by the recent
// playlist they were last in, oldest first.
void LayOut(Picks& picks, const RecentPlaylists* recent) {
    const std::size_t n = picks.pool.size();
    std::vector<std::uint16_t> group(n, 0);
    std::size_t groups = 1;
    if (recent && !recent->playlists.empty()) {
        // Read oldest first, so a tune's newest playlist is the one kept.
        std::unordered_map<std::string_view, std::uint16_t> lastIn;
        // A history kept under a larger AvoidRecent counts only its newest.
        const std::size_t count = std::min<std::size_t>(
            {recent->playlists.size(), picks.settings.AvoidRecent, kMaxRecentPlaylists});
        const std::size_t skipped = recent->playlists.size() - count;
        for (std::size_t p = 0; p < count; ++p)
            for (const std::string& path : recent->playlists[skipped + p])
                lastIn[path] = static_cast<std::uint16_t>(p + 1);
        for (std::size_t i = 0; i < n; ++i) {
            auto found = lastIn.find(picks.pool[i]->path);
            if (found != lastIn.end()) group[i] = found->second;
        }
        groups = count + 1;
    }
    std::vector<std::uint32_t> starts(groups + 1, 0);
    for (std::uint16_t g : group) ++starts[g + 1];
    for (std::size_t g = 1; g <= groups; ++g) starts[g] += starts[g - 1];
    picks.groupEnd.assign(starts.begin() + 1, starts.end());
    picks.layout.resize(n);
    if (groups > 1) picks.groupOf.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t at = starts[group[i]]++;
        picks.layout[at] = static_cast<std::uint32_t>(i);
        if (groups > 1) picks.groupOf[at] = group[i];
    }
    InitRankTree(picks.tree, static_cast<std::uint32_t>(n));
    picks.present.assign(n, 1);
    picks.drawable = picks.groupEnd[0];
}

// With duplicates the groups never run dry, so as many come in at the start
// as the request needs: together their tunes must be able to reach it.
void LetInWhatTheRequestNeeds(Picks& picks) {
    const Settings& settings = picks.settings;
    std::uint64_t needed = 0;
    if (picks.mode == kPlaylistModeSongs) {
        needed = settings.MaxTunes > picks.selection.count ? settings.MaxTunes - picks.selection.count : 0;
    } else if (picks.mode == kPlaylistModeSize || picks.mode == kPlaylistModeDuration) {
        needed = picks.keepLimit ? picks.Room() : LimitOf(settings) - TotalOf(picks.selection, picks.mode) + 1;
    }
    std::uint64_t offered = 0;
    for (std::size_t g = 0;; ++g) {
        const std::uint32_t from = g == 0 ? 0 : picks.groupEnd[g - 1];
        for (std::uint32_t position = from; position < picks.groupEnd[g]; ++position)
            offered += ValueOf(picks.TuneAt(position), picks.mode);
        if (offered >= needed || !picks.LetNextGroupIn()) return;
    }
}

// A tune that fits the room: its value (a size or duration, 32 bits) above
// its position, so that a plain sort orders by value.
using Candidate = std::uint64_t;
std::uint64_t ValueOf(Candidate candidate) { return candidate >> 32; }
std::uint32_t PositionOf(Candidate candidate) { return static_cast<std::uint32_t>(candidate); }

// One tune or pair that closes the room best, as positions; false when no
// tune fits. `candidates` are sorted, each fitting.
bool BestClose(const Picks& picks, const std::vector<Candidate>& candidates, std::uint64_t room,
               std::uint32_t& first, std::uint32_t& second, bool& pair) {
    if (candidates.empty()) return false;
    first = PositionOf(candidates.back());
    pair = false;
    std::uint64_t best = room - ValueOf(candidates.back());
    // Two pointers over the sorted values: the largest sum within the room.
    std::size_t low = 0, high = candidates.size() - 1;
    while (best != 0 && (picks.duplicates ? low <= high : low < high)) {
        const std::uint64_t sum = ValueOf(candidates[low]) + ValueOf(candidates[high]);
        if (sum > room) {
            if (high == 0) break;
            --high;
            continue;
        }
        if (room - sum < best) {
            best = room - sum;
            first = PositionOf(candidates[high]);
            second = PositionOf(candidates[low]);
            pair = true;
        }
        ++low;
    }
    return true;
}

// The room the random picks leave for the last stretch: a long tune of the
// pool, the longest but for the longest hundredth, so that one live
// recording of two hours does not leave most of a playlist to the filling.
std::uint64_t LongTune(const std::vector<const TuneRecord*>& pool, std::uint32_t mode) {
    std::vector<std::uint64_t> values;
    values.reserve(pool.size());
    for (const TuneRecord* tune : pool) values.push_back(ValueOf(tune, mode));
    if (values.empty()) return 0;
    auto at = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) * 99 / 100);
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

enum class Next { Done, DrawAtRandom, FillTheRoom };

// So few tunes are left to fill the room that every choice of them is tried.
constexpr std::uint32_t kFewCandidates = 20;

// Random picks until the limit, or with the limit kept, while they leave
// room for a long tune and more than a few tunes are left to draw.
Next DrawAtRandom(Picks& picks, const UserPrompts& user, std::uint64_t reserve) {
    for (;;) {
        if (picks.AtEntryCap(user)) return Next::Done;
        if (picks.drawable == 0) {
            if (!picks.duplicates && picks.LetNextGroupIn()) continue;
            return picks.keepLimit ? Next::FillTheRoom : Next::Done;
        }
        if (picks.keepLimit && picks.drawable <= kFewCandidates) return Next::FillTheRoom;
        const std::uint32_t position = FindRank(picks.tree, DrawIndex(picks.selection.random, picks.drawable));
        if (picks.ArtistFull(position)) {
            picks.Forget(position);
            continue;
        }
        if (picks.keepLimit) {
            const std::uint64_t value = ValueOf(picks.TuneAt(position), picks.mode);
            const std::uint64_t room = picks.Room();
            if (value > room) {
                picks.Forget(position);
                continue;
            }
            if (room - value < reserve) return Next::FillTheRoom;
        }
        picks.Take(position);
        if (LimitReached(picks.selection, picks.settings)) return Next::Done;
    }
}

// Of a few candidates, the ones whose sum comes closest to the room without
// going over it (and within the artists' caps), as positions. Every choice
// is tried, the candidates in a random order, so that of equal sums the one
// found first is a random one.
std::vector<std::uint32_t> ClosestChoice(Picks& picks, std::vector<Candidate> few, std::uint64_t room) {
    for (std::size_t i = few.size(); i > 1; --i)
        std::swap(few[i - 1], few[DrawIndex(picks.selection.random, static_cast<std::uint32_t>(i))]);
    // Largest first, so that the bound below prunes early.
    std::stable_sort(few.begin(), few.end(), [](Candidate a, Candidate b) { return ValueOf(a) > ValueOf(b); });
    const std::size_t n = few.size();
    std::vector<std::uint64_t> after(n + 1, 0);  // the sum of the candidates from i on
    for (std::size_t i = n; i > 0; --i) after[i - 1] = after[i] + ValueOf(few[i - 1]);
    // Each candidate's artist among the few, and how many more that artist may have.
    std::vector<std::uint32_t> artistOf(n, 0);
    std::vector<std::uint32_t> allowed;
    {
        std::vector<std::uint32_t> ids;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint32_t id = picks.settings.MaxPerArtist != 0 ? picks.ArtistAt(PositionOf(few[i])) : 0;
            auto known = std::find(ids.begin(), ids.end(), id);
            artistOf[i] = static_cast<std::uint32_t>(known - ids.begin());
            if (known != ids.end()) continue;
            ids.push_back(id);
            const std::uint32_t used = picks.settings.MaxPerArtist != 0 && id < picks.perArtist.size()
                                           ? picks.perArtist[id] : 0;
            allowed.push_back(picks.settings.MaxPerArtist != 0 ? picks.settings.MaxPerArtist - used : UINT32_MAX);
        }
    }
    std::vector<std::uint8_t> in(n, 0), bestIn(n, 0);
    std::uint64_t best = 0;
    // Depth first over take / leave; a branch that cannot beat the best ends.
    auto search = [&](auto& self, std::size_t i, std::uint64_t sum) -> void {
        if (sum > best) {
            best = sum;
            bestIn = in;
        }
        if (best == room || i == n || sum + after[i] <= best) return;
        const std::uint64_t value = ValueOf(few[i]);
        if (sum + value <= room && allowed[artistOf[i]] != 0) {
            in[i] = 1;
            --allowed[artistOf[i]];
            self(self, i + 1, sum + value);
            ++allowed[artistOf[i]];
            in[i] = 0;
        }
        self(self, i + 1, sum);
    };
    search(search, 0, 0);
    std::vector<std::uint32_t> chosen;
    for (std::size_t i = 0; i < n; ++i)
        if (bestIn[i]) chosen.push_back(PositionOf(few[i]));
    return chosen;
}

// The last stretch of a kept limit. Ends when nothing fits, or asks for
// random picks again when the next recent playlist's tunes come in with
// room to spare.
Next FillTheRoom(Picks& picks, const UserPrompts& user, std::uint64_t reserve) {
    const std::uint64_t slack = LimitOf(picks.settings) / 1000;
    std::vector<Candidate> candidates;
    bool gathered = false;
    for (;;) {
        if (picks.AtEntryCap(user)) return Next::Done;
        const std::uint64_t room = picks.Room();
        if (!gathered) {
            // What fits, sorted once; a tune of size or duration 0 fits but
            // fills no room, and with duplicates could be taken for ever.
            candidates.clear();
            const std::uint32_t end = picks.groupEnd[picks.groupsIn - 1];
            for (std::uint32_t position = 0; position < end; ++position) {
                if (!picks.present[position]) continue;
                const std::uint64_t value = ValueOf(picks.TuneAt(position), picks.mode);
                if (value <= room && !(picks.duplicates && value == 0)) candidates.push_back(value << 32 | position);
            }
            std::sort(candidates.begin(), candidates.end());
            gathered = true;
        }
        // Keeps the order: what was taken, no longer fits or has its artist full goes.
        candidates.erase(std::remove_if(candidates.begin(), candidates.end(),
                                        [&picks, room](Candidate candidate) {
                                            return !picks.present[PositionOf(candidate)] ||
                                                   ValueOf(candidate) > room || picks.ArtistFull(PositionOf(candidate));
                                        }),
                         candidates.end());
        if (candidates.empty()) {
            if (picks.duplicates || !picks.LetNextGroupIn()) return Next::Done;
            if (room >= reserve && picks.drawable > kFewCandidates) return Next::DrawAtRandom;
            gathered = false;
            continue;
        }
        if (ValueOf(candidates.back()) == 0) {
            // Only tunes that fill nothing are left, and they all fit.
            for (Candidate candidate : candidates)
                if (!picks.ArtistFull(PositionOf(candidate))) picks.Take(PositionOf(candidate));
            continue;
        }
        if (candidates.size() <= kFewCandidates) {
            for (std::uint32_t position : ClosestChoice(picks, candidates, room)) {
                if (picks.AtEntryCap(user)) return Next::Done;
                picks.Take(position);
            }
            continue;
        }
        std::uint32_t first = 0, second = 0;
        bool pair = false, found = false;
        for (int attempt = 0; attempt < 32 && !found; ++attempt) {
            const std::size_t a = DrawIndex(picks.selection.random, static_cast<std::uint32_t>(candidates.size()));
            const std::uint64_t rest = room - ValueOf(candidates[a]);
            if (rest <= slack) {
                first = PositionOf(candidates[a]);
                found = true;
            } else if (rest >= ValueOf(candidates.front())) {
                // The largest value within the rest, another entry than a
                // unless duplicates are allowed.
                auto within = std::upper_bound(candidates.begin(), candidates.end(), rest << 32 | UINT32_MAX);
                if (within == candidates.begin()) continue;
                std::size_t w = static_cast<std::size_t>(within - candidates.begin()) - 1;
                if (w == a && !picks.duplicates) {
                    if (w == 0) continue;
                    --w;
                }
                if (rest - ValueOf(candidates[w]) <= slack) {
                    first = PositionOf(candidates[a]);
                    second = PositionOf(candidates[w]);
                    pair = found = true;
                }
            }
        }
        if (!found) BestClose(picks, candidates, room, first, second, pair);
        picks.Take(first);
        // Its partner may have lost its place to the first's artist cap.
        if (pair && !picks.ArtistFull(second) && !picks.AtEntryCap(user)) picks.Take(second);
    }
}

}  // namespace

bool KeepsLimit(const Settings& settings) {
    return settings.FitLimit != 0 &&
           (settings.PlaylistMode == kPlaylistModeSize || settings.PlaylistMode == kPlaylistModeDuration);
}

bool PicksSteered(const Settings& settings, const RecentPlaylists* recent) {
    return KeepsLimit(settings) || settings.MaxPerArtist != 0 ||
           (settings.AvoidRecent != 0 && recent && !recent->playlists.empty());
}

void TakeSteeredManualSelections(Selection& selection, const SelectionList& manualSelections,
                                 const Settings& settings) {
    const bool keepLimit = KeepsLimit(settings);
    const std::uint64_t limit = LimitOf(settings);
    ArtistIds artists;
    std::vector<std::uint32_t> perArtist;
    for (const TuneRecord* tune : manualSelections) {
        if (keepLimit && ValueOf(tune, settings.PlaylistMode) > limit - TotalOf(selection, settings.PlaylistMode))
            continue;
        if (settings.MaxPerArtist != 0) {
            const std::uint32_t id = artists.IdOf(tune);
            if (id >= perArtist.size()) perArtist.resize(id + 1, 0);
            if (perArtist[id] >= settings.MaxPerArtist) continue;
            ++perArtist[id];
        }
        TakeEntry(selection, tune, false);
        ++selection.manualCount;
        if (LimitReached(selection, settings)) {
            selection.limitByManualSelections = true;
            break;
        }
    }
}

void PickSteered(const UserPrompts& user, Selection& selection, const std::vector<const TuneRecord*>& pool,
                 bool duplicates, const Settings& settings, const RecentPlaylists* recent) {
    Picks picks(selection, settings, pool, duplicates);
    // The manual selections count for the cap.
    if (settings.MaxPerArtist != 0)
        for (const TuneRecord* tune : selection.chosen) picks.CountArtist(picks.artists.IdOf(tune));
    LayOut(picks, settings.AvoidRecent != 0 ? recent : nullptr);
    if (duplicates) LetInWhatTheRequestNeeds(picks);

    const std::uint64_t reserve = picks.keepLimit ? LongTune(pool, picks.mode) : 0;
    while (DrawAtRandom(picks, user, reserve) == Next::FillTheRoom &&
           FillTheRoom(picks, user, reserve) == Next::DrawAtRandom) {
    }
}
