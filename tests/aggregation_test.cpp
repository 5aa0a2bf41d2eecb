// Genre aggregation and the image edits: folding, re-folding, relabelling,
// removing tunes and adding dropped files, with the rows of the lists, whose
// genre column must stay in step with the image.
#include "library/aggregation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <unordered_set>

#include "crafted_tunes.h"
#include "library/image_editing.h"
#include "readers/reader_framework.h"
#include "test_support.h"
#include "views/image_edits_shown.h"
#include "views/options_logic.h"

namespace {

// The tunes list's genre rule, with aggregation `enable` and its `label`.
std::optional<std::string> ListedGenreText(const TuneRecord& tune, const LibraryImage& image, std::uint32_t enable,
                                           const std::string& label) {
    // Only the two settings given here differ from the defaults, so a test can ask what the rule
    // would say under other settings without touching the fixture's own.
    Settings settings;
    settings.EnableAggregation = enable;
    settings.DefaultAggregateName = label;
    return ListedGenreText(tune, MakeGenreRule(image, settings));
}

using testing_support::CraftedTune;
using testing_support::ScratchDir;
using testing_support::WriteFileBytes;
using Strings = std::vector<std::string>;

// What the lists show besides the rows: how often the genres rows were
// made again, the names the renamed entry's row showed, the status texts.
struct Shown {
    int genreRefills = 0;
    std::vector<std::string> renamedGenreRows;
    std::vector<std::string> status;
};

// An image, its settings and the rows shown for it, changed together the way the program changes
// them. The references point into this object's own settings and the status callback holds `this`,
// so a copy would go on writing to the original; each test makes its own fixture in place.
struct Fixture {
    LibraryImage image;
    Settings settings;
    std::uint32_t& enable = settings.EnableAggregation;
    std::uint32_t& size = settings.AggregateSize;
    std::string& label = settings.DefaultAggregateName;
    LibraryRows rows;
    Shown list;
    StatusText status = [this](int part, const std::string& text) {
        list.status.push_back(std::to_string(part) + ":" + text);
    };

    // An aggregation operation as the options sheet applies it: the image,
    // the rows, then the settings stored.
    void Apply(const AggregationChange& change) {
        // The change was worked out from the settings as they stood before it, so they are stored
        // only after the image and the rows have followed.
        RowChanges changes = ApplyAggregationChange(rows, image, change);
        if (changes.genres.refilled) ++list.genreRefills;
        // Rows are matched by the entry they point to, not by name, so the name recorded is the
        // one the row shows after the rename.
        if (change.renamed)
            for (const IndexRow& row : rows.genres)
                if (row.entry == change.renamed) list.renamedGenreRows.push_back(row.name);
        StoreAggregation(settings, change);
    }
    void Aggregate(std::uint32_t on, std::uint32_t newSize, const std::string& newLabel) {
        Apply(AggregateGenres(image, settings, on, newSize, newLabel));
    }
    void ChangeSize(std::uint32_t newSize) { Apply(ChangeAggregateSize(image, settings, newSize)); }
    void Rename(const std::string& newLabel) { Apply(RenameAggregate(image, settings, newLabel)); }

    // Tunes, genres and artists as an update leaves them, with every tune listed.
    void Collection(std::initializer_list<std::pair<const char*, int>> genres) {
        for (auto [genre, count] : genres) {
            for (int i = 0; i < count; ++i) {
                TuneRecord tune;
                // Paths are numbered within a genre, as in Rock0.mp3 and Rock1.mp3, which keeps
                // them distinct for RowsAndRule.
                tune.path = std::string("C:\\Music\\") + genre + std::to_string(i) + ".mp3";
                FileTag(tune.tags, kTagGenre, genre);
                FileTag(tune.tags, kTagArtist, std::string("By ") + genre);
                image.tunes.push_back(tune);
            }
            image.genres.push_back({genre, static_cast<std::uint32_t>(count), 1});
            // Each genre has an artist of its own, so the artist counts match the genre counts
            // until a test removes or drops tunes.
            image.artists.push_back({std::string("By ") + genre, static_cast<std::uint32_t>(count), 1});
        }
        // Listing waits until the genre entries exist, because the genre rule reads their ticks to
        // decide whether a tune gets a row.
        for (TuneRecord& tune : image.tunes) ListTune(rows, image, settings, tune);
        RefillIndexRows(rows.genres, image.genres);
    }

    // The genre column of every row of the genre's tunes; "" when none is
    // listed, "<mixed>" when they differ.
    std::string Column(const std::string& genre) const {
        std::string seen;
        bool any = false;
        for (const TuneRow& row : rows.tunes) {
            if (row.tune->Genre() != genre) continue;
            const std::string shown(TuneCellText(row, kTunesColumnGenre));
            // The flag tells the first row from later ones; comparing with the empty `seen` alone
            // would report the first row as a difference.
            if (any && shown != seen) return "<mixed>";
            seen = shown;
            any = true;
        }
        return seen;
    }

    // The user unticks a genre entry: its rows leave the list.
    void Untick(const std::string& name) {
        // The name must be an entry of the genres list, so a folded genre cannot be unticked by
        // its own name, only through the aggregate.
        FindEntry(image.genres, name)->ticked = 0;
        // Rows go by the text they show, not by the tune's tag, so unticking the aggregate takes
        // out the rows of all genres folded into it.
        std::erase_if(rows.tunes, [&](const TuneRow& row) { return TuneCellText(row, kTunesColumnGenre) == name; });
    }

    // The rows, as (path, genre column), next to the rows the genre rule
    // gives for the image: equal when every tick means what the list shows.
    std::pair<Strings, Strings> RowsAndRule() const {
        Strings shown, rule;
        for (const TuneRow& row : rows.tunes)
            shown.push_back(row.tune->path + "|" + std::string(TuneCellText(row, kTunesColumnGenre)));
        for (const TuneRecord& tune : image.tunes)
            if (auto text = ListedGenreText(tune, image, enable, label)) rule.push_back(tune.path + "|" + *text);
        // Both sides are sorted because the order of the rows is not what is compared, only which
        // tunes are listed and under which genre.
        std::sort(shown.begin(), shown.end());
        std::sort(rule.begin(), rule.end());
        return {shown, rule};
    }

    std::int32_t Tick(const std::string& name) const { return FindEntry(image.genres, name)->ticked; }

    // The first tune still carrying the genre, or null when none is left.
    TuneRecord* Tune(const std::string& genre) {
        for (TuneRecord& tune : image.tunes)
            if (tune.Genre() == genre) return &tune;
        return nullptr;
    }
};

// Gives "name:count" in list order, so the expectations below check the order of the entries as
// well as their counts.
Strings Entries(const IndexList& list) {
    Strings out;
    for (const IndexEntry& e : list) out.push_back(e.name + ":" + std::to_string(e.count));
    return out;
}

TEST(Aggregation, FoldRaiseLowerAndUnfold) {
    Fixture f;
    f.Collection({{"Rock", 10}, {"Jazz", 2}, {"Polka", 1}, {"Ska", 2}});

    f.Aggregate(1, 2, "Aggregate");
    // A genre folds when its count is at most the size: 2 + 1 + 2 = 5 tunes join the aggregate,
    // and Rock with 10 stays out.
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:10", "Aggregate:5"}));
    EXPECT_EQ(f.image.genres.back().ticked, 1);
    EXPECT_EQ(Entries(f.image.aggregateMembers), Strings({"Jazz:2", "Polka:1", "Ska:2"}));
    EXPECT_EQ(f.Column("Rock"), "Rock");
    for (const char* folded : {"Jazz", "Polka", "Ska"}) EXPECT_EQ(f.Column(folded), "Aggregate") << folded;
    EXPECT_EQ(f.enable, 1u);
    EXPECT_EQ(f.list.genreRefills, 1);

    f.ChangeSize(10);
    // A count equal to the size folds too, so Rock's 10 join the 5 already there, and Rock goes to
    // the end of the members.
    EXPECT_EQ(Entries(f.image.genres), Strings({"Aggregate:15"}));
    EXPECT_EQ(f.image.genres.front().ticked, 1);
    EXPECT_EQ(Entries(f.image.aggregateMembers), Strings({"Jazz:2", "Polka:1", "Ska:2", "Rock:10"}));
    EXPECT_EQ(f.Column("Rock"), "Aggregate");
    EXPECT_EQ(f.size, 10u);

    f.ChangeSize(1);
    // Genres above the new size leave: 15 - 10 - 2 - 2 = 1 tune remains, Polka's. The entries are
    // expected by falling count.
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:10", "Jazz:2", "Ska:2", "Aggregate:1"}));
    EXPECT_EQ(Entries(f.image.aggregateMembers), Strings({"Polka:1"}));
    for (const char* back : {"Rock", "Jazz", "Ska"}) EXPECT_EQ(f.Column(back), back);
    EXPECT_EQ(f.Column("Polka"), "Aggregate");
    EXPECT_EQ(f.size, 1u);

    // If the unfolding missed this row, its genre would show two different texts and Column would
    // return "<mixed>".
    SetTuneCellText(f.rows.tunes.front(), kTunesColumnGenre, "AGGREGATE");  // a label in any letter case is unfolded
    f.Aggregate(0, 1, "Aggregate");
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:10", "Jazz:2", "Ska:2", "Polka:1"}));
    EXPECT_TRUE(f.image.aggregateMembers.empty());
    for (const char* genre : {"Rock", "Jazz", "Polka", "Ska"}) EXPECT_EQ(f.Column(genre), genre);
    EXPECT_EQ(f.enable, 0u);
}

TEST(Aggregation, TicksAndRowsAgreeThroughEveryChange) {
    Fixture f;
    f.Collection({{"Rock", 10}, {"Jazz", 2}, {"Polka", 1}, {"Ska", 2}});
    f.Untick("Ska");
    // Folded with ticked genres, Ska is governed by a ticked aggregate: listed.
    f.Aggregate(1, 2, "Aggregate");
    EXPECT_EQ(f.Tick("Aggregate"), 1);
    // Unticking Ska took its rows away, so a text here proves that folding listed its tunes again.
    EXPECT_EQ(f.Column("Ska"), "Aggregate");
    EXPECT_EQ(f.RowsAndRule().first, f.RowsAndRule().second);

    // Genres that leave an unticked aggregate stay unticked and unlisted.
    f.Untick("Aggregate");
    f.ChangeSize(1);
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:10", "Jazz:2", "Ska:2", "Aggregate:1"}));
    // Jazz was never unticked itself; it takes the 0 from the aggregate it leaves.
    EXPECT_EQ(f.Tick("Jazz"), 0);
    EXPECT_EQ(f.Tick("Ska"), 0);
    EXPECT_EQ(f.RowsAndRule().first, f.RowsAndRule().second);

    // A ticked genre that joins the unticked aggregate leaves the list.
    f.ChangeSize(10);
    EXPECT_EQ(f.Tick("Aggregate"), 0);
    // Rock's tick does not carry over to the aggregate. The empty text means that none of its 10
    // tunes has a row any more.
    EXPECT_EQ(f.Column("Rock"), "");
    EXPECT_EQ(f.RowsAndRule().first, f.RowsAndRule().second);

    // Unfolded, every genre keeps the aggregate's tick.
    f.Aggregate(0, 10, "Aggregate");
    for (const char* genre : {"Rock", "Jazz", "Polka", "Ska"}) EXPECT_EQ(f.Tick(genre), 0) << genre;
    EXPECT_TRUE(f.rows.tunes.empty());
    EXPECT_EQ(f.RowsAndRule().first, f.RowsAndRule().second);
}

TEST(Aggregation, ANewAggregateOfUntickedGenresStartsUnticked) {
    // A new aggregate is ticked when at least one genre folded into it is ticked. Each case runs
    // along both ways of making the aggregate, four runs in all.
    struct Case {
        const char* name;
        bool untickPolka;
        std::int32_t aggregateTick;
    } cases[] = {{"all folded genres unticked", true, 0}, {"one folded genre ticked", false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Through enabling, and through a size that first folds anything.
        for (bool bySize : {false, true}) {
            Fixture f;
            f.Collection({{"Rock", 3}, {"Jazz", 1}, {"Polka", 1}});
            // No genre has a count of 0, so this turns aggregation on without making an aggregate
            // entry; the later change to size 1 is then what makes it.
            if (bySize) f.Aggregate(1, 0, "Aggregate");
            // Jazz is unticked in both cases, so Polka alone decides the expected tick.
            f.Untick("Jazz");
            if (c.untickPolka) f.Untick("Polka");
            if (bySize)
                f.ChangeSize(1);
            else
                f.Aggregate(1, 1, "Aggregate");
            EXPECT_EQ(f.Tick("Aggregate"), c.aggregateTick);
            EXPECT_EQ(f.RowsAndRule().first, f.RowsAndRule().second);
        }
    }
}

TEST(Aggregation, SizeChangesThatMoveNothingOnlyStoreTheSize) {
    Fixture f;
    f.Collection({{"Rock", 10}, {"Jazz", 2}});
    // With aggregation off, Jazz is not folded although its 2 tunes are within the size.
    f.ChangeSize(5);  // aggregation off
    EXPECT_EQ(f.size, 5u);
    f.Aggregate(1, 5, "Aggregate");
    // Taken after the fold of Jazz, which makes the rows again; the two size changes that follow
    // must leave this number as it is.
    const int refills = f.list.genreRefills;
    // Rock's 10 stay above both 6 and 3, and Jazz's 2 stay within both, so the aggregate keeps the
    // same members.
    f.ChangeSize(6);  // nothing more folds
    f.ChangeSize(3);  // nothing leaves
    EXPECT_EQ(f.size, 3u);
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:10", "Aggregate:2"}));
    EXPECT_EQ(f.list.genreRefills, refills);
}

TEST(Aggregation, UnfoldingRemovesARealGenreNamedLikeTheLabel) {
    Fixture f;
    f.Collection({{"Rock", 3}, {"Aggregate", 3}, {"Jazz", 1}});
    f.Aggregate(1, 1, "Aggregate");
    // Names in the genres list need not be unique: the real genre with 3 tunes stands beside the
    // aggregate holding Jazz's one.
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:3", "Aggregate:3", "Aggregate:1"}));
    f.Aggregate(0, 1, "Aggregate");
    // The label's entries are taken out by name, so both go, while Jazz returns from the members.
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:3", "Jazz:1"}));
    EXPECT_EQ(f.Column("Jazz"), "Jazz");
}

TEST(Aggregation, RenameRelabelsOnlyWhileAggregationIsOn) {
    Fixture f;
    f.Collection({{"Rock", 10}, {"Jazz", 2}, {"Polka", 1}});
    f.Rename("Misc");
    EXPECT_EQ(f.label, "Misc");
    // With aggregation off the new label is only stored; no entry is made and no row is renamed.
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:10", "Jazz:2", "Polka:1"}));
    EXPECT_TRUE(f.list.renamedGenreRows.empty());

    f.Aggregate(1, 2, "Other");
    const int refills = f.list.genreRefills;
    // A label in other letters must still be found by the rename, or this row would keep "OTHER"
    // and its genre's column would not read "Small ones".
    SetTuneCellText(f.rows.tunes.back(), kTunesColumnGenre, "OTHER");
    f.Rename("Small ones");
    EXPECT_EQ(f.label, "Small ones");
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:10", "Small ones:3"}));
    EXPECT_EQ(f.list.renamedGenreRows, Strings({"Small ones"}));
    EXPECT_EQ(f.Column("Jazz"), "Small ones");
    EXPECT_EQ(f.Column("Polka"), "Small ones");
    EXPECT_EQ(f.list.genreRefills, refills);  // not re-sorted
}

TEST(ImageEditing, RemovingTheLastTunesOfAGenreAndOfAFoldedGenre) {
    Fixture f;
    f.Collection({{"Rock", 3}, {"Jazz", 1}, {"Polka", 2}});
    f.Aggregate(1, 2, "Aggregate");
    ASSERT_EQ(Entries(f.image.genres), Strings({"Rock:3", "Aggregate:3"}));
    TuneRecord* jazz = f.Tune("Jazz");
    jazz->selected = 1;
    // The same tune is entered twice on purpose: removal must take out every mention, since a
    // pointer left behind would refer to a tune that no longer exists.
    f.image.manualSelections = {jazz, f.Tune("Rock"), jazz};

    RemoveTune(f.image, f.label, jazz);
    // The aggregate's count falls from 3 to 2 with its member, and Jazz, now at 0, leaves both the
    // members and the artists.
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:3", "Aggregate:2"}));
    EXPECT_EQ(Entries(f.image.aggregateMembers), Strings({"Polka:2"}));
    EXPECT_EQ(f.image.manualSelections, SelectionList({f.Tune("Rock")}));
    EXPECT_EQ(Entries(f.image.artists), Strings({"By Rock:3", "By Polka:2"}));

    // The tune is looked up afresh for each removal, because the one found before is gone from the
    // image.
    RemoveTune(f.image, f.label, f.Tune("Rock"));
    RemoveTune(f.image, f.label, f.Tune("Rock"));
    RemoveTune(f.image, f.label, f.Tune("Rock"));
    RemoveTune(f.image, f.label, f.Tune("Polka"));
    RemoveTune(f.image, f.label, f.Tune("Polka"));
    // The last tune of a folded genre takes the member entry with it, and the last member takes
    // the aggregate entry.
    EXPECT_TRUE(f.image.tunes.empty());
    EXPECT_TRUE(f.image.genres.empty());
    EXPECT_TRUE(f.image.aggregateMembers.empty());
    EXPECT_TRUE(f.image.artists.empty());
    EXPECT_TRUE(f.image.manualSelections.empty());
}

TEST(ImageEditing, DroppedFilesAreCountedAndListed) {
    ScratchDir dir;
    Fixture f;
    f.Collection({{"Rock", 2}});
    const std::string song = dir.File("Song One.mp3");
    WriteFileBytes(song, CraftedTune("Jazz", "Bob"));
    WriteFileBytes(dir.File("notes.txt"), "no audio");
    // Stands in for the program's readers, so the test depends only on the crafted tunes and not
    // on real audio formats.
    auto recognise = [](platform::FileHandle file, TuneRecord& r) {
        return testing_support::RecogniseCraftedTune(file, r);
    };

    // Five paths of which two become tunes: the text file, the missing file and the folder are
    // passed over without stopping the rest.
    AddDroppedTunes(f.rows, f.image, f.settings, {song, dir.File("notes.txt"), dir.File("gone.mp3"), dir.Path(), song},
                    recognise, f.status);
    EXPECT_EQ(f.image.tunes.size(), 4u);  // the same file twice makes two tunes
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:2", "Jazz:2"}));
    EXPECT_EQ(Entries(f.image.artists), Strings({"By Rock:2", "Bob:2"}));
    EXPECT_EQ(f.Column("Jazz"), "Jazz");
    EXPECT_EQ(f.rows.tunes.size(), 4u);
    EXPECT_EQ(f.image.tunes.back().size, CraftedTune("Jazz", "Bob").size());
    // Titles appear in part 3 even for paths that add nothing, in the order dropped. Part 3 is
    // cleared between the two sorting messages. The folder's title is computed, as its path is
    // made at run time.
    EXPECT_EQ(f.list.status, Strings({"0:Adding titles to music image", "3:Song One", "3:notes", "3:gone",
                                      "3:" + TitleFromPath(dir.Path()), "3:Song One",
                                      "0:Sorting genre", "3:", "0:Sorting artists"}));
}

TEST(ImageEditing, ADroppedTuneOfAFoldedGenreCanOutgrowTheAggregate) {
    ScratchDir dir;
    Fixture f;
    f.Collection({{"Rock", 10}, {"Jazz", 2}, {"Polka", 1}});
    f.Aggregate(1, 2, "Aggregate");
    auto recognise = [](platform::FileHandle file, TuneRecord& r) {
        return testing_support::RecogniseCraftedTune(file, r);
    };
    WriteFileBytes(dir.File("p.mp3"), CraftedTune("Polka", "Bob"));
    WriteFileBytes(dir.File("j.mp3"), CraftedTune("Jazz", "Bob"));

    ASSERT_TRUE(AddDroppedTune(f.rows, f.image, f.settings, dir.File("p.mp3"), recognise, f.status).tunes.changed);
    // Polka reaches 2, still within the size, so it stays folded and the aggregate grows from 3 to
    // 4.
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:10", "Aggregate:4"}));
    EXPECT_EQ(Entries(f.image.aggregateMembers), Strings({"Jazz:2", "Polka:2"}));
    EXPECT_EQ(f.Column("Polka"), "Aggregate");

    ASSERT_TRUE(AddDroppedTune(f.rows, f.image, f.settings, dir.File("j.mp3"), recognise, f.status).tunes.changed);
    // The third Jazz tune exceeds the size of 2. The two folded before are taken off the
    // aggregate, 4 - 2 = 2, and Jazz gets an entry of 3. It stands last because adding a single
    // tune does not sort the list.
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:10", "Aggregate:2", "Jazz:3"}));
    EXPECT_EQ(Entries(f.image.aggregateMembers), Strings({"Polka:2"}));
    EXPECT_EQ(f.Column("Jazz"), "Jazz");  // the old rows and the new one
    EXPECT_EQ(f.Column("Polka"), "Aggregate");
}

TEST(ImageEditing, ADroppedNewGenreIsListedEvenWithoutAnAggregateEntry) {
    auto recognise = [](platform::FileHandle file, TuneRecord& r) {
        return testing_support::RecogniseCraftedTune(file, r);
    };
    struct Case {
        std::uint32_t size;
        Strings genres;
        Strings members;
        std::string column;
    };
    const Case cases[] = {
        // Within the size: it folds, and the aggregate entry is made for it.
        {2, {"Rock:10", "Aggregate:1"}, {"Samba:1"}, "Aggregate"},
        // Size 0 folds nothing, as AggregateGenres would not: a genre of its own.
        {0, {"Rock:10", "Samba:1"}, {}, "Samba"},
    };
    for (const Case& c : cases) {
        ScratchDir dir;
        Fixture f;
        f.Collection({{"Rock", 10}});
        // Rock is above both sizes, so aggregation is on while no aggregate entry exists, the
        // state each case starts from.
        f.Aggregate(1, c.size, "Aggregate");  // nothing to fold
        ASSERT_EQ(Entries(f.image.genres), Strings({"Rock:10"}));
        WriteFileBytes(dir.File("s.mp3"), CraftedTune("Samba", "Bob"));
        ASSERT_TRUE(AddDroppedTune(f.rows, f.image, f.settings, dir.File("s.mp3"), recognise, f.status).tunes.changed);
        EXPECT_EQ(Entries(f.image.genres), c.genres) << c.size;
        EXPECT_EQ(Entries(f.image.aggregateMembers), c.members) << c.size;
        EXPECT_EQ(f.Column("Samba"), c.column) << c.size;
        // The entry made for the dropped tune, aggregate or genre, starts ticked; otherwise the
        // tune would not be listed.
        EXPECT_EQ(f.image.genres.back().ticked, 1);
    }
}

TEST(Aggregation, MembersLeavingWithoutAnAggregateEntryDoNotWrapItsCount) {
    Fixture f;
    f.Collection({{"Rock", 10}});
    // The state is set by hand, as AggregateGenres would have made an entry for the members.
    f.enable = 1;
    f.size = 5;
    f.image.aggregateMembers = {{"Jazz", 4, 1}, {"Polka", 1, 1}};  // no entry in genres for them
    f.ChangeSize(3);
    // Jazz's 4 exceed the new size and leave, but there is no aggregate count to take them from; 0
    // - 4 in unsigned 32 bits would give 4294967292. The new entry counts only Polka, which stays.
    EXPECT_EQ(Entries(f.image.genres), Strings({"Rock:10", "Jazz:4", "Aggregate:1"}));
    EXPECT_EQ(Entries(f.image.aggregateMembers), Strings({"Polka:1"}));
}

TEST(Aggregation, ListingRuleFollowsTheTicks) {
    Fixture f;
    f.Collection({{"Rock", 10}, {"Jazz", 1}});
    f.Aggregate(1, 2, "Aggregate");
    // A tune without a genre tag has no genre to look up, so it is not listed whatever the ticks
    // say.
    TuneRecord untagged;
    EXPECT_EQ(ListedGenreText(untagged, f.image, 1, "Aggregate"), std::nullopt);
    EXPECT_EQ(ListedGenreText(*f.Tune("Jazz"), f.image, 1, "Aggregate"), "Aggregate");
    // Jazz has no entry of its own while folded, so with aggregation passed as off nothing ticked
    // governs it and it is not listed.
    EXPECT_EQ(ListedGenreText(*f.Tune("Jazz"), f.image, 0, "Aggregate"), std::nullopt);
    // The last entry is the aggregate and the first is Rock; clearing each tick in turn shows that
    // a folded genre follows the aggregate's and a genre of its own follows its own.
    f.image.genres.back().ticked = 0;
    EXPECT_EQ(ListedGenreText(*f.Tune("Jazz"), f.image, 1, "Aggregate"), std::nullopt);
    f.image.genres.front().ticked = 0;
    EXPECT_EQ(ListedGenreText(*f.Tune("Rock"), f.image, 1, "Aggregate"), std::nullopt);
}

}  // namespace
