// The pooled list nodes: blocks are distinct and reused, lists splice and copy
// across each other, and two threads may take and give blocks at once.
#include <gtest/gtest.h>

#include <cstdint>
#include <list>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "base/node_pool.h"

namespace {

TEST(NodePool, BlocksAreDistinctAlignedAndReused) {
    NodePool pool(40);
    std::set<void*> taken;
    for (int i = 0; i < 5000; ++i) {  // past the first slab
        void* block = pool.Take();
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % NodePool::kAlign, 0u);
        EXPECT_TRUE(taken.insert(block).second);
    }
    void* given = *taken.begin();
    pool.Give(given);
    EXPECT_EQ(pool.Take(), given);
}

TEST(NodePool, ListsSpliceAndCopyAcrossEachOther) {
    using List = std::list<std::string, NodeAllocator<std::string>>;
    List a = {"one", "two"}, b = {"three"};
    b.splice(b.begin(), a, a.begin());
    a.splice(a.end(), b);
    EXPECT_EQ(a, (List{"two", "one", "three"}));
    EXPECT_TRUE(b.empty());
    b = a;
    a.clear();
    EXPECT_EQ(b, (List{"two", "one", "three"}));
}

TEST(NodePool, TwoThreadsTakeAndGiveAtOnce) {
    NodePool pool(24);
    constexpr int kBlocks = 20000;
    std::vector<void*> taken[2];
    auto work = [&](std::vector<void*>& mine) {
        for (int i = 0; i < kBlocks; ++i) {
            mine.push_back(pool.Take());
            if (i % 3 == 0) {
                pool.Give(mine.back());
                mine.pop_back();
            }
        }
    };
    std::thread other(work, std::ref(taken[1]));
    work(taken[0]);
    other.join();
    std::set<void*> all(taken[0].begin(), taken[0].end());
    all.insert(taken[1].begin(), taken[1].end());
    EXPECT_EQ(all.size(), taken[0].size() + taken[1].size());  // no block handed out twice
}

}  // namespace
