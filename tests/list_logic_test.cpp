// Rows of the list views: the genre rule, genre and artist rows added and
// removed, manual selections, and the sort keys.
#include "views/list_logic.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TuneRecord Tune(const std::string& title, const std::string& artist, const char* genre, const char* year = nullptr) {
    TuneRecord t;
    t.path = "C:\\music\\" + title + ".mp3";
    t.type = kAudioMp3;
    FileTag(t.tags, kTagTitle, title);
    FileTag(t.tags, kTagArtist, artist);
    if (genre) FileTag(t.tags, kTagGenre, genre);
    if (year) FileTag(t.tags, kTagYear, year);
    return t;
}

IndexEntry Entry(const std::string& name, std::uint32_t count, int ticked = 1) { return {name, count, ticked}; }

std::vector<std::string> Titles(const std::vector<TuneRow>& rows) {
    std::vector<std::string> titles;
    for (const TuneRow& r : rows) titles.emplace_back(TuneCellText(r, 1));
    return titles;
}

using Names = std::vector<std::string>;

class ListLogic : public ::testing::Test {
protected:
    void SetUp() override {
        image.tunes = {Tune("a", "Ann", "Rock", "1999"), Tune("b", "Bob", "rock", "10"), Tune("c", "Ann", "Jazz", "9"),
                       Tune("d", "Cid", "Polka"),        Tune("e", "Bob", "Samba", "2001"), Tune("f", "Ann", nullptr)};
        image.genres = {Entry("Rock", 1), Entry("rock", 1), Entry("Jazz", 1)};
        image.artists = {Entry("Ann", 3), Entry("Bob", 2), Entry("Cid", 1)};
    }
    TuneRecord& TuneNamed(const std::string& title) {
        return *std::find_if(image.tunes.begin(), image.tunes.end(),
                             [&](const TuneRecord& t) { return t.Title() == title; });
    }
    void FoldPolkaAndSamba() {
        settings.EnableAggregation = 1;
        image.aggregateMembers = {Entry("Polka", 1), Entry("Samba", 1)};
        image.genres.push_back(Entry("Aggregate", 2));
    }
    LibraryImage image;
    Settings settings;
};

TEST_F(ListLogic, GenreRuleListsTunesOfTickedGenresOnly) {
    EXPECT_EQ(Titles(ListedTuneRows(image, settings)), (Names{"a", "b", "c"}));
    image.genres.front().ticked = 0;  // 'Rock' only: 'rock' is another genre
    EXPECT_EQ(Titles(ListedTuneRows(image, settings)), (Names{"b", "c"}));
    // Artists' ticks play no part.
    for (IndexEntry& e : image.artists) e.ticked = 0;
    EXPECT_EQ(Titles(ListedTuneRows(image, settings)), (Names{"b", "c"}));
}

TEST_F(ListLogic, GenreRuleWithAggregation) {
    FoldPolkaAndSamba();
    std::vector<TuneRow> rows = ListedTuneRows(image, settings);
    ASSERT_EQ(Titles(rows), (Names{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(TuneCellText(rows[3], kTunesColumnGenre), "Aggregate");
    EXPECT_EQ(TuneCellText(rows[0], kTunesColumnGenre), "Rock");
    // An unticked or missing aggregate entry hides the folded genres; so does aggregation off.
    image.genres.back().ticked = 0;
    EXPECT_EQ(Titles(ListedTuneRows(image, settings)), (Names{"a", "b", "c"}));
    image.genres.pop_back();
    EXPECT_EQ(Titles(ListedTuneRows(image, settings)), (Names{"a", "b", "c"}));
    image.genres.push_back(Entry("Aggregate", 2));
    settings.EnableAggregation = 0;
    EXPECT_EQ(Titles(ListedTuneRows(image, settings)), (Names{"a", "b", "c"}));
}

TEST_F(ListLogic, RowsShowTextsUpToTheFirstNul) {
    TuneRecord t = Tune(std::string("ti\0tle", 6), "x", "Rock");
    TuneRow row = MakeTuneRow(t, "Rock", true);
    EXPECT_EQ(TuneCellText(row, 1), "ti");
    EXPECT_EQ(TuneCellText(row, 3), "");  // no album
    EXPECT_EQ(TuneCellText(row, 7), "MP3");
    EXPECT_EQ(TuneCellText(row, 0), "");
    SetTuneCellText(row, kTunesColumnGenre, "Aggregate");
    EXPECT_EQ(TuneCellText(row, 6), "Aggregate");
    EXPECT_EQ(TuneCellText(row, 2), "x");
}

TEST_F(ListLogic, UntickingAndTickingAGenreIgnoresLetterCase) {
    std::vector<TuneRow> rows = ListedTuneRows(image, settings);
    SetTuneSelected(image, TuneNamed("a"), true);
    SetTuneSelected(image, TuneNamed("c"), true);
    std::vector<int> moved = RemoveGenreRows(rows, image, "ROCK");
    EXPECT_EQ(Titles(rows), (Names{"c"}));
    EXPECT_EQ(moved, (std::vector<int>{-1, -1, 0}));
    EXPECT_EQ(TuneNamed("a").selected, 0u);
    EXPECT_EQ(image.manualSelections, (SelectionList{&TuneNamed("c")}));

    EXPECT_EQ(AddGenreRows(rows, image, settings, "rock"), 2u);
    EXPECT_EQ(Titles(rows), (Names{"c", "a", "b"}));
    EXPECT_FALSE(rows[1].checked);
    EXPECT_EQ(TuneCellText(rows[1], kTunesColumnGenre), "Rock");  // the tune's own genre text
}

TEST_F(ListLogic, AddedRowsUnselectTheirTunes) {
    std::vector<TuneRow> rows = ListedTuneRows(image, settings);
    SetTuneSelected(image, TuneNamed("b"), true);
    SetTuneSelected(image, TuneNamed("b"), true);  // two rows of the same tune ticked
    SetTuneSelected(image, TuneNamed("c"), true);
    AddArtistRows(rows, image, "bob");
    EXPECT_EQ(Titles(rows), (Names{"a", "b", "c", "b", "e"}));
    EXPECT_EQ(TuneNamed("b").selected, 0u);
    EXPECT_EQ(image.manualSelections, (SelectionList{&TuneNamed("c")}));
    SetTuneSelected(image, TuneNamed("c"), false);
    EXPECT_TRUE(image.manualSelections.empty());
}

// However many rows a tune stands in, they show one tick: whether it is a
// manual selection.
TEST_F(ListLogic, RowsOfATuneShowOneTick) {
    FoldPolkaAndSamba();
    std::vector<TuneRow> rows = ListedTuneRows(image, settings);  // a b c d e, d and e by the label
    auto ticks = [&rows] {
        std::vector<bool> out;
        for (const TuneRow& r : rows) out.push_back(r.checked);
        return out;
    };
    AddArtistRows(rows, image, "Cid");  // 'd' again, showing its own genre
    ASSERT_EQ(Titles(rows), (Names{"a", "b", "c", "d", "e", "d"}));
    SetTuneSelected(image, TuneNamed("d"), true);
    EXPECT_TRUE(SetTuneRowsChecked(rows, &TuneNamed("d"), true));
    EXPECT_FALSE(SetTuneRowsChecked(rows, &TuneNamed("d"), true));  // nothing left to change
    SetTuneSelected(image, TuneNamed("a"), true);
    SetTuneRowsChecked(rows, &TuneNamed("a"), true);
    EXPECT_EQ(ticks(), (std::vector<bool>{true, false, false, true, false, true}));

    // Rows added for a ticked tune untick it in its earlier rows as well.
    AddGenreRows(rows, image, settings, "ROCK");  // 'a' and 'b' again
    EXPECT_EQ(ticks(), (std::vector<bool>{false, false, false, true, false, true, false, false}));
    // Removing the label's rows unticks 'd' in the row that stays.
    RemoveGenreRows(rows, image, "Aggregate");
    ASSERT_EQ(Titles(rows), (Names{"a", "b", "c", "d", "a", "b"}));
    EXPECT_EQ(ticks(), std::vector<bool>(6, false));
    EXPECT_TRUE(image.manualSelections.empty());
}

TEST_F(ListLogic, ArtistRowsDuplicateAndRemoveBoth) {
    FoldPolkaAndSamba();
    std::vector<TuneRow> rows = ListedTuneRows(image, settings);
    AddArtistRows(rows, image, "Bob");
    ASSERT_EQ(Titles(rows), (Names{"a", "b", "c", "d", "e", "b", "e"}));
    // A row added by its artist shows the tune's own genre, folded or not.
    EXPECT_EQ(TuneCellText(rows[6], kTunesColumnGenre), "Samba");
    EXPECT_EQ(TuneCellText(rows[4], kTunesColumnGenre), "Aggregate");
    RemoveArtistRows(rows, image, "bob");
    EXPECT_EQ(Titles(rows), (Names{"a", "c", "d"}));
}

TEST_F(ListLogic, AggregateLabelRows) {
    FoldPolkaAndSamba();
    std::vector<TuneRow> rows = ListedTuneRows(image, settings);
    RemoveGenreRows(rows, image, "aggregate");
    EXPECT_EQ(Titles(rows), (Names{"a", "b", "c"}));
    // Only the label spelled exactly brings the folded genres back.
    EXPECT_EQ(AddGenreRows(rows, image, settings, "AGGREGATE"), 0u);
    EXPECT_EQ(AddGenreRows(rows, image, settings, "Aggregate"), 2u);
    EXPECT_EQ(TuneCellText(rows[3], kTunesColumnGenre), "Aggregate");
    // Without aggregation the label is just a name no tune has.
    settings.EnableAggregation = 0;
    EXPECT_EQ(AddGenreRows(rows, image, settings, "Aggregate"), 0u);
}

TEST_F(ListLogic, SortsByColumnInBothDirections) {
    std::vector<TuneRow> rows = ListedTuneRows(image, settings);
    AddGenreRows(rows, image, settings, "polka");
    AddGenreRows(rows, image, settings, "samba");
    SortTuneRows(rows, 1, 1, image, settings);
    EXPECT_EQ(Titles(rows), (Names{"e", "d", "c", "b", "a"}));
    std::vector<int> moved = SortTuneRows(rows, 1, 2, image, settings);
    EXPECT_EQ(Titles(rows), (Names{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(moved, (std::vector<int>{4, 3, 2, 1, 0}));
    // Years compare as text; a missing year is the empty text, first ascending.
    SortTuneRows(rows, 4, 2, image, settings);
    EXPECT_EQ(Titles(rows), (Names{"d", "b", "a", "e", "c"}));
}

TEST_F(ListLogic, LongAndNearlyEqualTitlesSort) {
    // Keys longer than 16 bytes, and keys equal in their first 16 bytes.
    const char* titles[] = {"A Long Common Beginning, then b", "a long common beginning, then A", "Sixteen letters!",
                            "sixteen letters", "Sixteen letters!!"};
    image.tunes.clear();
    std::vector<std::string> expected = {"Sixteen letters!!", "Sixteen letters!", "sixteen letters",
                                         "A Long Common Beginning, then b", "a long common beginning, then A"};
    for (int i = 0; i < 5; ++i) image.tunes.push_back(Tune(titles[i], "x", "Rock"));
    std::vector<TuneRow> rows = ListedTuneRows(image, settings);
    SortTuneRows(rows, 1, 1, image, settings);
    EXPECT_EQ(Titles(rows), expected);
    SortTuneRows(rows, 1, 2, image, settings);
    std::reverse(expected.begin(), expected.end());
    EXPECT_EQ(Titles(rows), expected);
}

TEST_F(ListLogic, GenreSortUsesTheLabelForFoldedGenres) {
    FoldPolkaAndSamba();
    image.genres.push_back(Entry("Blues", 0));
    image.tunes.push_back(Tune("g", "Gus", "Blues"));
    std::vector<TuneRow> rows = ListedTuneRows(image, settings);
    SortTuneRows(rows, kTunesColumnGenre, 2, image, settings);
    // Aggregate < Blues < Jazz < Rock/rock, case ignored.
    EXPECT_EQ(Titles(rows), (Names{"d", "e", "g", "c", "a", "b"}));
}

TEST_F(ListLogic, SelectedAndTypeKeys) {
    std::vector<TuneRow> rows = ListedTuneRows(image, settings);
    TuneNamed("b").selected = 1;
    TuneNamed("c").type = kAudioFlac;
    SortTuneRows(rows, 0, 1, image, settings);
    EXPECT_EQ(Titles(rows).front(), "b");
    SortTuneRows(rows, 7, 2, image, settings);
    EXPECT_EQ(Titles(rows).front(), "c");
}

TEST_F(ListLogic, IndexRowsSortByCountNameAndTick) {
    IndexList entries = {Entry("b", 5), Entry("C", 12), Entry("a", 9, 0)};
    std::vector<IndexRow> rows;
    for (IndexEntry& e : entries) rows.push_back(MakeIndexRow(e));
    auto names = [&] {
        Names n;
        for (const IndexRow& r : rows) n.push_back(r.name);
        return n;
    };
    SortIndexRows(rows, 2, 1);
    EXPECT_EQ(names(), (Names{"C", "a", "b"}));  // counts compared as numbers, largest first
    SortIndexRows(rows, 1, 2);
    EXPECT_EQ(names(), (Names{"a", "b", "C"}));
    SortIndexRows(rows, 0, 2);
    EXPECT_EQ(names().front(), "a");
    EXPECT_EQ(IndexCellText(rows[2], 2), "12");
    EXPECT_FALSE(rows[0].checked);
}

TEST(ListLogicText, CaseFoldingIsAsciiOnly) {
    EXPECT_EQ(CompareIgnoringAsciiCase("ABC", "abc"), 0);
    EXPECT_LT(CompareIgnoringAsciiCase("ab", "abc"), 0);
    EXPECT_FALSE(EqualIgnoringAsciiCase("\xC4", "\xE4"));  // Ä and ä in code page 1252 differ
    EXPECT_EQ(ReadBackText(std::string(300, 'x')).size(), 259u);
}

}  // namespace
