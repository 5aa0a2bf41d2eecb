// The positions of a sequence that are still present, counted in a Fenwick
// tree: the i-th remaining position is found and removed in logarithmic time,
// and the remaining positions keep their order, exactly as if the entry had
// been erased from the sequence and the rest had moved down one place.
#pragma once

#include <cstdint>
#include <vector>

struct RankTree {
    std::vector<std::uint32_t> counts;  // Fenwick array, 1-based; counts[0] unused
    std::uint32_t size = 0;             // positions 0 .. size - 1
    std::uint32_t remaining = 0;
    std::uint32_t topStep = 0;          // the largest power of two not above size
};

// Makes every position 0 .. size - 1 present.
void InitRankTree(RankTree& tree, std::uint32_t size);

// Removes the index-th remaining position (index < remaining) and returns it.
std::uint32_t TakeRank(RankTree& tree, std::uint32_t index);

// The index-th remaining position (index < remaining), left in place.
std::uint32_t FindRank(const RankTree& tree, std::uint32_t index);
// Removes a position that is still present.
void RemovePosition(RankTree& tree, std::uint32_t position);
