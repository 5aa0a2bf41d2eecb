// Fenwick tree over present positions (see rank_tree.h).
#include "playlist/rank_tree.h"

void InitRankTree(RankTree& tree, std::uint32_t size) {
    tree.size = size;
    tree.remaining = size;
    tree.counts.assign(static_cast<std::size_t>(size) + 1, 0);
    // With every position present, node i covers lowbit(i) positions.
    for (std::uint32_t i = 1; i <= size; ++i) tree.counts[i] = i & (0u - i);
    tree.topStep = 1;
    while (tree.topStep <= size / 2) tree.topStep <<= 1;
    if (size == 0) tree.topStep = 0;
}

std::uint32_t FindRank(const RankTree& tree, std::uint32_t index) {
    // Descend to the last node whose prefix holds no more than `index` present
    // positions; the next position is the wanted one.
    std::uint32_t node = 0;
    std::uint32_t rest = index;
    for (std::uint32_t step = tree.topStep; step != 0; step >>= 1) {
        std::uint32_t next = node + step;
        if (next <= tree.size && tree.counts[next] <= rest) {
            node = next;
            rest -= tree.counts[next];
        }
    }
    return node;
}

void RemovePosition(RankTree& tree, std::uint32_t position) {
    for (std::uint32_t i = position + 1; i <= tree.size; i += i & (0u - i)) --tree.counts[i];
    --tree.remaining;
}

std::uint32_t TakeRank(RankTree& tree, std::uint32_t index) {
    const std::uint32_t position = FindRank(tree, index);
    RemovePosition(tree, position);
    return position;
}
