// Spreading a playlist's artists: against every order of small playlists,
// the greedy order leaves as few neighbours by one artist as any order can,
// with and without entries kept in place at the front.
#include "playlist/artist_spread.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <numeric>

namespace {

std::uint32_t SameNeighbours(const std::vector<const TuneRecord*>& chosen, const std::vector<std::uint32_t>& order) {
    std::uint32_t same = 0;
    for (std::size_t i = 1; i < order.size(); ++i)
        same += chosen[order[i]]->Artist() == chosen[order[i - 1]]->Artist() &&
                chosen[order[i]]->Artist().has_value();
    return same;
}

TEST(ArtistSpread, AsFewNeighboursByOneArtistAsAnyOrder) {
    std::uint32_t state = 7;
    auto next = [&state](std::uint32_t n) {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % n;
    };
    for (int round = 0; round < 400; ++round) {
        const std::size_t n = 1 + next(8);
        const std::uint32_t artists = 1 + next(4);
        std::deque<TuneRecord> tunes;
        std::vector<const TuneRecord*> chosen;
        for (std::size_t i = 0; i < n; ++i) {
            TuneRecord& tune = tunes.emplace_back();
            const std::uint32_t a = next(artists + 1);  // artists + 1: no artist
            if (a != artists) tune.tags = {{kTagArtist, std::string(1, static_cast<char>('A' + a))}};
            chosen.push_back(&tune);
        }
        const std::size_t fixed = next(3) == 0 ? next(static_cast<std::uint32_t>(n) + 1) : 0;
        std::vector<std::uint32_t> given(n);
        std::iota(given.begin(), given.end(), 0u);
        std::uint32_t told = 99;
        const std::vector<std::uint32_t> spread = SpreadArtistOrder(chosen, given, fixed, &told);

        // The same entries, the fixed ones first and in place.
        std::vector<std::uint32_t> sorted = spread;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, given);
        for (std::size_t i = 0; i < fixed; ++i) EXPECT_EQ(spread[i], i);
        EXPECT_EQ(told, SameNeighbours(chosen, spread));

        // The fewest any order with that front can leave.
        std::uint32_t best = UINT32_MAX;
        std::vector<std::uint32_t> order = given;
        do {
            best = std::min(best, SameNeighbours(chosen, order));
        } while (std::next_permutation(order.begin() + static_cast<std::ptrdiff_t>(fixed), order.end()));
        EXPECT_EQ(told, best) << "round " << round << ", " << n << " entries, " << fixed << " fixed";
    }
}

}  // namespace
