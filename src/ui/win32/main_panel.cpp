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
#include "ui/win32/dpi_pictures.h"
#include "ui/win32/list_views.h"
#include "ui/win32/scoped_gdi.h"
#include "views/browse_folders.h"
#include "views/panel_logic.h"

namespace {

// At 96 DPI; scaled to the panel's.
constexpr int kSplitterGap = 5;
constexpr int kSplitterMargin = 45;
constexpr int kListMargin = 3;
constexpr int kFewestTuneRows = 3;   // no layout leaves a list fewer rows
constexpr int kFewestIndexRows = 1;

// Null until WM_INITDIALOG has stored the pointer; PanelProc leaves messages that come earlier to
// the default handling.
AppState* StateOf(HWND panel) { return reinterpret_cast<AppState*>(GetWindowLongPtrA(panel, GWLP_USERDATA)); }

std::string ItemText(HWND panel, int id, std::size_t capacity) {
    // `capacity` counts characters; in UTF-8 one may take three bytes.
    std::string text(3 * capacity + 1, '\0');
    int n = GetDlgItemTextA(panel, id, text.data(), static_cast<int>(text.size()));
    text.resize(n > 0 ? static_cast<std::size_t>(n) : 0);
    return text;
}

// Asks for the length first, so the text is not cut as it would be with a fixed capacity.
std::string FieldText(HWND panel, int id) {
    HWND field = GetDlgItem(panel, id);
    int length = GetWindowTextLengthA(field);
    return ItemText(panel, id, length > 0 ? static_cast<std::size_t>(length) : 0);
}

// INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so it must be ruled out
// first or a missing path would pass as a directory.
bool DirectoryExists(const std::string& path) {
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

void Enable(HWND panel, int id, bool enabled) { EnableWindow(GetDlgItem(panel, id), enabled ? TRUE : FALSE); }

// Returns the control id of the ticked mode button, or 0 when none is ticked. With 0, SaveLimit
// changes no setting and GenerateEnabled answers false.
int TickedMode(HWND panel) {
    for (int id : {IDC_MODE_SONGS, IDC_MODE_SIZE, IDC_MODE_DURATION})
        if (IsDlgButtonChecked(panel, id) == BST_CHECKED) return id;
    return 0;
}

// Posts a click of a button, as if the user had clicked it; the handlers
// ignore clicks of a disabled button.
void PostClick(HWND panel, int id) {
    // Posted, not sent, so the current handler or message box finishes before the click is
    // handled.
    PostMessageA(panel, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(panel, id)));
}

bool ButtonEnabled(HWND panel, int id) { return IsWindowEnabled(GetDlgItem(panel, id)) != FALSE; }

// The child's rectangle in the panel's client coordinates, which MoveWindow expects for a child.
// The RECT is mapped as two points, its top left and bottom right corners.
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
    // Writing the field raises EN_CHANGE, and OnLimitChanged saves the number under the ticked
    // button, not under `mode`. The button of `mode` must therefore be ticked before this runs, or
    // the number ends up in another mode's setting.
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
    // A mode that is none of the three, such as 0 from TickedMode, leaves every limit as it was.
    switch (mode) {
        case IDC_MODE_SONGS: state.settings.MaxTunes = ReadLimitNumber(text); break;
        case IDC_MODE_SIZE: ReadSizeLimit(state); break;
        case IDC_MODE_DURATION: state.settings.MaxDuration = ReadLimitNumber(text); break;
    }
}

// ---- Initialisation ------------------------------------------------------------

int Scaled(const AppState& state, int pixelsAt96) { return ScaleToDpi(pixelsAt96, state.dpi); }

PanelBox BoxOf(HWND panel, int id) {
    RECT r = ChildRect(panel, GetDlgItem(panel, id));
    return {r.left, r.top, r.right, r.bottom};
}

// The lists' fewest rows at the font they have now.
void MeasureListNeeds(AppState& state) {
    state.panel.layout.tunesMinHeight = ListHeightForRows(TunesList(state), kFewestTuneRows);
    state.panel.layout.indexMinHeight = ListHeightForRows(GenresList(state), kFewestIndexRows);
}

// Where the template puts the controls the layout reads or moves, as the
// dialog made them for its DPI, before anything has moved.
void MeasureTemplate(AppState& state) {
    HWND panel = state.panelWindow;
    PanelTemplate& t = state.panel.layout;
    RECT client{};
    GetClientRect(panel, &client);
    t.size = {client.right, client.bottom};
    const PanelBox library = BoxOf(panel, IDC_LIBRARY_GROUP), options = BoxOf(panel, IDC_OPTIONS_GROUP);
    t.optionsRight = std::max(library.right, options.right);
    t.optionsBottom = std::max(library.bottom, options.bottom);
    t.frame = BoxOf(panel, IDC_LOGO_OUTER_FRAME);
    t.logoFrame = BoxOf(panel, IDC_LOGO_FRAME);
    t.logo = BoxOf(panel, IDC_LOGO);
    t.summary = BoxOf(panel, IDC_SUMMARY);
    t.help = BoxOf(panel, IDC_HELP_LINE);
    t.tunes = BoxOf(panel, IDC_TUNES_LIST);
    t.margin = Scaled(state, kListMargin);
    t.gap = Scaled(state, kSplitterGap);
    MeasureListNeeds(state);
}

// The height of a label's text at `width`, wrapped or on one line, as its
// control draws it.
int TextHeight(HWND label, int width, bool wrap = true) {
    const int length = GetWindowTextLengthA(label);
    if (length <= 0 || width <= 0) return 0;
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    GetWindowTextA(label, text.data(), length + 1);
    ScopedWindowDC dc(label);
    ScopedSelection font(dc.dc, reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
    RECT r{0, 0, width, 0};
    DrawTextA(dc.dc, text.c_str(), length, &r, DT_CALCRECT | DT_EXPANDTABS | (wrap ? DT_WORDBREAK : DT_SINGLELINE));
    return r.bottom;
}

int HelpHeight(HWND help, int width) { return TextHeight(help, width); }

// The room a maximised window has beyond its restored height, which goes to
// the tunes list.
int MaximisedExtra(AppState& state, int height) {
    if (!IsZoomed(state.mainWindow)) {
        if (!IsIconic(state.mainWindow)) state.panel.normalHeight = height;
        return 0;
    }
    return state.panel.normalHeight > 0 ? std::max(0, height - state.panel.normalHeight) : 0;
}

// Moved without a repaint of its own: the layout repaints what moved.
void Place(HWND control, const PanelBox& box, bool shown) {
    if (shown) MoveWindow(control, box.left, box.top, box.Width(), box.Height(), FALSE);
    ShowWindow(control, shown ? SW_SHOWNA : SW_HIDE);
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
    MeasureTemplate(state);
    // The logo above its transparent frames, which are painted before it
    // whatever part of the panel is painted.
    SetWindowPos(GetDlgItem(panel, IDC_LOGO), HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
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
    if (!ButtonEnabled(panel, IDC_UPDATE_LIBRARY) || LongWorkRunning(state)) return;
    state.settings.MusicDirectory = ItemText(panel, IDC_MUSIC_DIRECTORY, kMaxSettingText);
    // The last update's job may still be letting go of what it replaced.
    WaitForUpdate(state, INFINITE);
    if (!StartUpdateJob(state)) ShowSystemError(panel);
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
    // The field still shows the old mode's number and is about to be overwritten. Going from songs
    // showing 50 to size, MaxTunes becomes 50 first and only then does the field show MaxSize.
    if (old != mode) SaveLimit(state, old);
    ShowLimit(state, mode);
    state.settings.PlaylistMode = static_cast<std::uint32_t>(mode);
    UpdateGenerateButton(state);
}

void OnLimitChanged(AppState& state) {
    // Goes by the ticked button rather than PlaylistMode: while OnLimitMode fills the field for a
    // new mode, PlaylistMode still names the old one, and the new number would be saved there.
    SaveLimit(state, TickedMode(state.panelWindow));
    UpdateGenerateButton(state);
}

void OnGenerate(AppState& state) {
    if (!ButtonEnabled(state.panelWindow, IDC_GENERATE)) return;
    std::string name = state.settings.DefaultPlaylist;
    if (state.settings.PromptForPlaylist == 1) {
        if (!AskPlaylistName(state, name)) return;
    }
    GenerateFromPanel(state, state.panelWindow, name);
}

// Copy Songs and Make Paths Relative exclude each other; the setting of the
// box that is unticked by the other follows its box.
void OnExclusiveBox(AppState& state, int box) {
    HWND panel = state.panelWindow;
    int other = box == IDC_COPY_TUNES ? IDC_RELATIVE_PATHS : IDC_COPY_TUNES;
    // References to the two settings, so that one body serves both boxes, whichever was clicked.
    std::uint32_t& own = box == IDC_COPY_TUNES ? state.settings.CopyTunes : state.settings.RelativePaths;
    std::uint32_t& others = box == IDC_COPY_TUNES ? state.settings.RelativePaths : state.settings.CopyTunes;
    own = IsDlgButtonChecked(panel, box) == BST_CHECKED ? 1 : 0;
    if (own) {
        CheckDlgButton(panel, other, BST_UNCHECKED);
        // Unticking from code sends no BN_CLICKED, so the other setting would keep its old 1
        // unless it is cleared here.
        others = 0;
        Enable(panel, other, false);
    } else {
        Enable(panel, other, true);
    }
}

// Decides which ids OnCommand passes on to ListCommand. A new list command has to be added here
// too, or it is silently ignored.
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
                // One Cancel for whichever runs: the update or copy mode's copy.
                if (CopyRunning(state))
                    CancelJob(*state.copyJob);
                else if (state.updateJob)
                    CancelJob(*state.updateJob);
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
                Enable(panel, IDC_UPDATE_LIBRARY, !LongWorkRunning(state) && DirectoryExists(state.settings.MusicDirectory));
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

// Lays the panel out for its client area: the frame with the logo, the help
// text and the lists (views/panel_layout.h); the logo is drawn again at the
// size it gets, and the frame is repainted whole.
void LayOutPanel(AppState& state) {
    HWND panel = state.panelWindow;
    HWND tunes = TunesList(state), genres = GenresList(state), artists = ArtistsList(state);
    const PanelTemplate& t = state.panel.layout;
    if (!tunes || !genres || !artists || t.size.width <= 0) return;
    RECT client{};
    GetClientRect(panel, &client);
    const int extra = MaximisedExtra(state, client.bottom);
    int splitter = 0;
    if (state.settings.SplitterPos != 0)
        splitter = RescaleLength(static_cast<int>(std::min<std::uint32_t>(state.settings.SplitterPos, INT32_MAX / 4)),
                                 96, state.dpi) + extra;
    else if (extra > 0)
        splitter = t.tunes.bottom + extra;
    HWND help = GetDlgItem(panel, IDC_HELP_LINE);
    PanelArrangement a = ArrangePanel(t, {client.right, client.bottom}, splitter,
                                      [help](int width) { return HelpHeight(help, width); });

    HWND frame = GetDlgItem(panel, IDC_LOGO_OUTER_FRAME);
    RECT before = ChildRect(panel, frame);
    Place(frame, a.frame, true);
    Place(GetDlgItem(panel, IDC_LOGO_FRAME), a.logoFrame, a.logoShown);
    HWND logo = GetDlgItem(panel, IDC_LOGO);
    if (a.logoShown && (a.logo.Width() != state.panel.logoSize.cx || a.logo.Height() != state.panel.logoSize.cy)) {
        ShowScaledBitmap(logo, state.instance, IDB_LOGO, a.logo.Width(), a.logo.Height());
        state.panel.logoSize = {a.logo.Width(), a.logo.Height()};
    }
    Place(logo, a.logo, a.logoShown);
    Place(GetDlgItem(panel, IDC_SUMMARY), a.summary, true);
    Place(help, a.help, a.helpShown);

    for (auto [list, box] : {std::pair{tunes, a.tunes}, std::pair{genres, a.genres}, std::pair{artists, a.artists}})
        if (!MoveWindow(list, box.left, box.top, box.Width(), box.Height(), TRUE)) ShowSystemError(panel);
    WidenLastColumn(tunes);
    WidenLastColumn(genres);
    WidenLastColumn(artists);

    // The frames are transparent group boxes over the logo: a part of them
    // painted alone would cover the logo's edges, so where they moved or the
    // help text changed the panel's upper part is painted again whole.
    RECT after = ChildRect(panel, frame);
    if (!EqualRect(&before, &after) || !a.helpShown || a.help.Width() != t.help.Width()) {
        RECT upper{0, 0, client.right, a.tunes.top};
        RedrawWindow(panel, &upper, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
}

bool OverSplitter(AppState& state, POINT p) {
    RECT t = ChildRect(state.panelWindow, TunesList(state));
    RECT g = ChildRect(state.panelWindow, GenresList(state));
    // Both edges are excluded: with the tunes list ending at 200 and the genres list starting at
    // 205, y from 201 to 204 counts.
    return p.x > t.left && p.x < t.right && p.y > t.bottom && p.y < g.top;
}

bool OverLogo(AppState& state, POINT p) {
    RECT logo = ChildRect(state.panelWindow, GetDlgItem(state.panelWindow, IDC_LOGO));
    return p.x >= logo.left && p.x <= logo.right && p.y >= logo.top && p.y <= logo.bottom;
}

// The style bit is set only while the list shows its horizontal scroll bar, so the result is 0
// when there is none.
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
        // Nor where a list would show fewer rows than the layout gives it: the
        // bar's top is the tunes list's bottom, its bottom the others' top.
        const PanelTemplate& layout = state.panel.layout;
        const int half = Scaled(state, kSplitterGap) / 2;
        int top = std::max<int>(t.top + Scaled(state, kSplitterMargin) + HorizontalScrollBarHeight(TunesList(state)),
                                t.top + layout.tunesMinHeight + half);
        int bottom = std::min<int>(
            client.bottom - Scaled(state, kSplitterMargin) - HorizontalScrollBarHeight(GenresList(state)),
            client.bottom - layout.margin - layout.indexMinHeight - (Scaled(state, kSplitterGap) - half));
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
    DestroyWindow(state.panel.splitterBar);
    state.panel.splitterBar = nullptr;
    // Kept at 96 DPI, for the window as it is restored: a maximised window's
    // extra height is the tunes list's.
    RECT client{};
    GetClientRect(panel, &client);
    const int top = bar.top - MaximisedExtra(state, client.bottom);
    state.settings.SplitterPos = static_cast<std::uint32_t>(std::max(1, RescaleLength(top, state.dpi, 96)));
    LayOutPanel(state);
    ReleaseCapture();
}

void OnTimer(AppState& state, UINT_PTR id) {
    if (id != kElapsedTimer) return;
    std::string text = ElapsedTimeText(GetTickCount(), state.updateStartTick);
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
    // In the other modes the field holds a number of songs or seconds, and reading that as a size
    // would overwrite MaxSize.
    if (state.settings.PlaylistMode != kPlaylistModeSize) return;
    // Reads the field in the old unit, so it must come before SizeMode changes.
    ReadSizeLimit(state);
    // Whole units of the new size, never 0 for a limit that was set; the
    // field then shows exactly MaxSize.
    state.settings.MaxSize = SizeLimitInUnit(state.settings.MaxSize, static_cast<std::uint32_t>(sizeMode));
    // Must precede ShowSizeLimit: the field is written in the new unit, and its change notice
    // reads it back by SizeMode.
    state.settings.SizeMode = static_cast<std::uint32_t>(sizeMode);
    ShowSizeLimit(state);
}

void OnResortTunes(AppState& state) {
    // Several ticks in a row ask for the same sort; one is enough.
    MSG pending;
    // Takes the further requests already queued for this window and leaves other messages in
    // place. The sort comes after the loop, so it covers the ticks that asked for them.
    while (PeekMessageA(&pending, state.panelWindow, UM_RESORT_TUNES, UM_RESORT_TUNES, PM_REMOVE)) {
    }
    ResortTunes(state);
}

// The first test relies on the numbering in resource.h: any control given an id inside that range
// gets hover help as well.
bool IsHoverHelpButton(UINT_PTR id) {
    return (id >= IDC_UPDATE_LIBRARY && id <= IDC_MODE_DURATION) || id == IDC_GENERATE || id == IDC_COPY_TUNES ||
           id == IDC_BROWSE_PLAYLIST || id == IDC_RELATIVE_PATHS;
}

bool OnNotify(AppState& state, NMHDR* header, LRESULT* result) {
    // Sent by themed buttons when the pointer enters or leaves them. Entering shows the button's
    // help text and leaving puts the ready text back.
    if (header->code == BCN_HOTITEMCHANGE && IsHoverHelpButton(header->idFrom)) {
        auto* hot = reinterpret_cast<NMBCHOTITEM*>(header);
        if (hot->dwFlags & HICF_ENTERING)
            ShowHelpText(state, static_cast<int>(header->idFrom));
        else if (hot->dwFlags & HICF_LEAVING)
            ShowReadyText(state);
        *result = 0;
        return true;
    }
    // The first handler that returns true ends the search, so ListContextNotify sees only what the
    // list code did not take.
    if (HandleListNotify(state, header, result)) return true;
    return ListContextNotify(state, header, result);
}

bool IsCheckOrRadio(HWND control) {
    char name[16] = {};
    GetClassNameA(control, name, sizeof name);
    const LONG type = GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK;
    return lstrcmpiA(name, "Button") == 0 && (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX ||
                                               type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON);
}

bool CoversNoOther(HWND panel, HWND control, const RECT& wanted) {
    for (HWND other = GetWindow(panel, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == control || !IsWindowVisible(other)) continue;
        char name[16] = {};
        GetClassNameA(other, name, sizeof name);
        if (lstrcmpiA(name, "Button") == 0 && (GetWindowLongA(other, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX) continue;
        RECT o = ChildRect(panel, other), common{};
        if (IntersectRect(&common, &o, &wanted)) return false;
    }
    return true;
}

// The height a wrapping label's text takes at its width, or 0 for another control.
int LabelTextHeight(HWND control, int width) {
    char name[16] = {};
    GetClassNameA(control, name, sizeof name);
    const LONG type = GetWindowLongA(control, GWL_STYLE) & SS_TYPEMASK;
    if (lstrcmpiA(name, "Static") != 0) return 0;
    if (type == SS_LEFTNOWORDWRAP) return TextHeight(control, width, false);
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) return 0;
    return TextHeight(control, width);
}

// Scaled from another DPI, a control can come out a pixel short of its
// text (fonts do not scale exactly), and below the monitor's DPI the system
// still draws check squares at the monitor's size: each such control is made
// as tall as it needs where that covers no other control.
void FitTextsAndGlyphs(HWND panel) {
    for (HWND control = GetWindow(panel, GW_CHILD); control; control = GetWindow(control, GW_HWNDNEXT)) {
        if (control == GetDlgItem(panel, IDC_HELP_LINE)) continue;  // the layout gives it its height
        RECT r = ChildRect(panel, control);
        int needed = LabelTextHeight(control, r.right - r.left);
        bool centred = false;
        if (IsCheckOrRadio(control)) {
            SIZE ideal{(GetWindowLongA(control, GWL_STYLE) & BS_MULTILINE) ? r.right - r.left : 0, 0};
            if (SendMessageA(control, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) needed = ideal.cy;
            centred = true;
        }
        if (needed <= r.bottom - r.top) continue;
        RECT grown = r;
        if (centred) grown.top -= (needed - (r.bottom - r.top)) / 2;
        grown.bottom = grown.top + needed;
        if (CoversNoOther(panel, control, grown))
            MoveWindow(control, grown.left, grown.top, grown.right - grown.left, grown.bottom - grown.top, FALSE);
    }
}

// A dialog procedure's return value only says whether a message was handled. The result for the
// sender has to be stored in DWLP_MSGRESULT, and TRUE makes the dialog manager use it.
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
        case WM_SIZE: LayOutPanel(*state); return TRUE;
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
        case WM_DESTROY: DeleteShownBitmap(GetDlgItem(panel, IDC_LOGO)); return FALSE;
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
        // Sizes round up: a text that just fitted at the old DPI still fits.
        auto size = [&](LONG length) { return static_cast<int>((std::int64_t{length} * newDpi + oldDpi - 1) / oldDpi); };
        MoveWindow(child, MulDiv(r.left, newDpi, oldDpi), MulDiv(r.top, newDpi, oldDpi), size(r.right - r.left),
                   size(r.bottom - r.top), FALSE);
        if (font) SendMessageA(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    for (HWND list : {TunesList(state), GenresList(state), ArtistsList(state)}) {
        std::vector<int> widths = ColumnWidths(list);
        for (std::size_t i = 0; i < widths.size(); ++i)
            SendMessageA(list, LVM_SETCOLUMNWIDTH, i, MulDiv(widths[i], newDpi, oldDpi));
        ShowHeaderCheckMark(state, list);
    }
    if (font) {
        SendMessageA(panel, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        if (state.panel.font) DeleteObject(state.panel.font);
        state.panel.font = font;
    }
    FitTextsAndGlyphs(panel);
    // The template's places at the new DPI, the lists' rows in the new font.
    PanelTemplate& t = state.panel.layout;
    auto scale = [&](int& v) { v = MulDiv(v, newDpi, oldDpi); };
    scale(t.size.width);
    scale(t.size.height);
    scale(t.optionsRight);
    scale(t.optionsBottom);
    for (PanelBox* box : {&t.frame, &t.logoFrame, &t.logo, &t.summary, &t.help, &t.tunes})
        for (int* v : {&box->left, &box->top, &box->right, &box->bottom}) scale(*v);
    t.margin = ScaleToDpi(kListMargin, newDpi);
    t.gap = ScaleToDpi(kSplitterGap, newDpi);
    MeasureListNeeds(state);
    state.panel.normalHeight = MulDiv(state.panel.normalHeight, newDpi, oldDpi);
    state.panel.logoSize = {0, 0};
    InvalidateRect(panel, nullptr, TRUE);
}

PanelSize PanelMinimumSize(const AppState& state) {
    if (state.panel.layout.size.width <= 0) return {0, 0};
    return MinimumPanelSize(state.panel.layout);
}

void ArrangePanelControls(AppState& state) { LayOutPanel(state); }

void GiveFocusBack(AppState& state, HWND hadFocus) {
    HWND panel = state.panelWindow;
    if (!panel || !state.mainWindow) return;
    auto canTake = [panel](HWND control) {
        return control && IsWindow(control) && IsChild(panel, control) && IsWindowEnabled(control) &&
               IsWindowVisible(control);
    };
    const bool active = GetActiveWindow() == state.mainWindow;
    // Focus the user moved while the job ran stays where it went.
    HWND displaced = state.panel.focusWhenWorkBegan;
    state.panel.focusWhenWorkBegan = nullptr;
    if (active && canTake(GetFocus()) && GetFocus() != displaced) return;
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
    // A control's id doubles as the id of its help string. An id without a string leaves the
    // status text unchanged, and a text of more than 259 characters is cut.
    char text[260];
    if (LoadStringA(state.instance, static_cast<UINT>(id), text, sizeof text) > 0)
        SetStatusText(state.statusBar, 0, text);
}

void ShowReadyText(AppState& state) { SetStatusText(state.statusBar, 0, kReadyText); }

// Interprets the field in the unit of SizeMode, so it may be called only while the field shows a
// size in that unit.
void ReadSizeLimit(AppState& state) {
    state.settings.MaxSize = SizeLimitFromText(FieldText(state.panelWindow, IDC_LIMIT), state.settings.SizeMode);
}

void ShowSizeLimit(AppState& state) {
    SizeLimitDisplay shown = ShowSizeLimitText(state.settings.MaxSize, state.settings.SizeMode);
    // With size mode ticked, the change notice reads this text straight back into MaxSize, so the
    // setting takes on the value as displayed, including any rounding in the text.
    SetDlgItemTextA(state.panelWindow, IDC_LIMIT, shown.number.c_str());
    SetUnit(state.panelWindow, shown.unit);
}
