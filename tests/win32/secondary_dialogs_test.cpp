// The About dialog, "Genre(s) in Aggregate" and "Manually Selected Songs",
// shown for real and driven from inside their modal loops. In each, Escape
// and the close box must leave the dialog open; only OK closes it.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include "dialog_driver.h"
#include "library/aggregation.h"
#include "resource.h"
#include "shell_fixture.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "views/image_edits_shown.h"

namespace testing_support {
namespace {

const std::vector<SampleTune> kLibrary = {
    {"a", "Ann", "Rock", nullptr}, {"b", "Ann", "Rock", nullptr}, {"c", "Bob", "Rock", nullptr},
    {"d", "Bob", "Ska", nullptr},  {"e", "Cy", "Ska", nullptr},   {"f", "Cy", "Jazz", nullptr},
    {"g", "Cy", "Blues", nullptr},
};

std::string Text(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

std::vector<std::string> Lines(HWND list) {
    std::vector<std::string> lines;
    int count = static_cast<int>(SendMessageA(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        char text[300] = {};
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

// Escape, the close box and WM_CLOSE, all of which must be ignored.
void TryToCancel(HWND dialog) {
    PostMessageA(dialog, WM_KEYDOWN, VK_ESCAPE, 0);
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
    PostMessageA(dialog, WM_CLOSE, 0, 0);
}

using SecondaryDialogs = ShellTest;

TEST_F(SecondaryDialogs, AboutShowsTheVersionAndOnlyOkClosesIt) {
    CreateShell();
    std::string version, home, mail;
    bool picture = false, survived = false, white = false, hand = false;
    auto look = [&](HWND about) {
        version = Text(about, IDC_ABOUT_VERSION);
        home = Text(about, IDC_ABOUT_HOME);
        mail = Text(about, IDC_ABOUT_MAIL);
        picture = SendDlgItemMessageA(about, IDC_ABOUT_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
        HDC dc = GetDC(about);
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(about, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(about)));
        ReleaseDC(about, dc);
        LOGBRUSH colour{};
        white = brush && GetObjectA(brush, sizeof colour, &colour) && colour.lbColor == RGB(255, 255, 255);
        // The picture's top edge counts as inside it.
        RECT r{};
        GetWindowRect(GetDlgItem(about, IDC_ABOUT_PICTURE), &r);
        MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&r), 2);
        SendMessageA(about, WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, r.top));
        hand = GetCursor() == LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
        TryToCancel(about);
    };
    auto close = [&](HWND about) {
        survived = IsWindowVisible(about) != FALSE;
        ClickDialogButton(about, IDOK);
    };
    {
        DialogDriver driver("About Corvinel...", {look, close});
        ShowAboutDialog(*state);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(version, std::string("Version ") + CORVINEL_VERSION);
    EXPECT_EQ(home, CORVINEL_HOME_PAGE);
    EXPECT_EQ(mail, CORVINEL_SUPPORT_MAIL);
    EXPECT_TRUE(picture);
    EXPECT_TRUE(white);
    EXPECT_TRUE(hand);
    EXPECT_TRUE(survived);
}

TEST_F(SecondaryDialogs, AggregateDialogListsTheMembersSorted) {
    CreateShell(kLibrary);
    RowChanges folded;
    AggregationEffects(state->image, state->rows, state->settings, folded).aggregateGenres(1, 2, "Aggregate");
    ShowRowChanges(*state, folded);
    std::vector<std::string> lines;
    bool survived = false;
    auto look = [&](HWND dialog) {
        lines = Lines(GetDlgItem(dialog, IDC_AGGREGATE_LIST));
        TryToCancel(dialog);
    };
    auto close = [&](HWND dialog) {
        survived = IsWindowVisible(dialog) != FALSE;
        ClickDialogButton(dialog, IDOK);
    };
    {
        DialogDriver driver("Genres in 'Aggregate'", {look, close});
        ShowAggregateDialog(*state, Panel());
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(lines, (std::vector<std::string>{"Blues", "Jazz", "Ska"}));
    EXPECT_TRUE(survived);
}

TEST_F(SecondaryDialogs, DeleteInManualSelectionsUnticksTheTunes) {
    CreateShell(kLibrary);
    HWND tunes = TunesList(*state);
    SelectRows(tunes, {});
    for (const char* title : {"a", "b", "c"}) ClickBox(tunes, RowOf(tunes, 1, title));
    ASSERT_EQ(state->image.manualSelections.size(), 3u);
    // Rows highlighted in the tunes list take no part in the dialog's unticking.
    SelectRows(tunes, {0, 1, 2, 3});

    std::vector<std::string> before, after;
    bool survived = false;
    auto deleteTwo = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_SELECTIONS_LIST);
        before = Lines(list);
        SendMessageA(list, LB_SETSEL, TRUE, 0);
        SendMessageA(list, LB_SETSEL, TRUE, 1);
        SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
        after = Lines(list);
        TryToCancel(dialog);
    };
    auto close = [&](HWND dialog) {
        survived = IsWindowVisible(dialog) != FALSE;
        ClickDialogButton(dialog, IDOK);
    };
    {
        DialogDriver driver("Manually Selected Songs", {deleteTwo, close});
        ShowManualSelectionsDialog(*state, Panel());
        EXPECT_TRUE(driver.Finished());
    }
    Pump();
    EXPECT_EQ(before, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(after, (std::vector<std::string>{"c"}));
    EXPECT_TRUE(survived);
    EXPECT_FALSE(RowBoxTicked(tunes, RowOf(tunes, 1, "a")));
    EXPECT_FALSE(RowBoxTicked(tunes, RowOf(tunes, 1, "b")));
    EXPECT_TRUE(RowBoxTicked(tunes, RowOf(tunes, 1, "c")));
    ASSERT_EQ(state->image.manualSelections.size(), 1u);
    EXPECT_EQ(state->image.manualSelections.front()->Title(), "c");
    for (const TuneRecord& t : state->image.tunes) EXPECT_EQ(t.selected != 0, t.Title() == "c") << *t.Title();
}

// A tune listed twice is unticked in both rows by the Delete key.
TEST_F(SecondaryDialogs, DeleteInManualSelectionsUnticksEveryRowOfTheTune) {
    CreateShell(kLibrary);
    HWND tunes = TunesList(*state);
    AddArtistRows(state->rows.tunes, state->image, "Bob");  // 'c' and 'd' a second time
    RowChanges added;
    added.tunes.Touched();
    ShowRowChanges(*state, added);
    ASSERT_EQ(Column(tunes, 1), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "c", "d"}));
    SelectRows(tunes, {});
    ClickBox(tunes, 2);
    ASSERT_TRUE(RowBoxTicked(tunes, 7));

    auto deleteLine = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_SELECTIONS_LIST);
        SendMessageA(list, LB_SETSEL, TRUE, 0);
        SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
        ClickDialogButton(dialog, IDOK);
    };
    {
        DialogDriver driver("Manually Selected Songs", {deleteLine});
        ShowManualSelectionsDialog(*state, Panel());
        EXPECT_TRUE(driver.Finished());
    }
    Pump();
    EXPECT_FALSE(RowBoxTicked(tunes, 2));
    EXPECT_FALSE(RowBoxTicked(tunes, 7));
    EXPECT_TRUE(state->image.manualSelections.empty());
}

}  // namespace
}  // namespace testing_support
