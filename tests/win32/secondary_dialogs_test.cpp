// The About dialog, "Genre(s) in Aggregate" and "Manually Selected Songs",
// shown for real and driven from inside their modal loops; Escape and the
// close box close them, as they close the audio information and the update
// notice.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>

#include "dialog_driver.h"
#include "library/aggregation.h"
#include "resource.h"
#include "shell_fixture.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "ui/win32/version_check.h"
#include "views/image_edits_shown.h"

namespace testing_support {
namespace {

// Rock has three tunes, Ska two, Jazz and Blues one each. The aggregate tests fold the three
// smaller genres and leave Rock out.
const std::vector<SampleTune> kLibrary = {
    {"a", "Ann", "Rock", nullptr}, {"b", "Ann", "Rock", nullptr}, {"c", "Bob", "Rock", nullptr},
    {"d", "Bob", "Ska", nullptr},  {"e", "Cy", "Ska", nullptr},   {"f", "Cy", "Jazz", nullptr},
    {"g", "Cy", "Blues", nullptr},
};

// The text is cut at 511 characters, the buffer less its terminator.
std::string Text(HWND dialog, int id) {
    char text[512] = {};
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Returns the lines in the order the list box shows them, so callers can check sorting as well as
// content. LB_GETTEXT is given no buffer size: a line must fit in 299 characters.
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

using SecondaryDialogs = ShellTest;

TEST_F(SecondaryDialogs, AboutShowsTheVersion) {
    CreateShell();
    std::string version, home, mail;
    bool picture = false, white = false, hand = false;
    // Runs while the dialog is open and copies what it finds into the locals above, because the
    // controls are gone by the time the expectations are checked.
    auto look = [&](HWND about) {
        version = Text(about, IDC_ABOUT_VERSION);
        home = Text(about, IDC_ABOUT_HOME);
        mail = Text(about, IDC_ABOUT_MAIL);
        picture = SendDlgItemMessageA(about, IDC_ABOUT_PICTURE, STM_GETIMAGE, IMAGE_BITMAP, 0) != 0;
        HDC dc = GetDC(about);
        // Asks the dialog for its background brush by sending the message Windows sends before
        // painting; the brush's colour is then read back from the GDI object.
        auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(about, WM_CTLCOLORDLG, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(about)));
        ReleaseDC(about, dc);
        LOGBRUSH colour{};
        white = brush && GetObjectA(brush, sizeof colour, &colour) && colour.lbColor == RGB(255, 255, 255);
        // The picture's top edge counts as inside it.
        RECT r{};
        GetWindowRect(GetDlgItem(about, IDC_ABOUT_PICTURE), &r);
        // The rectangle comes in screen coordinates, while the mouse message below carries client
        // coordinates. A RECT is converted as two points.
        MapWindowPoints(nullptr, about, reinterpret_cast<POINT*>(&r), 2);
        SendMessageA(about, WM_MOUSEMOVE, 0, MAKELPARAM((r.left + r.right) / 2, r.top));
        // LoadCursorA hands out one shared handle for each system cursor, so comparing handles is
        // enough to tell which one is set.
        hand = GetCursor() == LoadCursorA(nullptr, MAKEINTRESOURCEA(32649));
        ClickDialogButton(about, IDOK);
    };
    {
        // The driver has to exist before the dialog is shown, since the call below returns only
        // once the dialog has closed.
        DialogDriver driver("About Corvinel...", {look});
        ShowAboutDialog(*state);
        EXPECT_TRUE(driver.Finished());
    }
    EXPECT_EQ(version, std::string("Version ") + CORVINEL_VERSION);
    EXPECT_EQ(home, CORVINEL_HOME_PAGE);
    EXPECT_EQ(mail, CORVINEL_SUPPORT_MAIL);
    EXPECT_TRUE(picture);
    EXPECT_TRUE(white);
    EXPECT_TRUE(hand);
}

TEST_F(SecondaryDialogs, AggregateDialogListsTheMembersSorted) {
    CreateShell(kLibrary);
    // The folding changes the image and the rows and notes what it touched in folded;
    // ShowRowChanges then brings the window up to date, before the dialog is opened.
    RowChanges folded;
    AggregationEffects(state->image, state->rows, state->settings, folded).aggregateGenres(1, 2, "Aggregate");
    ShowRowChanges(*state, folded);
    std::vector<std::string> lines;
    auto look = [&](HWND dialog) {
        lines = Lines(GetDlgItem(dialog, IDC_AGGREGATE_LIST));
        ClickDialogButton(dialog, IDOK);
    };
    {
        DialogDriver driver("Genres in 'Aggregate'", {look});
        ShowAggregateDialog(*state, Panel());
        EXPECT_TRUE(driver.Finished());
    }
    // In the library these genres first appear as Ska, Jazz, Blues, so this order shows that the
    // dialog sorts its lines.
    EXPECT_EQ(lines, (std::vector<std::string>{"Blues", "Jazz", "Ska"}));
}

TEST_F(SecondaryDialogs, DeleteInManualSelectionsUnticksTheTunes) {
    CreateShell(kLibrary);
    HWND tunes = TunesList(*state);
    SelectRows(tunes, {});
    // Column 1 holds the titles; the row is looked up anew for each click.
    for (const char* title : {"a", "b", "c"}) ClickBox(tunes, RowOf(tunes, 1, title));
    ASSERT_EQ(state->image.manualSelections.size(), 3u);
    // Rows highlighted in the tunes list take no part in the dialog's unticking.
    SelectRows(tunes, {0, 1, 2, 3});

    std::vector<std::string> before, after;
    auto deleteTwo = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_SELECTIONS_LIST);
        before = Lines(list);
        SendMessageA(list, LB_SETSEL, TRUE, 0);
        SendMessageA(list, LB_SETSEL, TRUE, 1);
        // Sent rather than posted: the key has been handled by the time the list is read again on
        // the next line.
        SendMessageA(list, WM_KEYDOWN, VK_DELETE, 0);
        after = Lines(list);
        ClickDialogButton(dialog, IDOK);
    };
    {
        DialogDriver driver("Manually Selected Songs", {deleteTwo});
        ShowManualSelectionsDialog(*state, Panel());
        EXPECT_TRUE(driver.Finished());
    }
    Pump();
    EXPECT_EQ(before, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(after, (std::vector<std::string>{"c"}));
    EXPECT_FALSE(RowBoxTicked(tunes, RowOf(tunes, 1, "a")));
    EXPECT_FALSE(RowBoxTicked(tunes, RowOf(tunes, 1, "b")));
    EXPECT_TRUE(RowBoxTicked(tunes, RowOf(tunes, 1, "c")));
    ASSERT_EQ(state->image.manualSelections.size(), 1u);
    EXPECT_EQ(state->image.manualSelections.front()->Title(), "c");
    // The flag in each tune record must agree with the list of selections: only 'c' is still
    // selected.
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
    // Row 2 is the first 'c' and row 7 its second row. One click ticks both, which the next line
    // makes sure of before the dialog is tried.
    ClickBox(tunes, 2);
    ASSERT_TRUE(RowBoxTicked(tunes, 7));

    auto deleteLine = [&](HWND dialog) {
        HWND list = GetDlgItem(dialog, IDC_SELECTIONS_LIST);
        // A single line is deleted, yet both rows have to lose their tick and the selections have
        // to end up empty.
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

// Escape, pressed in whichever control has the focus so that the dialog's own
// keyboard handling sees it, and the close box each close the five dialogs;
// the update notice takes either for No. A dialog that stays open is closed
// with its default button on the next tick.
TEST_F(SecondaryDialogs, EscapeAndTheCloseBoxCloseTheDialogs) {
    CreateShell(kLibrary);
    RowChanges folded;
    AggregationEffects(state->image, state->rows, state->settings, folded).aggregateGenres(1, 2, "Aggregate");
    ShowRowChanges(*state, folded);
    // The first tune is titled 'a', which is where the caption "Audio Information - a" below comes
    // from.
    const TuneRecord& tune = state->image.tunes.front();
    // One dialog to try. The dialogs without an answer are wrapped to return 0, so that all five
    // can be called alike; only the update notice's answer is checked.
    struct Case {
        const char* caption;
        std::function<INT_PTR()> show;
        int fallback;  // the button that closes it when the key did not
    };
    const Case cases[] = {
        {"About Corvinel...", [&] { ShowAboutDialog(*state); return INT_PTR{0}; }, IDOK},
        {"Genres in 'Aggregate'", [&] { ShowAggregateDialog(*state, Panel()); return INT_PTR{0}; }, IDOK},
        {"Manually Selected Songs", [&] { ShowManualSelectionsDialog(*state, Panel()); return INT_PTR{0}; }, IDOK},
        {"Audio Information - a", [&] { ShowAudioInfoDialog(*state, Panel(), tune); return INT_PTR{0}; }, IDOK},
        {"Corvinel Update Notice", [&] { return INT_PTR{ShowUpdateNotice(state->mainWindow)}; }, IDYES},
    };
    for (const Case& c : cases) {
        // Each dialog is opened twice, first for Escape and then for the close box, which makes
        // ten runs.
        for (bool closeBox : {false, true}) {
            SCOPED_TRACE(std::string(c.caption) + (closeBox ? ", close box" : ", Escape"));
            bool hasCloseBox = false, stayedOpen = false;
            auto press = [&](HWND dialog) {
                // WS_SYSMENU is the style that gives a caption its close box; without it the
                // posted SC_CLOSE would stand for something a user could not click.
                hasCloseBox = (GetWindowLongA(dialog, GWL_STYLE) & WS_SYSMENU) != 0;
                if (closeBox) {
                    // Posted, so that this step returns first and the dialog's own modal loop
                    // picks the message up, as it does with a real click.
                    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
                } else {
                    HWND focus = GetFocus();
                    PostMessageA(focus ? focus : dialog, WM_KEYDOWN, VK_ESCAPE, 0);
                }
            };
            // Reached only when the dialog outlived the press. It closes the dialog so that the
            // test can go on, and leaves the failure to the check on stayedOpen.
            auto fallback = [&](HWND dialog) {
                stayedOpen = true;
                ClickDialogButton(dialog, c.fallback);
            };
            INT_PTR answer = 0;
            {
                DialogDriver driver(c.caption, {press, fallback});
                answer = c.show();
            }
            EXPECT_TRUE(hasCloseBox);
            EXPECT_FALSE(stayedOpen);
            // IDYES as the fallback marks the update notice. Had the fallback closed it, the
            // answer would be IDYES, so IDNO can be told apart from a forced close.
            if (c.fallback == IDYES) {
                EXPECT_EQ(answer, IDNO);
            }
        }
    }
}

}  // namespace
}  // namespace testing_support
