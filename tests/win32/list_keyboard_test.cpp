// The keyboard in the three lists, pressed through the program's own message
// loop: Enter opens a tune's audio information, Shift+F10 and the menu key
// open the list's menu at the focused row, Ctrl+A selects every row, typing
// moves to the row that begins with the letters typed. And the last column
// fills the list again when the vertical scroll bar comes or goes.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

#include "dialog_driver.h"
#include "resource.h"
#include "shell_fixture.h"
#include "ui/win32/list_views.h"

namespace testing_support {
namespace {

using Rows = std::vector<int>;

// Titles by their first letters; genres Rock 2, Jazz 2, Polka.
const std::vector<SampleTune> kLibrary = {
    {"Alpha", "Ann", "Rock", nullptr},  {"beta", "Bob", "Rock", nullptr},     {"Bravo", "Cid", "Jazz", nullptr},
    {"alpine", "Dee", "Jazz", nullptr}, {"Charlie", "Eve", "Polka", nullptr},
};

class ListKeyboard : public ShellTest {
protected:
    void SetUp() override {
        CreateShell(kLibrary);
        tunes = TunesList(*state);
        genres = GenresList(*state);
        artists = ArtistsList(*state);
    }
    // A key pressed and let go on the control with the focus, `held` (VK_SHIFT,
    // VK_CONTROL) down meanwhile as the keyboard's state shows it.
    void Press(UINT vk, std::vector<UINT> held = {}, bool system = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        for (UINT key : held) keys[key] = 0x80;
        SetKeyboardState(keys);
        HWND focus = GetFocus();
        const LPARAM data = MAKELPARAM(1, MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
        PostMessageA(focus, system ? WM_SYSKEYDOWN : WM_KEYDOWN, vk, data);
        PostMessageA(focus, system ? WM_SYSKEYUP : WM_KEYUP, vk, data | (static_cast<LPARAM>(KF_UP | KF_REPEAT) << 16));
        Pump();
        for (UINT key : held) keys[key] = 0;
        SetKeyboardState(keys);
    }
    // Letters typed one after the other, quickly enough to make one search.
    void Type(const std::string& letters) {
        for (char c : letters) PostMessageA(GetFocus(), WM_CHAR, static_cast<unsigned char>(c), 1);
        Pump();
    }
    int Focused(HWND list) const {
        return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
    }
    HWND tunes = nullptr, genres = nullptr, artists = nullptr;
};

TEST_F(ListKeyboard, EnterOpensTheTunesAudioInformation) {
    ClickCell(tunes, 2, 1);  // "Bravo", selected and focused
    ASSERT_EQ(GetFocus(), tunes);
    bool opened = false;
    {
        DialogDriver driver("Audio Information - Bravo", {[&](HWND dialog) {
                                opened = true;
                                ClickDialogButton(dialog, IDOK);
                            }});
        Press(VK_RETURN);
        for (int i = 0; i < 40 && !driver.Finished(); ++i) Pump();
    }
    EXPECT_TRUE(opened);
    EXPECT_FALSE(RowBoxTicked(tunes, 2));

    // With two rows selected Enter opens nothing, as a double-click would.
    ClickCell(tunes, 3, 1, MK_CONTROL);
    ASSERT_EQ(SelectedRows(tunes), (Rows{2, 3}));
    SetFocus(tunes);
    opened = false;
    {
        DialogDriver driver("Audio Information - Bravo", {[&](HWND dialog) {
                                opened = true;
                                ClickDialogButton(dialog, IDOK);
                            }});
        Press(VK_RETURN);
        for (int i = 0; i < 10; ++i) Pump();
    }
    EXPECT_FALSE(opened);
}

// Shift+F10 and the menu key open the list's own menu at its focused row;
// its underlined letters then choose an item.
TEST_F(ListKeyboard, TheMenuKeysOpenTheListsMenuAtTheFocusedRow) {
    ClickCell(tunes, 3, 1);
    {
        MenuTyping typing('s');  // "&Select all"
        Press(VK_F10, {VK_SHIFT}, true);
        ASSERT_TRUE(typing.opened);
        RECT row{};
        row.left = LVIR_BOUNDS;
        SendMessageA(tunes, LVM_GETITEMRECT, 3, reinterpret_cast<LPARAM>(&row));
        MapWindowPoints(tunes, nullptr, reinterpret_cast<POINT*>(&row), 2);
        // The menu opens below the row's text, not at the mouse.
        EXPECT_GE(typing.menuRect.top, row.top) << typing.menuRect.top << " " << row.top;
        EXPECT_LE(typing.menuRect.top, row.bottom + 2) << typing.menuRect.top << " " << row.bottom;
        EXPECT_GE(typing.menuRect.left, row.left);
    }
    EXPECT_EQ(SelectedRows(tunes), (Rows{0, 1, 2, 3, 4}));
    EXPECT_EQ(GetFocus(), tunes);

    // The menu key in the genres list: "&Uncheck selected genre(s)".
    int jazz = RowOf(genres, 1, "Jazz");
    ClickCell(genres, jazz, 1);
    {
        MenuTyping typing('u');
        Press(VK_APPS);
        EXPECT_TRUE(typing.opened);
    }
    EXPECT_FALSE(RowBoxTicked(genres, jazz));
    EXPECT_EQ(Column(tunes, 1), (std::vector<std::string>{"Alpha", "beta", "Charlie"}));
}

TEST_F(ListKeyboard, CtrlASelectsEveryRow) {
    for (HWND list : {tunes, genres, artists}) {
        ClickCell(list, 1, 1);
        Press('A', {VK_CONTROL});
        Rows every(static_cast<std::size_t>(RowCount(list)));
        for (std::size_t i = 0; i < every.size(); ++i) every[i] = static_cast<int>(i);
        EXPECT_EQ(SelectedRows(list), every);
    }
    // A without Ctrl is a letter typed, and selects no more than one row.
    ClickCell(tunes, 1, 1);
    Press('A');
    EXPECT_EQ(SelectedRows(tunes).size(), 1u);
}

// Typing selects and focuses the first row from the focused one on,
// wrapping, whose title (or name) begins with the letters typed; a letter
// typed again moves on to the next row of that letter.
TEST_F(ListKeyboard, TypingMovesToTheRowThatBeginsWithTheLetters) {
    ClickCell(tunes, 0, 1);  // "Alpha"
    struct Step {
        const char* typed;
        int row;
    };
    const Step steps[] = {
        {"b", 1},   // beta, after the focused row
        {"br", 2},  // Bravo: the letters so far, ignoring case
        {"a", 3},   // alpine, the next row beginning with "a"
        {"a", 0},   // and round to Alpha
        {"aa", 0},  // each "a" moves on to the next row of that letter: alpine, then Alpha
        {"c", 4},
        {"z", 4},   // nothing begins so: the selection stays
    };
    for (const Step& step : steps) {
        // A pause long enough that the list starts a new search.
        Sleep(1100);
        Type(step.typed);
        EXPECT_EQ(Focused(tunes), step.row) << step.typed;
        EXPECT_EQ(SelectedRows(tunes), Rows{step.row}) << step.typed;
    }
    ClickCell(genres, 0, 1);
    Sleep(1100);
    Type("p");
    EXPECT_EQ(CellText(genres, Focused(genres), 1), "Polka");
}

// The last column fills the list whenever its client width changes: when
// rows leave and the vertical scroll bar goes, and when they come back.
TEST_F(ListKeyboard, TheLastColumnFillsAsTheScrollBarComesAndGoes) {
    TearDown();
    std::vector<SampleTune> many;
    static const std::vector<std::string> titles = [] {
        std::vector<std::string> t;
        for (int i = 0; i < 40; ++i) t.push_back("t" + std::to_string(i));
        return t;
    }();
    for (const std::string& title : titles) many.push_back({title.c_str(), "Ann", "Rock", nullptr});
    many.push_back({"x", "Bob", "Jazz", nullptr});
    CreateShell(many);
    tunes = TunesList(*state);
    genres = GenresList(*state);
    auto scrollBar = [&] { return (GetWindowLongA(tunes, GWL_STYLE) & WS_VSCROLL) != 0; };
    auto expectFilled = [&](const char* when) {
        std::vector<int> widths = ColumnWidths(tunes);
        int sum = 0;
        for (int w : widths) sum += w;
        RECT client{};
        GetClientRect(tunes, &client);
        EXPECT_EQ(sum, client.right) << when;
    };
    // Columns narrow enough to leave the last one room, whatever the font.
    for (int c = 1; c < 7; ++c) SendMessageA(tunes, LVM_SETCOLUMNWIDTH, c, 50);
    Pump();
    ASSERT_TRUE(scrollBar());
    expectFilled("with the scroll bar");

    ClickBox(genres, RowOf(genres, 1, "Rock"));  // 40 rows leave
    ASSERT_EQ(RowCount(tunes), 1);
    ASSERT_FALSE(scrollBar());
    expectFilled("without the scroll bar");

    ClickBox(genres, RowOf(genres, 1, "Rock"));
    ASSERT_TRUE(scrollBar());
    expectFilled("with the scroll bar again");
}

}  // namespace
}  // namespace testing_support
