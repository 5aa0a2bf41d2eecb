// The library model's shared operations.
#include <gtest/gtest.h>

#include "library/library_model.h"

namespace {

IndexList Entries(std::initializer_list<std::pair<const char*, std::uint32_t>> items) {
    IndexList list;
    for (auto& [name, count] : items) list.push_back({name, count, 1});
    return list;
}

std::vector<std::string> Names(const IndexList& list) {
    std::vector<std::string> names;
    for (const auto& e : list) names.push_back(e.name);
    return names;
}

TEST(LibraryModel, AccessorsTellAbsentFromEmpty) {
    TuneRecord tune;
    EXPECT_FALSE(tune.Genre().has_value());
    // Filing an empty text makes the tag present: Genre() then holds a value of length zero, where
    // before it held none.
    FileTag(tune.tags, kTagGenre, "");
    ASSERT_TRUE(tune.Genre().has_value());
    EXPECT_EQ(*tune.Genre(), "");
    EXPECT_FALSE(FileTag(tune.tags, kTagGenre, "Rock"));  // first value wins
    EXPECT_EQ(*tune.Genre(), "");
}

TEST(LibraryModel, TypeNames) {
    // The numbers 1 to 6 have a name; those on either side, the negative one included, must give
    // an empty string, which EXPECT_STREQ tells from a null pointer.
    const std::pair<AudioType, const char*> cases[] = {
        {0, ""}, {1, "MP3"}, {2, "WMA"}, {3, "FLAC"}, {4, "OGG"}, {5, "MP4"}, {6, "M4A"}, {7, ""}, {9, ""}, {-1, ""}};
    for (auto [type, name] : cases) {
        TuneRecord tune;
        tune.type = type;
        EXPECT_STREQ(tune.TypeName(), name) << type;
    }
}

TEST(LibraryModel, TagKeysAreLittleEndianFrameNames) {
    EXPECT_EQ(kTagTitle, 0x32544954u);  // 'T','I','T','2' from the lowest byte
    TuneRecord tune;
    FileTag(tune.tags, kTagGenre, "g");
    FileTag(tune.tags, kTagTitle, "t");
    FileTag(tune.tags, kTagArtist, "a");
    std::vector<std::uint32_t> order;
    for (const auto& [key, value] : tune.tags) order.push_back(key);
    // The last letter of a name sits in the highest byte and weighs most, so tags filed as genre,
    // title, artist come back as artist, title, genre.
    EXPECT_EQ(order, (std::vector<std::uint32_t>{kTagArtist, kTagTitle, kTagGenre}));  // unsigned key order
}

TEST(LibraryModel, SortByCountIsStableLargestFirst) {
    IndexList list = Entries({{"a", 3}, {"b", 5}, {"c", 3}, {"d", 7}});
    SortByCount(list);
    // d has 7 and b 5; a and c tie at 3 and stay in the order they were put in.
    EXPECT_EQ(Names(list), (std::vector<std::string>{"d", "b", "a", "c"}));

    IndexList empty;
    SortByCount(empty);
    EXPECT_TRUE(empty.empty());

    // Counts compare unsigned.
    IndexList big = Entries({{"small", 1}, {"huge", 0x80000000u}});
    // Read as signed, 0x80000000 would be negative and huge would sink below small.
    SortByCount(big);
    EXPECT_EQ(Names(big), (std::vector<std::string>{"huge", "small"}));
}

TEST(LibraryModel, FindEntryIsCaseSensitiveAndFindsTheFirst) {
    IndexList list = Entries({{"Rock", 1}, {"rock", 2}, {"Rock", 3}});
    ASSERT_NE(FindEntry(list, "Rock"), nullptr);
    // A count of 1 shows that the first Rock was returned, as the later one counts 3.
    EXPECT_EQ(FindEntry(list, "Rock")->count, 1u);
    EXPECT_EQ(FindEntry(list, "rock")->count, 2u);
    EXPECT_EQ(FindEntry(list, "ROCK"), nullptr);
}

TEST(LibraryModel, SortGenresSortsAndClearImageEmptiesAll) {
    LibraryImage image;
    image.tunes.push_back(TuneRecord{"C:\\a.mp3", 1, 1, 1, 0, {}});
    // The selection points into image.tunes, so clearing must empty both lists or the pointer
    // would outlive its tune.
    image.manualSelections.push_back(&image.tunes.back());
    image.genres = Entries({{"Jazz", 1}, {"Rock", 4}});
    image.artists = Entries({{"X", 1}});
    image.aggregateMembers = Entries({{"Ska", 1}});
    SortGenres(image);
    EXPECT_EQ(Names(image.genres), (std::vector<std::string>{"Rock", "Jazz"}));

    ClearImage(image);
    // Sizes are never negative, so the sum is 0 just when each of the five lists is empty.
    EXPECT_EQ(image.tunes.size() + image.manualSelections.size() + image.genres.size() +
                  image.aggregateMembers.size() + image.artists.size(),
              0u);
}

}  // namespace
