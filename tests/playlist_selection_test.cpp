// The random choice of a playlist: exact playlists for fixed seeds, the limit
// tests, the duplicate prompts, the generator's reach and the pool structures.
#include "playlist/playlist_selection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

#include "prompt_recorder.h"
#include "shift_down_selection.h"

namespace {

using testing_support::kNo;
using testing_support::kYes;
using testing_support::PromptKind;
using testing_support::PromptRecorder;
using testing_support::ShiftDownPlaylist;
using testing_support::ShiftDownResult;

// Twelve tunes; rows 0..11 are the tunes in order, rows 12 and 13 stand for
// tunes 3 and 7 a second time (listed once for their genre, once for their artist).
struct Fixture {
    // The pointers in rows, and those handed out by Manual, refer to elements of this container. A
    // deque keeps references valid while emplace_back adds at the end. A copied Fixture would have
    // rows that still point into the original's tunes.
    std::deque<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;

    Fixture() {
        // The expected totals in the tests rest on these two tables: the twelve sizes add up to
        // 45,400,000 bytes and the twelve durations to 2,630 seconds. Changing one value shifts
        // the hand-worked playlists, the limits and the prompt texts.
        const std::uint32_t sizes[] = {3000000, 4500000, 1200000, 8000000, 2500000, 6100000,
                                       3900000, 700000,  5200000, 4100000, 2900000, 3300000};
        const std::uint32_t durations[] = {180, 240, 95, 410, 200, 330, 215, 60, 275, 230, 190, 205};
        for (int i = 0; i < 12; ++i) {
            TuneRecord& tune = tunes.emplace_back();
            tune.path = "D:\\Music\\" + std::to_string(i) + ".mp3";
            tune.size = sizes[i];
            tune.duration = durations[i];
        }
        for (auto& tune : tunes) rows.push_back(&tune);
        rows.push_back(&tunes[3]);
        rows.push_back(&tunes[7]);
    }

    // The order of the ids is kept, and it matters, since manual selections count towards the
    // limit in list order. Ids are not range checked, so they must lie in 0..11.
    SelectionList Manual(std::initializer_list<int> ids) {
        SelectionList list;
        for (int id : ids) list.push_back(&tunes[id]);
        return list;
    }

    // Finds the tune by address, not by content. A deque is not one contiguous block, so the index
    // can't be had by subtracting pointers. A tune from another fixture gives -1, which matches no
    // expected id.
    int IdOf(const TuneRecord* tune) const {
        for (std::size_t i = 0; i < tunes.size(); ++i)
            if (&tunes[i] == tune) return static_cast<int>(i);
        return -1;
    }
};

// Many tunes of one size and duration, each in one row.
struct UniformRows {
    std::vector<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;
    // The vector gets its full length before the loop takes any addresses. Growing it afterwards
    // could move the tunes and leave rows dangling.
    UniformRows(std::size_t n, std::uint32_t size, std::uint32_t duration) : tunes(n) {
        for (auto& tune : tunes) {
            tune.size = size;
            tune.duration = duration;
            rows.push_back(&tune);
        }
    }
    // Valid only for tunes of this pool, whose vector is contiguous. Because rows are pushed in
    // the same order, the result is also the row number.
    std::size_t IndexOf(const TuneRecord* tune) const { return static_cast<std::size_t>(tune - tunes.data()); }
};

// Runs the whole output stage, until a null entry ends it. The selection is not const because
// random order takes further draws from its generator, so calling this changes the state that a
// later check of selection.random would see.
std::vector<const TuneRecord*> Written(Selection& selection, const Settings& settings) {
    std::vector<const TuneRecord*> out;
    OutputOrder order = StartOutputOrder(selection, settings);
    while (const TuneRecord* tune = NextOutputEntry(order, selection)) out.push_back(tune);
    return out;
}

// Only the limit belonging to the mode takes the given value; the other two get fixed values (25
// tunes, 104,857,600 bytes, 3,600 seconds). In songs mode the limit is cut to 32 bits.
Settings LimitSettings(std::uint32_t mode, std::uint64_t limit, std::uint32_t duplicates = 0,
                       std::uint32_t randomize = 0) {
    Settings settings;
    settings.PlaylistMode = mode;
    settings.MaxTunes = mode == kPlaylistModeSongs ? static_cast<std::uint32_t>(limit) : 25;
    settings.MaxSize = mode == kPlaylistModeSize ? limit : 104857600;
    settings.MaxDuration = mode == kPlaylistModeDuration ? limit : 3600;
    settings.AllowDuplicateEntries = duplicates;
    settings.RandomizeManualSelections = randomize;
    return settings;
}

TEST(PlaylistSelection, GeneratorIsTheClassicLinearCongruence) {
    RandomGenerator random;
    SeedRandom(random, 1);
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < 5; ++i) draws.push_back(DrawRandom(random));
    // The same five values as rand() of the Microsoft C runtime after srand(1). The first by hand:
    // 1 * 214013 + 2531011 = 2745024, and its bits from 16 upwards give 41.
    EXPECT_EQ(draws, (std::vector<std::uint32_t>{41, 18467, 6334, 26500, 19169}));
    SeedRandom(random, 0xFFFFFFFF);
    for (int i = 0; i < 100000; ++i) EXPECT_LE(DrawRandom(random), 32767u);
}

// Expected playlists worked out by hand from the rules (an independent model),
// in written order, as tune ids.
TEST(PlaylistSelection, ExactPlaylistsForFixedSeeds) {
    struct Case {
        std::uint32_t seed;
        std::uint32_t mode;
        std::uint64_t limit;
        std::uint32_t duplicates, randomize;
        // The array behind this list lives as long as the cases array, because the list is
        // initialized in place there. A Case copied out of the array would not extend that life,
        // so the loop takes the cases by reference.
        std::initializer_list<int> manual;
        std::vector<int> written;
        std::uint64_t size, duration;
    };
    // The first case traced with seed 1, whose draws are 41, 18467, 6334, 26500 and 19169. Twelve
    // candidates: 41 % 12 = 5 takes tune 5. Eleven are left: 18467 % 11 = 9 takes tune 10, since
    // the later ones moved down by one. Then 6334 % 10 = 4 gives tune 4, 26500 % 9 = 4 gives tune
    // 6 and 19169 % 8 = 1 gives tune 1.
    const Case cases[] = {
        // Tunes 3 and 7 stand in two rows each: without duplicates each is
        // one candidate, at its first row.
        {1, kPlaylistModeSongs, 5, 0, 0, {}, {5, 10, 4, 6, 1}, 19900000, 1175},
        {106, kPlaylistModeSongs, 5, 0, 1, {5, 2}, {6, 5, 2, 0, 11}, 17500000, 1025},
        {0xDEADBEEF, kPlaylistModeSize, 20000000, 0, 0, {5, 2}, {5, 2, 9, 0, 7, 4, 11}, 20900000, 1300},
        {777, kPlaylistModeDuration, 1000, 0, 1, {}, {9, 7, 11, 3, 1}, 20600000, 1145},
        {42,
         kPlaylistModeSongs,
         20,
         1,
         0,
         {5, 2},
         {5, 2, 7, 8, 5, 3, 11, 7, 8, 0, 3, 5, 7, 4, 3, 1, 3, 7, 6, 6},
         85800000,
         4770},
        {99, kPlaylistModeSize, 30000000, 1, 1, {}, {5, 9, 8, 5, 7, 3, 11}, 33500000, 1840},
        // The whole pool: the two manual selections and the ten other tunes.
        {2024, kPlaylistModeSongs, 12, 0, 0, {5, 2}, {5, 2, 10, 8, 1, 3, 4, 7, 9, 0, 11, 6}, 45400000, 2630},
        // Only manual selections, written in random order.
        {7, kPlaylistModeSongs, 3, 0, 1, {9, 4, 1}, {4, 9, 1}, 11100000, 670},
        // The second manual selection crosses the limit: no random picks.
        {5, kPlaylistModeDuration, 600, 0, 0, {3, 5}, {3, 5}, 14100000, 740},
        {65535, kPlaylistModeSize, 8000000, 0, 1, {}, {10, 1, 4}, 9900000, 630},
    };
    for (const Case& c : cases) {
        Fixture f;
        PromptRecorder boxes;
        Settings settings = LimitSettings(c.mode, c.limit, c.duplicates, c.randomize);
        SelectionList manual = f.Manual(c.manual);
        Selection selection = SelectTunes(boxes.Prompts(), f.rows, manual, settings, c.seed);
        // Copied before Written runs, because the output stage gets the selection by non-const
        // reference. The comparison with the reference further down needs the list as it was
        // chosen, not as it was written.
        const std::vector<const TuneRecord*> chosen = selection.chosen;
        std::vector<int> written;
        for (const TuneRecord* tune : Written(selection, settings)) written.push_back(f.IdOf(tune));
        EXPECT_EQ(written, c.written) << "seed " << c.seed;
        EXPECT_EQ(selection.count, c.written.size()) << "seed " << c.seed;
        EXPECT_EQ(selection.totalSize, c.size) << "seed " << c.seed;
        EXPECT_EQ(selection.totalDuration, c.duration) << "seed " << c.seed;
        // No case may ask anything: each either has enough distinct tunes for its limit or already
        // allows duplicates.
        EXPECT_TRUE(boxes.Seen().empty()) << "seed " << c.seed;
        // The plain reference chooses and writes the same entries.
        ShiftDownResult plain = ShiftDownPlaylist(f.rows, manual, settings, c.seed);
        EXPECT_EQ(plain.chosen, chosen) << "seed " << c.seed;
        std::vector<int> plainWritten;
        for (const TuneRecord* tune : plain.written) plainWritten.push_back(f.IdOf(tune));
        EXPECT_EQ(plainWritten, c.written) << "seed " << c.seed;
    }
}

TEST(PlaylistSelection, SongsModeTakesExactlyTheRequestWithoutPrompt) {
    UniformRows pool(40, 1000, 100);
    Settings settings = LimitSettings(kPlaylistModeSongs, 25);
    PromptRecorder boxes;
    Selection selection = SelectTunes(boxes.Prompts(), pool.rows, {}, settings, 31337);
    ASSERT_EQ(selection.count, 25u);
    // Sorting by address brings equal pointers together, so adjacent_find returning the end proves
    // that no tune was picked twice. A copy is sorted to leave the chosen order alone.
    std::vector<const TuneRecord*> sorted = selection.chosen;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
    EXPECT_TRUE(boxes.Seen().empty());
}

// The tune that crosses a size or duration limit stays in; landing exactly on
// the limit does not stop the selection.
TEST(PlaylistSelection, SizeAndDurationLimitsCrossAndLand) {
    struct Case {
        std::uint32_t mode;
        std::uint64_t limit;
        std::uint32_t expected;
    };
    // Selection stops once the total is greater than the limit. With 4,000,000 bytes a tune and a
    // limit of 8,000,000, two tunes land exactly on it and a third is still taken, giving 3. At
    // 7,999,999 the second tune already crosses, giving 2.
    const Case cases[] = {
        {kPlaylistModeSize, 10000000, 3}, {kPlaylistModeSize, 8000000, 3},  {kPlaylistModeSize, 7999999, 2},
        {kPlaylistModeSize, 12000000, 4}, {kPlaylistModeDuration, 1000, 3}, {kPlaylistModeDuration, 800, 3},
        {kPlaylistModeDuration, 799, 2},  {kPlaylistModeDuration, 399, 1},
    };
    for (const Case& c : cases) {
        // Equal tunes make the count independent of which ones the seed picks. Ten of them hold
        // 40,000,000 bytes and 4,000 seconds, more than any limit above, so no question about
        // duplicates arises.
        UniformRows pool(10, 4000000, 400);
        Settings settings = LimitSettings(c.mode, c.limit);
        PromptRecorder boxes;
        Selection selection = SelectTunes(boxes.Prompts(), pool.rows, {}, settings, 8);
        EXPECT_EQ(selection.count, c.expected) << c.mode << " " << c.limit;
        EXPECT_EQ(selection.totalSize, 4000000ull * c.expected);
        EXPECT_EQ(selection.totalDuration, 400ull * c.expected);
        EXPECT_TRUE(boxes.Seen().empty());
    }
}

TEST(PlaylistSelection, ManualSelectionsAloneOverTheLimit) {
    Fixture f;
    Settings settings = LimitSettings(kPlaylistModeSize, 10000000);
    SelectionList manual = f.Manual({3, 5, 0, 1});  // 8.0 MB, then 14.1 MB: over
    Selection selection = SelectTunes({}, f.rows, manual, settings, 99);
    EXPECT_TRUE(selection.limitByManualSelections);
    // Tunes 0 and 1 are dropped although the user chose them: the limit also cuts the manual list,
    // right after the entry that crosses it.
    EXPECT_EQ(selection.chosen, (std::vector<const TuneRecord*>{&f.tunes[3], &f.tunes[5]}));

    // Songs mode: three manual selections, three wanted; random order draws only for them.
    Fixture g;
    Settings songs = LimitSettings(kPlaylistModeSongs, 3, 0, 1);
    SelectionList three = g.Manual({9, 4, 1});
    Selection only = SelectTunes({}, g.rows, three, songs, 7);
    EXPECT_EQ(only.count, 3u);
    std::vector<const TuneRecord*> written = Written(only, songs);
    // With seed 7 the first draw is 61, and 61 % 3 = 1 writes the second selection, tune 4. The
    // next is 17422, and 17422 % 2 = 0 writes tune 9 from the two left, then tune 1 remains. These
    // are the first draws after seeding, which shows that choosing used none.
    EXPECT_EQ(written, (std::vector<const TuneRecord*>{&g.tunes[4], &g.tunes[9], &g.tunes[1]}));
}

TEST(PlaylistSelection, EmptyPoolGivesTheManualSelectionsUpToTheLimit) {
    Fixture f;
    // Every tune in these rows is also a manual selection, and tune 1 is there twice. Without
    // duplicates that leaves no candidate, so the draw has to cope with an empty pool.
    std::vector<const TuneRecord*> rows = {&f.tunes[0], &f.tunes[1], &f.tunes[2], &f.tunes[1]};
    SelectionList manual = f.Manual({2, 0, 1});
    Settings settings = LimitSettings(kPlaylistModeSongs, 3);
    Selection selection = SelectTunes({}, rows, manual, settings, 5);
    EXPECT_EQ(selection.chosen, (std::vector<const TuneRecord*>{&f.tunes[2], &f.tunes[0], &f.tunes[1]}));

    // The three manual tunes last 95 + 180 + 240 = 515 seconds, far below this limit, so the
    // selection has to ask. The answer No must then end it without a draw from the empty pool.
    Settings more = LimitSettings(kPlaylistModeDuration, 100000);
    PromptRecorder boxes({kNo});
    Selection nothingLeft = SelectTunes(boxes.Prompts(), rows, manual, more, 5);
    EXPECT_EQ(nothingLeft.count, 3u);  // nothing left to draw from
    EXPECT_EQ(boxes.Seen().size(), 1u);
}

TEST(PlaylistSelection, DuplicatePromptsWithYesAndNo) {
    struct Case {
        std::uint32_t mode;
        std::uint64_t limit;
        std::string text;
    };
    // Ten rows of 4,000,000 bytes and 400 seconds each.
    const Case cases[] = {
        {kPlaylistModeSongs, 25,
         "The number of songs available for inclusion in the playlist (10)\n"
         "is less than the number of tunes requested for the playlist (25).\n\n"
         "Would you like to allow duplicate entries in the playlist to satisfy the request?"},
        {kPlaylistModeSize, 50000000,
         "The total size (in bytes) available for inclusion in the playlist (40000000)\n"
         "is less than the total size (in bytes) requested for the playlist (50000000).\n\n"
         "Would you like to allow duplicate entries in the playlist to satisfy the request?"},
        {kPlaylistModeDuration, 5000,
         "The total duration (in seconds) available for inclusion in the playlist (4000)\n"
         "is less than the total duration (in seconds) requested for the playlist (5000).\n\n"
         "Would you like to allow duplicate entries in the playlist to satisfy the request?"},
    };
    for (const Case& c : cases) {
        for (bool answer : {kNo, kYes}) {
            UniformRows pool(10, 4000000, 400);
            // Built anew for each answer, because SelectTunes writes a Yes back into the settings.
            // Sharing one object between runs would carry that permission over and suppress the
            // next question.
            Settings settings = LimitSettings(c.mode, c.limit);
            PromptRecorder boxes({answer});
            Selection selection = SelectTunes(boxes.Prompts(), pool.rows, {}, settings, 1234);
            std::vector<testing_support::SeenPrompt> seen = boxes.Seen();
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].kind, PromptKind::Question);
            EXPECT_EQ(seen[0].text, c.text);
            std::vector<const TuneRecord*> sorted = selection.chosen;
            std::sort(sorted.begin(), sorted.end());
            // Certain for the Yes answer whatever the seed: 13 or 25 entries drawn from ten tunes
            // must contain a repeat.
            bool repeats = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
            if (answer == kNo) {
                EXPECT_EQ(settings.AllowDuplicateEntries, 0u);
                EXPECT_EQ(selection.count, 10u);  // every tune once, short of the request
                EXPECT_FALSE(repeats);
            } else {
                EXPECT_EQ(settings.AllowDuplicateEntries, 1u);
                // 13 tunes: 52,000,000 bytes or 5,200 seconds, the first total over the limit.
                std::uint32_t wanted = c.mode == kPlaylistModeSongs ? 25 : 13;
                EXPECT_EQ(selection.count, wanted);
                EXPECT_TRUE(repeats);
            }
        }
    }
    // Once allowed, no prompt: the setting stays on for later runs.
    UniformRows pool(10, 4000000, 400);
    // The same request that brought up the question above, now with the setting already on. The
    // pool is still too small, so only the setting can explain the silence.
    Settings settings = LimitSettings(kPlaylistModeSongs, 25, 1);
    PromptRecorder boxes;
    EXPECT_EQ(SelectTunes(boxes.Prompts(), pool.rows, {}, settings, 3).count, 25u);
    EXPECT_TRUE(boxes.Seen().empty());
}

TEST(PlaylistSelection, PromptSumsCountEveryTuneOnceManualSelectionsIncluded) {
    Fixture f;  // 14 rows: all twelve tunes plus tunes 3 and 7 again
    struct Case {
        std::uint32_t mode;
        std::uint64_t limit;
        const char* available;
    };
    // The songs limit of 13 lies between the 12 tunes and the 14 rows, so counting rows would
    // bring no question at all. Counting the repeated rows would also turn the size into
    // 54,100,000 and the duration into 3,100.
    const Case cases[] = {{kPlaylistModeSongs, 13, "(12)"},
                          {kPlaylistModeSize, 100000000, "(45400000)"},
                          {kPlaylistModeDuration, 5000, "(2630)"}};
    for (const Case& c : cases) {
        Settings settings = LimitSettings(c.mode, c.limit);
        // Tune 5 is taken out of the random candidates but still counts as available. If it were
        // left out, the texts would say 11, 39300000 and 2300.
        SelectionList manual = f.Manual({5});
        PromptRecorder boxes({kNo});
        Selection selection = SelectTunes(boxes.Prompts(), f.rows, manual, settings, 1);
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_NE(boxes.Seen()[0].text.find(c.available), std::string::npos) << boxes.Seen()[0].text;
        // The answer No gives every tune once.
        EXPECT_EQ(selection.count, 12u);
    }
    // Twelve tunes in fourteen rows satisfy a request for twelve without a question.
    Settings twelve = LimitSettings(kPlaylistModeSongs, 12);
    PromptRecorder quiet;
    EXPECT_EQ(SelectTunes(quiet.Prompts(), f.rows, {}, twelve, 1).count, 12u);
    EXPECT_TRUE(quiet.Seen().empty());
}

// A tune listed for its genre and again for its artist is one candidate
// without duplicates: whatever the seed, it comes at most once.
TEST(PlaylistSelection, TuneInTwoRowsIsDrawnAtMostOnceWithoutDuplicates) {
    Fixture f;
    for (std::uint32_t seed = 0; seed < 300; ++seed) {
        Settings settings = LimitSettings(kPlaylistModeSongs, 12, 0, seed % 2);
        PromptRecorder boxes;
        // Every third seed selects tune 3 by hand, so both of its rows must leave the candidates.
        // The other seeds select tune 0, and tunes 3 and 7 go into the draw with two rows each. As
        // twelve entries are wanted from twelve tunes, a distinct result holds each tune once.
        Selection selection = SelectTunes(boxes.Prompts(), f.rows, f.Manual({seed % 3 == 0 ? 3 : 0}), settings, seed);
        std::vector<const TuneRecord*> sorted = selection.chosen;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "seed " << seed;
        ASSERT_EQ(selection.count, 12u) << "seed " << seed;
        ASSERT_TRUE(boxes.Seen().empty());
    }
    // With duplicates allowed every row stays a candidate.
    Settings duplicates = LimitSettings(kPlaylistModeSongs, 14, 1);
    ShiftDownResult plain = ShiftDownPlaylist(f.rows, {}, duplicates, 1);
    EXPECT_EQ(SelectTunes({}, f.rows, {}, duplicates, 1).chosen, plain.chosen);
}

// One draw yields at most 32767, so a longer sequence takes two draws per
// index; up to 32768 entries an index is one draw, as always.
TEST(PlaylistSelection, IndexDrawsCombineTwoDrawsBeyond32768Entries) {
    // The sizes sit on both sides of the switch from one draw to two at 32768. A length of 1 is
    // included because its index is 0 whatever is drawn.
    for (std::uint32_t n : {1u, 7u, 32767u, 32768u, 32769u, 40000u, 1000000u}) {
        RandomGenerator random, reference;
        SeedRandom(random, 99);
        SeedRandom(reference, 99);
        for (int k = 0; k < 50; ++k) {
            std::uint32_t expected = DrawRandom(reference);
            // The first draw supplies the upper 15 bits and the second the lower 15, giving values
            // up to 1,073,741,823 before the remainder is taken. For example, draws 41 and 18467
            // make 41 * 32768 + 18467 = 1361955, and for 40,000 entries that is index 1955.
            if (n > 32768) expected = (expected << 15 | DrawRandom(reference)) % n;
            else expected %= n;
            ASSERT_EQ(DrawIndex(random, n), expected) << n;
        }
        // Equal indexes alone would not show an extra or a skipped draw after the last one. Equal
        // states mean both sides used the same number, including the one draw spent when n is 1.
        EXPECT_EQ(random.state, reference.state);
    }
}

// A pool of 40,000: draws reach past position 32767 at once, about as often
// as the share of the pool lying there.
TEST(PlaylistSelection, DrawsReachTheWholeOfALongPool) {
    UniformRows pool(40000, 1, 1);
    Settings duplicates = LimitSettings(kPlaylistModeSongs, 100000, 1);
    Selection withDuplicates = SelectTunes({}, pool.rows, {}, duplicates, 4242);
    std::size_t beyond = 0, highest = 0;
    for (const TuneRecord* tune : withDuplicates.chosen) {
        // Adds 1 for each pick in rows 32768 to 39999. Those are 7,232 of the 40,000 rows, so the
        // share should be close to 0.181.
        beyond += pool.IndexOf(tune) >= 32768;
        highest = std::max(highest, pool.IndexOf(tune));
    }
    // Rows 39901 to 39999 are 99 of 40,000, so 100,000 even draws land there about 247 times. A
    // highest row below that would mean the end of the pool is cut off.
    EXPECT_GT(highest, 39900u);
    EXPECT_NEAR(static_cast<double>(beyond) / 100000, 7232.0 / 40000, 0.01);

    Settings distinct = LimitSettings(kPlaylistModeSongs, 1000);
    // Taken rows close up here, so even indexes limited to 32767 would creep past that row as
    // entries are removed. A short run of 1,000 picks tells this slow creep from draws that cover
    // the whole pool from the start.
    Selection withoutDuplicates = SelectTunes({}, pool.rows, {}, distinct, 4242);
    std::size_t early = 0;
    for (const TuneRecord* tune : withoutDuplicates.chosen) early += pool.IndexOf(tune) >= 32768;
    EXPECT_GT(early, 120u);  // about 181 expected
}

TEST(PlaylistSelection, RankTreeAndShiftDownGiveTheSamePlaylists) {
    // Large enough for the removal of taken rows to matter at many positions. SelectTunes must
    // agree here with the plain ShiftDownPlaylist in choice, written order and number of draws.
    UniformRows pool(6000, 0, 0);
    for (std::size_t i = 0; i < pool.tunes.size(); ++i) {
        pool.tunes[i].size = static_cast<std::uint32_t>(1000 + (i * 7919) % 90000);
        // Durations run from 30 to 529 and add up to 1,677,000 seconds over the pool. That is
        // above the 900,000 asked for below, so the duration case ends at its limit and not with a
        // question.
        pool.tunes[i].duration = static_cast<std::uint32_t>(30 + (i * 104729) % 500);
    }
    SelectionList manual;
    // The manual tunes are out of row order and include the very last row, so candidates are taken
    // out near both ends and in the middle before the first draw.
    for (std::size_t i : {17, 4000, 250, 5999}) manual.push_back(&pool.tunes[i]);
    struct Case {
        std::uint32_t mode;
        std::uint64_t limit;
        std::uint32_t randomize;
    };
    const Case cases[] = {{kPlaylistModeSongs, 5000, 0},     {kPlaylistModeSongs, 6000, 1},
                          {kPlaylistModeSize, 150000000, 1}, {kPlaylistModeDuration, 900000, 0},
                          {kPlaylistModeSongs, 40, 1},       {0, 0, 1}};
    for (const Case& c : cases) {
        for (std::uint32_t seed : {0u, 1u, 0x7FFFu, 0x12345678u, 0xFFFFFFFFu}) {
            Settings settings = LimitSettings(c.mode, c.limit, 0, c.randomize);
            PromptRecorder boxes;
            Selection fast = SelectTunes(boxes.Prompts(), pool.rows, manual, settings, seed);
            ShiftDownResult plain = ShiftDownPlaylist(pool.rows, manual, settings, seed);
            ASSERT_EQ(fast.chosen, plain.chosen) << c.mode << " seed " << seed;
            EXPECT_EQ(Written(fast, settings), plain.written) << c.mode << " seed " << seed;
            // Has to follow the call to Written: the reference has already written its playlist
            // when it returns, so its state includes the draws for random order.
            EXPECT_EQ(fast.random.state, plain.random.state);
            EXPECT_TRUE(boxes.Seen().empty());
        }
    }
}

TEST(PlaylistSelection, SameSeedSamePlaylist) {
    Fixture f;
    Settings settings = LimitSettings(kPlaylistModeSongs, 9, 0, 1);
    SelectionList manual = f.Manual({1, 6});
    Selection a = SelectTunes({}, f.rows, manual, settings, 2718281);
    // Both runs share one fixture, because the playlists are compared by tune address. A second
    // fixture would give different pointers even for the same choice.
    Selection b = SelectTunes({}, f.rows, manual, settings, 2718281);
    EXPECT_EQ(Written(a, settings), Written(b, settings));
}

TEST(PlaylistSelection, RandomOrderDrawsOnlyAsEntriesAreTaken) {
    Fixture f;
    Settings settings = LimitSettings(kPlaylistModeSongs, 6, 0, 1);
    Selection selection = SelectTunes({}, f.rows, {}, settings, 11);
    // A copy of the generator as choosing left it. It is advanced by hand below to tell how many
    // draws the output stage has made.
    RandomGenerator expected = selection.random;
    OutputOrder order = StartOutputOrder(selection, settings);
    EXPECT_EQ(selection.random.state, expected.state);
    ASSERT_NE(NextOutputEntry(order, selection), nullptr);
    DrawRandom(expected);
    EXPECT_EQ(selection.random.state, expected.state);  // one draw for one entry, none ahead
}

// With duplicates allowed, a limit the pool can never reach ends the picks
// and tells the user instead of looping for ever or exhausting memory.
TEST(PlaylistSelection, UnreachableLimitWithDuplicatesStops) {
    struct Case {
        std::uint32_t mode;
        std::uint32_t size, duration;
        const char* words;
    };
    const Case cases[] = {{kPlaylistModeSize, 0, 200, "size of 0 bytes"},
                          {kPlaylistModeDuration, 4000000, 0, "duration of 0 seconds"}};
    for (const Case& c : cases) {
        Fixture f;
        UniformRows pool(20, c.size, c.duration);
        // This tune comes from the other fixture and is not in the pool. It has a size and a
        // duration above zero, so the total starts off nonzero and the stop must come from the
        // pool adding nothing.
        SelectionList manual = f.Manual({2});
        Settings settings = LimitSettings(c.mode, 1000000000000ull, 1);
        PromptRecorder boxes;
        Selection selection = SelectTunes(boxes.Prompts(), pool.rows, manual, settings, 77);
        EXPECT_TRUE(selection.stoppedShort);
        // Not a single pool entry is added: the selection gives up before picking tunes that can't
        // bring the total closer to the limit.
        EXPECT_EQ(selection.chosen, (std::vector<const TuneRecord*>{&f.tunes[2]}));
        ASSERT_EQ(boxes.Seen().size(), 1u);
        EXPECT_EQ(boxes.Seen()[0].kind, PromptKind::Warning);
        EXPECT_NE(boxes.Seen()[0].text.find(c.words), std::string::npos) << boxes.Seen()[0].text;
    }

    // Every position of a long pool can be drawn: sizes only beyond
    // position 32767 still reach the limit.
    UniformRows beyond(40000, 0, 0);
    // Gives 7,232 of the 40,000 rows a size. If indexes ended at 32767, only zero sizes would come
    // up and the limit would stay out of reach.
    for (std::size_t i = 32768; i < beyond.tunes.size(); ++i) beyond.tunes[i].size = 5000;
    Settings size = LimitSettings(kPlaylistModeSize, 1000, 1);
    PromptRecorder quiet;
    Selection reached = SelectTunes(quiet.Prompts(), beyond.rows, {}, size, 3);
    EXPECT_FALSE(reached.stoppedShort);
    // Picks of size 0 may come first and add nothing. The first sized tune brings 5,000 bytes,
    // crosses the limit of 1,000 and ends the selection, so the total is exact whatever the seed.
    EXPECT_EQ(reached.totalSize, 5000u);
    EXPECT_TRUE(quiet.Seen().empty());
}

TEST(PlaylistSelection, RequestBeyondMemoryStopsAtTheEntryCap) {
    UniformRows pool(3, 1000, 100);
    // Asks for 4,294,967,295 entries. With duplicates allowed the three rows can be drawn without
    // end, so only the cap on entries stops the run.
    Settings settings = LimitSettings(kPlaylistModeSongs, 0xFFFFFFFF, 1);
    PromptRecorder boxes;
    Selection selection = SelectTunes(boxes.Prompts(), pool.rows, {}, settings, 5);
    EXPECT_TRUE(selection.stoppedShort);
    EXPECT_EQ(selection.count, kMaxPlaylistEntries);
    EXPECT_EQ(selection.chosen.size(), kMaxPlaylistEntries);
    ASSERT_EQ(boxes.Seen().size(), 1u);
    // The number is spelled out in the text, so a change to kMaxPlaylistEntries has to be made
    // here as well.
    EXPECT_EQ(boxes.Seen()[0].text,
              "The playlist has reached the largest number of entries allowed (1000000)\n"
              "before reaching the limit requested for the playlist.\n\n"
              "The playlist will contain 1000000 songs.");
}

}  // namespace
