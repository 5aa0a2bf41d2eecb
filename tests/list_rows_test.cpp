// The rows of the three lists held as data: ticking many rows in one pass
// leaves the lists and the image exactly as ticking them one at a time, and
// the changes reported follow the rows for the controls.
#include "views/list_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// A small library with genres that differ only in letter case, an aggregate
// of two folded genres, artists with tunes in several genres, and a tune
// without a genre; every row listed and ticked as after an update.
struct Library {
    LibraryImage image;
    Settings settings;
    LibraryRows rows;

    Library() {
        struct Tune {
            const char* title;
            const char* artist;
            const char* genre;
        };
        const Tune tunes[] = {{"a", "Ann", "Rock"},  {"b", "Bob", "rock"},     {"c", "Ann", "Jazz"},
                              {"d", "Cid", "Polka"}, {"e", "Bob", "Samba"},    {"f", "Ann", nullptr},
                              {"g", "Cid", "Rock"},  {"h", "Dee", "Aggregate"}};
        for (const Tune& t : tunes) {
            TuneRecord record;
            record.path = std::string("C:\\music\\") + t.title + ".mp3";
            FileTag(record.tags, kTagTitle, t.title);
            FileTag(record.tags, kTagArtist, t.artist);
            if (t.genre) FileTag(record.tags, kTagGenre, t.genre);
            image.tunes.push_back(record);
        }
        image.genres = {{"Rock", 2, 1}, {"rock", 1, 1}, {"Jazz", 1, 1}, {"Aggregate", 2, 1}, {"Aggregate", 1, 1}};
        image.aggregateMembers = {{"Polka", 1, 1}, {"Samba", 1, 1}};
        image.artists = {{"Ann", 3, 1}, {"Bob", 2, 1}, {"Cid", 2, 1}, {"Dee", 1, 1}};
        settings.EnableAggregation = 1;
        FillRows(rows, image, settings);
    }

    // What the lists show and what the image holds.
    Texts Shown() const {
        Texts out;
        for (const TuneRow& row : rows.tunes)
            out.push_back(std::string(TuneCellText(row, 1)) + "/" + std::string(TuneCellText(row, 6)) +
                          (row.checked ? "+" : "-"));
        for (const IndexRow& row : rows.genres) out.push_back("G" + row.name + (row.checked ? "+" : "-"));
        for (const IndexRow& row : rows.artists) out.push_back("A" + row.name + (row.checked ? "+" : "-"));
        for (const TuneRecord* tune : image.manualSelections) out.push_back("M" + *tune->Title());
        for (const IndexEntry& e : image.genres) out.push_back("E" + e.name + std::to_string(e.ticked));
        return out;
    }
};

TEST(ListRows, TickingManyRowsInOnePassEqualsTickingThemOneByOne) {
    struct Case {
        const char* name;
        ListKind kind;
        std::vector<int> first;  // ticked (or unticked) before, one by one
        std::vector<int> rows;
        bool ticked;
    };
    // Genres rows: Rock, rock, Jazz, the aggregate, a real genre named like it.
    const Case cases[] = {
        {"untick every genre", ListKind::Genres, {}, {0, 1, 2, 3, 4}, false},
        {"tick them again, the label twice", ListKind::Genres, {0, 1, 2, 3, 4}, {4, 0, 2, 1, 3}, true},
        {"untick some artists", ListKind::Artists, {}, {0, 2}, false},
        {"tick artists back, one still ticked", ListKind::Artists, {0, 1, 2}, {2, 3, 0, 1}, true},
        {"tick tunes, one listed twice", ListKind::Tunes, {}, {0, 2, 5, 7}, true},
        {"untick tunes", ListKind::Tunes, {}, {1, 3, 4}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Library bulk, single;
        for (Library* library : {&bulk, &single}) {
            // Listed twice: Ann's tunes again, so a tune stands in two rows.
            SetRowsTicked(library->rows, library->image, library->settings, ListKind::Artists, {0}, false);
            SetRowsTicked(library->rows, library->image, library->settings, ListKind::Artists, {0}, true);
            SetRowsTicked(library->rows, library->image, library->settings, ListKind::Genres, {0}, true);
            for (int row : c.first)
                SetRowsTicked(library->rows, library->image, library->settings, c.kind, {row}, !c.ticked);
            if (c.kind == ListKind::Tunes)
                SetRowsTicked(library->rows, library->image, library->settings, ListKind::Tunes, {0, 1, 2}, !c.ticked);
        }
        ASSERT_EQ(bulk.Shown(), single.Shown());
        RowChanges changes = SetRowsTicked(bulk.rows, bulk.image, bulk.settings, c.kind, c.rows, c.ticked);
        for (int row : c.rows) SetRowsTicked(single.rows, single.image, single.settings, c.kind, {row}, c.ticked);
        EXPECT_EQ(bulk.Shown(), single.Shown());
        EXPECT_TRUE(changes.Of(c.kind).changed);
    }
}

TEST(ListRows, ChangesFollowTheRowsThroughRemovalsAndSorts) {
    Library library;
    library.settings.SortColumn = 1;
    library.settings.SortMode = 2;  // titles ascending
    FillRows(library.rows, library.image, library.settings);
    ASSERT_EQ(TuneCellText(library.rows.tunes[0], 1), "a");
    const std::size_t shown = library.rows.tunes.size();
    // Unticking Ann removes 'a' and 'c' ('f' has no genre and no row); the rest keep their order.
    RowChanges changes = SetRowsTicked(library.rows, library.image, library.settings, ListKind::Artists, {0}, false);
    ASSERT_EQ(changes.tunes.moves.size(), shown);
    for (std::size_t old = 0; old < shown; ++old) {
        const int now = changes.tunes.moves[old];
        if (now < 0) continue;
        EXPECT_NE(TuneCellText(library.rows.tunes[static_cast<std::size_t>(now)], 2), "Ann");
    }
    EXPECT_EQ(changes.tunes.moves[0], -1);  // 'a'
    EXPECT_EQ(changes.tunes.moves[1], 0);   // 'b'
    EXPECT_FALSE(changes.genres.changed);
    EXPECT_TRUE(changes.artists.changed);

    // Ticked again: the rows come at the end and the sort puts them in place.
    changes = SetRowsTicked(library.rows, library.image, library.settings, ListKind::Artists, {0}, true);
    Texts titles;
    for (const TuneRow& row : library.rows.tunes) titles.emplace_back(TuneCellText(row, 1));
    EXPECT_TRUE(std::is_sorted(titles.begin(), titles.end()));
    EXPECT_FALSE(changes.tunes.refilled);
}

}  // namespace
