// The main panel (IDD_MAIN_PANEL): initialisation, commands and enabling rules,
// the limit field, folder browsers, layout and splitter, logo and help
// texts, the elapsed-time timer and the panel's private messages.
#include "ui/win32/main_panel.h"

#include <commctrl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <windowsx.h>

#include <algorithm>
#include <string>

#include "base/status_texts.h"
#include "library/aggregation.h"
#include "library/image_code_page.h"
#include "library/image_file.h"
#include "platform/code_page.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell/win32/dpi.h"
#include "shell/win32/error_box.h"
#include "shell/win32/generate_and_totals.h"
#include "shell/win32/wide_text.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "views/browse_folders.h"
#include "views/panel_logic.h"

namespace {

// At 96 DPI; scaled to the panel's.
constexpr int kSplitterGap = 5;
constexpr int kSplitterMargin = 45;
constexpr int kListMargin = 3;
constexpr int kFewestRows = 3;  // a list is never left shorter than this by a stored position
constexpr UINT_PTR kElapsedTimer = 1;

AppState* StateOf(HWND panel) { return reinterpret_cast<AppState*>(GetWindowLongPtrA(panel, GWLP_USERDATA)); }

std::string ItemText(HWND panel, int id, std::size_t capacity) {
    // `capacity` counts characters; in UTF-8 one may take three bytes.
    std::string text(3 * capacity + 1, '\0');
    int n = GetDlgItemTextA(panel, id, text.data(), static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

std::string FieldText(HWND panel, int id) {
    HWND field = GetDlgItem(panel, id);
    int length = GetWindowTextLengthA(field);
    return ItemText(panel, id, length > 0 ? static_cast<std::size_t>(length) : 0);
}

bool DirectoryExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void Enable(HWND panel, int id, bool enabled) { EnableWindow(GetDlgItem(panel, id), enabled ? TRUE : FALSE); }

int TickedMode(HWND panel) {
    for (int id : {IDC_MODE_SONGS, IDC_MODE_SIZE, IDC_MODE_DURATION})
        if (IsDlgButtonChecked(panel, id) == BST_CHECKED) return id;
    return 0;
}

// Posts a click of a button, as if the user had clicked it; the handlers
// ignore clicks of a disabled button.
void PostClick(HWND panel, int id) {
    PostMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(panel, id)));
}

bool ButtonEnabled(HWND panel, int id) { return IsWindowEnabled(GetDlgItem(panel, id)) != FALSE; }

RECT ChildRect(HWND panel, HWND child) {
    RECT r{};
    GetWindowRect(child, &r);
    MapWindowPoints(nullptr, panel, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

void SetUnit(HWND panel, const char* unit) { SetDlgItemTextA(panel, IDC_LIMIT_UNIT, unit); }

void SetNumber(HWND panel, std::uint32_t value) {
    SetDlgItemTextA(panel, IDC_LIMIT, std::to_string(value).c_str());
}

// Shows the limit of `mode` with its unit; the field's change notice reads it back.
void ShowLimit(AppState& state, int mode) {
    HWND panel = state.panelWindow;
    switch (mode) {
        case IDC_MODE_SONGS:
            SetNumber(panel, state.settings.MaxTunes);
            SetUnit(panel, "Songs");
            break;
        case IDC_MODE_SIZE: ShowSizeLimit(state); break;
        case IDC_MODE_DURATION:
            SetNumber(panel, static_cast<std::uint32_t>(state.settings.MaxDuration));
            SetUnit(panel, "Seconds");
            break;
    }
}

// The limit field into the setting of `mode`.
void SaveLimit(AppState& state, int mode) {
    std::string text = FieldText(state.panelWindow, IDC_LIMIT);
    switch (mode) {
        case IDC_MODE_SONGS: state.settings.MaxTunes = ReadLimitNumber(text); break;
        case IDC_MODE_SIZE: ReadSizeLimit(state); break;
        case IDC_MODE_DURATION: state.settings.MaxDuration = ReadLimitNumber(text); break;
    }
}

// ---- Initialisation ------------------------------------------------------------

int Scaled(const AppState& state, int pixelsAt96) { return ScaleToDpi(pixelsAt96, state.dpi); }

// The stored position is pixels, perhaps from another DPI: it never leaves
// the tunes list shorter than a few rows. The layout keeps the lists below
// within the panel.
void RestoreSplitter(AppState& state) {
    int splitter = static_cast<int>(state.settings.SplitterPos);
    if (splitter == 0) return;
    HWND panel = state.panelWindow;
    HWND tunes = TunesList(state);
    RECT t = ChildRect(panel, tunes);
    splitter = std::max(splitter, static_cast<int>(t.top) + ListHeightForRows(tunes, kFewestRows));
    MoveWindow(tunes, t.left, t.top, t.right - t.left, splitter - t.top, TRUE);
    for (HWND list : {GenresList(state), ArtistsList(state)}) {
        RECT r = ChildRect(panel, list);
        MoveWindow(list, r.left, splitter + Scaled(state, kSplitterGap), r.right - r.left, r.bottom - r.top, TRUE);
    }
}

void OnInitDialog(HWND panel, AppState& state) {
    SetWindowLongPtrA(panel, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
    char help[1024];
    if (LoadStringA(state.instance, IDS_PANEL_HELP, help, sizeof help) > 0) SetDlgItemTextA(panel, IDC_HELP_LINE, help);
    state.panelWindow = panel;
    LoadSettings(state.settings);
    state.imageLoadedWhole = LoadLibraryImage(state.image, WindowPrompts(panel));
    Settings& s = state.settings;
    // An image written in another code page (an earlier version's) reads as this one's.
    ConvertImageTexts(state.image, ImageFileCodePage(s.ImageCodePage), platform::AnsiCodePage());
    // A damaged image's genres were counted again from its tunes: folded as an update folds them.
    if (!state.imageLoadedWhole && s.EnableAggregation == 1)
        AggregateGenres(state.image, s, 1, s.AggregateSize, s.DefaultAggregateName);

    PrepareListViews(state);
    BulkFillLists(state);
    RestoreSplitter(state);
    ApplySavedColumnWidths(state);

    if (!s.MusicDirectory.empty()) SetDlgItemTextA(panel, IDC_MUSIC_DIRECTORY, s.MusicDirectory.c_str());
    Enable(panel, IDC_UPDATE_LIBRARY, !s.MusicDirectory.empty());
    Enable(panel, IDC_CANCEL_UPDATE, false);

    int mode = static_cast<int>(s.PlaylistMode);
    if (mode == IDC_MODE_SONGS || mode == IDC_MODE_SIZE || mode == IDC_MODE_DURATION) {
        CheckDlgButton(panel, mode, BST_CHECKED);
        ShowLimit(state, mode);
    }

    CheckDlgButton(panel, IDC_COPY_TUNES, s.CopyTunes ? BST_CHECKED : BST_UNCHECKED);
    if (!s.PlaylistDirectory.empty()) SetDlgItemTextA(panel, IDC_PLAYLIST_DIRECTORY, s.PlaylistDirectory.c_str());
    CheckDlgButton(panel, IDC_RELATIVE_PATHS, s.RelativePaths ? BST_CHECKED : BST_UNCHECKED);
    if (IsDlgButtonChecked(panel, IDC_COPY_TUNES) == BST_CHECKED)
        Enable(panel, IDC_RELATIVE_PATHS, false);
    else if (IsDlgButtonChecked(panel, IDC_RELATIVE_PATHS) == BST_CHECKED)
        Enable(panel, IDC_COPY_TUNES, false);

    UpdateGenerateButton(state);

    if (state.image.tunes.empty())
        PostMessageA(panel, UM_EMPTY_IMAGE, 0, 0);
    else if (IsReminderDue(s, kReminderImageUpdate))
        PostMessageA(panel, UM_IMAGE_REMINDER, 0, 0);
    if (s.UpdatedVersion == 1 && IsReminderDue(s, kReminderVersionCheck))
        PostMessageA(panel, UM_CHECK_VERSION, s.NotifyUpdate == 1 ? 1 : 0, 0);

    for (HWND list : {TunesList(state), GenresList(state), ArtistsList(state)}) WidenLastColumn(list);
    ShowTotals(state);
}

// ---- Commands --------------------------------------------------------------

void StartUpdate(AppState& state) {
    HWND panel = state.panelWindow;
    if (!ButtonEnabled(panel, IDC_UPDATE_LIBRARY) || UpdateRunning(state)) return;
    state.settings.MusicDirectory = ItemText(panel, IDC_MUSIC_DIRECTORY, kMaxSettingText);
    // The last update's worker may still be letting go of what it replaced:
    // it clears workerThread as it ends, so it must end before the next starts.
    WaitForWorker(state, INFINITE);
    state.updateHandedOver = false;
    // Started suspended so that workerThread is set before the worker can clear it.
    HANDLE worker = CreateThread(nullptr, 0, UpdateWorker, &state, CREATE_SUSPENDED, nullptr);
    if (!worker) {
        ShowSystemError(panel);
        return;
    }
    state.workerThread = worker;
    ResumeThread(worker);
}

// What the browser's callback keeps: the field's folder, and the folder the
// browser selected last.
struct BrowseStart {
    std::string field;
    std::string selected;
};

// The browser cannot show every folder (Wine's hides those whose names
// begin with a dot, and any on their way), and selects nothing for those:
// it opens at the nearest folder above that it shows, not at the top.
void OpenAtField(HWND browser, BrowseStart& start) {
    for (const std::string& folder : FoldersUpFrom(start.field)) {
        SendMessageA(browser, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(folder.c_str()));
        if (lstrcmpiA(start.selected.c_str(), folder.c_str()) == 0) return;
    }
}

int CALLBACK BrowseCallback(HWND browser, UINT message, LPARAM lParam, LPARAM data) {
    auto* start = reinterpret_cast<BrowseStart*>(data);
    if (message == BFFM_SELCHANGED && start) {
        // Asked wide: MAX_PATH characters can take more bytes than the ANSI form holds.
        wchar_t path[MAX_PATH] = {};
        auto item = reinterpret_cast<LPCITEMIDLIST>(lParam);
        start->selected = item && SHGetPathFromIDListW(item, path) ? AnsiText(path) : std::string();
    }
    if (message == BFFM_INITIALIZED) {
        SetWindowTextA(browser, "Music Library");
        if (start) OpenAtField(browser, *start);
    }
    return 0;
}

void Browse(AppState& state, int button) {
    HWND panel = state.panelWindow;
    bool music = button == IDC_BROWSE_MUSIC;
    if (!ButtonEnabled(panel, button)) return;
    int field = music ? IDC_MUSIC_DIRECTORY : IDC_PLAYLIST_DIRECTORY;
    BrowseStart start{ItemText(panel, field, kMaxSettingText), {}};
    char displayName[MAX_PATH] = {};
    BROWSEINFOA info{};
    info.hwndOwner = state.mainWindow;
    info.pszDisplayName = displayName;
    info.lpszTitle = music ? "Select the directory that contains the your music."
                           : "Select the destination directory for your playlist.";
    // Only a folder with a file-system path can be a directory setting.
    info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE | (music ? BIF_NONEWFOLDERBUTTON : 0);
    info.lpfn = BrowseCallback;
    info.lParam = reinterpret_cast<LPARAM>(&start);
    LPITEMIDLIST chosen = SHBrowseForFolderA(&info);
    if (!chosen) {
        if (music) state.panel.browseThenUpdate = 0;
        return;
    }
    // Asked wide: MAX_PATH characters can take more bytes than the ANSI form holds.
    wchar_t widePath[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(chosen, widePath)) widePath[0] = 0;
    CoTaskMemFree(chosen);
    const std::string path = AnsiText(widePath);
    if (path.empty()) {
        // The setting keeps the path the field still shows.
        if (music) state.panel.browseThenUpdate = 0;
        return;
    }
    (music ? state.settings.MusicDirectory : state.settings.PlaylistDirectory) = path;
    SetDlgItemTextA(panel, field, path.c_str());
    if (music && state.panel.browseThenUpdate) {
        state.panel.browseThenUpdate = 0;
        PostClick(panel, IDC_UPDATE_LIBRARY);
    }
}

void OnLimitMode(AppState& state, int mode) {
    int old = static_cast<int>(state.settings.PlaylistMode);
    if (old != mode) SaveLimit(state, old);
    ShowLimit(state, mode);
    state.settings.PlaylistMode = static_cast<std::uint32_t>(mode);
    UpdateGenerateButton(state);
}

void OnLimitChanged(AppState& state) {
    SaveLimit(state, TickedMode(state.panelWindow));
    UpdateGenerateButton(state);
}

void OnGenerate(AppState& state) {
    if (!ButtonEnabled(state.panelWindow, IDC_GENERATE)) return;
    std::string name = state.settings.DefaultPlaylist;
    if (state.settings.PromptForPlaylist == 1) {
        if (!AskPlaylistName(state, name)) return;
        // Draw the area under the closed dialog before copying starts.
        if (state.settings.CopyTunes == 1)
            RedrawWindow(state.panelWindow, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    }
    GenerateFromPanel(state, state.panelWindow, name);
}

// Copy Songs and Make Paths Relative exclude each other; the setting of the
// box that is unticked by the other follows its box.
void OnExclusiveBox(AppState& state, int box) {
    HWND panel = state.panelWindow;
    int other = box == IDC_COPY_TUNES ? IDC_RELATIVE_PATHS : IDC_COPY_TUNES;
    std::uint32_t& own = box == IDC_COPY_TUNES ? state.settings.CopyTunes : state.settings.RelativePaths;
    std::uint32_t& others = box == IDC_COPY_TUNES ? state.settings.RelativePaths : state.settings.CopyTunes;
    own = IsDlgButtonChecked(panel, box) == BST_CHECKED ? 1 : 0;
    if (own) {
        CheckDlgButton(panel, other, BST_UNCHECKED);
        others = 0;
        Enable(panel, other, false);
    } else {
        Enable(panel, other, true);
    }
}

bool IsListCommand(int id) {
    switch (id) {
        case IDM_VIEW_AGGREGATE:
        case IDM_DELETE_TITLES:
        case IDM_CHECK_TUNES:
        case IDM_UNCHECK_TUNES:
        case IDM_SELECT_ALL_TUNES:
        case IDM_CHECK_GENRES:
        case IDM_UNCHECK_GENRES:
        case IDM_SELECT_ALL_GENRES:
        case IDM_CHECK_ARTISTS:
        case IDM_UNCHECK_ARTISTS:
        case IDM_SELECT_ALL_ARTISTS:
        case IDM_AUDIO_INFO:
        case IDM_VIEW_MANUAL_SELECTIONS:
        case IDM_PLAY_SELECTED: return true;
        default: return false;
    }
}

void OnCommand(AppState& state, int id, int code) {
    HWND panel = state.panelWindow;
    switch (id) {
        case IDC_UPDATE_LIBRARY:
            if (code == BN_CLICKED) StartUpdate(state);
            return;
        case IDC_CANCEL_UPDATE:
            if (code == BN_CLICKED) {
                state.cancelRequested = 1;
                Enable(panel, IDC_CANCEL_UPDATE, false);
            }
            return;
        case IDC_BROWSE_MUSIC:
        case IDC_BROWSE_PLAYLIST:
            if (code == BN_CLICKED) Browse(state, id);
            return;
        case IDC_MODE_SONGS:
        case IDC_MODE_SIZE:
        case IDC_MODE_DURATION:
            if (code == BN_CLICKED) OnLimitMode(state, id);
            return;
        case IDC_GENERATE:
            if (code == BN_CLICKED) OnGenerate(state);
            return;
        case IDC_COPY_TUNES:
        case IDC_RELATIVE_PATHS:
            if (code == BN_CLICKED) OnExclusiveBox(state, id);
            return;
        case IDC_MUSIC_DIRECTORY:
        case IDC_LIMIT:
        case IDC_PLAYLIST_DIRECTORY:
            // Only the focus moving within the window changes the help text: a box
            // taking it, or the window giving it back, leaves the status text.
            if (code == EN_SETFOCUS && !state.panel.restoringFocus) ShowHelpText(state, id);
            if (code == EN_KILLFOCUS && GetActiveWindow() == state.mainWindow) ShowReadyText(state);
            if (code != EN_CHANGE) return;
            if (id == IDC_MUSIC_DIRECTORY) {
                state.settings.MusicDirectory = ItemText(panel, id, kMaxSettingText);
                Enable(panel, IDC_UPDATE_LIBRARY, !UpdateRunning(state) && DirectoryExists(state.settings.MusicDirectory));
            } else if (id == IDC_LIMIT) {
                OnLimitChanged(state);
            } else {
                state.settings.PlaylistDirectory = ItemText(panel, id, kMaxSettingText);
            }
            return;
        case IDM_VIEW_PLAYLIST: ViewPlaylist(state); return;
    }
    if (IsListCommand(id)) ListCommand(state, id);
}

// ---- Layout, splitter and logo ----------------------------------------------

void OnSize(AppState& state, int cx) {
    HWND panel = state.panelWindow;
    HWND tunes = TunesList(state), genres = GenresList(state), artists = ArtistsList(state);
    if (!tunes || !genres || !artists) return;
    RECT client{};
    GetClientRect(panel, &client);
    RECT t = ChildRect(panel, tunes);
    const int margin = Scaled(state, kListMargin), gap = Scaled(state, kSplitterGap);
    // A panel made lower takes its room for the genres and artists from the
    // tunes list, down to a few rows of it.
    int bottom = t.bottom;
    int lowest = client.bottom - margin - gap - ListHeightForRows(genres, kFewestRows);
    if (bottom > lowest)
        bottom = std::max(lowest, std::min<int>(t.bottom, t.top + ListHeightForRows(tunes, kFewestRows)));
    if (!MoveWindow(tunes, margin, t.top, cx - 2 * margin, bottom - t.top, TRUE)) ShowSystemError(panel);
    WidenLastColumn(tunes);
    int half = (cx - gap) / 2;
    int y = bottom + gap;
    int height = client.bottom - margin - y;
    if (!MoveWindow(genres, margin, y, half - margin, height, TRUE)) ShowSystemError(panel);
    if (!MoveWindow(artists, half + gap, y, half - margin, height, TRUE)) ShowSystemError(panel);
    WidenLastColumn(genres);
    WidenLastColumn(artists);
}

bool OverSplitter(AppState& state, POINT p) {
    RECT t = ChildRect(state.panelWindow, TunesList(state));
    RECT g = ChildRect(state.panelWindow, GenresList(state));
    return p.x > t.left && p.x < t.right && p.y > t.bottom && p.y < g.top;
}

bool OverLogo(AppState& state, POINT p) {
    RECT logo = ChildRect(state.panelWindow, GetDlgItem(state.panelWindow, IDC_LOGO));
    return p.x >= logo.left && p.x <= logo.right && p.y >= logo.top && p.y <= logo.bottom;
}

int HorizontalScrollBarHeight(HWND list) {
    return (GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL) ? GetSystemMetrics(SM_CYHSCROLL) : 0;
}

void OnLeftButtonDown(AppState& state, POINT p) {
    HWND panel = state.panelWindow;
    if (OverSplitter(state, p)) {
        RECT t = ChildRect(panel, TunesList(state));
        state.panel.splitterBar =
            CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_BLACKRECT, t.left, t.bottom, t.right - t.left,
                            Scaled(state, kSplitterGap), panel, nullptr, state.instance, nullptr);
        SetCapture(panel);
    } else if (OverLogo(state, p)) {
        ShellExecuteA(nullptr, "open", CORVINEL_HOME_PAGE, nullptr, nullptr, SW_SHOWNORMAL);
    } else {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));  // the arrow
    }
}

void OnMouseMove(AppState& state, POINT p) {
    HWND panel = state.panelWindow;
    bool over = OverSplitter(state, p);
    if (over || state.panel.splitterBar) SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32645)));  // vertical resize
    if (state.panel.splitterBar) {
        RECT t = ChildRect(panel, TunesList(state));
        RECT client{};
        GetClientRect(panel, &client);
        int top = t.top + Scaled(state, kSplitterMargin) + HorizontalScrollBarHeight(TunesList(state));
        int bottom = client.bottom - Scaled(state, kSplitterMargin) - HorizontalScrollBarHeight(GenresList(state));
        if (p.y >= top && p.y <= bottom) {
            RECT bar = ChildRect(panel, state.panel.splitterBar);
            MoveWindow(state.panel.splitterBar, bar.left, p.y - (bar.bottom - bar.top) / 2, bar.right - bar.left,
                       bar.bottom - bar.top, TRUE);
        }
        return;
    }
    if (over) return;
    if (OverLogo(state, p)) {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649)));  // the hand
        ShowHelpText(state, IDC_LOGO);
    } else {
        SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)));
        ShowReadyText(state);
    }
}

void OnLeftButtonUp(AppState& state) {
    if (!state.panel.splitterBar) return;
    HWND panel = state.panelWindow;
    RECT bar = ChildRect(panel, state.panel.splitterBar);
    state.settings.SplitterPos = static_cast<std::uint32_t>(bar.top);
    DestroyWindow(state.panel.splitterBar);
    state.panel.splitterBar = nullptr;
    HWND tunes = TunesList(state);
    RECT t = ChildRect(panel, tunes);
    MoveWindow(tunes, t.left, t.top, t.right - t.left, bar.top - t.top, TRUE);
    RECT client{};
    GetClientRect(panel, &client);
    for (HWND list : {GenresList(state), ArtistsList(state)}) {
        RECT r = ChildRect(panel, list);
        int top = bar.top + Scaled(state, kSplitterGap);
        MoveWindow(list, r.left, top, r.right - r.left, client.bottom - Scaled(state, kListMargin) - top, TRUE);
        PostWidenLastColumn(list);
    }
    ReleaseCapture();
}

void OnTimer(AppState& state, UINT_PTR id) {
    if (id != kElapsedTimer) return;
    std::string text = ElapsedTimeText(GetTickCount(), state.updateStartTick.load());
    SetStatusText(state.statusBar, 1, text.c_str());
}

// ---- Private messages ------------------------------------------------------

void OnImageReminder(AppState& state) {
    char text[512];
    std::snprintf(text, sizeof text,
                  "It has been %d days since your music image was updated.\n\nWould you like to update it now?",
                  static_cast<int>(state.settings.NumberOfDays));
    if (MessageBoxA(state.mainWindow, text, kMessageCaption, MB_YESNO | MB_ICONQUESTION) == IDYES)
        PostClick(state.panelWindow, IDC_UPDATE_LIBRARY);
}

void OnEmptyImage(AppState& state) {
    char text[1024] = {};
    LoadStringA(state.instance, IDS_EMPTY_IMAGE, text, sizeof text);
    if (MessageBoxA(state.mainWindow, text, kMessageCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        state.panel.browseThenUpdate = 1;
        PostClick(state.panelWindow, IDC_BROWSE_MUSIC);
    }
}

// The start-up questions (the image offer or reminder, the version check) come
// one at a time: a box's own message loop would run the next one on top of
// it. One that arrives while another is open waits, in order, and is posted
// again when that one has closed. Each box is owned by the main window.
void AskQuestion(AppState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    PanelState& panel = state.panel;
    if (panel.askingQuestion) {
        panel.pendingQuestions.push_back({message, wParam, lParam});
        return;
    }
    panel.askingQuestion = true;
    switch (message) {
        case UM_IMAGE_REMINDER: OnImageReminder(state); break;
        case UM_EMPTY_IMAGE: OnEmptyImage(state); break;
        case UM_CHECK_VERSION: RunVersionCheckCommand(state, wParam, lParam); break;
    }
    panel.askingQuestion = false;
    if (panel.pendingQuestions.empty()) return;
    PendingQuestion next = panel.pendingQuestions.front();
    panel.pendingQuestions.erase(panel.pendingQuestions.begin());
    PostMessageA(state.panelWindow, next.message, next.wParam, next.lParam);
}

void OnSizeUnitChanged(AppState& state, WPARAM sizeMode) {
    if (state.settings.PlaylistMode != kPlaylistModeSize) return;
    ReadSizeLimit(state);
    // Whole units of the new size, never 0 for a limit that was set; the
    // field then shows exactly MaxSize.
    state.settings.MaxSize = SizeLimitInUnit(state.settings.MaxSize, static_cast<std::uint32_t>(sizeMode));
    state.settings.SizeMode = static_cast<std::uint32_t>(sizeMode);
    ShowSizeLimit(state);
}

void OnResortTunes(AppState& state) {
    // Several ticks in a row ask for the same sort; one is enough.
    MSG pending;
    while (PeekMessageA(&pending, state.panelWindow, UM_RESORT_TUNES, UM_RESORT_TUNES, PM_REMOVE)) {
    }
    ResortTunes(state);
}

bool IsHoverHelpButton(UINT_PTR id) {
    return (id >= IDC_UPDATE_LIBRARY && id <= IDC_MODE_DURATION) || id == IDC_GENERATE || id == IDC_COPY_TUNES ||
           id == IDC_BROWSE_PLAYLIST || id == IDC_RELATIVE_PATHS;
}

bool OnNotify(AppState& state, NMHDR* header, LRESULT* result) {
    if (header->code == BCN_HOTITEMCHANGE && IsHoverHelpButton(header->idFrom)) {
        auto* hot = reinterpret_cast<NMBCHOTITEM*>(header);
        if (hot->dwFlags & HICF_ENTERING)
            ShowHelpText(state, static_cast<int>(header->idFrom));
        else if (hot->dwFlags & HICF_LEAVING)
            ShowReadyText(state);
        *result = 0;
        return true;
    }
    if (HandleListNotify(state, header, result)) return true;
    return ListContextNotify(state, header, result);
}

INT_PTR Reply(HWND panel, LRESULT result) {
    SetWindowLongPtrA(panel, DWLP_MSGRESULT, result);
    return TRUE;
}

INT_PTR CALLBACK PanelProc(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(panel, *reinterpret_cast<AppState*>(lParam));
        return FALSE;
    }
    AppState* state = StateOf(panel);
    if (!state) return FALSE;
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_COMMAND: OnCommand(*state, LOWORD(wParam), HIWORD(wParam)); return TRUE;
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (OnNotify(*state, reinterpret_cast<NMHDR*>(lParam), &result)) return Reply(panel, result);
            return FALSE;
        }
        case WM_SIZE: OnSize(*state, LOWORD(lParam)); return TRUE;
        case WM_TIMER: OnTimer(*state, wParam); return TRUE;
        case WM_MOUSEMOVE: OnMouseMove(*state, p); return TRUE;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: OnLeftButtonDown(*state, p); return TRUE;
        case WM_LBUTTONUP: OnLeftButtonUp(*state); return TRUE;
        case WM_RBUTTONDOWN: {
            POINT screen = p;
            ClientToScreen(panel, &screen);
            PanelContextMenu(*state, screen);
            return TRUE;
        }
        case WM_NCDESTROY:
            if (state->panel.font) DeleteObject(state->panel.font);
            state->panel.font = nullptr;
            return FALSE;
        case UM_RESORT_TUNES: OnResortTunes(*state); return TRUE;
        case UM_IMAGE_REMINDER:
        case UM_EMPTY_IMAGE:
        case UM_CHECK_VERSION: AskQuestion(*state, message, wParam, lParam); return TRUE;
        case UM_SIZE_UNIT_CHANGED: OnSizeUnitChanged(*state, wParam); return TRUE;
        case UM_SHOW_TOTALS: ShowTotals(*state); return TRUE;
        case UM_APPLY_CHECK: ApplyCheckToSelected(*state, reinterpret_cast<HWND>(lParam), wParam != 0); return TRUE;
    }
    return FALSE;
}

}  // namespace

HWND CreateMainPanel(AppState& state) {
    HWND panel = CreateDialogParamA(state.instance, MAKEINTRESOURCEA(IDD_MAIN_PANEL), state.mainWindow, PanelProc,
                                    reinterpret_cast<LPARAM>(&state));
    // The main window scales the panel on a DPI change (RescalePanel).
    LeaveDpiScalingToTheProgram(panel);
    return panel;
}

void RescalePanel(AppState& state, int oldDpi, int newDpi) {
    HWND panel = state.panelWindow;
    if (!panel || oldDpi <= 0 || newDpi <= 0) return;
    HFONT font = nullptr;
    LOGFONTA face{};
    // The dialog answers WM_GETFONT with its template's font even after its
    // children were given another, so the font of the last change counts.
    HFONT current =
        state.panel.font ? state.panel.font : reinterpret_cast<HFONT>(SendMessageA(panel, WM_GETFONT, 0, 0));
    if (current && GetObjectA(current, sizeof face, &face)) {
        // The template's whole point size at the new DPI, as the dialog made it at the old one.
        int points = MulDiv(face.lfHeight < 0 ? -face.lfHeight : face.lfHeight, 72, oldDpi);
        face.lfHeight = -MulDiv(points, newDpi, 72);
        face.lfWidth = 0;
        font = CreateFontIndirectA(&face);
    }
    for (HWND child = GetWindow(panel, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
        RECT r = ChildRect(panel, child);
        MoveWindow(child, MulDiv(r.left, newDpi, oldDpi), MulDiv(r.top, newDpi, oldDpi),
                   MulDiv(r.right - r.left, newDpi, oldDpi), MulDiv(r.bottom - r.top, newDpi, oldDpi), FALSE);
        if (font) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    for (HWND list : {TunesList(state), GenresList(state), ArtistsList(state)}) {
        std::vector<int> widths = ColumnWidths(list);
        for (std::size_t i = 0; i < widths.size(); ++i)
            SendMessageA(list, LVM_SETCOLUMNWIDTH, i, MulDiv(widths[i], newDpi, oldDpi));
    }
    if (font) {
        SendMessageA(panel, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (state.panel.font) DeleteObject(state.panel.font);
        state.panel.font = font;
    }
    InvalidateRect(panel, nullptr, TRUE);
}

void GiveFocusBack(AppState& state, HWND hadFocus) {
    HWND panel = state.panelWindow;
    if (!panel || !state.mainWindow) return;
    auto canTake = [panel](HWND control) {
        return control && IsWindow(control) && IsChild(panel, control) && IsWindowEnabled(control) &&
               IsWindowVisible(control);
    };
    const bool active = GetActiveWindow() == state.mainWindow;
    // Focus the user moved while the job ran stays where it went.
    if (active && canTake(GetFocus())) return;
    HWND target = canTake(hadFocus) ? hadFocus : TunesList(state);
    if (!active) {
        // No window is activated behind the user's back: the main window
        // hands this control the focus when it is active again.
        state.panel.lastFocus = target;
        return;
    }
    // Not the user moving the focus: the status keeps its text.
    state.panel.restoringFocus = true;
    SetFocus(target);
    state.panel.restoringFocus = false;
}

void ShowHelpText(AppState& state, int id) {
    char text[260];
    if (LoadStringA(state.instance, static_cast<UINT>(id), text, sizeof text) > 0)
        SetStatusText(state.statusBar, 0, text);
}

void ShowReadyText(AppState& state) { SetStatusText(state.statusBar, 0, kReadyText); }

void ReadSizeLimit(AppState& state) {
    state.settings.MaxSize = SizeLimitFromText(FieldText(state.panelWindow, IDC_LIMIT), state.settings.SizeMode);
}

void ShowSizeLimit(AppState& state) {
    SizeLimitDisplay shown = ShowSizeLimitText(state.settings.MaxSize, state.settings.SizeMode);
    SetDlgItemTextA(state.panelWindow, IDC_LIMIT, shown.number.c_str());
    SetUnit(state.panelWindow, shown.unit);
}
