// The playlist options that steer the choice: a kept limit (FitLimit),
// artists spread apart (SpreadArtists) and capped (MaxPerArtist), and the
// tunes of recent playlists left out (AvoidRecent), alone and together.
#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>

#include "playlist/artist_spread.h"
#include "playlist/playlist_selection.h"
#include "prompt_recorder.h"

namespace {

using testing_support::PromptRecorder;

// Tunes with sizes, durations and artists; each stands in one row.
struct Pool {
    std::deque<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;

    TuneRecord& Add(std::uint32_t size, std::uint32_t duration, const std::string& artist = {}) {
        TuneRecord& tune = tunes.emplace_back();
        tune.path = "D:\\Music\\" + std::to_string(tunes.size()) + ".mp3";
        tune.size = size;
        tune.duration = duration;
        if (!artist.empty()) tune.tags = {{kTagArtist, artist}};
        rows.push_back(&tune);
        return tune;
    }
    int IdOf(const TuneRecord* tune) const {
        for (std::size_t i = 0; i < tunes.size(); ++i)
            if (&tunes[i] == tune) return static_cast<int>(i);
        return -1;
    }
    SelectionList Manual(std::initializer_list<int> ids) {
        SelectionList list;
        for (int id : ids) list.push_back(&tunes[static_cast<std::size_t>(id)]);
        return list;
    }
};

// 10,000 tunes of 2 to 7 minutes and 1 to 9 MB, from a fixed sequence.
const Pool& LargePool() {
    static const Pool pool = [] {
        Pool made;
        std::uint32_t state = 12345;
        auto next = [&state] {
            state = state * 1103515245u + 12345u;
            return state >> 8;
        };
        for (int i = 0; i < 10000; ++i)
            made.Add(1048576 + next() % (8 * 1048576), 120 + next() % 301, "Artist " + std::to_string(next() % 500));
        return made;
    }();
    return pool;
}

// 40 tunes, five by each of eight artists, in rows grouped by artist.
Pool EightArtists() {
    Pool pool;
    for (int a = 0; a < 8; ++a)
        for (int i = 0; i < 5; ++i) pool.Add(3000000, 200, "Band " + std::to_string(a));
    return pool;
}

Settings Options(std::uint32_t mode, std::uint64_t limit) {
    Settings settings;
    settings.PlaylistMode = mode;
    if (mode == kPlaylistModeSongs) settings.MaxTunes = static_cast<std::uint32_t>(limit);
    if (mode == kPlaylistModeSize) settings.MaxSize = limit;
    if (mode == kPlaylistModeDuration) settings.MaxDuration = limit;
    return settings;
}

std::vector<const TuneRecord*> Written(Selection& selection, const Settings& settings,
                                       std::uint32_t* sameNeighbours = nullptr) {
    std::vector<const TuneRecord*> out;
    OutputOrder order = StartOutputOrder(selection, settings);
    while (const TuneRecord* tune = NextOutputEntry(order, selection)) out.push_back(tune);
    if (sameNeighbours) *sameNeighbours = order.sameArtistNeighbours;
    return out;
}

std::string ArtistOf(const TuneRecord* tune) { return tune->Artist().value_or(""); }

int SameArtistNeighbours(const std::vector<const TuneRecord*>& written) {
    int same = 0;
    for (std::size_t i = 1; i < written.size(); ++i)
        if (ArtistOf(written[i]) == ArtistOf(written[i - 1])) ++same;
    return same;
}

TEST(PlaylistOptions, KeptLimitIsNeverExceededAndEndsWithinOnePercent) {
    const Pool& pool = LargePool();
    const struct {
        std::uint32_t mode;
        std::uint64_t limit;
    } cases[] = {{kPlaylistModeDuration, 3600}, {kPlaylistModeSize, 700ull * 1048576}};
    for (const auto& c : cases) {
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            Settings settings = Options(c.mode, c.limit);
            settings.FitLimit = 1;
            Selection selection = SelectTunes({}, pool.rows, {}, settings, seed);
            const std::uint64_t total = c.mode == kPlaylistModeSize ? selection.totalSize : selection.totalDuration;
            ASSERT_LE(total, c.limit) << "seed " << seed;
            ASSERT_GE(total * 100, c.limit * 99) << "seed " << seed;
            ASSERT_EQ(std::set<const TuneRecord*>(selection.chosen.begin(), selection.chosen.end()).size(),
                      selection.chosen.size());
        }
    }
}

TEST(PlaylistOptions, KeptLimitOnSmallPools) {
    // Today a size limit lets the last tune cross it; kept, the draws pass
    // over what does not fit and go on with what does.
    struct Case {
        const char* what;
        std::uint32_t mode;
        std::uint64_t limit;
        std::vector<std::uint32_t> values;
        std::uint32_t duplicates;
        std::initializer_list<int> manual;
        std::uint64_t total;       // the total the kept limit ends with
        std::set<int> mustHave;    // tunes the playlist must hold
        std::set<int> mustNotHave;
    };
    const Case cases[] = {
        {"three of four MB would cross 10 MB", kPlaylistModeSize, 10000000, {4000000, 4000000, 4000000}, 0, {},
         8000000, {}, {}},
        {"landing on the limit", kPlaylistModeSize, 8000000, {4000000, 4000000, 4000000}, 0, {}, 8000000, {}, {}},
        {"the one pair that fills it exactly", kPlaylistModeDuration, 600, {500, 450, 350, 250, 150}, 0, {}, 600, {},
         {}},
        {"a manual selection that does not fit is passed over", kPlaylistModeDuration, 600, {400, 300, 200, 50}, 0,
         {0, 1, 2}, 650 - 50, {0, 2}, {1}},
        {"duplicates still end", kPlaylistModeDuration, 1000, {300, 300}, 1, {}, 900, {}, {}},
        {"duplicates fill the room with the small tune", kPlaylistModeDuration, 1000, {300, 100}, 1, {}, 1000, {},
         {}},
        {"nothing fits", kPlaylistModeDuration, 100, {300, 200}, 0, {}, 0, {}, {0, 1}},
        {"tunes of no duration fit and all go in", kPlaylistModeDuration, 100, {300, 0, 0}, 0, {}, 0, {1, 2}, {0}},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            Pool pool;
            for (std::uint32_t value : c.values)
                pool.Add(c.mode == kPlaylistModeSize ? value : 1000, c.mode == kPlaylistModeDuration ? value : 60);
            Settings settings = Options(c.mode, c.limit);
            settings.FitLimit = 1;
            settings.AllowDuplicateEntries = c.duplicates;
            PromptRecorder boxes;
            Selection selection = SelectTunes(boxes.Prompts(), pool.rows, pool.Manual(c.manual), settings, seed);
            EXPECT_EQ(c.mode == kPlaylistModeSize ? selection.totalSize : selection.totalDuration, c.total)
                << c.what << ", seed " << seed;
            std::set<int> ids;
            for (const TuneRecord* tune : selection.chosen) ids.insert(pool.IdOf(tune));
            for (int id : c.mustHave) EXPECT_EQ(ids.count(id), 1u) << c.what;
            for (int id : c.mustNotHave) EXPECT_EQ(ids.count(id), 0u) << c.what;
            EXPECT_FALSE(selection.stoppedShort) << c.what;
        }
    }
}

TEST(PlaylistOptions, KeptLimitOnAFewTunesComesAsCloseAsAnyChoice) {
    // Every choice of a few tunes within the caps: the best total is what
    // the playlist must reach.
    std::uint32_t state = 99;
    auto next = [&state](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (int round = 0; round < 300; ++round) {
        Pool pool;
        const std::size_t n = 1 + next(12);
        std::vector<int> artistOf;
        for (std::size_t i = 0; i < n; ++i) {
            artistOf.push_back(static_cast<int>(next(3)));
            pool.Add(1000, 1 + next(40), "Band " + std::to_string(artistOf.back()));
        }
        Settings settings = Options(kPlaylistModeDuration, 1 + next(150));
        settings.FitLimit = 1;
        settings.MaxPerArtist = next(3);
        std::uint64_t best = 0;
        for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
            std::uint64_t sum = 0;
            int perArtist[3] = {0, 0, 0};
            for (std::size_t i = 0; i < n; ++i)
                if (mask >> i & 1) {
                    sum += pool.tunes[i].duration;
                    ++perArtist[artistOf[i]];
                }
            const bool capped = settings.MaxPerArtist != 0 &&
                                *std::max_element(perArtist, perArtist + 3) > static_cast<int>(settings.MaxPerArtist);
            if (!capped && sum <= settings.MaxDuration) best = std::max(best, sum);
        }
        Selection selection = SelectTunes({}, pool.rows, {}, settings, static_cast<std::uint32_t>(round));
        EXPECT_EQ(selection.totalDuration, best) << "round " << round;
    }
}

TEST(PlaylistOptions, OptionsThatChangeNothingLeaveEveryDraw) {
    // A cap no artist reaches and a history of other tunes steer the picks
    // through the same draws as the plain picks; a count is always kept.
    Pool pool = EightArtists();
    RecentPlaylists recent;
    recent.playlists = {{"D:\\Elsewhere\\x.mp3"}};
    const struct {
        std::uint32_t mode;
        std::uint64_t limit;
    } limits[] = {{kPlaylistModeSongs, 20}, {kPlaylistModeSize, 50000000}, {kPlaylistModeDuration, 5000}};
    for (const auto& limit : limits) {
        for (std::uint32_t duplicates : {0u, 1u}) {
            for (std::uint32_t seed : {1u, 77u, 4096u}) {
                Settings plain = Options(limit.mode, limit.limit);
                plain.AllowDuplicateEntries = duplicates;
                Settings steered = plain;
                steered.MaxPerArtist = 1000;
                steered.AvoidRecent = 3;
                steered.FitLimit = limit.mode == kPlaylistModeSongs;
                Selection a = SelectTunes({}, pool.rows, pool.Manual({4, 9}), plain, seed);
                Selection b = SelectTunes({}, pool.rows, pool.Manual({4, 9}), steered, seed, &recent);
                EXPECT_EQ(a.chosen, b.chosen) << limit.mode << " " << duplicates << " " << seed;
                EXPECT_EQ(Written(a, plain), Written(b, steered));
            }
        }
    }
}

TEST(PlaylistOptions, SpreadArtistsLeavesNoNeighboursByOneArtist) {
    Pool pool = EightArtists();
    for (std::uint32_t randomize : {0u, 1u}) {
        for (std::uint32_t seed = 1; seed <= 200; ++seed) {
            Settings settings = Options(kPlaylistModeSongs, 20);
            settings.SpreadArtists = 1;
            settings.RandomizeManualSelections = randomize;
            Selection selection = SelectTunes({}, pool.rows, {}, settings, seed);
            const std::vector<const TuneRecord*> chosen = selection.chosen;
            std::uint32_t told = 99;
            const std::vector<const TuneRecord*> written = Written(selection, settings, &told);
            ASSERT_EQ(written.size(), 20u);
            EXPECT_EQ(SameArtistNeighbours(written), 0) << "seed " << seed;
            EXPECT_EQ(told, 0u);
            // The same tunes, only reordered.
            EXPECT_EQ(std::multiset<const TuneRecord*>(written.begin(), written.end()),
                      std::multiset<const TuneRecord*>(chosen.begin(), chosen.end()));
        }
    }
}

TEST(PlaylistOptions, SpreadArtistsKeepsManualSelectionsInPlace) {
    Pool pool = EightArtists();
    // Two tunes of band 0 ticked in a row stay neighbours, first; the random
    // picks that follow start with another artist.
    SelectionList manual = pool.Manual({0, 1, 7});
    for (std::uint32_t seed = 1; seed <= 50; ++seed) {
        Settings settings = Options(kPlaylistModeSongs, 20);
        settings.SpreadArtists = 1;
        Selection selection = SelectTunes({}, pool.rows, manual, settings, seed);
        std::uint32_t told = 0;
        const std::vector<const TuneRecord*> written = Written(selection, settings, &told);
        ASSERT_EQ(written.size(), 20u);
        EXPECT_EQ(pool.IdOf(written[0]), 0);
        EXPECT_EQ(pool.IdOf(written[1]), 1);
        EXPECT_EQ(pool.IdOf(written[2]), 7);
        EXPECT_EQ(SameArtistNeighbours(written), 1) << "seed " << seed;
        EXPECT_EQ(told, 1u);
    }
}

TEST(PlaylistOptions, SpreadArtistsWhereTheTunesDoNotAllowIt) {
    // One artist: the playlist still fills, every pair of neighbours shared.
    Pool one;
    for (int i = 0; i < 40; ++i) one.Add(3000000, 200, "Solo");
    Settings settings = Options(kPlaylistModeSongs, 20);
    settings.SpreadArtists = 1;
    Selection selection = SelectTunes({}, one.rows, {}, settings, 5);
    std::uint32_t told = 0;
    EXPECT_EQ(Written(selection, settings, &told).size(), 20u);
    EXPECT_EQ(told, 19u);

    // Seven of ten by one artist: the other three go between, as far as they reach.
    Pool most;
    for (int i = 0; i < 7; ++i) most.Add(1, 1, "Many");
    for (int i = 0; i < 3; ++i) most.Add(1, 1, "Few " + std::to_string(i));
    settings.MaxTunes = 10;
    selection = SelectTunes({}, most.rows, {}, settings, 9);
    std::vector<const TuneRecord*> written = Written(selection, settings, &told);
    EXPECT_EQ(SameArtistNeighbours(written), 3);
    EXPECT_EQ(told, 3u);
    EXPECT_EQ(ArtistOf(written.front()), "Many");
    EXPECT_EQ(ArtistOf(written.back()), "Many");

    // Tunes without an artist are an artist each: nothing to spread.
    Pool nameless;
    for (int i = 0; i < 10; ++i) nameless.Add(1, 1);
    selection = SelectTunes({}, nameless.rows, {}, settings, 9);
    Written(selection, settings, &told);
    EXPECT_EQ(told, 0u);
}

TEST(PlaylistOptions, MaxPerArtistCapsEveryArtist) {
    Pool pool = EightArtists();
    for (std::uint32_t duplicates : {0u, 1u}) {
        for (std::uint32_t seed = 1; seed <= 50; ++seed) {
            Settings settings = Options(kPlaylistModeSongs, 20);
            settings.MaxPerArtist = 2;
            settings.AllowDuplicateEntries = duplicates;
            Selection selection = SelectTunes({}, pool.rows, {}, settings, seed);
            std::map<std::string, int> perArtist;
            for (const TuneRecord* tune : selection.chosen) ++perArtist[ArtistOf(tune)];
            // Eight artists twice each: the draws end short of 20.
            EXPECT_EQ(selection.count, 16u);
            for (const auto& [artist, n] : perArtist) EXPECT_EQ(n, 2) << artist;
        }
    }
    // The cap holds for the manual selections too: the third of band 0,
    // ticked last, is passed over, and the first two fill its place.
    Settings settings = Options(kPlaylistModeSongs, 20);
    settings.MaxPerArtist = 2;
    Selection selection = SelectTunes({}, pool.rows, pool.Manual({0, 6, 1, 2}), settings, 3);
    ASSERT_EQ(selection.manualCount, 3u);
    EXPECT_EQ(std::vector<const TuneRecord*>(selection.chosen.begin(), selection.chosen.begin() + 3),
              (std::vector<const TuneRecord*>{&pool.tunes[0], &pool.tunes[6], &pool.tunes[1]}));
    int band0 = 0;
    for (const TuneRecord* tune : selection.chosen) band0 += ArtistOf(tune) == "Band 0";
    EXPECT_EQ(band0, 2);
    EXPECT_EQ(selection.count, 16u);

    // Without an artist each tune is its own, so the cap keeps none out.
    Pool nameless;
    for (int i = 0; i < 10; ++i) nameless.Add(1, 1);
    settings.MaxPerArtist = 1;
    settings.MaxTunes = 10;
    EXPECT_EQ(SelectTunes({}, nameless.rows, {}, settings, 3).count, 10u);
}

TEST(PlaylistOptions, RecentTunesAreLeftOutAndTheOldestComeBackFirst) {
    Pool pool;
    for (int i = 0; i < 25; ++i) pool.Add(1000, 100);
    auto paths = [&pool](int from, int to) {
        std::vector<std::string> out;
        for (int i = from; i < to; ++i) out.push_back(pool.tunes[static_cast<std::size_t>(i)].path);
        return out;
    };
    RecentPlaylists recent;
    recent.playlists = {paths(0, 10), paths(10, 20)};  // tunes 20-24 were in neither

    for (std::uint32_t seed = 1; seed <= 30; ++seed) {
        Settings settings = Options(kPlaylistModeSongs, 5);
        settings.AvoidRecent = 2;
        Selection selection = SelectTunes({}, pool.rows, {}, settings, seed, &recent);
        for (const TuneRecord* tune : selection.chosen) EXPECT_GE(pool.IdOf(tune), 20);

        // Twelve: the five fresh ones, then seven of the older playlist.
        settings.MaxTunes = 12;
        selection = SelectTunes({}, pool.rows, {}, settings, seed, &recent);
        ASSERT_EQ(selection.count, 12u);
        int fresh = 0, older = 0;
        for (const TuneRecord* tune : selection.chosen) (pool.IdOf(tune) >= 20 ? fresh : older) += 1;
        EXPECT_EQ(fresh, 5);
        for (const TuneRecord* tune : selection.chosen) EXPECT_LT(pool.IdOf(tune) < 20 ? pool.IdOf(tune) : 0, 10);
        EXPECT_EQ(std::count(selection.fromRecent.begin(), selection.fromRecent.end(), true), 7);

        // AvoidRecent lowered to 1: only the newer playlist is left out.
        settings.AvoidRecent = 1;
        settings.MaxTunes = 15;
        selection = SelectTunes({}, pool.rows, {}, settings, seed, &recent);
        for (const TuneRecord* tune : selection.chosen) EXPECT_TRUE(pool.IdOf(tune) < 10 || pool.IdOf(tune) >= 20);
    }

    // A tune in both playlists counts as heard in the newer one, and a
    // manual selection goes in whatever the history says.
    recent.playlists = {paths(0, 10), paths(5, 15)};
    Settings settings = Options(kPlaylistModeSongs, 15);
    settings.AvoidRecent = 2;
    Selection selection = SelectTunes({}, pool.rows, pool.Manual({12}), settings, 4, &recent);
    std::set<int> ids;
    for (const TuneRecord* tune : selection.chosen) ids.insert(pool.IdOf(tune));
    EXPECT_EQ(ids.count(12), 1u);
    // Tunes 15-24 are fresh; four more come from those last heard in the
    // older playlist (0-4), none from the newer one.
    for (int id = 15; id < 25; ++id) EXPECT_EQ(ids.count(id), 1u) << id;
    for (int id = 5; id < 15; ++id) EXPECT_EQ(ids.count(id), id == 12 ? 1u : 0u) << id;
    EXPECT_EQ(std::count(selection.fromRecent.begin(), selection.fromRecent.end(), true), 4);
}

TEST(PlaylistOptions, RecentTunesWithDuplicatesComeBackWhenTheRestCannotReachTheRequest) {
    // With duplicates the fresh tunes could be repeated for ever; rather
    // than that, the recent ones come back once the fresh tunes, each once,
    // fall short of the request.
    Pool pool;
    for (int i = 0; i < 6; ++i) pool.Add(1000, 100);
    RecentPlaylists recent;
    recent.playlists = {{pool.tunes[0].path, pool.tunes[1].path, pool.tunes[2].path, pool.tunes[3].path}};
    Settings settings = Options(kPlaylistModeDuration, 150);
    settings.AvoidRecent = 1;
    settings.AllowDuplicateEntries = 1;
    bool cameBack = false;
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        settings.MaxDuration = 150;  // tunes 4 and 5 hold 200 seconds
        Selection selection = SelectTunes({}, pool.rows, {}, settings, seed, &recent);
        for (const TuneRecord* tune : selection.chosen) EXPECT_GE(pool.IdOf(tune), 4);
        settings.MaxDuration = 450;
        selection = SelectTunes({}, pool.rows, {}, settings, seed, &recent);
        for (const TuneRecord* tune : selection.chosen) cameBack = cameBack || pool.IdOf(tune) < 4;
    }
    EXPECT_TRUE(cameBack);
}

TEST(PlaylistOptions, EveryOptionTogether) {
    const Pool& pool = LargePool();
    RecentPlaylists recent;
    recent.playlists.emplace_back();
    for (std::size_t i = 0; i < 5000; ++i) recent.playlists[0].push_back(pool.tunes[i].path);
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Settings settings = Options(kPlaylistModeDuration, 3600);
        settings.FitLimit = 1;
        settings.SpreadArtists = 1;
        settings.MaxPerArtist = 1;
        settings.AvoidRecent = 1;
        settings.RandomizeManualSelections = seed % 2;
        Selection selection = SelectTunes({}, pool.rows, {}, settings, seed, &recent);
        EXPECT_LE(selection.totalDuration, 3600u);
        EXPECT_GE(selection.totalDuration, 3564u);
        std::map<std::string, int> perArtist;
        for (const TuneRecord* tune : selection.chosen) {
            EXPECT_GE(pool.IdOf(tune), 5000);
            EXPECT_EQ(++perArtist[ArtistOf(tune)], 1);
        }
        EXPECT_EQ(SameArtistNeighbours(Written(selection, settings)), 0);
    }
}

}  // namespace
