// The three list views as a user sees them: rows and texts of the bulk fill,
// ticking genres and artists with rows added and removed, one click applied
// to every selected row, sorting with the header arrows, aggregate label
// rows, column widths and the stripes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <cstdlib>

#include "dialog_driver.h"
#include "resource.h"
#include "shell_fixture.h"
#include "ui/win32/list_views.h"

namespace testing_support {
namespace {

using Texts = std::vector<std::string>;

// Genres by count: Jazz 2, Rock, rock, Polka, Samba. Artists: Ann 2, Bob 2, Cid, Dee.
const std::vector<SampleTune> kLibrary = {
    {"a", "Ann", "Rock", "1999"}, {"b", "Bob", "rock", "10"}, {"c", "Ann", "Jazz", "9"},
    {"d", "Cid", "Jazz", nullptr}, {"e", "Bob", "Polka", nullptr}, {"f", "Dee", "Samba", nullptr},
};

class ListViews : public ShellTest {
protected:
    void SetUp() override {
        CreateShell(kLibrary);
        tunes = TunesList(*state);
        genres = GenresList(*state);
        artists = ArtistsList(*state);
    }
    Texts Titles() const { return Column(tunes, 1); }
    int SumOfWidths(HWND list) const {
        std::vector<int> widths = ColumnWidths(list);
        int sum = 0;
        for (int w : widths) sum += w;
        return sum;
    }
    int ClientWidth(HWND list) const {
        RECT r{};
        GetClientRect(list, &r);
        return r.right;
    }
    // The last column fills what the others leave of the list; when they
    // leave less than 20 pixels (wide fonts), it stays 20 wide.
    void ExpectLastColumnFills(HWND list) const {
        std::vector<int> widths = ColumnWidths(list);
        int others = SumOfWidths(list) - widths.back();
        EXPECT_EQ(widths.back(), std::max(ClientWidth(list) - others, 20)) << "other columns: " << others;
    }
    HWND tunes = nullptr, genres = nullptr, artists = nullptr;
};

TEST_F(ListViews, BulkFillShowsTheImage) {
    EXPECT_EQ(Titles(), (Texts{"a", "b", "c", "d", "e", "f"}));
    EXPECT_EQ(CellText(tunes, 0, 2), "Ann");
    EXPECT_EQ(CellText(tunes, 0, 3), "");
    EXPECT_EQ(CellText(tunes, 0, 4), "1999");
    EXPECT_EQ(CellText(tunes, 1, 6), "rock");
    EXPECT_EQ(CellText(tunes, 1, 7), "MP3");
    EXPECT_FALSE(RowBoxTicked(tunes, 0));
    EXPECT_EQ(Column(genres, 1), (Texts{"Jazz", "Rock", "rock", "Polka", "Samba"}));
    EXPECT_EQ(Column(genres, 2), (Texts{"2", "1", "1", "1", "1"}));
    EXPECT_EQ(Column(artists, 1), (Texts{"Ann", "Bob", "Cid", "Dee"}));
    EXPECT_TRUE(RowBoxTicked(genres, 0));
    EXPECT_TRUE(RowBoxTicked(artists, 3));

    HWND header = reinterpret_cast<HWND>(SendMessageA(tunes, LVM_GETHEADER, 0, 0));
    const char* names[] = {"", "Title", "Artist", "Album", "Year", "Track", "Genre", "Type"};
    for (int c = 0; c < 8; ++c) {
        char text[32] = {};
        HDITEMA item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(header, HDM_GETITEMA, c, reinterpret_cast<LPARAM>(&item));
        EXPECT_STREQ(text, names[c]);
    }
    EXPECT_TRUE(HeaderFormat(tunes, 0) & HDF_IMAGE);
    EXPECT_NE(SendMessageA(header, HDM_GETIMAGELIST, 0, 0), 0);
    for (HWND list : {tunes, genres, artists}) {
        EXPECT_EQ(ColumnWidths(list)[0], 28);
        ExpectLastColumnFills(list);
        EXPECT_TRUE(SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0) & LVS_EX_FULLROWSELECT);
    }
}

TEST_F(ListViews, UntickingAndTickingAGenre) {
    SelectRows(tunes, {2});  // 'c' stays selected through the removal
    ClickBox(genres, 1);     // untick 'Rock'
    EXPECT_FALSE(RowBoxTicked(genres, 1));
    EXPECT_EQ(state->image.genres.begin()->ticked, 1);
    EXPECT_EQ(std::next(state->image.genres.begin())->ticked, 0);
    // Every row whose genre reads 'Rock' in any letter case is gone.
    EXPECT_EQ(Titles(), (Texts{"c", "d", "e", "f"}));
    EXPECT_EQ(SelectedRows(tunes), (std::vector<int>{0}));
    EXPECT_TRUE(RowBoxTicked(genres, 2));  // 'rock' itself keeps its tick

    ClickBox(genres, 1);  // tick 'Rock' again: its rows and the 'rock' rows come back at the end
    EXPECT_EQ(Titles(), (Texts{"c", "d", "e", "f", "a", "b"}));
    EXPECT_FALSE(RowBoxTicked(tunes, 4));
    EXPECT_EQ(SendMessageA(tunes, LVM_GETITEMCOUNT, 0, 0), 6);
}

TEST_F(ListViews, ArtistRowsAddedTwiceAndRemovedTogether) {
    ClickBox(artists, 1);  // untick Bob: 'b' and 'e' leave
    EXPECT_EQ(Titles(), (Texts{"a", "c", "d", "f"}));
    ClickBox(genres, 2);  // 'rock' off and on brings 'b' back by its genre, and 'a' ('Rock')
    ClickBox(genres, 2);
    EXPECT_EQ(Titles(), (Texts{"c", "d", "f", "a", "b"}));
    ClickBox(artists, 1);  // tick Bob: 'b' a second time, and 'e'
    EXPECT_EQ(Titles(), (Texts{"c", "d", "f", "a", "b", "b", "e"}));
    EXPECT_EQ(CellText(tunes, 6, 6), "Polka");
    ClickBox(artists, 1);
    EXPECT_EQ(Titles(), (Texts{"c", "d", "f", "a"}));
}

// A tune listed twice shows one tick: ticking or unticking either row
// changes both, and the tune is a manual selection once.
TEST_F(ListViews, RowsOfATuneShowOneTick) {
    ClickBox(artists, 1);  // as above: 'b' comes to stand in rows 4 and 5
    ClickBox(genres, 2);
    ClickBox(genres, 2);
    ClickBox(artists, 1);
    ASSERT_EQ(Titles(), (Texts{"c", "d", "f", "a", "b", "b", "e"}));
    ClickBox(tunes, 4);
    EXPECT_TRUE(RowBoxTicked(tunes, 4));
    EXPECT_TRUE(RowBoxTicked(tunes, 5));
    ASSERT_EQ(state->image.manualSelections.size(), 1u);
    EXPECT_EQ(state->image.manualSelections.front()->Title(), "b");
    ClickBox(tunes, 5);
    EXPECT_FALSE(RowBoxTicked(tunes, 4));
    EXPECT_FALSE(RowBoxTicked(tunes, 5));
    EXPECT_TRUE(state->image.manualSelections.empty());

    // Both rows selected: one click ticks the tune once.
    SelectRows(tunes, {4, 5});
    ClickBox(tunes, 5);
    EXPECT_TRUE(RowBoxTicked(tunes, 4));
    EXPECT_EQ(state->image.manualSelections.size(), 1u);
    // Rows added for a ticked tune are unticked, and so is the tune in its
    // earlier rows: the tick the user sees is the one Generate uses.
    SelectRows(tunes, {});
    ClickBox(tunes, 3);  // 'a', then 'Ann' ticked again lists it a second time
    AddArtistRows(state->rows.tunes, state->image, "Ann");
    RowChanges added;
    added.tunes.Touched();
    ShowRowChanges(*state, added);
    ASSERT_EQ(Titles(), (Texts{"c", "d", "f", "a", "b", "b", "e", "a", "c"}));
    for (int row = 0; row < 9; ++row) EXPECT_EQ(RowBoxTicked(tunes, row), row == 4 || row == 5) << row;
}

TEST_F(ListViews, OneClickTicksEverySelectedRow) {
    SelectRows(tunes, {0, 2, 3});
    ClickBox(tunes, 2);
    for (int row : {0, 2, 3}) EXPECT_TRUE(RowBoxTicked(tunes, row)) << row;
    EXPECT_FALSE(RowBoxTicked(tunes, 1));
    EXPECT_EQ(state->panel.propagatingCheck, 0);
    ASSERT_EQ(state->image.manualSelections.size(), 3u);
    for (TuneRecord* t : state->image.manualSelections) EXPECT_EQ(t->selected, 1u);

    // The space bar toggles the focused row; its state goes to the selection.
    LVITEMA focus{};
    focus.state = focus.stateMask = LVIS_FOCUSED;
    SendMessageA(tunes, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&focus));
    SendMessageA(tunes, WM_KEYDOWN, VK_SPACE, 0);
    Pump();
    for (int row : {0, 2, 3}) EXPECT_FALSE(RowBoxTicked(tunes, row)) << row;
    EXPECT_TRUE(state->image.manualSelections.empty());

    // In the genres list the selected genres leave together.
    SelectRows(genres, {3, 4});
    ClickBox(genres, 4);
    EXPECT_FALSE(RowBoxTicked(genres, 3));
    EXPECT_EQ(Titles(), (Texts{"a", "b", "c", "d"}));
}

// A box whose row is not selected changes that row alone, by the mouse or
// by the space bar on the focused row; a selected row's box changes the
// whole selection.
TEST_F(ListViews, ABoxOutsideTheSelectionChangesItsRowAlone) {
    SelectRows(tunes, {0, 1, 2});
    ClickBox(tunes, 4);
    for (int row = 0; row < 6; ++row) EXPECT_EQ(RowBoxTicked(tunes, row), row == 4) << row;
    EXPECT_EQ(state->image.manualSelections.size(), 1u);
    EXPECT_EQ(SelectedRows(tunes), (std::vector<int>{0, 1, 2}));  // the selection stays as it was

    LVITEMA focus{};
    focus.state = focus.stateMask = LVIS_FOCUSED;
    SendMessageA(tunes, LVM_SETITEMSTATE, 5, reinterpret_cast<LPARAM>(&focus));
    SendMessageA(tunes, WM_KEYDOWN, VK_SPACE, 0);
    Pump();
    for (int row = 0; row < 6; ++row) EXPECT_EQ(RowBoxTicked(tunes, row), row == 4 || row == 5) << row;

    ClickBox(tunes, 1);  // one of the selection: all three follow
    for (int row = 0; row < 6; ++row) EXPECT_EQ(RowBoxTicked(tunes, row), row != 3) << row;
    EXPECT_EQ(state->image.manualSelections.size(), 5u);

    // The genres alike: Samba alone leaves, Jazz and Rock stay.
    SelectRows(genres, {0, 1});
    ClickBox(genres, RowOf(genres, 1, "Samba"));
    EXPECT_TRUE(RowBoxTicked(genres, 0));
    EXPECT_TRUE(RowBoxTicked(genres, 1));
    EXPECT_EQ(Titles(), (Texts{"a", "b", "c", "d", "e"}));
}

// Without the focus the selected rows keep a colour of their own, apart from
// both stripes and from the system's button face.
TEST_F(ListViews, TheSelectionStandsApartWithoutTheFocus) {
    SelectRows(tunes, {1, 2});
    SetFocus(genres);
    Pump();
    ASSERT_NE(GetFocus(), tunes);
    RECT client{};
    GetClientRect(tunes, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(tunes, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    auto colourOf = [&](int row) {
        RECT r{};
        r.left = LVIR_BOUNDS;
        SendMessageA(tunes, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&r));
        return GetPixel(dc, client.right - 4, (r.top + r.bottom) / 2);  // the empty end of the last column
    };
    auto distance = [](COLORREF a, COLORREF b) {
        return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
               std::abs(GetBValue(a) - GetBValue(b));
    };
    const COLORREF grey = RGB(224, 224, 224), white = RGB(255, 255, 255);
    EXPECT_EQ(colourOf(0), white);
    EXPECT_EQ(colourOf(3), grey);
    for (int row : {1, 2}) {
        const COLORREF c = colourOf(row);
        for (COLORREF other : {grey, white, GetSysColor(COLOR_BTNFACE)})
            EXPECT_GE(distance(c, other), 60) << "row " << row << " is " << std::hex << c << " beside " << other;
    }
    EXPECT_EQ(colourOf(1), colourOf(2));  // one colour whatever the stripe
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

TEST_F(ListViews, HeaderClicksSortWithArrows) {
    SelectRows(tunes, {2});  // 'c'
    ClickHeader(tunes, 1);
    EXPECT_EQ(Titles(), (Texts{"f", "e", "d", "c", "b", "a"}));
    EXPECT_TRUE(HeaderFormat(tunes, 1) & HDF_SORTUP);
    EXPECT_EQ(SelectedRows(tunes), (std::vector<int>{3}));  // the selection follows its row
    ClickHeader(tunes, 1);
    EXPECT_EQ(Titles(), (Texts{"a", "b", "c", "d", "e", "f"}));
    EXPECT_TRUE(HeaderFormat(tunes, 1) & HDF_SORTDOWN);
    EXPECT_EQ(state->settings.SortColumn, 1);
    EXPECT_EQ(state->settings.SortMode, 2u);

    ClickHeader(tunes, 4);  // years as text, largest first
    EXPECT_EQ(Titles(), (Texts{"c", "a", "b", "d", "e", "f"}));
    EXPECT_FALSE(HeaderFormat(tunes, 1) & (HDF_SORTUP | HDF_SORTDOWN));
    EXPECT_TRUE(HeaderFormat(tunes, 4) & HDF_SORTUP);

    ClickHeader(genres, 2);  // "Count" twice: smallest first under the down arrow
    ClickHeader(genres, 2);
    EXPECT_EQ(Column(genres, 1).back(), "Jazz");
    EXPECT_EQ(state->settings.GenresSortMode, 2u);

    // Rows that ticking adds are sorted into the tunes list's order.
    ClickHeader(tunes, 1);
    ClickHeader(tunes, 1);  // title ascending
    int rock = RowOf(genres, 1, "Rock");
    ClickBox(genres, rock);
    ClickBox(genres, rock);
    EXPECT_EQ(Titles(), (Texts{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(ListViews, AggregateLabelRows) {
    // Fold Polka and Samba into "Aggregate", as aggregation does.
    Settings& s = state->settings;
    s.EnableAggregation = 1;
    LibraryImage& image = state->image;
    image.genres.remove_if([](const IndexEntry& e) { return e.name == "Polka" || e.name == "Samba"; });
    image.aggregateMembers = {{"Polka", 1, 1}, {"Samba", 1, 1}};
    image.genres.push_back({"Aggregate", 2, 1});
    SortGenres(image);
    ShowFilledRows(*state);
    Pump();
    EXPECT_EQ(Column(genres, 1), (Texts{"Jazz", "Aggregate", "Rock", "rock"}));
    EXPECT_EQ(Column(tunes, 6), (Texts{"Rock", "rock", "Jazz", "Jazz", "Aggregate", "Aggregate"}));

    ClickHeader(tunes, 6);
    ClickHeader(tunes, 6);  // ascending: the folded tunes sort as "Aggregate"
    EXPECT_EQ(Column(tunes, 6), (Texts{"Aggregate", "Aggregate", "Jazz", "Jazz", "Rock", "rock"}));

    ClickBox(genres, RowOf(genres, 1, "Aggregate"));
    EXPECT_EQ(Titles(), (Texts{"c", "d", "a", "b"}));
    ClickBox(genres, RowOf(genres, 1, "Aggregate"));
    EXPECT_EQ(Column(tunes, 6), (Texts{"Aggregate", "Aggregate", "Jazz", "Jazz", "Rock", "rock"}));
}

TEST_F(ListViews, ARefillListsTheTunesByTheGenreRuleAgain) {
    ClickBox(genres, 0);  // 'c' and 'd' leave with Jazz...
    ClickBox(artists, 0);
    ClickBox(artists, 0);  // ...and Ann's come back at the end
    EXPECT_EQ(Titles(), (Texts{"b", "e", "f", "a", "c"}));
    state->image.genres.front().ticked = 1;
    FillTunesList(*state);
    Pump();
    EXPECT_EQ(Titles(), (Texts{"a", "b", "c", "d", "e", "f"}));
}

TEST_F(ListViews, ColumnWidthsKeepTheListFilled) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(tunes, LVM_GETHEADER, 0, 0));
    auto beginTrack = [&](int column) {
        NMHEADERW track{};
        track.hdr = {header, 0, static_cast<UINT>(HDN_BEGINTRACKW)};
        track.iItem = column;
        return SendMessageW(tunes, WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&track));
    };
    EXPECT_TRUE(beginTrack(0));
    EXPECT_TRUE(beginTrack(7));
    EXPECT_FALSE(beginTrack(3));

    // Columns narrow enough to leave room, whatever the font: widening one
    // takes its width from the last.
    for (int c = 1; c < 7; ++c) SendMessageA(tunes, LVM_SETCOLUMNWIDTH, c, 60);
    Pump();
    std::vector<int> before = ColumnWidths(tunes);
    ASSERT_EQ(SumOfWidths(tunes), ClientWidth(tunes));
    ASSERT_GT(before[7], 60);
    SendMessageA(tunes, LVM_SETCOLUMNWIDTH, 3, before[3] + 40);  // widen "Album"
    Pump();
    std::vector<int> after = ColumnWidths(tunes);
    EXPECT_EQ(after[7], before[7] - 40);
    EXPECT_EQ(SumOfWidths(tunes), ClientWidth(tunes));
    // Wider than the list: the last column stays visible.
    SendMessageA(tunes, LVM_SETCOLUMNWIDTH, 3, ClientWidth(tunes));
    Pump();
    EXPECT_EQ(ColumnWidths(tunes)[7], 20);

    SetWindowPos(state->mainWindow, nullptr, 0, 0, 1100, 760, SWP_NOMOVE | SWP_NOZORDER);
    Pump();
    for (HWND list : {tunes, genres, artists}) ExpectLastColumnFills(list);
    RECT g{}, a{};
    GetWindowRect(genres, &g);
    GetWindowRect(artists, &a);
    EXPECT_EQ(g.right - g.left, a.right - a.left);
    EXPECT_EQ(a.left - g.right, 5);
}

TEST_F(ListViews, StripesContinueBelowTheRows) {
    RECT client{};
    GetClientRect(genres, &client);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.right, client.bottom);
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageA(genres, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    RECT row{};
    row.left = LVIR_BOUNDS;
    SendMessageA(genres, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    int h = row.bottom - row.top;
    ASSERT_GT(h, 0);
    int x = client.right - 4;  // the empty end of the last column
    const COLORREF grey = RGB(224, 224, 224), white = RGB(255, 255, 255);
    for (int i = 0; i < 8 && row.top + i * h + h / 2 < client.bottom; ++i)
        EXPECT_EQ(GetPixel(dc, x, row.top + i * h + h / 2), (i & 1) ? grey : white) << "row " << i;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// A click on a row's text selects it and gives it the focus, with Ctrl and
// Shift as in any list; only a click on the box, or the space bar, changes
// the tick. The mouse goes to the row's coordinates, so the list's own hit
// testing runs.
TEST_F(ListViews, AClickOnTheTextSelectsAndOnlyTheBoxTicks) {
    auto selected = [](HWND list) { return SelectedRows(list); };
    auto focused = [](HWND list) {
        return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    };
    ClickCell(tunes, 1, 1);  // the title "b"
    EXPECT_EQ(selected(tunes), (std::vector<int>{1}));
    EXPECT_EQ(focused(tunes), 1);
    EXPECT_FALSE(RowBoxTicked(tunes, 1));
    EXPECT_TRUE(state->image.manualSelections.empty());
    ClickCell(tunes, 3, 6, MK_SHIFT);  // Shift reaches from the row clicked last
    EXPECT_EQ(selected(tunes), (std::vector<int>{1, 2, 3}));
    ClickCell(tunes, 5, 2, MK_CONTROL);  // Ctrl adds the artist cell's row
    EXPECT_EQ(selected(tunes), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(focused(tunes), 5);
    for (int row = 0; row < 6; ++row) EXPECT_FALSE(RowBoxTicked(tunes, row)) << row;
    EXPECT_TRUE(state->image.manualSelections.empty());

    // The box itself, and the space bar on the focused row, tick.
    ClickCell(tunes, 0, 1);
    ClickBox(tunes, 0);
    EXPECT_TRUE(RowBoxTicked(tunes, 0));
    EXPECT_EQ(state->image.manualSelections.size(), 1u);
    SendMessageA(tunes, WM_KEYDOWN, VK_SPACE, 0);
    Pump();
    EXPECT_FALSE(RowBoxTicked(tunes, 0));
    EXPECT_TRUE(state->image.manualSelections.empty());

    // Genres and artists alike: the name selects, the tick and the tunes stay.
    int jazz = RowOf(genres, 1, "Jazz");
    ClickCell(genres, jazz, 1);
    EXPECT_EQ(selected(genres), (std::vector<int>{jazz}));
    EXPECT_TRUE(RowBoxTicked(genres, jazz));
    ClickCell(artists, RowOf(artists, 1, "Cid"), 2);
    EXPECT_TRUE(RowBoxTicked(artists, RowOf(artists, 1, "Cid")));
    EXPECT_EQ(Titles(), (Texts{"a", "b", "c", "d", "e", "f"}));
    ClickBox(genres, jazz);
    EXPECT_FALSE(RowBoxTicked(genres, jazz));
    EXPECT_EQ(Titles(), (Texts{"a", "b", "e", "f"}));
}

// A double-click on a tune's text opens its audio information, and leaves
// its tick as it was.
TEST_F(ListViews, ADoubleClickOnATuneOpensItsAudioInformation) {
    bool opened = false;
    {
        DialogDriver driver("Audio Information - c", {[&](HWND dialog) {
                                opened = true;
                                ClickDialogButton(dialog, IDOK);
                            }});
        ClickCell(tunes, 2, 1, 0, true);
        for (int i = 0; i < 40 && !driver.Finished(); ++i) Pump();
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(RowBoxTicked(tunes, 2));
    EXPECT_TRUE(state->image.manualSelections.empty());
}

}  // namespace
}  // namespace testing_support
