// The lists' menus and commands on the real panel: greyed items in each
// state, deleting titles with the Delete key, the double-click rule, and the
// audio information dialog showing the report of a real file.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <algorithm>
#include <functional>

#include "audio_info_resource.h"
#include "readers/audio_report.h"
#include "resource.h"
#include "shell_fixture.h"
#include "test_support.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_commands.h"
#include "ui/win32/list_views.h"

namespace testing_support {
namespace {

using Texts = std::vector<std::string>;

// Genres by count: Rock 2, Jazz 2, Polka. Artists: Ann 2, Bob 2, Cid.
const std::vector<SampleTune> kLibrary = {
    {"a", "Ann", "Rock", nullptr}, {"b", "Bob", "Rock", nullptr}, {"c", "Ann", "Jazz", nullptr},
    {"d", "Bob", "Jazz", nullptr}, {"e", "Cid", "Polka", nullptr},
};

// A menu as text: "-" for a separator, "(text)" for a greyed item.
Texts Shown(HMENU menu) {
    // The menu is read and then destroyed, so each call needs a newly built one and the caller
    // must not use the handle again.
    Texts shown;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        UINT flags = GetMenuState(menu, i, MF_BYPOSITION);
        if (flags & MF_SEPARATOR) {
            shown.push_back("-");
            continue;
        }
        char text[128] = {};
        GetMenuStringA(menu, i, text, sizeof text, MF_BYPOSITION);
        std::string plain;  // without the '&' of the underlined letter
        for (const char* c = text; *c; ++c)
            if (*c != '&') plain += *c;
        shown.push_back((flags & MF_GRAYED) ? "(" + plain + ")" : plain);
    }
    DestroyMenu(menu);
    return shown;
}

// What the audio information dialog showed while a timer drove it.
struct DialogSeen {
    // Stays false when no dialog came up, which is what the tests for refused double-clicks look
    // at.
    bool opened = false;
    std::string caption;
    Texts lines;
    int extent = 0;
    int listWidth = 0;
    // 0 until the dialog is found, 1 once it has been read, 2 once OK has been pressed.
    int step = 0;
};
// A timer callback gets no pointer of the caller's, so the result is reached through this global.
// It is set only while WithDialogDriver runs.
DialogSeen* seen = nullptr;

BOOL CALLBACK FindReportDialog(HWND window, LPARAM found) {
    // The dialog is known by its list box, not by its caption, as the caption is itself under
    // test. Returning FALSE ends the enumeration.
    if (IsWindowVisible(window) && GetDlgItem(window, IDC_REPORT_LIST)) {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

// Reads the dialog, then presses OK.
void CALLBACK DriveDialog(HWND, UINT, UINT_PTR timer, DWORD) {
    // Runs from whichever loop dispatches the timer's messages, so also from a dialog's own loop
    // while the call that opened it has not yet returned.
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), FindReportDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog || !seen) return;
    HWND list = GetDlgItem(dialog, IDC_REPORT_LIST);
    // One step for each tick that finds the dialog. The count goes up before the work, so a tick
    // that came in during it would not repeat the same step.
    switch (seen->step++) {
        case 0: {
            seen->opened = true;
            // Room for the longest caption used here: 20 characters of prefix and a title of at
            // most 301.
            char caption[512] = {};
            GetWindowTextA(dialog, caption, sizeof caption);
            seen->caption = caption;
            int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
            for (int i = 0; i < count; ++i) {
                std::string line(static_cast<std::size_t>(SendMessageA(list, LB_GETTEXTLEN, i, 0)), '\0');
                std::vector<char> buffer(line.size() + 1);
                SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer.data()));
                seen->lines.emplace_back(buffer.data());
            }
            seen->extent = static_cast<int>(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0));
            RECT client{};
            GetClientRect(list, &client);
            seen->listWidth = client.right;
            break;
        }
        case 1:
            SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
            KillTimer(nullptr, timer);
            break;
    }
}

class ListCommands : public ShellTest {
protected:
    void SetUp() override {
        CreateShell(kLibrary);
        tunes = TunesList(*state);
        genres = GenresList(*state);
        artists = ArtistsList(*state);
    }
    // The key goes straight to the list's window procedure; Pump then runs whatever it posted.
    void PressDelete() {
        SetFocus(tunes);
        SendMessageA(tunes, WM_KEYDOWN, VK_DELETE, 0);
        Pump();
    }
    void DoubleClickTunes() {
        // Builds the notification a list view sends its parent. It names row 0 each time, so the
        // tests vary the selection to tell which rows count.
        NMITEMACTIVATE click{};
        click.hdr.hwndFrom = tunes;
        click.hdr.idFrom = IDC_TUNES_LIST;
        click.hdr.code = NM_DBLCLK;
        click.iItem = 0;
        SendMessageA(Panel(), WM_NOTIFY, IDC_TUNES_LIST, reinterpret_cast<LPARAM>(&click));
    }
    // Runs `act` with a timer that reads and closes the report dialog.
    DialogSeen WithDialogDriver(const std::function<void()>& act) {
        // `seen` points at this local, so it must be cleared and the timer stopped before the
        // function returns.
        DialogSeen result;
        seen = &result;
        UINT_PTR timer = SetTimer(nullptr, 0, 50, DriveDialog);
        act();
        Pump();
        // Waits for the second step only if the dialog was found, and gives up after 40 rounds; a
        // double-click that opens nothing costs no further waiting.
        for (int i = 0; i < 40 && result.opened && result.step < 2; ++i) Pump();
        KillTimer(nullptr, timer);
        seen = nullptr;
        return result;
    }
    std::vector<std::string> Names(const IndexList& list) const {
        std::vector<std::string> names;
        for (const IndexEntry& e : list) names.push_back(e.name + ":" + std::to_string(e.count));
        return names;
    }
    HWND tunes = nullptr, genres = nullptr, artists = nullptr;
};

TEST_F(ListCommands, TunesMenuFollowsTheSelection) {
    EXPECT_EQ(Shown(BuildListMenu(*state, tunes)),
              (Texts{"(Play Selected Songs)", "(View Manually Selected Songs)", "(Audio File Information)", "-",
                     "(Check selected title(s))", "(Uncheck selected title(s))", "-", "Select all",
                     "(Delete selected title(s) from Image)"}));
    SelectRows(tunes, {1});
    ClickBox(tunes, 1);  // a manual selection
    EXPECT_EQ(Shown(BuildListMenu(*state, tunes)),
              (Texts{"Play Selected Songs", "View Manually Selected Songs", "Audio File Information", "-",
                     "Check selected title(s)", "Uncheck selected title(s)", "-", "Select all",
                     "Delete selected title(s) from Image"}));
    // The file information is for one tune, so two selected rows grey the entry at index 2.
    SelectRows(tunes, {1, 2});
    EXPECT_EQ(Shown(BuildListMenu(*state, tunes))[2], "(Audio File Information)");

    // A worker handle in the state is what marks an update as running; it greys every entry of the
    // three lists and the panel, Select all included.
    StandInWorker worker;
    state->workerThread = worker.Handle();
    for (HWND list : {tunes, genres, artists})
        for (const std::string& item : Shown(BuildListMenu(*state, list)))
            EXPECT_TRUE(item == "-" || item.front() == '(') << item;
    for (const std::string& item : Shown(BuildPanelMenu(*state))) EXPECT_TRUE(item == "-" || item.front() == '(') << item;
    worker.Finish();
    state->workerThread = nullptr;
}

TEST_F(ListCommands, GenresArtistsAndPanelMenus) {
    EXPECT_EQ(Shown(BuildListMenu(*state, genres)),
              (Texts{"(Check selected genre(s))", "(Uncheck selected genre(s))", "-", "Select all"}));
    // Aggregation puts an entry and a separator on top of the genres menu; the artists menu below
    // stays as it is.
    state->settings.EnableAggregation = 1;
    SelectRows(genres, {0});
    EXPECT_EQ(Shown(BuildListMenu(*state, genres)),
              (Texts{"View Genre in Aggregate", "-", "Check selected genre(s)", "Uncheck selected genre(s)", "-",
                     "Select all"}));
    EXPECT_EQ(Shown(BuildListMenu(*state, artists)),
              (Texts{"(Check selected artists(s))", "(Uncheck selected artists(s))", "-", "Select all"}));

    ScratchDir dir;
    state->settings.PlaylistDirectory = dir.Path();
    // The entry follows the file, not the setting: it stays grey until playlist.m3u exists in the
    // directory.
    EXPECT_EQ(Shown(BuildPanelMenu(*state)), (Texts{"(View playlist)", "-", "Select all"}));
    WriteFileBytes(dir.File("playlist.m3u"), "#EXTM3U\r\n");
    EXPECT_EQ(Shown(BuildPanelMenu(*state)), (Texts{"View playlist", "-", "Select all"}));
    {
        // Held open by another program without sharing its writing: not openable.
        HANDLE held = CreateFileA(dir.File("playlist.m3u").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        EXPECT_EQ(Shown(BuildPanelMenu(*state))[0], "(View playlist)");
        // Closed before `dir` goes out of scope, since Windows doesn't delete a file that is held
        // without delete sharing.
        CloseHandle(held);
    }
}

TEST_F(ListCommands, CheckUncheckAndSelectAll) {
    // The check and uncheck commands act on the selected rows, so all three genres are selected
    // first.
    ListCommand(*state, IDM_SELECT_ALL_GENRES);  // select every genre
    EXPECT_EQ(SendMessageA(genres, LVM_GETSELECTEDCOUNT, 0, 0), 3);
    ListCommand(*state, IDM_UNCHECK_GENRES);  // untick them: every tune row goes
    Pump();
    EXPECT_EQ(RowCount(tunes), 0);
    for (const IndexEntry& g : state->image.genres) EXPECT_EQ(g.ticked, 0) << g.name;
    ListCommand(*state, IDM_CHECK_GENRES);
    Pump();
    EXPECT_EQ(RowCount(tunes), 5);

    ListCommand(*state, IDM_SELECT_ALL_TUNES);
    ListCommand(*state, IDM_CHECK_TUNES);
    Pump();
    // Ticking a title makes it a manual selection, so five rows give five; unticking takes all of
    // them away again.
    EXPECT_EQ(state->image.manualSelections.size(), 5u);
    ListCommand(*state, IDM_UNCHECK_TUNES);
    Pump();
    EXPECT_TRUE(state->image.manualSelections.empty());
}

TEST_F(ListCommands, DeletingEveryRowEmptiesTheImage) {
    ListCommand(*state, IDM_SELECT_ALL_TUNES);
    PressDelete();
    EXPECT_TRUE(state->image.tunes.empty());
    EXPECT_TRUE(state->image.genres.empty());
    EXPECT_TRUE(state->image.artists.empty());
    for (HWND list : {tunes, genres, artists}) {
        EXPECT_EQ(RowCount(list), 0);
        EXPECT_EQ(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0), 0);
    }
    EXPECT_EQ(StatusText(1), "Total Tunes Found: 0");
    EXPECT_EQ(StatusText(2), "Total Genres Found: 0 ");
    EXPECT_EQ(StatusText(3), "Total Artists Found: 0 ");
    EXPECT_FALSE(IsWindowEnabled(Item(IDC_GENERATE)));

    PressDelete();  // an empty list: nothing happens
    EXPECT_TRUE(state->image.tunes.empty());
}

TEST_F(ListCommands, DeleteKeepsTheTunesOfAnUntickedGenre) {
    ClickBox(genres, RowOf(genres, 1, "Jazz"));
    ASSERT_EQ(Column(tunes, 1), (Texts{"a", "b", "e"}));
    // Select all reaches only the listed rows a, b and e, so c and d survive the deletion.
    ListCommand(*state, IDM_SELECT_ALL_TUNES);
    PressDelete();
    EXPECT_EQ(RowCount(tunes), 0);
    ASSERT_EQ(state->image.tunes.size(), 2u);
    EXPECT_EQ(*state->image.tunes.front().Title(), "c");
    EXPECT_EQ(Names(state->image.genres), (Texts{"Jazz:2"}));
    EXPECT_EQ(state->image.genres.front().ticked, 0);
    EXPECT_EQ(Column(genres, 1), (Texts{"Jazz"}));
    // Ann keeps c and Bob keeps d, so both fall from 2 to 1; Cid had just e and disappears.
    EXPECT_EQ(Names(state->image.artists), (Texts{"Ann:1", "Bob:1"}));
    EXPECT_EQ(Column(artists, 1), (Texts{"Ann", "Bob"}));
    EXPECT_EQ(StatusText(1), "Total Tunes Found: 2");

    StandInWorker worker;  // while an update runs the key does nothing
    state->workerThread = worker.Handle();
    // Row 0 is Jazz, the one genre left; its two tunes must still be in the image after the key.
    ClickBox(genres, 0);
    ListCommand(*state, IDM_SELECT_ALL_TUNES);
    PressDelete();
    EXPECT_EQ(state->image.tunes.size(), 2u);
    worker.Finish();
    state->workerThread = nullptr;
}

TEST_F(ListCommands, ATuneListedTwiceLosesBothRows) {
    // e leaves with its genre and comes back by its genre and by its artist.
    ClickBox(genres, RowOf(genres, 1, "Polka"));
    // Both are unticked before either is ticked again: Polka's tick then lists e once and Cid's
    // tick lists it a second time.
    ClickBox(artists, RowOf(artists, 1, "Cid"));
    ClickBox(genres, RowOf(genres, 1, "Polka"));
    ClickBox(artists, RowOf(artists, 1, "Cid"));
    Texts titles = Column(tunes, 1);
    ASSERT_EQ(std::count(titles.begin(), titles.end(), "e"), 2);
    // Just one of the two rows is selected, yet both must go, as they stand for the same tune.
    SelectRows(tunes, {RowOf(tunes, 1, "e")});
    PressDelete();
    titles = Column(tunes, 1);
    EXPECT_EQ(std::count(titles.begin(), titles.end(), "e"), 0);
    EXPECT_EQ(titles, (Texts{"a", "b", "c", "d"}));
    EXPECT_EQ(state->image.tunes.size(), 4u);
    // Polka and Cid went with their last tune.
    EXPECT_EQ(Column(genres, 1), (Texts{"Rock", "Jazz"}));
    EXPECT_EQ(Column(artists, 1), (Texts{"Ann", "Bob"}));
}

TEST_F(ListCommands, DoubleClickShowsTheReportOfOneSelectedRow) {
    TuneRecord& tune = state->image.tunes.front();  // "a", row 0
    tune.path = TestDataDir() + "\\report\\mp3_flags.mp3";
    tune.size = static_cast<std::uint32_t>(ReadFileBytes(tune.path).size());
    TagMap tags = {{kTagTitle, "a" + std::string(300, 'w')}};  // wider than the list box
    for (const auto& [key, value] : tune.tags) FileTag(tags, key, value);
    tune.tags = tags;
    // The record was changed in place, so row 0 must still point at it for the double-click to
    // reach the new path.
    ASSERT_EQ(state->rows.tunes[0].tune, &tune);

    SelectRows(tunes, {0, 1});
    EXPECT_FALSE(WithDialogDriver([&] { DoubleClickTunes(); }).opened);
    SelectRows(tunes, {0});
    {
        StandInWorker worker;
        state->workerThread = worker.Handle();
        EXPECT_FALSE(WithDialogDriver([&] { DoubleClickTunes(); }).opened);
        worker.Finish();
        // Without this the last double-click would find an update running and be refused too.
        state->workerThread = nullptr;
    }

    DialogSeen shown = WithDialogDriver([&] { DoubleClickTunes(); });
    ASSERT_TRUE(shown.opened);
    EXPECT_EQ(shown.step, 2);
    EXPECT_EQ(shown.caption, "Audio Information - " + *tune.Title());
    // The dialog is compared with the report made from the same record, so this tests the showing,
    // not the contents.
    EXPECT_EQ(shown.lines, AudioReportLines(tune));
    ASSERT_GT(shown.lines.size(), 25u);
    EXPECT_EQ(shown.lines[20], "MPEG Specific Info:");
    // The long title must leave the list wider inside than its client area, so that it can scroll
    // sideways.
    EXPECT_GT(shown.extent, shown.listWidth);
}

}  // namespace
}  // namespace testing_support
