// Creates the real main window with its status bar, panel and list views in
// the test process, answers message boxes, and reads what a user would see.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "message_box_hook.h"
#include "shell/win32/app_state.h"

namespace testing_support {

// A small library: tunes with title, artist, genre (and year), and the
// genre and artist entries counted from them, every entry ticked.
struct SampleTune {
    const char* title;
    const char* artist;
    const char* genre;  // nullptr: no genre tag
    const char* year;   // nullptr: no year tag
};
void FillImage(LibraryImage& image, const std::vector<SampleTune>& tunes);

class ShellTest : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void TearDown() override;

    // Creates the main window; `image` is in AppState before the panel initialises.
    void CreateShell(const std::vector<SampleTune>& tunes = {});
    // The same with an image made by `fill`.
    void CreateShellWith(void (*fill)(LibraryImage& image));
    // Handles every queued message, including those posted meanwhile.
    void Pump();

    HWND Panel() const { return state->panelWindow; }
    HWND Item(int id) const { return GetDlgItem(state->panelWindow, id); }
    std::string ItemText(int id) const;
    void SetItemText(int id, const std::string& text);
    // A real click through BM_CLICK, then the messages it caused.
    void Click(int id);
    std::string StatusText(int part) const;

    // A child of the panel in the panel's client coordinates.
    RECT ChildRect(HWND child) const;
    // A mouse message on the panel itself at (x, y), the left button down but for its release.
    void Mouse(UINT message, int x, int y);

    // Rows as the list control shows them.
    std::string CellText(HWND list, int row, int column) const;
    std::vector<std::string> Column(HWND list, int column) const;
    bool RowBoxTicked(HWND list, int row) const;
    // Where the list draws the check box of `row`: left of the icon's place in column 0.
    POINT BoxCentre(HWND list, int row) const;
    // Clicks the check box of `row` with the mouse.
    void ClickBox(HWND list, int row);
    // Clicks (or double-clicks) the middle of the text of `row` in `column`,
    // with the keys in `keys` (MK_CONTROL, MK_SHIFT) held.
    void ClickCell(HWND list, int row, int column, WPARAM keys = 0, bool twice = false);
    void SelectRows(HWND list, const std::vector<int>& rows);
    // Clicks the header of `column` with the mouse.
    void ClickHeader(HWND list, int column);
    int HeaderFormat(HWND list, int column) const;
    int RowOf(HWND list, int column, const std::string& text) const;

    std::unique_ptr<AppState> state;
    std::unique_ptr<MessageBoxHook> boxes;
    // Settings stored before the shell starts, after the defaults above; a
    // name "Tunes\\3" is value 3 of the subkey "Tunes".
    std::vector<std::pair<std::string, std::uint32_t>> storedDwords;
};

// Types `letter` into the next pop-up menu this thread opens, as a hand
// presses an underlined letter, once the menu loop runs; a menu still open
// after that is closed. Records where the menu appeared.
class MenuTyping {
public:
    explicit MenuTyping(char letter);
    ~MenuTyping();
    MenuTyping(const MenuTyping&) = delete;
    MenuTyping& operator=(const MenuTyping&) = delete;

    bool opened = false;
    RECT menuRect{};  // the menu's window on the screen

private:
    static void CALLBACK OnTimer(HWND, UINT, UINT_PTR, DWORD);
    static inline MenuTyping* current = nullptr;
    char letter_;
    bool typed_ = false;
    UINT_PTR timer_ = 0;
};

// A thread that runs until Finish(), standing in for the update worker.
class StandInWorker {
public:
    StandInWorker();
    ~StandInWorker();
    HANDLE Handle() const { return thread_; }
    void Finish();

private:
    HANDLE release_;
    HANDLE thread_;
};

}  // namespace testing_support
