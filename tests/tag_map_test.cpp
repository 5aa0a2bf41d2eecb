// The tag map kept as a sorted vector: the order and first-wins rules of a map.
#include <gtest/gtest.h>

#include <vector>

#include "library/library_model.h"

namespace {

std::vector<std::uint32_t> Keys(const TagMap& tags) {
    std::vector<std::uint32_t> keys;
    for (const auto& [key, value] : tags) keys.push_back(key);
    return keys;
}

// Keys filed out of order, with high bytes that order differently signed,
// and repeats at the front, the middle and the end.
TEST(TagMap, KeepsUnsignedKeyOrderAndFirstValue) {
    const std::uint32_t high = 0xF0000001u, mid = 0x80000000u, low = 0x7FFFFFFFu, zero = 0;
    TagMap tags;
    EXPECT_TRUE(FileTag(tags, mid, "mid"));
    EXPECT_TRUE(FileTag(tags, low, "low"));
    EXPECT_TRUE(FileTag(tags, high, "high"));
    EXPECT_TRUE(FileTag(tags, zero, "zero"));
    EXPECT_FALSE(FileTag(tags, zero, "zero again"));
    EXPECT_FALSE(FileTag(tags, mid, "mid again"));
    EXPECT_FALSE(FileTag(tags, high, "high again"));
    EXPECT_EQ(Keys(tags), (std::vector<std::uint32_t>{zero, low, mid, high}));
    EXPECT_EQ(tags.size(), 4u);
    EXPECT_EQ(tags.find(zero)->second, "zero");
    EXPECT_EQ(tags.find(mid)->second, "mid");
    EXPECT_EQ(tags.find(high)->second, "high");
    EXPECT_EQ(tags.find(1), tags.end());
    EXPECT_EQ(tags.find(0xFFFFFFFFu), tags.end());

    // A list keeps the first value of a repeated key, like a map built from it.
    TagMap listed = {{high, "high"}, {zero, "zero"}, {mid, "mid"}, {high, "later"}, {low, "low"}, {zero, "x"}};
    EXPECT_EQ(listed, tags);
    listed[low] = "changed";
    EXPECT_FALSE(listed == tags);
    EXPECT_EQ(listed.find(low)->second, "changed");
    EXPECT_EQ(Keys(listed), Keys(tags));
}

}  // namespace
