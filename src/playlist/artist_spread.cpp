// Keeping a playlist's artists apart (see artist_spread.h).
#include "playlist/artist_spread.h"

#include <iterator>
#include <set>
#include <utility>

std::uint32_t ArtistIds::IdOf(const TuneRecord* tune) {
    const std::uint32_t next = static_cast<std::uint32_t>(named.size() + alone.size());
    auto artist = tune->tags.find(kTagArtist);
    if (artist == tune->tags.end() || artist->second.empty()) return alone.emplace(tune, next).first->second;
    return named.emplace(artist->second, next).first->second;
}

// A greedy walk: at each place, the artist with the most entries left must go
// now when waiting would leave too few others to put between its entries;
// otherwise the earliest entry by another artist than the last one goes.
// That leaves no neighbours by one artist whenever such an order exists, and
// as few as it can when one artist has too many. Both choices come from
// ordered sets, so a long playlist takes n log n.
std::vector<std::uint32_t> SpreadArtistOrder(const std::vector<const TuneRecord*>& chosen,
                                             const std::vector<std::uint32_t>& order, std::size_t fixed,
                                             std::uint32_t* sameNeighbours) {
    if (fixed > order.size()) fixed = order.size();
    ArtistIds ids;
    std::vector<std::uint32_t> artistOf(order.size());
    for (std::size_t i = 0; i < order.size(); ++i) artistOf[i] = ids.IdOf(chosen[order[i]]);
    const std::size_t artists = ids.named.size() + ids.alone.size();

    // Each artist's places in the given order, taken from the front.
    std::vector<std::vector<std::uint32_t>> places(artists);
    for (std::size_t i = fixed; i < order.size(); ++i) places[artistOf[i]].push_back(static_cast<std::uint32_t>(i));
    std::vector<std::size_t> taken(artists, 0);
    std::set<std::pair<std::uint32_t, std::uint32_t>> heads;  // (next place, artist)
    std::set<std::pair<std::uint32_t, std::uint32_t>> left;   // (entries left, artist)
    for (std::uint32_t a = 0; a < artists; ++a) {
        if (places[a].empty()) continue;
        heads.emplace(places[a][0], a);
        left.emplace(static_cast<std::uint32_t>(places[a].size()), a);
    }

    std::vector<std::uint32_t> result(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(fixed));
    result.reserve(order.size());
    constexpr std::uint32_t kNone = UINT32_MAX;
    std::uint32_t last = fixed != 0 ? artistOf[fixed - 1] : kNone;
    for (std::size_t remaining = order.size() - fixed; remaining != 0; --remaining) {
        std::uint32_t pick = kNone;
        // The most numerous artist other than the last one.
        auto most = std::prev(left.end());
        if (most->second == last && most != left.begin()) --most;
        if (most->second != last && most->first > remaining / 2) pick = most->second;
        if (pick == kNone) {
            auto first = heads.begin();
            if (first->second == last && std::next(first) != heads.end()) ++first;
            pick = first->second;
        }
        const std::uint32_t place = places[pick][taken[pick]];
        heads.erase({place, pick});
        left.erase({static_cast<std::uint32_t>(places[pick].size() - taken[pick]), pick});
        ++taken[pick];
        const std::size_t rest = places[pick].size() - taken[pick];
        if (rest != 0) {
            heads.emplace(places[pick][taken[pick]], pick);
            left.emplace(static_cast<std::uint32_t>(rest), pick);
        }
        result.push_back(order[place]);
        last = pick;
    }

    std::uint32_t same = 0;
    std::uint32_t previous = kNone;
    for (std::uint32_t entry : result) {
        const std::uint32_t artist = ids.IdOf(chosen[entry]);
        if (artist == previous) ++same;
        previous = artist;
    }
    if (sameNeighbours) *sameNeighbours = same;
    return result;
}
