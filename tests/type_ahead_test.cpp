// Typing in a list: the first row from the focused one, wrapping, whose
// first text column begins with the letters typed; a repeated letter walks
// the rows of that letter.
#include "views/type_ahead.h"

#include <gtest/gtest.h>

#include <list>
#include <string>

namespace {

class TypeAhead : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* title : {"Alpha", "beta", "Bravo", "alpine", "Charlie"}) {
            TuneRecord& tune = tunes.emplace_back();
            FileTag(tune.tags, kTagTitle, title);
            // The artist column begins with other letters: only the title counts.
            FileTag(tune.tags, kTagArtist, "Zed");
            rows.tunes.push_back(MakeTuneRow(tune, "Rock", false));
        }
        for (const char* name : {"Jazz", "Jive", "Polka"}) rows.genres.push_back({nullptr, name, 1, true});
    }
    std::list<TuneRecord> tunes;
    LibraryRows rows;
};

TEST_F(TypeAhead, FindsTheFirstRowFromTheStartThatBeginsWithTheLetters) {
    struct Case {
        int start;
        const char* typed;
        int row;
    };
    const Case cases[] = {
        {1, "b", 1},      // the start itself counts
        {2, "b", 2},      // from the start on, not from the top
        {1, "BR", 2},     // letter case does not matter
        {4, "al", 0},     // wrapping past the last row
        {0, "alpi", 3},   // every letter typed counts
        {1, "bb", 2},     // no row begins "bb": the next "b" after the start
        {2, "bbb", 1},    // and round again
        {3, "aa", 0},
        {0, "z", -1},     // the artists' letter is not the title's
        {0, "", -1},
        {-1, "c", 4},     // no focused row: from the top
        {9, "a", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeAheadRow(rows, ListKind::Tunes, c.start, c.typed), c.row) << c.start << " " << c.typed;
}

TEST_F(TypeAhead, GenresAndArtistsByTheirNames) {
    EXPECT_EQ(TypeAheadRow(rows, ListKind::Genres, 1, "j"), 1);
    EXPECT_EQ(TypeAheadRow(rows, ListKind::Genres, 2, "j"), 0);
    EXPECT_EQ(TypeAheadRow(rows, ListKind::Genres, 0, "po"), 2);
    EXPECT_EQ(TypeAheadRow(rows, ListKind::Artists, 0, "a"), -1);  // no rows
}

}  // namespace
