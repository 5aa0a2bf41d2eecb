// Who a tune is by, for spreading a playlist's artists and capping them, and
// the order that keeps tunes of one artist apart.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "library/library_model.h"

// A number per artist: the artist tag compared byte for byte, as the artists
// list compares it. A tune without an artist (or with an empty one) is an
// artist of its own.
struct ArtistIds {
    std::unordered_map<std::string_view, std::uint32_t> named;  // views into the tunes' tags
    std::unordered_map<const TuneRecord*, std::uint32_t> alone;
    std::uint32_t IdOf(const TuneRecord* tune);
};

// Orders the entries of `order` (indices into `chosen`) so that no two
// neighbours are by the same artist wherever the entries allow it; the first
// `fixed` stay where they are, and the others keep their given order as far
// as that rule allows. `*sameNeighbours` gets the pairs of neighbours by one
// artist that are left in the whole order.
std::vector<std::uint32_t> SpreadArtistOrder(const std::vector<const TuneRecord*>& chosen,
                                             const std::vector<std::uint32_t>& order, std::size_t fixed,
                                             std::uint32_t* sameNeighbours);
