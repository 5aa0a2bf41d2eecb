/*
 * Creates the program's real main window over a small made-up library, works it with window
 * messages and reads its controls back. CreateShell passes the tunes to CreateShellWith, which
 * resets the stored settings, fills a new AppState and only then creates the window; TearDown
 * undoes this in reverse. Most input helpers end in Pump, so that whatever they set off has been
 * handled when they return, but Mouse and SelectRows leave that to the caller. Two helper classes
 * type a letter into an open menu and keep a thread running until it is released.
 */
#include "shell_fixture.h"

#include <objbase.h>

#include <cctype>
#include <map>

#include "app/win32/main_window.h"
#include "platform/platform.h"
#include "settings/settings.h"
#include "ui/win32/list_views.h"

namespace testing_support {

// Title and artist must not be null; genre and year may be. A tune without a genre is counted
// under its artist alone.
void FillImage(LibraryImage& image, const std::vector<SampleTune>& tunes) {
    std::vector<std::string> genreOrder, artistOrder;
    std::map<std::string, std::uint32_t> genreCounts, artistCounts;
    for (const SampleTune& tune : tunes) {
        TuneRecord t;
        t.path = std::string("C:\\music\\") + tune.title + ".mp3";
        t.size = 1000;
        t.type = kAudioMp3;
        t.duration = 60;
        FileTag(t.tags, kTagTitle, tune.title);
        FileTag(t.tags, kTagArtist, tune.artist);
        if (tune.genre) FileTag(t.tags, kTagGenre, tune.genre);
        if (tune.year) FileTag(t.tags, kTagYear, tune.year);
        image.tunes.push_back(std::move(t));
        // The count is still 0 only when a genre is met for the first time, so each name enters
        // the order list once. For Rock, Ska, Rock the order is Rock, Ska with counts 2 and 1.
        if (tune.genre && genreCounts[tune.genre]++ == 0) genreOrder.push_back(tune.genre);
        if (artistCounts[tune.artist]++ == 0) artistOrder.push_back(tune.artist);
    }
    for (const std::string& g : genreOrder) image.genres.push_back({g, genreCounts[g], 1});
    for (const std::string& a : artistOrder) image.artists.push_back({a, artistCounts[a], 1});
    SortByCount(image.genres);
    SortByCount(image.artists);
}

void ShellTest::SetUpTestSuite() {
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // The list view, header and status bar classes must be registered before a window that uses
    // them is created.
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);
}

void ShellTest::CreateShell(const std::vector<SampleTune>& tunes) {
    // CreateShellWith takes a plain function pointer, and a lambda that captures can't become one,
    // so the tunes reach it through this static. The pointer is used only during the call below,
    // while the caller's vector still exists.
    static const std::vector<SampleTune>* pending;
    pending = &tunes;
    CreateShellWith([](LibraryImage& image) { FillImage(image, *pending); });
}

void ShellTest::CreateShellWith(void (*fill)(LibraryImage& image)) {
    // The default settings without start-up reminders and no image file,
    // whatever an earlier test or run stored.
    platform::DeleteFileAt(platform::ExecutableDirectory() + "\\Corvinel.dat");
    platform::RegistryDeleteTree(kSettingsKey);
    platform::RegistryCreateKey(kSettingsKey);
    std::uint32_t off = 0;
    platform::RegistryWrite(kSettingsKey, "UpdateReminder", platform::RegType::Dword, &off, 4);
    platform::RegistryWrite(kSettingsKey, "UpdatedVersion", platform::RegType::Dword, &off, 4);
    // Written after the tree was deleted, or they would be lost with it. A name may hold a subkey:
    // "A\B" creates key A under the settings key and stores value B there, while a plain "B" goes
    // into the settings key itself.
    for (const auto& [name, value] : storedDwords) {
        std::size_t slash = name.rfind('\\');
        std::string key = kSettingsKey;
        if (slash != std::string::npos) {
            key += "\\" + name.substr(0, slash);
            platform::RegistryCreateKey(key);
        }
        platform::RegistryWrite(key, name.substr(slash == std::string::npos ? 0 : slash + 1), platform::RegType::Dword,
                                &value, 4);
    }

    state = std::make_unique<AppState>();
    state->instance = GetModuleHandleA(nullptr);
    LoadWindowTexts(*state);
    // A window class can be registered only once under a name in a process, so the first result is
    // kept for the tests that follow.
    static bool registered = RegisterMainWindowClass(*state);
    ASSERT_TRUE(registered);
    fill(state->image);
    // In place before the window is created and released only after it is destroyed, so it covers
    // the window's whole life.
    boxes = std::make_unique<MessageBoxHook>(IDNO);
    ASSERT_NE(CreateMainWindow(*state), nullptr);
    Pump();
    ASSERT_NE(state->panelWindow, nullptr);
}

void ShellTest::TearDown() {
    // A test may never have created the shell, or may have closed the window itself; both are
    // allowed for here.
    if (state && state->mainWindow && IsWindow(state->mainWindow)) DestroyWindow(state->mainWindow);
    // Messages left over from the destruction are still handled with the state, so it is released
    // last.
    Pump();
    boxes.reset();
    state.reset();
}

void ShellTest::Pump() {
    MSG message;
    // Returns after a few passes in a row that found the queue empty. A message sets the count
    // back: the pass that handled it counts as the first, and two quiet ones must follow. With
    // nothing queued this still takes three sleeps.
    for (int idle = 0; idle < 3; ++idle) {
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            idle = 0;
            // Destroying the main window may post a quit; passing over it lets the remaining
            // messages be handled.
            if (message.message == WM_QUIT) continue;
            if (state) {
                HandleLoopMessage(*state, message);  // as the program's own loop does
            } else {
                TranslateMessage(&message);
                DispatchMessageA(&message);
            }
        }
        Sleep(5);  // lets the box hook's timers come due
    }
}

std::string ShellTest::ItemText(int id) const {
    char text[1024] = {};
    GetDlgItemTextA(state->panelWindow, id, text, sizeof text);
    return text;
}

void ShellTest::SetItemText(int id, const std::string& text) {
    SetDlgItemTextA(state->panelWindow, id, text.c_str());
    Pump();
}

void ShellTest::Click(int id) {
    SendMessageA(Item(id), BM_CLICK, 0, 0);
    Pump();
}

std::string ShellTest::StatusText(int part) const {
    char text[512] = {};
    SendMessageA(state->statusBar.statusWindow, SB_GETTEXTA, part, reinterpret_cast<LPARAM>(text));
    return text;
}

RECT ShellTest::ChildRect(HWND child) const {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, Panel(), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void ShellTest::Mouse(UINT message, int x, int y) {
    // The wParam tells which buttons are down after the event, so a release carries none. The
    // coordinates are the panel's client coordinates, the ones ChildRect returns.
    SendMessageA(Panel(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x, y));
}

std::string ShellTest::CellText(HWND list, int row, int column) const {
    char text[300] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

std::vector<std::string> ShellTest::Column(HWND list, int column) const {
    std::vector<std::string> texts;
    int count = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) texts.push_back(CellText(list, row, column));
    return texts;
}

bool ShellTest::RowBoxTicked(HWND list, int row) const {
    UINT bits = static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    // A list view with check boxes uses state image 1 for an empty box and 2 for a ticked one.
    return (bits & LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2);
}

POINT ShellTest::BoxCentre(HWND list, int row) const {
    RECT icon{};
    // The message reads from left which part of the row is wanted, then overwrites the whole
    // rectangle with the answer.
    icon.left = LVIR_ICON;
    SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&icon));
    int cx = 0, cy = 0;
    auto states = reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_STATE, 0));
    if (states) ImageList_GetIconSize(states, &cx, &cy);
    // The box is drawn directly left of the icon. With the icon at 20 and a box 16 wide, the
    // centre is at 12.
    return {icon.left - cx / 2, (icon.top + icon.bottom) / 2};
}

void ShellTest::ClickBox(HWND list, int row) {
    POINT p = BoxCentre(list, row);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(p.x, p.y));
    SendMessageA(list, WM_LBUTTONUP, 0, MAKELPARAM(p.x, p.y));
    Pump();
}

void ShellTest::ClickCell(HWND list, int row, int column, WPARAM keys, bool twice) {
    RECT cell{};
    // On the way in, top holds the column and left the part wanted; the reply replaces both with
    // the cell's bounds.
    cell.top = column;
    cell.left = LVIR_LABEL;
    SendMessageA(list, LVM_GETSUBITEMRECT, row, reinterpret_cast<LPARAM>(&cell));
    LPARAM at = MAKELPARAM((cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
    // The list reads Ctrl and Shift from the keyboard's state as well as from the message.
    BYTE keyState[256] = {};
    GetKeyboardState(keyState);
    keyState[VK_CONTROL] = (keys & MK_CONTROL) ? 0x80 : 0;
    keyState[VK_SHIFT] = (keys & MK_SHIFT) ? 0x80 : 0;
    SetKeyboardState(keyState);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON | keys, at);
    SendMessageA(list, WM_LBUTTONUP, keys, at);
    // Windows reports a double click as press, release, double-click message, release; the first
    // pair was sent above.
    if (twice) {
        SendMessageA(list, WM_LBUTTONDBLCLK, MK_LBUTTON | keys, at);
        SendMessageA(list, WM_LBUTTONUP, keys, at);
    }
    // The keys are let go before pumping, so that nothing handled later takes them as still held.
    keyState[VK_CONTROL] = keyState[VK_SHIFT] = 0;
    SetKeyboardState(keyState);
    Pump();
}

void ShellTest::SelectRows(HWND list, const std::vector<int>& rows) {
    LVITEMA none{};
    none.stateMask = LVIS_SELECTED;
    // Index -1 addresses every row at once, and a zero state under this mask clears the highlight.
    // An empty list of rows therefore just deselects everything.
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
    for (int row : rows) {
        LVITEMA item{};
        item.state = item.stateMask = LVIS_SELECTED;
        SendMessageA(list, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&item));
    }
}

void ShellTest::ClickHeader(HWND list, int column) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    RECT r{};
    // The rectangle is in the header's own client coordinates, so it can go straight into the
    // mouse messages sent to the header.
    SendMessageA(header, HDM_GETITEMRECT, column, reinterpret_cast<LPARAM>(&r));
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    SendMessageA(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageA(header, WM_LBUTTONUP, 0, at);
    Pump();
}

int ShellTest::HeaderFormat(HWND list, int column) const {
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    HDITEMA item{};
    item.mask = HDI_FORMAT;
    SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item));
    return item.fmt;
}

// Gives the first match: a title shown on rows 2 and 7 yields 2. Returns -1 when no row has the
// text.
int ShellTest::RowOf(HWND list, int column, const std::string& text) const {
    std::vector<std::string> texts = Column(list, column);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i] == text) return static_cast<int>(i);
    return -1;
}

MenuTyping::MenuTyping(char letter) : letter_(letter) {
    // A thread timer's callback receives no pointer of ours, so it finds the object through this
    // static. Only one MenuTyping can be in use at a time.
    current = this;
    timer_ = SetTimer(nullptr, 0, 50, OnTimer);
}

MenuTyping::~MenuTyping() {
    KillTimer(nullptr, timer_);
    current = nullptr;
}

void CALLBACK MenuTyping::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    MenuTyping* self = current;
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    // Ticks that come before a menu opens do nothing. A tick still queued after the destructor
    // finds no current object and is dropped too.
    if (!self || !GetGUIThreadInfo(GetCurrentThreadId(), &info) || !(info.flags & GUI_INMENUMODE)) return;
    // The first tick inside a menu types the letter. If a later one still finds a menu open, it
    // closes it, so that the menu loop ends and the test can't hang.
    if (self->typed_) {
        EndMenu();  // the letter chose nothing
        return;
    }
    self->typed_ = true;
    self->opened = true;
    // "#32768" is the window class Windows uses for pop-up menus. The rectangle is read now
    // because the letter may close the menu.
    if (HWND menu = FindWindowA("#32768", nullptr)) GetWindowRect(menu, &self->menuRect);
    // The key goes through the menu loop, which reads it from the queue.
    const UINT vk = static_cast<UINT>(std::toupper(static_cast<unsigned char>(self->letter_)));
    const LPARAM keyData = MAKELPARAM(1, MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    PostMessageA(info.hwndMenuOwner, WM_KEYDOWN, vk, keyData);
    // The KF_ flags belong to the high word of the key data, hence the shift; they mark the key as
    // released after having been down.
    PostMessageA(info.hwndMenuOwner, WM_KEYUP, vk, keyData | (static_cast<LPARAM>(KF_UP | KF_REPEAT) << 16));
}

namespace {
DWORD WINAPI WaitForRelease(void* release) {
    WaitForSingleObject(static_cast<HANDLE>(release), INFINITE);
    return 0;
}
}  // namespace

StandInWorker::StandInWorker() {
    // A manual-reset event stays set once signalled, so Finish can be called by the test and again
    // by the destructor without blocking.
    release_ = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    thread_ = CreateThread(nullptr, 0, WaitForRelease, release_, 0, nullptr);
}

void StandInWorker::Finish() {
    SetEvent(release_);
    WaitForSingleObject(thread_, INFINITE);
}

StandInWorker::~StandInWorker() {
    // The thread waits on release_, so it must have ended before the handles are closed.
    Finish();
    CloseHandle(thread_);
    CloseHandle(release_);
}

}  // namespace testing_support
