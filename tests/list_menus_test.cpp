// The list menus' items and availability, the Delete key and double-click
// rules, and deleting the selected titles from the image.
#include "views/list_menus.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "views/title_deletion.h"

namespace {

// An item's text without the '&' that underlines its letter.
std::string Plain(const char* text) {
    // The text must be non-null and zero-terminated, since the loop runs to the zero byte. Every
    // '&' is dropped, not just the first.
    std::string plain;
    for (const char* c = text; *c; ++c)
        if (*c != '&') plain += *c;
    return plain;
}

// The menu as text: "-" for a separator, "(text)" for a greyed item.
std::vector<std::string> Shown(const std::vector<MenuItem>& items) {
    std::vector<std::string> shown;
    for (const MenuItem& item : items) {
        // Command 0 alone marks a separator, so its text and greyed flag are not looked at.
        if (item.command == 0)
            shown.push_back("-");
        else
            shown.push_back(item.greyed ? "(" + Plain(item.text) + ")" : Plain(item.text));
    }
    return shown;
}

using Texts = std::vector<std::string>;

// One MenuState is carried through three stages: five rows with none selected, then one selected
// row plus a manual selection, then two selected rows. Each stage keeps the fields set before it,
// so the order of the blocks matters.
TEST(ListMenus, TunesMenuAvailability) {
    MenuState s;
    s.rows = 5;
    // With rows but no selection, "Select all" is the one item left available: it depends on there
    // being rows, not on any being selected.
    EXPECT_EQ(Shown(ListMenuItems(MenuList::Tunes, s)),
              (Texts{"(Play Selected Songs)", "(View Manually Selected Songs)", "(Audio File Information)", "-",
                     "(Check selected title(s))", "(Uncheck selected title(s))", "-", "Select all",
                     "(Delete selected title(s) from Image)"}));
    s.selectedRows = 1;
    s.manualSelectionsEmpty = false;
    EXPECT_EQ(Shown(ListMenuItems(MenuList::Tunes, s)),
              (Texts{"Play Selected Songs", "View Manually Selected Songs", "Audio File Information", "-",
                     "Check selected title(s)", "Uncheck selected title(s)", "-", "Select all",
                     "Delete selected title(s) from Image"}));
    s.selectedRows = 2;
    // The indices count separators too: 2 is "Audio File Information" and 0 is "Play Selected
    // Songs", which stays available for two rows.
    EXPECT_TRUE(ListMenuItems(MenuList::Tunes, s)[2].greyed);  // information on exactly one row
    EXPECT_FALSE(ListMenuItems(MenuList::Tunes, s)[0].greyed);

    std::vector<int> commands;
    for (const MenuItem& item : ListMenuItems(MenuList::Tunes, s)) commands.push_back(item.command);
    // Pins each command id to its place in the menu, with 0 where a separator stands. A reordered
    // item fails here even if its text is unchanged.
    EXPECT_EQ(commands, (std::vector<int>{40025, 40019, 40018, 0, 40008, 40009, 0, 40010, 40006}));
}

TEST(ListMenus, EveryItemGreyedWhileAnUpdateRuns) {
    MenuState s;
    // Everything that could otherwise grey an item is ruled out first, so the greying below can
    // only come from updateRunning.
    s.rows = s.selectedRows = 1;
    s.manualSelectionsEmpty = false;
    s.aggregationOn = true;
    s.playlistOpenable = true;
    s.updateRunning = true;
    for (const auto& items : {ListMenuItems(MenuList::Tunes, s), ListMenuItems(MenuList::Genres, s),
                              ListMenuItems(MenuList::Artists, s), PanelMenuItems(s)})
        for (const MenuItem& item : items) {
            // Separators are skipped because their greyed flag carries no meaning.
            if (item.command != 0) {
                EXPECT_TRUE(item.greyed) << item.text;
            }
        }
    EXPECT_FALSE(DeleteKeyDeletes(true));
    EXPECT_TRUE(DeleteKeyDeletes(false));
}

TEST(ListMenus, GenresAndArtistsMenus) {
    MenuState s;
    EXPECT_EQ(Shown(ListMenuItems(MenuList::Genres, s)),
              (Texts{"(Check selected genre(s))", "(Uncheck selected genre(s))", "-", "(Select all)"}));
    // Turning aggregation on puts "View Genre in Aggregate" and a separator in front, which moves
    // the other genre items down by two; index 0 below is right only in this state.
    s.aggregationOn = true;
    s.rows = 3;
    s.selectedRows = 2;
    EXPECT_EQ(Shown(ListMenuItems(MenuList::Genres, s)),
              (Texts{"View Genre in Aggregate", "-", "Check selected genre(s)", "Uncheck selected genre(s)", "-",
                     "Select all"}));
    EXPECT_EQ(ListMenuItems(MenuList::Genres, s)[0].command, 40003);
    EXPECT_EQ(Shown(ListMenuItems(MenuList::Artists, s)),
              (Texts{"Check selected artists(s)", "Uncheck selected artists(s)", "-", "Select all"}));
    // With three rows still listed, losing the selection greys the two check items but leaves
    // "Select all".
    s.selectedRows = 0;
    EXPECT_EQ(Shown(ListMenuItems(MenuList::Artists, s)),
              (Texts{"(Check selected artists(s))", "(Uncheck selected artists(s))", "-", "Select all"}));
}

TEST(ListMenus, PanelMenuDoubleClickAndBoxClick) {
    MenuState s;
    EXPECT_EQ(Shown(PanelMenuItems(s)), (Texts{"(View playlist)", "-", "(Select all)"}));
    s.playlistOpenable = true;
    s.rows = 1;
    EXPECT_EQ(Shown(PanelMenuItems(s)), (Texts{"View playlist", "-", "Select all"}));
    // Index 1 is the separator, so "Select all" is at 2. It has the same command id, 40010, as in
    // the tunes menu.
    EXPECT_EQ(PanelMenuItems(s)[0].command, 40007);
    EXPECT_EQ(PanelMenuItems(s)[2].command, 40010);
    // The playlist created last, or before any the default one where Generate writes it.
    EXPECT_EQ(PanelPlaylistPath("", "C:\\lists", "C:\\app", "Playlist.m3u"), "C:\\lists\\Playlist.m3u");
    // A folder that already ends in a backslash gets no second one, and a name without an
    // extension gets ".m3u".
    EXPECT_EQ(PanelPlaylistPath("", "C:\\lists\\", "C:\\app", "mix"), "C:\\lists\\mix.m3u");
    // An empty folder falls back to the third argument; in the next case a non-empty first
    // argument wins over all the others.
    EXPECT_EQ(PanelPlaylistPath("", "", "C:\\app", "mix"), "C:\\app\\mix.m3u");
    EXPECT_EQ(PanelPlaylistPath("D:\\made\\last.m3u", "C:\\lists", "C:\\app", "mix"), "D:\\made\\last.m3u");

    // Information is shown for exactly one selected row, and not even then when the first argument
    // is true.
    EXPECT_TRUE(DoubleClickShowsInfo(false, 1));
    EXPECT_FALSE(DoubleClickShowsInfo(false, 0));
    EXPECT_FALSE(DoubleClickShowsInfo(false, 2));
    EXPECT_FALSE(DoubleClickShowsInfo(true, 1));

    // Spreading needs both a clicked row inside the selection and more than one selected row.
    EXPECT_TRUE(BoxClickSpreads(true, 3));
    EXPECT_FALSE(BoxClickSpreads(false, 3));  // a row outside the selection changes alone
    EXPECT_FALSE(BoxClickSpreads(true, 1));
}

// Every item of every menu underlines one letter, and no letter twice in a
// menu: the keyboard reaches each item with one key.
TEST(ListMenus, EachItemUnderlinesALetterOfItsOwn) {
    MenuState s;
    s.aggregationOn = true;  // the genres menu at its longest
    for (const auto& items : {ListMenuItems(MenuList::Tunes, s), ListMenuItems(MenuList::Genres, s),
                              ListMenuItems(MenuList::Artists, s), PanelMenuItems(s)}) {
        // Started afresh for each menu, so two menus may share a letter but one menu may not
        // repeat it.
        std::string letters;
        for (const MenuItem& item : items) {
            if (item.command == 0) continue;
            std::string text = item.text;
            std::size_t amp = text.find('&');
            // These checks are ASSERTs because the lookup below uses amp + 1: without an '&', npos
            // + 1 would wrap to 0 and the first letter would be tested instead.
            ASSERT_NE(amp, std::string::npos) << text;
            ASSERT_EQ(text.find('&', amp + 1), std::string::npos) << text;
            ASSERT_LT(amp + 1, text.size()) << text;
            // Lower-casing makes "&P" and "&p" clash. The cast to unsigned char is needed because
            // tolower is undefined for negative values other than EOF.
            char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
            EXPECT_EQ(letters.find(letter), std::string::npos) << "'" << letter << "' twice, in " << text;
            letters += letter;
        }
    }
}

// ---- Deleting titles ----

TuneRecord Tune(const std::string& title, const std::string& artist, const std::string& genre) {
    TuneRecord t;
    // The path comes from the title, so tunes with different titles also get different paths: "a"
    // gives C:\music\a.mp3.
    t.path = "C:\\music\\" + title + ".mp3";
    FileTag(t.tags, kTagTitle, title);
    FileTag(t.tags, kTagArtist, artist);
    FileTag(t.tags, kTagGenre, genre);
    return t;
}

// Holds an image of four tunes whose index counts are written by hand and must agree with them.
// Tests adjust ticks first, then fill rows, then delete, and compare what is left in the rows and
// in the image.
class TitleDeletion : public ::testing::Test {
protected:
    void SetUp() override {
        image.tunes = {Tune("a", "Ann", "Rock"), Tune("b", "Bob", "Rock"), Tune("c", "Ann", "Jazz"),
                       Tune("d", "Cid", "Polka")};
        // Each entry is name, count, ticked. Polka is not listed here: tune d is counted under
        // "Aggregate", and its own genre is kept in aggregateMembers.
        image.genres = {{"Rock", 2, 1}, {"Jazz", 1, 1}, {"Aggregate", 1, 1}};
        image.aggregateMembers = {{"Polka", 1, 1}};
        image.artists = {{"Ann", 2, 1}, {"Bob", 1, 1}, {"Cid", 1, 1}};
        settings.EnableAggregation = 1;
    }
    TuneRecord& Named(const std::string& title) {
        // The result is dereferenced unchecked, so the title must exist in the image. The
        // reference points into image.tunes and must not be kept across a deletion.
        return *std::find_if(image.tunes.begin(), image.tunes.end(), [&](const TuneRecord& t) { return t.Title() == title; });
    }
    void Select(TuneRecord& tune) {
        tune.selected = 1;
        // Stores a pointer into image.tunes, so the tune must be the image's own, not a copy.
        // Calling this twice for one tune stores the pointer twice.
        image.manualSelections.push_back(&tune);
    }
    Texts Titles() const {
        Texts t;
        for (const TuneRow& r : rows) t.emplace_back(TuneCellText(r, 1));
        return t;
    }
    Texts TunesLeft() const {
        Texts t;
        for (const TuneRecord& r : image.tunes) t.push_back(*r.Title());
        return t;
    }
    static Texts Entries(const IndexList& list) {
        Texts t;
        // Leaves out the ticked flag: {"Rock", 2, 1} becomes "Rock:2".
        for (const IndexEntry& e : list) t.push_back(e.name + ":" + std::to_string(e.count));
        return t;
    }
    LibraryImage image;
    Settings settings;
    // SetUp leaves this empty, so that a test can change ticks before calling ListedTuneRows.
    std::vector<TuneRow> rows;
};

TEST_F(TitleDeletion, EverythingSelectedEmptiesTheImage) {
    rows = ListedTuneRows(image, settings);
    ASSERT_EQ(rows.size(), 4u);
    Select(Named("b"));
    EXPECT_TRUE(DeleteSelectedTitles(rows, {0, 1, 2, 3}, image, "Aggregate"));
    EXPECT_TRUE(rows.empty());
    EXPECT_TRUE(image.tunes.empty());
    EXPECT_TRUE(image.genres.empty());
    EXPECT_TRUE(image.aggregateMembers.empty());
    EXPECT_TRUE(image.artists.empty());
    EXPECT_TRUE(image.manualSelections.empty());
}

TEST_F(TitleDeletion, UnlistedTunesStay) {
    image.genres.front().ticked = 0;  // Rock: a and b are not listed
    rows = ListedTuneRows(image, settings);
    ASSERT_EQ(Titles(), (Texts{"c", "d"}));
    // Both rows go and the list ends empty, yet the result is false because a and b remain in the
    // image.
    EXPECT_FALSE(DeleteSelectedTitles(rows, {0, 1}, image, "Aggregate"));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(TunesLeft(), (Texts{"a", "b"}));
    // Jazz went with its last tune; Polka left the aggregate, which went at 0.
    EXPECT_EQ(Entries(image.genres), (Texts{"Rock:2"}));
    EXPECT_TRUE(image.aggregateMembers.empty());
    // Ann drops from 2 to 1 because only c went, and Cid disappears at 0.
    EXPECT_EQ(Entries(image.artists), (Texts{"Ann:1", "Bob:1"}));
}

TEST_F(TitleDeletion, ATuneListedTwiceLosesBothRows) {
    rows = ListedTuneRows(image, settings);
    AddArtistRows(rows, image, "Ann");  // a and c again at the end
    ASSERT_EQ(Titles(), (Texts{"a", "b", "c", "d", "a", "c"}));
    // Selected twice on purpose: both pointers to a must be gone afterwards, or one would be left
    // dangling.
    Select(Named("a"));
    Select(Named("a"));
    // Index 4 is the second row of a. Deletion goes by tune, so row 0 is removed as well.
    EXPECT_FALSE(DeleteSelectedTitles(rows, {4}, image, "Aggregate"));
    EXPECT_EQ(Titles(), (Texts{"b", "c", "d", "c"}));
    EXPECT_EQ(TunesLeft(), (Texts{"b", "c", "d"}));
    EXPECT_TRUE(image.manualSelections.empty());
    // Rock falls from 2 to 1, not to 0: a tune with two rows is counted off once.
    EXPECT_EQ(Entries(image.genres), (Texts{"Rock:1", "Jazz:1", "Aggregate:1"}));
    EXPECT_EQ(Entries(image.artists), (Texts{"Ann:1", "Bob:1", "Cid:1"}));
}

TEST_F(TitleDeletion, ADuplicateRowNeverStandsInForAnUnlistedTune) {
    // Four rows for four tunes, but a is listed twice and b not at all:
    // deleting every row must keep b.
    image.genres.front().ticked = 0;
    rows = ListedTuneRows(image, settings);
    AddArtistRows(rows, image, "Ann");
    // Jazz and the aggregate give c and d, then Ann's tunes add a and c: four rows, but only three
    // distinct tunes.
    ASSERT_EQ(Titles(), (Texts{"c", "d", "a", "c"}));
    EXPECT_FALSE(DeleteSelectedTitles(rows, {0, 1, 2, 3}, image, "Aggregate"));
    EXPECT_TRUE(rows.empty());
    EXPECT_EQ(TunesLeft(), (Texts{"b"}));
    EXPECT_EQ(Entries(image.genres), (Texts{"Rock:1"}));
    EXPECT_EQ(Entries(image.artists), (Texts{"Bob:1"}));
}

TEST_F(TitleDeletion, NothingSelectedRemovesNothing) {
    rows = ListedTuneRows(image, settings);
    EXPECT_FALSE(DeleteSelectedTitles(rows, {}, image, "Aggregate"));
    EXPECT_EQ(rows.size(), 4u);
    EXPECT_EQ(image.tunes.size(), 4u);

    std::vector<TuneRow> none;
    std::swap(rows, none);
    // With no rows and no indices the result is still false, because the image keeps its four
    // tunes: an empty list does not mean an emptied image.
    EXPECT_FALSE(DeleteSelectedTitles(rows, {}, image, "Aggregate"));  // an empty list
    EXPECT_EQ(image.tunes.size(), 4u);
}

}  // namespace
