// The keyboard in the main window, pressed through the program's own message
// loop: Tab and Shift+Tab walk the panel's controls in reading order, Alt with
// an underlined letter works the panel's controls and the menu bar, and no
// letter is underlined twice.
#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "dialog_driver.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell_fixture.h"

namespace testing_support {
namespace {

const std::vector<SampleTune> kTwoTunes = {{"a", "Ann", "Rock", nullptr}, {"b", "Bob", "Jazz", nullptr}};

// What a key sends to the control with the focus, the Shift key held as the
// dialog manager reads it.
class PanelKeyboard : public ShellTest {
protected:
    void Key(UINT vk, bool shift = false) {
        BYTE keys[256] = {};
        GetKeyboardState(keys);
        keys[VK_SHIFT] = shift ? 0x80 : 0;
        SetKeyboardState(keys);
        HWND focus = GetFocus();
        UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
        PostMessageA(focus, WM_KEYDOWN, vk, MAKELPARAM(1, scan));
        PostMessageA(focus, WM_KEYUP, vk, MAKELPARAM(1, scan | KF_UP | KF_REPEAT));
        Pump();
        keys[VK_SHIFT] = 0;
        SetKeyboardState(keys);
    }
    // Alt held while `letter` is pressed: the system keys that TranslateMessage
    // turns into the menu character.
    void Alt(char letter) {
        HWND focus = GetFocus();
        HWND target = focus ? focus : state->mainWindow;
        UINT vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(letter)));
        UINT scan = MapVirtualKeyA(vk, MAPVK_VK_TO_VSC);
        PostMessageA(target, WM_SYSKEYDOWN, vk, MAKELPARAM(1, scan | KF_ALTDOWN));
        PostMessageA(target, WM_SYSKEYUP, vk, MAKELPARAM(1, scan | KF_ALTDOWN | KF_UP | KF_REPEAT));
        Pump();
    }
    int FocusId() const {
        HWND focus = GetFocus();
        return focus && IsChild(Panel(), focus) ? GetDlgCtrlID(focus) : 0;
    }
};

// The pop-up menus opened while a key was handled, seen as the menu loop
// initialises them; a thread timer, which the menu loop runs, closes each.
std::vector<HMENU> openedPopups;
HHOOK popupHook = nullptr;

LRESULT CALLBACK SeePopups(int code, WPARAM wParam, LPARAM lParam) {
    auto* message = reinterpret_cast<CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && message->message == WM_INITMENUPOPUP)
        openedPopups.push_back(reinterpret_cast<HMENU>(message->wParam));
    return CallNextHookEx(popupHook, code, wParam, lParam);
}

void CALLBACK CloseMenus(HWND, UINT, UINT_PTR, DWORD) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetCurrentThreadId(), &info) && (info.flags & GUI_INMENUMODE)) EndMenu();
}

TEST_F(PanelKeyboard, TabAndShiftTabWalkThePanelInReadingOrder) {
    CreateShell(kTwoTunes);
    SetFocus(state->mainWindow);  // the window hands the focus to the panel's first control
    Pump();
    ASSERT_EQ(FocusId(), IDC_MUSIC_DIRECTORY);

    // Reading order, left column before right within a frame; disabled
    // controls (Cancel, and Update while the field names no folder) are passed.
    std::vector<int> expected;
    for (int id : {IDC_MUSIC_DIRECTORY, IDC_BROWSE_MUSIC, IDC_UPDATE_LIBRARY, IDC_CANCEL_UPDATE, IDC_MODE_SONGS,
                   IDC_LIMIT, IDC_COPY_TUNES, IDC_RELATIVE_PATHS, IDC_PLAYLIST_DIRECTORY, IDC_BROWSE_PLAYLIST,
                   IDC_GENERATE, IDC_TUNES_LIST, IDC_GENRES_LIST, IDC_ARTISTS_LIST})
        if (IsWindowEnabled(Item(id))) expected.push_back(id);
    ASSERT_TRUE(IsDlgButtonChecked(Panel(), IDC_MODE_SONGS));

    std::vector<int> forward{FocusId()};
    for (std::size_t i = 1; i <= expected.size(); ++i) {
        Key(VK_TAB);
        forward.push_back(FocusId());
    }
    std::vector<int> wanted = expected;
    wanted.push_back(expected.front());  // and round again
    EXPECT_EQ(forward, wanted);

    std::vector<int> backward{FocusId()};
    for (std::size_t i = 1; i <= expected.size(); ++i) {
        Key(VK_TAB, true);
        backward.push_back(FocusId());
    }
    std::vector<int> reversed(wanted.rbegin(), wanted.rend());
    EXPECT_EQ(backward, reversed);

    // Typing goes to the field that has the focus.
    SetFocus(Item(IDC_MUSIC_DIRECTORY));
    Key(VK_TAB);
    Key(VK_TAB, true);
    EXPECT_EQ(FocusId(), IDC_MUSIC_DIRECTORY);
}

TEST_F(PanelKeyboard, AltWithTheUnderlinedLetterWorksControlsAndMenus) {
    CreateShell(kTwoTunes);
    SetFocus(Item(IDC_LIMIT));
    Pump();

    Alt('d');  // "&Duration of Playlist"
    EXPECT_TRUE(IsDlgButtonChecked(Panel(), IDC_MODE_DURATION));
    EXPECT_EQ(state->settings.PlaylistMode, static_cast<std::uint32_t>(kPlaylistModeDuration));
    Alt('r');  // "Make Paths &Relative"
    EXPECT_TRUE(IsDlgButtonChecked(Panel(), IDC_RELATIVE_PATHS));
    EXPECT_EQ(state->settings.RelativePaths, 1u);
    Alt('m');  // the label "&Music Directory:" hands the focus to its field
    EXPECT_EQ(FocusId(), IDC_MUSIC_DIRECTORY);

    HMENU bar = GetMenu(state->mainWindow);
    popupHook = SetWindowsHookExA(WH_CALLWNDPROC, SeePopups, nullptr, GetCurrentThreadId());
    UINT_PTR timer = SetTimer(nullptr, 0, 50, CloseMenus);
    Alt('f');
    Alt('a');
    KillTimer(nullptr, timer);
    UnhookWindowsHookEx(popupHook);
    ASSERT_EQ(openedPopups.size(), 2u);
    EXPECT_EQ(openedPopups[0], GetSubMenu(bar, 0));  // "&File"
    EXPECT_EQ(openedPopups[1], GetSubMenu(bar, 2));  // "&About"
    openedPopups.clear();

    bool sheetOpened = false;
    {
        DialogDriver driver("Corvinel Options", {[&](HWND sheet) {
                                sheetOpened = true;
                                ClickDialogButton(sheet, IDCANCEL);
                            }});
        Alt('o');  // "&Options", a command on the bar itself
        for (int i = 0; i < 40 && !driver.Finished(); ++i) Pump();
    }
    EXPECT_TRUE(sheetOpened);
}

// Each menu title and each button, check box, radio button and label of the
// panel that names a control shows one underlined letter, and no letter is
// underlined twice among them: Alt with it reaches exactly one thing.
TEST_F(PanelKeyboard, NoUnderlinedLetterRepeats) {
    CreateShell();
    std::map<char, std::string> owners;
    auto take = [&](const std::string& text) {
        std::size_t amp = text.find('&');
        ASSERT_NE(amp, std::string::npos) << "no letter underlined in \"" << text << "\"";
        ASSERT_LT(amp + 1, text.size());
        char letter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[amp + 1])));
        auto [it, fresh] = owners.emplace(letter, text);
        EXPECT_TRUE(fresh) << "'" << letter << "' is underlined in \"" << it->second << "\" and \"" << text << "\"";
    };
    HMENU bar = GetMenu(state->mainWindow);
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        char text[128] = {};
        GetMenuStringA(bar, i, text, sizeof text, MF_BYPOSITION);
        take(text);
    }
    for (HWND child = GetWindow(Panel(), GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        char className[32] = {}, text[256] = {};
        GetClassNameA(child, className, sizeof className);
        GetWindowTextA(child, text, sizeof text);
        LONG type = GetWindowLongA(child, GWL_STYLE) & BS_TYPEMASK;
        bool button = lstrcmpiA(className, "Button") == 0 && type != BS_GROUPBOX;
        // A label names the field after it: its letter moves the focus there.
        HWND next = GetWindow(child, GW_HWNDNEXT);
        char nextClass[32] = {};
        if (next) GetClassNameA(next, nextClass, sizeof nextClass);
        bool fieldLabel = lstrcmpiA(className, "Static") == 0 && lstrcmpiA(nextClass, "Edit") == 0 && text[0];
        if (button || fieldLabel) take(text);
    }
    EXPECT_GE(owners.size(), 15u);
}

}  // namespace
}  // namespace testing_support
