// The tag map kept as one block of bytes: the order and first-wins rules of a
// map, and the blocks it takes whole from the image file.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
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
    TagMap changed = {{high, "high"}, {zero, "zero"}, {mid, "mid"}, {low, "changed"}};
    EXPECT_FALSE(changed == tags);
    EXPECT_EQ(Keys(changed), Keys(tags));

    // A value taken from the map itself survives the map's bytes moving.
    TagMap copy = tags;
    EXPECT_TRUE(FileTag(copy, 5, copy.find(high)->second));
    EXPECT_EQ(copy.find(5)->second, "high");
    EXPECT_EQ(copy.size(), 5u);
}

std::string Entry(std::uint32_t key, std::string_view value, std::uint32_t length) {
    std::string bytes(8, '\0');
    for (int b = 0; b < 4; ++b) {
        bytes[b] = static_cast<char>(key >> (8 * b));
        bytes[4 + b] = static_cast<char>(length >> (8 * b));
    }
    return bytes + std::string(value);
}
std::string Entry(std::uint32_t key, std::string_view value) {
    return Entry(key, value, static_cast<std::uint32_t>(value.size()));
}

std::size_t Take(TagMap& tags, const std::string& bytes, std::uint32_t count) {
    return tags.TakeEncoded(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), count);
}

// A block is taken whole only as the writer leaves it; anything else leaves
// the map as it was, for the caller to file the tags one by one.
TEST(TagMap, TakesOnlyWellFormedBlocks) {
    const std::string good = Entry(1, "one") + Entry(0x80000000u, "") + Entry(0xF0000000u, "high");
    TagMap tags;
    ASSERT_EQ(Take(tags, good + "next record", 3), good.size());
    EXPECT_EQ(tags, (TagMap{{0xF0000000u, "high"}, {1, "one"}, {0x80000000u, ""}}));
    EXPECT_EQ(tags.Encoded(), good);
    EXPECT_EQ(Take(tags, good, 0), 0u);
    EXPECT_TRUE(tags.empty());
    ASSERT_EQ(Take(tags, good, 3), good.size());

    const struct {
        const char* what;
        std::string bytes;
        std::uint32_t count;
    } bad[] = {
        {"keys out of order", Entry(2, "b") + Entry(1, "a"), 2},
        {"a repeated key", Entry(1, "a") + Entry(1, "b"), 2},
        {"a length past the bytes", Entry(1, "abc", 4), 1},
        {"a length near 4 GiB", Entry(1, "abc", 0xFFFFFFFFu), 1},
        {"fewer entries than counted", Entry(1, "a"), 2},
        {"a cut entry header", good.substr(0, good.size() - 4 - 8 - 2), 3},
    };
    for (const auto& c : bad) {
        EXPECT_EQ(Take(tags, c.bytes, c.count), TagMap::kNotTaken) << c.what;
        EXPECT_EQ(tags.Encoded(), good) << c.what;
        EXPECT_EQ(tags.size(), 3u) << c.what;
    }
}

}  // namespace
