// The "Corvinel Options" property sheet: "Global Options" (IDD_GLOBAL_OPTIONS),
// "Playlist Options" (IDD_PLAYLIST_OPTIONS) and "More Playlist Options"
// (IDD_MORE_PLAYLIST_OPTIONS). The pages fill their controls from the
// settings, note the user's changes, and on OK or Apply hand what they read
// to the applying rules, which run aggregation and tell the panel.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include <string>

#include "resource.h"
#include "shell/win32/app_state.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "ui/win32/panel_messages.h"
#include "views/image_edits_shown.h"
#include "views/options_logic.h"

namespace {

// Three property pages share one dialog procedure, and each page has its own OptionsPage record on
// the stack of ShowOptions. MakePage puts the record's address in the page's lParam, OnInitPage
// moves it to the window's user data, and PageProc gets it from there for every later message.
// KindOf tells the pages apart by the controls they hold and so picks the matching fill, read and
// apply steps. Settings flow into the controls once, at initialisation, and flow back only when
// the sheet sends PSN_APPLY.
constexpr int kOptionTextLimit = 255;

// One record for each page. The page window keeps a bare pointer to it, so it must stay in place
// until the sheet has closed.
struct OptionsPage {
    AppState* state = nullptr;
    OptionsPageFlags flags;
};

// The fields that belong to a check box, with their labels: on only while
// the box is ticked. The default playlist name stays on: the name prompt
// starts from it, and without the prompt it is the name.
struct BoxFields {
    int box;
    int fields[4];  // 0 ends the list
};
// A row with three ids leaves its fourth element zero, which EnableBoxFields skips. A box with
// more than four fields needs a larger array in BoxFields.
constexpr BoxFields kBoxFields[] = {
    {IDC_UPDATE_REMINDER, {1111, IDC_NUMBER_OF_DAYS, 1112}},
    {IDC_ENABLE_AGGREGATION, {1114, IDC_AGGREGATE_SIZE, 1115, IDC_AGGREGATE_NAME}},
    {IDC_UPDATED_VERSION, {1117, IDC_VERSION_DAYS, 1118}},
};

// Runs on whichever page it is given. A box that lives on another page is not found and its row is
// passed over, so one table serves the whole sheet.
void EnableBoxFields(HWND page) {
    for (const BoxFields& entry : kBoxFields) {
        HWND box = GetDlgItem(page, entry.box);
        if (!box) continue;
        const BOOL on = IsDlgButtonChecked(page, entry.box) == BST_CHECKED;
        for (int field : entry.fields)
            if (field) EnableWindow(GetDlgItem(page, field), on);
    }
}

OptionsPage* PageOf(HWND page) { return reinterpret_cast<OptionsPage*>(GetWindowLongPtrA(page, GWLP_USERDATA)); }

// Only BST_CHECKED counts as 1; an unticked or indeterminate box gives 0.
std::uint32_t Checked(HWND page, int id) { return IsDlgButtonChecked(page, id) == BST_CHECKED ? 1 : 0; }

void SetChecked(HWND page, int id, std::uint32_t flag) { CheckDlgButton(page, id, flag ? BST_CHECKED : BST_UNCHECKED); }

// Text beyond kMaxSettingText characters is cut to fit, with the last place kept for the
// terminator. The buffer starts zeroed, so a failed read gives an empty string.
std::string Text(HWND page, int id) {
    char text[kMaxSettingText + 1] = {};
    GetDlgItemTextA(page, id, text, sizeof text);
    return text;
}

std::uint32_t Number(HWND page, int id) { return ReadOptionNumber(Text(page, id)); }

void SetNumber(HWND page, int id, std::uint32_t value) { SetDlgItemTextA(page, id, std::to_string(value).c_str()); }

// Adds the panel's part to the aggregation effects. SendMessageA returns only when the panel has
// handled the message, so the totals and the unit are up to date before the applying rules go on.
// The lambdas hold `state` by reference and must not outlive it.
OptionsEffects Effects(AppState& state, RowChanges& changes) {
    OptionsEffects effects = AggregationEffects(state.image, state.rows, state.settings, changes);
    effects.showTotals = [&state] { SendMessageA(state.panelWindow, UM_SHOW_TOTALS, 0, 0); };
    effects.sizeUnitChanged = [&state](std::uint32_t unit) {
        SendMessageA(state.panelWindow, UM_SIZE_UNIT_CHANGED, unit, 0);
    };
    return effects;
}

// The sheet's centre on the panel's centre, its size unchanged.
void CentreSheetOverPanel(HWND sheet, HWND panel) {
    RECT s{}, p{};
    if (!GetWindowRect(sheet, &s) || !GetWindowRect(panel, &p)) return;
    // With a panel from 100 to 900 and a sheet 400 wide, the centre is 500 and x becomes 500 - 200
    // = 300.
    int x = (p.left + p.right) / 2 - (s.right - s.left) / 2;
    int y = (p.top + p.bottom) / 2 - (s.bottom - s.top) / 2;
    SetWindowPos(sheet, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void FillGlobalPage(HWND page, const Settings& s) {
    GlobalOptionsValues v = GlobalOptionsFrom(s);
    SetChecked(page, IDC_UPDATE_REMINDER, v.UpdateReminder);
    SetNumber(page, IDC_NUMBER_OF_DAYS, v.NumberOfDays);
    SetChecked(page, IDC_LOG_LIBRARY, v.LogLibrary);
    SetChecked(page, IDC_ENABLE_AGGREGATION, v.EnableAggregation);
    SetNumber(page, IDC_AGGREGATE_SIZE, v.AggregateSize);
    SetDlgItemTextA(page, IDC_AGGREGATE_NAME, v.DefaultAggregateName.c_str());
    SetChecked(page, IDC_MAINTAIN_SELECTIONS, v.MaintainSelections);
    SetChecked(page, IDC_UPDATED_VERSION, v.UpdatedVersion);
    SetNumber(page, IDC_VERSION_DAYS, v.NumberOfDaysVersionUpdate);
    SetChecked(page, IDC_READ_MODERN_TAGS, v.ReadModernTags);
    // EM_LIMITTEXT restrains typing only; a longer name already set from the settings stays whole.
    SendDlgItemMessageA(page, IDC_AGGREGATE_NAME, EM_LIMITTEXT, kOptionTextLimit, 0);
}

// The values are matched to the fields of GlobalOptionsValues by position. Ticks and numbers have
// the same type, so two of them in the wrong order would still compile.
GlobalOptionsValues ReadGlobalPage(HWND page) {
    return {Checked(page, IDC_UPDATE_REMINDER),     Number(page, IDC_NUMBER_OF_DAYS),
            Checked(page, IDC_LOG_LIBRARY),         Checked(page, IDC_ENABLE_AGGREGATION),
            Number(page, IDC_AGGREGATE_SIZE),       Text(page, IDC_AGGREGATE_NAME),
            Checked(page, IDC_MAINTAIN_SELECTIONS), Checked(page, IDC_UPDATED_VERSION),
            Number(page, IDC_VERSION_DAYS),         Checked(page, IDC_READ_MODERN_TAGS)};
}

// SizeMode holds the id of the chosen button itself, so the loop needs the ids from IDC_SIZE_BYTES
// to IDC_SIZE_GB to be consecutive.
void FillPlaylistPage(HWND page, const Settings& s) {
    PlaylistOptionsValues v = PlaylistOptionsFrom(s);
    SetChecked(page, IDC_PROMPT_FOR_PLAYLIST, v.PromptForPlaylist);
    SetDlgItemTextA(page, IDC_DEFAULT_PLAYLIST, v.DefaultPlaylist.c_str());
    // A stored unit that names none of the buttons selects none.
    for (int id = IDC_SIZE_BYTES; id <= IDC_SIZE_GB; ++id)
        SetChecked(page, id, static_cast<std::uint32_t>(id) == v.SizeMode);
    SetChecked(page, IDC_RANDOMIZE_SELECTIONS, v.RandomizeManualSelections);
    SetChecked(page, IDC_ALLOW_DUPLICATES, v.AllowDuplicateEntries);
    SendDlgItemMessageA(page, IDC_DEFAULT_PLAYLIST, EM_LIMITTEXT, kOptionTextLimit, 0);
}

// IDC_SIZE_GB is not read: SelectedSizeMode sees that choice as the first three buttons all being
// clear.
PlaylistOptionsValues ReadPlaylistPage(HWND page) {
    return {Checked(page, IDC_PROMPT_FOR_PLAYLIST), Text(page, IDC_DEFAULT_PLAYLIST),
            SelectedSizeMode(Checked(page, IDC_SIZE_BYTES) != 0, Checked(page, IDC_SIZE_KB) != 0,
                             Checked(page, IDC_SIZE_MB) != 0),
            Checked(page, IDC_RANDOMIZE_SELECTIONS), Checked(page, IDC_ALLOW_DUPLICATES)};
}

void FillMorePlaylistPage(HWND page, const Settings& s) {
    MorePlaylistOptionsValues v = MorePlaylistOptionsFrom(s);
    SetChecked(page, IDC_FIT_LIMIT, v.FitLimit);
    SetChecked(page, IDC_SPREAD_ARTISTS, v.SpreadArtists);
    SetNumber(page, IDC_MAX_PER_ARTIST, v.MaxPerArtist);
    SetNumber(page, IDC_AVOID_RECENT, v.AvoidRecent);
    SetChecked(page, IDC_EXTENDED_M3U, v.ExtendedM3U);
    // RelativeTo picks one button of the pair; a value other than 0 or 1 ticks neither.
    SetChecked(page, IDC_RELATIVE_TO_MUSIC, v.RelativeTo == 0);
    SetChecked(page, IDC_RELATIVE_TO_PLAYLIST, v.RelativeTo == 1);
    SetChecked(page, IDC_FORWARD_SLASHES, v.ForwardSlashes);
    SetChecked(page, IDC_DEVICE_NAMES, v.DeviceNames);
    // Ten digits hold every count the settings store.
    SendDlgItemMessageA(page, IDC_MAX_PER_ARTIST, EM_LIMITTEXT, 10, 0);
    SendDlgItemMessageA(page, IDC_AVOID_RECENT, EM_LIMITTEXT, 10, 0);
}

// The tick of IDC_RELATIVE_TO_PLAYLIST is itself the RelativeTo value: 1 when ticked, and 0 when
// the music button is ticked or neither is.
MorePlaylistOptionsValues ReadMorePlaylistPage(HWND page) {
    return {Checked(page, IDC_FIT_LIMIT),       Checked(page, IDC_SPREAD_ARTISTS),
            Number(page, IDC_MAX_PER_ARTIST),   Number(page, IDC_AVOID_RECENT),
            Checked(page, IDC_EXTENDED_M3U),    Checked(page, IDC_RELATIVE_TO_PLAYLIST),
            Checked(page, IDC_FORWARD_SLASHES), Checked(page, IDC_DEVICE_NAMES)};
}

enum class PageKind { Global, Playlist, MorePlaylist };

// Looks for a control that only one page has. The playlist page is what remains, so a further page
// needs its own test before the last return.
PageKind KindOf(HWND page) {
    if (GetDlgItem(page, IDC_UPDATE_REMINDER)) return PageKind::Global;
    if (GetDlgItem(page, IDC_FIT_LIMIT)) return PageKind::MorePlaylist;
    return PageKind::Playlist;
}

bool IsGlobalPage(HWND page) { return KindOf(page) == PageKind::Global; }

void OnInitPage(HWND page, OptionsPage& data) {
    SetWindowLongPtrA(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&data));
    // Setting an edit field's text raises EN_CHANGE just as typing does. The flag stands while the
    // controls are filled so that NoteOptionsChange can tell this from the user's work.
    data.flags.initialising = true;
    switch (KindOf(page)) {
        case PageKind::Global: FillGlobalPage(page, data.state->settings); break;
        case PageKind::Playlist: FillPlaylistPage(page, data.state->settings); break;
        case PageKind::MorePlaylist: FillMorePlaylistPage(page, data.state->settings); break;
    }
    // Must follow the filling, because it reads the ticks. CheckDlgButton sends no BN_CLICKED, so
    // the WM_COMMAND branch would not do this by itself.
    EnableBoxFields(page);
    data.flags.initialising = false;
    // The sheet opens on the global page, so this centres it once. The other pages are created
    // when first visited, and centring there would pull back a sheet the user had moved.
    if (IsGlobalPage(page)) CentreSheetOverPanel(GetParent(page), data.state->panelWindow);
}

bool IsChange(int code) { return code == BN_CLICKED || code == EN_CHANGE; }

INT_PTR CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        // For a property page, lParam points to its PROPSHEETPAGEA, and the lParam inside that is
        // the record MakePage stored.
        auto* sheetPage = reinterpret_cast<PROPSHEETPAGEA*>(lParam);
        OnInitPage(page, *reinterpret_cast<OptionsPage*>(sheetPage->lParam));
        return TRUE;
    }
    // Messages that arrive before WM_INITDIALOG find no record and are left to the default
    // handling.
    OptionsPage* data = PageOf(page);
    if (!data) return FALSE;
    switch (message) {
        case WM_COMMAND:
            if (HIWORD(wParam) == BN_CLICKED) EnableBoxFields(page);
            // PropSheet_Changed turns the Apply button on, and is called only for changes that
            // NoteOptionsChange accepts.
            if (IsChange(HIWORD(wParam)) && NoteOptionsChange(data->flags))
                PropSheet_Changed(GetParent(page), page);
            return TRUE;
        case WM_NOTIFY:
            // The sheet sends this to each page that has been created, so a tab the user never
            // opened applies nothing.
            if (reinterpret_cast<NMHDR*>(lParam)->code == PSN_APPLY) {
                AppState& state = *data->state;
                RowChanges changes;
                switch (KindOf(page)) {
                    case PageKind::Global:
                        ApplyGlobalOptions(state.settings, data->flags, ReadGlobalPage(page), Effects(state, changes));
                        break;
                    case PageKind::Playlist:
                        ApplyPlaylistOptions(state.settings, data->flags, ReadPlaylistPage(page),
                                             Effects(state, changes));
                        break;
                    case PageKind::MorePlaylist:
                        // This page takes no effects, so `changes` stays empty here.
                        ApplyMorePlaylistOptions(state.settings, data->flags, ReadMorePlaylistPage(page));
                        break;
                }
                // Whatever the aggregation did to the rows is shown once.
                ShowRowChanges(state, changes);
                // A dialog procedure answers a notification through DWLP_MSGRESULT and returns
                // TRUE; PSNRET_NOERROR lets the sheet accept the page.
                SetWindowLongPtrA(page, DWLP_MSGRESULT, PSNRET_NOERROR);
                return TRUE;
            }
            return FALSE;
    }
    return FALSE;
}

// `data` is kept by address, so the caller must hold it until the sheet is gone.
PROPSHEETPAGEA MakePage(AppState& state, int dialog, OptionsPage& data) {
    data.state = &state;
    PROPSHEETPAGEA page{};
    page.dwSize = sizeof page;
    page.dwFlags = PSP_DEFAULT;
    page.hInstance = state.instance;
    page.pszTemplate = MAKEINTRESOURCEA(dialog);
    page.pfnDlgProc = PageProc;
    page.lParam = reinterpret_cast<LPARAM>(&data);
    return page;
}

}  // namespace

void ShowOptions(AppState& state) {
    OptionsPage global, playlist, morePlaylist;
    PROPSHEETPAGEA pages[] = {MakePage(state, IDD_GLOBAL_OPTIONS, global),
                              MakePage(state, IDD_PLAYLIST_OPTIONS, playlist),
                              MakePage(state, IDD_MORE_PLAYLIST_OPTIONS, morePlaylist)};
    PROPSHEETHEADERA sheet{};
    sheet.dwSize = sizeof sheet;
    // PSH_PROPSHEETPAGE makes the sheet read `ppsp` as an array of page structures instead of page
    // handles.
    sheet.dwFlags = PSH_PROPSHEETPAGE | PSH_NOCONTEXTHELP;
    sheet.hwndParent = state.mainWindow;
    sheet.hInstance = state.instance;
    sheet.pszCaption = "Corvinel Options";
    // Must equal the number of elements in `pages`.
    sheet.nPages = 3;
    sheet.nStartPage = 0;
    sheet.ppsp = pages;
    // Modal: the call returns after the sheet closes, which is why the page records can be locals.
    // Its result is not needed, as each page has applied its own values by then.
    PropertySheetA(&sheet);
}
