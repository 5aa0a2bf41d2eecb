// The three list views: virtual lists that paint the rows AppState holds.
// The control asks for texts and check boxes as it paints; clicks on a box and
// the space bar are handled here, since a virtual list reports no check change.
#include "ui/win32/list_views.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <numeric>

#include "resource.h"
#include "shell/win32/dpi.h"
#include "shell/win32/error_box.h"
#include "shell/win32/generate_and_totals.h"
#include "shell/win32/wide_text.h"
#include "ui/win32/list_commands.h"
#include "ui/win32/scoped_gdi.h"
#include "views/list_menus.h"
#include "views/type_ahead.h"

namespace {

constexpr UINT kWidenLastColumnMessage = WM_APP + 10;
constexpr UINT_PTR kSubclassId = 1;
constexpr int kCheckColumnWidth = 28;  // at 96 DPI, as the other lengths here
constexpr COLORREF kOddRowColour = RGB(224, 224, 224);
constexpr COLORREF kEvenRowColour = RGB(255, 255, 255);

// Fixed description of one list. The check box column is not among the headers, so headers[i]
// belongs to column i + 1.
struct ListLayout {
    int id;
    ListKind kind;
    std::vector<const char*> headers;  // columns 1 and up
};

std::vector<const char*> TunesHeaders() {
    std::vector<const char*> headers;
    for (const TuneColumn& column : kTuneColumns) headers.push_back(column.header);
    return headers;
}

const ListLayout kLists[] = {
    {IDC_TUNES_LIST, ListKind::Tunes, TunesHeaders()},
    {IDC_GENRES_LIST, ListKind::Genres, {"Genre", "Count"}},
    {IDC_ARTISTS_LIST, ListKind::Artists, {"Artist", "Count"}},
};

// The AppState that the panel holding the list keeps in its user data.
AppState* StateOfList(HWND list) {
    HWND panel = list ? GetParent(list) : nullptr;
    return panel ? reinterpret_cast<AppState*>(GetWindowLongPtrA(panel, GWLP_USERDATA)) : nullptr;
}

// The DPI the panel holding the list is laid out for.
int ListDpi(HWND list) {
    const AppState* state = StateOfList(list);
    return state ? state->dpi : WindowDpi(list);
}

// Points straight into the settings, so a write through it changes the stored sort order.
struct SortState {
    // 1 shows the up arrow and 2 the down arrow; 0 means no sorting.
    std::uint32_t* mode;
    // -1 means that no column has been chosen.
    std::int32_t* column;
};

SortState SortStateOf(AppState& state, ListKind kind) {
    Settings& s = state.settings;
    switch (kind) {
        case ListKind::Genres: return {&s.GenresSortMode, &s.GenresSortColumn};
        case ListKind::Artists: return {&s.ArtistsSortMode, &s.ArtistsSortColumn};
        default: return {&s.SortMode, &s.SortColumn};
    }
}

int ColumnCount(HWND list) {
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    return header ? static_cast<int>(SendMessageA(header, HDM_GETITEMCOUNT, 0, 0)) : 0;
}

int SelectedCount(HWND list) { return static_cast<int>(SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0)); }

bool RowSelected(HWND list, int row) {
    return (SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) & LVIS_SELECTED) != 0;
}

// Returns -1 when no row has the focus.
int FocusedRow(HWND list) {
    return static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED));
}

// Row -1 addresses all rows. Only the bits in `mask` change.
void SetRowState(HWND list, int row, UINT state, UINT mask) {
    LVITEMA item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::size_t RowsIn(const LibraryRows& rows, ListKind kind) {
    switch (kind) {
        case ListKind::Genres: return rows.genres.size();
        case ListKind::Artists: return rows.artists.size();
        case ListKind::Tunes: break;
    }
    return rows.tunes.size();
}

bool RowChecked(const LibraryRows& rows, ListKind kind, int row) {
    switch (kind) {
        case ListKind::Genres: return rows.genres[row].checked;
        case ListKind::Artists: return rows.artists[row].checked;
        case ListKind::Tunes: break;
    }
    return rows.tunes[row].checked;
}

// Tells the control how many rows there are, keeping the selection of the
// rows that stay where they were.
void SetControlRowCount(HWND list, std::size_t count) {
    SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL);
}

// After rows moved or went away: every selected row, the focus and the
// selection mark follow their row to its new index (-1: the row is gone).
void RemapSelection(HWND list, std::size_t count, const std::vector<int>& newIndexOfOld) {
    int oldCount = static_cast<int>(newIndexOfOld.size());
    std::vector<int> selected = SelectedRows(list);
    int focus = FocusedRow(list);
    int mark = static_cast<int>(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0));
    auto mapped = [&](int old) { return old >= 0 && old < oldCount ? newIndexOfOld[old] : -1; };
    if (!selected.empty() || focus >= 0) SetRowState(list, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
    SetControlRowCount(list, count);
    // A message a row: when most rows stay selected, every row is selected
    // and the few others are deselected.
    std::vector<bool> chosen(count, false);
    std::size_t kept = 0;
    for (int old : selected) {
        const int at = mapped(old);
        if (at < 0 || static_cast<std::size_t>(at) >= count || chosen[at]) continue;
        chosen[at] = true;
        ++kept;
    }
    const bool most = kept > count / 2;
    if (most) SetRowState(list, -1, LVIS_SELECTED, LVIS_SELECTED);
    for (std::size_t row = 0; row < count; ++row)
        if (chosen[row] != most) SetRowState(list, static_cast<int>(row), most ? 0 : LVIS_SELECTED, LVIS_SELECTED);
    if (int now = mapped(focus); now >= 0) SetRowState(list, now, LVIS_FOCUSED, LVIS_FOCUSED);
    SendMessageA(list, LVM_SETSELECTIONMARK, 0, mapped(mark));
}

bool Unmoved(const std::vector<int>& moves) {
    for (std::size_t i = 0; i < moves.size(); ++i)
        if (moves[i] != static_cast<int>(i)) return false;
    return true;
}

// Shows one list's changed rows: its row count, its selection following the
// rows, one repaint.
void ShowRowChange(HWND list, std::size_t count, const RowChange& change) {
    if (!list || !change.changed) return;
    if (change.refilled) {
        // Every row is new: no selection, no scrolling carries over.
        SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
        SendMessageA(list, LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
    } else if (!change.moves.empty() && !Unmoved(change.moves)) {
        RemapSelection(list, count, change.moves);
    } else if (static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) != static_cast<int>(count)) {
        SetControlRowCount(list, count);
    }
    InvalidateRect(list, nullptr, TRUE);
}

// Sets the sort arrow of one column: 1 is up, 2 is down, and any other mode removes it.
void SetHeaderArrow(HWND list, int column, std::uint32_t mode) {
    if (column <= 0) return;  // column 0 always shows the check-mark glyph
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    HDITEMA item{};
    // The current format is read first so that only the arrow bits change and the column keeps its
    // alignment.
    item.mask = HDI_FORMAT;
    if (!SendMessageA(header, HDM_GETITEMA, column, reinterpret_cast<LPARAM>(&item))) return;
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (mode == 1) item.fmt |= HDF_SORTUP;
    if (mode == 2) item.fmt |= HDF_SORTDOWN;
    SendMessageA(header, HDM_SETITEMA, column, reinterpret_cast<LPARAM>(&item));
}

void SortRows(AppState& state, ListKind kind, int column, std::uint32_t mode) {
    LibraryRows& rows = state.rows;
    RowChanges changes;
    switch (kind) {
        case ListKind::Tunes:
            changes.tunes.Moved(SortTuneRows(rows.tunes, column, mode, state.image, state.settings));
            break;
        case ListKind::Genres: changes.genres.Moved(SortIndexRows(rows.genres, column, mode)); break;
        case ListKind::Artists: changes.artists.Moved(SortIndexRows(rows.artists, column, mode)); break;
    }
    ShowRowChanges(state, changes);
}

// Measures in pixels with the font currently selected into `dc`; the result is 0 if the
// measurement fails.
int TextWidth(HDC dc, std::string_view text) {
    SIZE size{};
    GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The bulk fill's column widths of the genres or artists list, fitting the texts.
void FitIndexColumns(HWND list, const std::vector<IndexRow>& rows, const char* nameHeader) {
    if (!list) return;
    int nameWidth = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, 1, 0));
    int countWidth = 0;
    {
        ScopedWindowDC window(list);
        ScopedSelection font(window.dc, reinterpret_cast<HFONT>(SendMessageA(list, WM_GETFONT, 0, 0)));
        nameWidth = std::max(nameWidth, TextWidth(window.dc, nameHeader));
        for (const IndexRow& row : rows) {
            nameWidth = std::max(nameWidth, TextWidth(window.dc, row.name));
            countWidth = std::max(countWidth, TextWidth(window.dc, IndexCellText(row, 2)));
        }
    }
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 1, nameWidth);
    SendMessageA(list, LVM_SETCOLUMNWIDTH, 2, countWidth);
}

void ToggleRow(AppState& state, HWND list, int row) {
    std::optional<ListKind> kind = KindOf(state, list);
    if (!kind || row < 0 || static_cast<std::size_t>(row) >= RowsIn(state.rows, *kind)) return;
    SetRowCheck(state, list, row, !RowChecked(state.rows, *kind, row));
}

// The row whose check box lies under `p`, or -1. With full-row selection the
// list's hit test reports every point of a row as on its state icon, so the
// box is found by its place: in column 0, left of the icon's place, as wide
// as the state images.
int CheckBoxRowAt(HWND list, POINT p) {
    LVHITTESTINFO hit{};
    hit.pt = p;
    int row = static_cast<int>(SendMessageA(list, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (row < 0 || hit.iSubItem != 0) return -1;
    RECT icon{};
    icon.left = LVIR_ICON;
    if (!SendMessageA(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&icon))) return -1;
    int cx = 0, cy = 0;
    auto states = reinterpret_cast<HIMAGELIST>(SendMessageA(list, LVM_GETIMAGELIST, LVSIL_STATE, 0));
    if (!states || !ImageList_GetIconSize(states, &cx, &cy)) return -1;
    RECT box{icon.left - cx, icon.top, icon.left, icon.bottom};
    return PtInRect(&box, p) ? row : -1;
}

bool IsLastColumnOrFirst(HWND list, int column) { return column == 0 || column == ColumnCount(list) - 1; }

// Header notifications reach the list view, their parent, first.
bool OnHeaderNotify(HWND list, NMHEADERA* header, LRESULT* result) {
    // Both the ANSI and the Unicode codes are handled, as the header may send either. The fields
    // read here have the same place in both structures.
    switch (header->hdr.code) {
        case HDN_BEGINTRACKA:
        case HDN_BEGINTRACKW:
        case HDN_DIVIDERDBLCLICKA:
        case HDN_DIVIDERDBLCLICKW:
            if (IsLastColumnOrFirst(list, header->iItem)) {
                *result = TRUE;  // column 0 and the last column keep their widths
                return true;
            }
            return false;
        case HDN_ITEMCHANGINGA:
        case HDN_ITEMCHANGINGW:
            // The last column is left out because WidenLastColumn sets its width itself; reacting
            // to that would post the message endlessly. The work is posted because this
            // notification arrives before the new width is in force.
            if (header->pitem && (header->pitem->mask & HDI_WIDTH) && header->iItem != ColumnCount(list) - 1)
                PostWidenLastColumn(list);
            return false;
    }
    return false;
}

LRESULT CALLBACK ListSubclassProc(HWND list, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                  DWORD_PTR refData) {
    AppState& state = *reinterpret_cast<AppState*>(refData);
    switch (message) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            int row = CheckBoxRowAt(list, p);
            if (row >= 0) {
                SetFocus(list);
                ToggleRow(state, list, row);
                return 0;
            }
            break;  // the list selects the row, or opens it on a double-click
        }
        case WM_KEYDOWN:
            if (wParam == VK_SPACE) {
                ToggleRow(state, list, FocusedRow(list));
                return 0;
            }
            if (wParam == VK_APPS) {
                SendMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1));
                return 0;
            }
            break;
        case WM_SYSKEYDOWN:
            if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0) {
                SendMessageA(list, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(list), MAKELPARAM(-1, -1));
                return 0;
            }
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // The menu opened as the key went down: the system must not
            // open it again, or the menu bar, as the key comes up.
            if (wParam == VK_APPS || (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0)) return 0;
            break;
        case WM_CONTEXTMENU:
            // From the keyboard (a right-click has shown its menu already).
            if (lParam == MAKELPARAM(-1, -1)) {
                ShowListMenuAtFocus(state, list);
                return 0;
            }
            break;
        case WM_GETDLGCODE:
            // Enter opens the tune, as a double-click does, rather than
            // going to the panel as a dialog key.
            if (auto* key = reinterpret_cast<const MSG*>(lParam);
                key && key->message == WM_KEYDOWN && key->wParam == VK_RETURN && KindOf(state, list) == ListKind::Tunes)
                return DefSubclassProc(list, message, wParam, lParam) | DLGC_WANTMESSAGE;
            break;
        case WM_SIZE:
            // The client width changes with the list's and with its vertical
            // scroll bar coming or going: the last column fills it again
            // once the list has settled.
            PostWidenLastColumn(list);
            break;
        case WM_CHAR:
            if (wParam == ' ') return 0;
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHEADERA*>(lParam);
            if (header->hdr.hwndFrom == reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0))) {
                LRESULT result = 0;
                if (OnHeaderNotify(list, header, &result)) return result;
            }
            break;
        }
        case kWidenLastColumnMessage:
            WidenLastColumn(list);
            return 0;
        case WM_WINDOWPOSCHANGED:
            // The stripes below the rows and the rows' widths depend on the
            // list's size: a list that changed size is drawn again whole.
            if (!(reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_NOSIZE)) InvalidateRect(list, nullptr, TRUE);
            break;
        case WM_NCDESTROY: {
            RemoveWindowSubclass(list, ListSubclassProc, kSubclassId);
            HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
            auto glyph = reinterpret_cast<HIMAGELIST>(SendMessageA(header, HDM_GETIMAGELIST, 0, 0));
            if (glyph) ImageList_Destroy(glyph);
            break;
        }
    }
    return DefSubclassProc(list, message, wParam, lParam);
}

void PrepareListView(AppState& state, const ListLayout& layout) {
    HWND list = GetDlgItem(state.panelWindow, layout.id);
    if (!list) return;
    SetWindowSubclass(list, ListSubclassProc, kSubclassId, reinterpret_cast<DWORD_PTR>(&state));

    // The check-mark glyph on white; white is transparent. The header keeps
    // it until the list goes.
    HIMAGELIST glyphs = ImageList_LoadImageA(state.instance, MAKEINTRESOURCEA(IDB_CHECK), 13, 0, RGB(255, 255, 255),
                                             IMAGE_BITMAP, LR_CREATEDIBSECTION);
    HWND header = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    SendMessageA(header, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(glyphs));
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES,
                 LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    // The rows keep the check boxes; the control asks for them.
    SendMessageA(list, LVM_SETCALLBACKMASK, LVIS_STATEIMAGEMASK, 0);

    RECT client{};
    GetClientRect(list, &client);
    int checkWidth = ScaleToDpi(kCheckColumnWidth, state.dpi);
    int width = (client.right - checkWidth) / static_cast<int>(layout.headers.size());
    LVCOLUMNA column{};
    column.mask = LVCF_FMT | LVCF_WIDTH;
    column.fmt = LVCFMT_LEFT;
    column.cx = checkWidth;
    if (SendMessageA(list, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column)) == -1) {
        ShowSystemError(state.panelWindow);
        return;
    }
    HDITEMA glyph{};
    glyph.mask = HDI_FORMAT | HDI_IMAGE;
    glyph.fmt = HDF_LEFT | HDF_IMAGE;
    glyph.iImage = 0;
    SendMessageA(header, HDM_SETITEMA, 0, reinterpret_cast<LPARAM>(&glyph));
    for (std::size_t i = 0; i < layout.headers.size(); ++i) {
        LVCOLUMNA c{};
        c.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
        c.fmt = LVCFMT_LEFT;
        c.cx = width;
        c.pszText = const_cast<char*>(layout.headers[i]);
        c.iSubItem = static_cast<int>(i + 1);
        if (SendMessageA(list, LVM_INSERTCOLUMNA, i + 1, reinterpret_cast<LPARAM>(&c)) == -1) {
            ShowSystemError(state.panelWindow);
            return;
        }
    }
}

// Writes into the buffer supplied by the control, whose capacity includes the terminating zero. A
// narrow buffer of 5 receives "Genr" for "Genre".
template <typename Char>
void CopyCellText(Char* buffer, int capacity, std::string_view text) {
    if (!buffer || capacity <= 0) return;
    if constexpr (sizeof(Char) == 1) {
        std::size_t n = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity - 1));
        std::copy_n(text.data(), n, buffer);
        buffer[n] = 0;
    } else {
        // An empty text skips the conversion, since MultiByteToWideChar treats a length of 0 as an
        // error.
        int n = text.empty() ? 0
                             : MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()),
                                                   reinterpret_cast<wchar_t*>(buffer), capacity - 1);
        buffer[n > 0 ? n : 0] = 0;
    }
}

template <typename DispInfo>
void OnGetDispInfo(const LibraryRows& rows, ListKind kind, DispInfo* info) {
    auto& item = info->item;
    if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= RowsIn(rows, kind)) return;
    if (item.mask & LVIF_TEXT) {
        switch (kind) {
            case ListKind::Tunes:
                CopyCellText(item.pszText, item.cchTextMax, TuneCellText(rows.tunes[item.iItem], item.iSubItem));
                break;
            case ListKind::Genres:
                CopyCellText(item.pszText, item.cchTextMax, IndexCellText(rows.genres[item.iItem], item.iSubItem));
                break;
            case ListKind::Artists:
                CopyCellText(item.pszText, item.cchTextMax, IndexCellText(rows.artists[item.iItem], item.iSubItem));
                break;
        }
    }
    if (item.mask & LVIF_STATE) {
        item.state =
            (item.state & ~LVIS_STATEIMAGEMASK) | INDEXTOSTATEIMAGEMASK(RowChecked(rows, kind, item.iItem) ? 2 : 1);
        item.stateMask |= LVIS_STATEIMAGEMASK;
    }
}

// The empty area below the last row is striped as if the rows went on.
void PaintStripesBelowRows(HWND list, HDC dc) {
    RECT client{};
    GetClientRect(list, &client);
    int rows = RowCount(list);
    RECT first{};
    if (rows > 0) {
        first.left = LVIR_BOUNDS;
        SendMessageA(list, LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    } else {
        int dpi = ListDpi(list);
        first = {0, ScaleToDpi(20, dpi), client.right, ScaleToDpi(37, dpi)};
    }
    int h = first.bottom - first.top;
    if (h <= 0) return;
    int n = client.bottom / h;
    if (rows > n) return;
    // Never paint over the column headers.
    RECT header{};
    HWND headerWindow = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    if (headerWindow && IsWindowVisible(headerWindow)) {
        GetWindowRect(headerWindow, &header);
        MapWindowPoints(nullptr, list, reinterpret_cast<POINT*>(&header), 2);
    }
    ScopedSelection brush(dc, GetStockObject(DC_BRUSH));
    for (int i = rows; i <= n; ++i) {
        RECT strip = first;
        OffsetRect(&strip, 0, i * h);
        if (strip.top < header.bottom) strip.top = header.bottom;
        if (strip.top >= strip.bottom) continue;
        SetDCBrushColor(dc, (i & 1) ? kOddRowColour : kEvenRowColour);
        FillRect(dc, &strip, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
    }
}

// The selection's colour, paled towards white: black text stays readable,
// and it stands apart from both stripes.
COLORREF InactiveSelectionColour() {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    auto pale = [](int channel) { return (2 * channel + 3 * 255) / 5; };
    COLORREF colour = RGB(pale(GetRValue(highlight)), pale(GetGValue(highlight)), pale(GetBValue(highlight)));
    // A grey highlight would pale into a stripe's grey.
    auto closeTo = [colour](COLORREF stripe) {
        return std::abs(GetRValue(colour) - GetRValue(stripe)) + std::abs(GetGValue(colour) - GetGValue(stripe)) +
                   std::abs(GetBValue(colour) - GetBValue(stripe)) <
               60;
    };
    return closeTo(kOddRowColour) || closeTo(kEvenRowColour) ? RGB(170, 200, 235) : colour;
}

LRESULT OnCustomDraw(HWND list, NMLVCUSTOMDRAW* draw) {
    switch (draw->nmcd.dwDrawStage) {
        case CDDS_PREPAINT:
            PaintStripesBelowRows(list, draw->nmcd.hdc);
            return CDRF_NOTIFYITEMDRAW;
        case CDDS_ITEMPREPAINT:
            draw->clrText = RGB(0, 0, 0);
            draw->clrTextBk = (draw->nmcd.dwItemSpec & 1) ? kOddRowColour : kEvenRowColour;
            // A list without the focus shows its selection in a colour of its
            // own: the system's (its button face) is close to the stripes.
            if ((draw->nmcd.uItemState & CDIS_SELECTED) && GetFocus() != list) {
                draw->nmcd.uItemState &= ~CDIS_SELECTED;
                draw->clrTextBk = InactiveSelectionColour();
            }
            return CDRF_NEWFONT;
    }
    return CDRF_DODEFAULT;
}

// Typing in a list: the row whose first text column begins with the letters
// typed (the list asks, as its rows are ours), or -1.
template <typename FindItem>
int FindTypedRow(const LibraryRows& rows, ListKind kind, const FindItem& find) {
    if (!(find.lvfi.flags & (LVFI_STRING | LVFI_PARTIAL)) || !find.lvfi.psz) return -1;
    std::string typed;
    if constexpr (sizeof(*find.lvfi.psz) == 1) {
        typed = find.lvfi.psz;
    } else {
        typed = AnsiText(find.lvfi.psz);
    }
    return TypeAheadRow(rows, kind, find.iStart, typed);
}

// The tunes list's header shows its sort state whenever rows were sorted by it.
void ShowTunesSortArrow(AppState& state) {
    const Settings& s = state.settings;
    if (!state.rows.tunes.empty() && s.SortColumn != -1 && s.SortMode != 0)
        SetHeaderArrow(TunesList(state), s.SortColumn, s.SortMode);
}

}  // namespace

HWND TunesList(const AppState& state) { return GetDlgItem(state.panelWindow, IDC_TUNES_LIST); }
HWND GenresList(const AppState& state) { return GetDlgItem(state.panelWindow, IDC_GENRES_LIST); }
HWND ArtistsList(const AppState& state) { return GetDlgItem(state.panelWindow, IDC_ARTISTS_LIST); }

std::optional<ListKind> KindOf(const AppState& state, HWND list) {
    if (!list) return std::nullopt;
    if (list == TunesList(state)) return ListKind::Tunes;
    if (list == GenresList(state)) return ListKind::Genres;
    if (list == ArtistsList(state)) return ListKind::Artists;
    return std::nullopt;
}

HWND ListOf(const AppState& state, ListKind kind) {
    switch (kind) {
        case ListKind::Genres: return GenresList(state);
        case ListKind::Artists: return ArtistsList(state);
        case ListKind::Tunes: break;
    }
    return TunesList(state);
}

int RowCount(HWND list) {
    return list ? static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0)) : 0;
}

std::vector<int> SelectedRows(HWND list) {
    std::vector<int> rows;
    int wanted = SelectedCount(list);
    // Each question costs a message, which under Wine is dear: a selection
    // of every row (Select all) is known without asking row by row.
    if (wanted > 0 && wanted == RowCount(list)) {
        rows.resize(static_cast<std::size_t>(wanted));
        std::iota(rows.begin(), rows.end(), 0);
        return rows;
    }
    int row = -1;
    while (static_cast<int>(rows.size()) < wanted) {
        row = static_cast<int>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(row), LVNI_SELECTED));
        if (row < 0) break;
        rows.push_back(row);
    }
    return rows;
}

void PrepareListViews(AppState& state) {
    for (const ListLayout& layout : kLists) PrepareListView(state, layout);
}

void ShowRowChanges(AppState& state, const RowChanges& changes) {
    for (ListKind kind : {ListKind::Tunes, ListKind::Genres, ListKind::Artists})
        ShowRowChange(ListOf(state, kind), RowsIn(state.rows, kind), changes.Of(kind));
    // Generate wants rows: whatever changed the tunes list decides it again.
    if (changes.tunes.changed && state.panelWindow) UpdateGenerateButton(state);
    // A running update's own texts hold those parts until it ends, and shows the totals then.
    if (!UpdateRunning(state)) ShowTotals(state);
}

void BulkFillLists(AppState& state) {
    ShowRowChanges(state, FillRows(state.rows, state.image, state.settings));
    ShowTunesSortArrow(state);
    FitIndexColumns(GenresList(state), state.rows.genres, "Genre");
    FitIndexColumns(ArtistsList(state), state.rows.artists, "Artist");
}

void FillTunesList(AppState& state) {
    RowChanges changes;
    state.rows.tunes = ListedTuneRows(state.image, state.settings);
    changes.tunes.Refilled();
    ResortTuneRows(state.rows, state.image, state.settings);
    ShowRowChanges(state, changes);
    ShowTunesSortArrow(state);
    WidenLastColumn(TunesList(state));
}

void ShowFilledRows(AppState& state) {
    ShowRowChanges(state, FillRows(state.rows, state.image, state.settings));
    ShowTunesSortArrow(state);
    for (ListKind kind : {ListKind::Tunes, ListKind::Genres, ListKind::Artists}) WidenLastColumn(ListOf(state, kind));
}

void TickRows(AppState& state, ListKind kind, const std::vector<int>& rows, bool ticked) {
    ShowRowChanges(state, SetRowsTicked(state.rows, state.image, state.settings, kind, rows, ticked));
}

void SetRowCheck(AppState& state, HWND list, int row, bool ticked) {
    std::optional<ListKind> kind = KindOf(state, list);
    if (!kind || row < 0 || static_cast<std::size_t>(row) >= RowsIn(state.rows, *kind)) return;
    if (RowChecked(state.rows, *kind, row) == ticked) return;  // no change of the box, nothing to apply
    TickRows(state, *kind, {row}, ticked);
    // The box that the user clicked decides the state of every selected row
    // of the list, when its row is one of them.
    if (!state.panel.propagatingCheck && BoxClickSpreads(RowSelected(list, row), SelectedCount(list))) {
        state.panel.propagatingCheck = 1;
        PostMessageA(state.panelWindow, UM_APPLY_CHECK, ticked ? 1 : 0, reinterpret_cast<LPARAM>(list));
    }
}

void ApplyCheckToSelected(AppState& state, HWND list, bool ticked) {
    if (std::optional<ListKind> kind = KindOf(state, list)) TickRows(state, *kind, SelectedRows(list), ticked);
    state.panel.propagatingCheck = 0;
}

void ResortTunes(AppState& state) {
    RowChanges changes;
    changes.tunes = ResortTuneRows(state.rows, state.image, state.settings);
    ShowRowChanges(state, changes);
    ShowTunesSortArrow(state);
}

void ApplySortState(AppState& state, HWND list) {
    std::optional<ListKind> kind = KindOf(state, list);
    if (!kind) return;
    SortState sort = SortStateOf(state, *kind);
    if (*sort.column < 0) return;
    SetHeaderArrow(list, *sort.column, *sort.mode);
    SortRows(state, *kind, *sort.column, *sort.mode);
}

void SortByColumn(AppState& state, HWND list, int column) {
    std::optional<ListKind> kind = KindOf(state, list);
    if (!kind || RowsIn(state.rows, *kind) == 0) return;
    SortState sort = SortStateOf(state, *kind);
    if (column == *sort.column) {
        *sort.mode = *sort.mode == 1 ? 2 : 1;
        SortRows(state, *kind, column, *sort.mode);
    } else {
        int old = *sort.column;
        *sort.column = column;
        *sort.mode = 1;
        SortRows(state, *kind, column, *sort.mode);
        if (old != -1) SetHeaderArrow(list, old, 0);
    }
    SetHeaderArrow(list, column, *sort.mode);
}

void WidenLastColumn(HWND list) {
    int count = ColumnCount(list);
    if (count <= 0) return;
    RECT client{};
    GetClientRect(list, &client);
    int others = 0;
    for (int i = 0; i < count - 1; ++i) others += static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0));
    int width = client.right - others;
    constexpr int kNarrowest = 20;  // when the other columns overflow, the last one stays visible
    SendMessageA(list, LVM_SETCOLUMNWIDTH, count - 1, std::max(width, ScaleToDpi(kNarrowest, ListDpi(list))));
    // The header does not always draw a last item that grew.
    InvalidateRect(reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0)), nullptr, TRUE);
}

// Deferred through the message queue, so that a column width being changed is already in force
// when the space is worked out.
void PostWidenLastColumn(HWND list) { PostMessageA(list, kWidenLastColumnMessage, 0, 0); }

int ListHeightForRows(HWND list, int rows) {
    RECT window{}, client{}, header{};
    GetWindowRect(list, &window);
    GetClientRect(list, &client);
    HWND headerWindow = reinterpret_cast<HWND>(SendMessageA(list, LVM_GETHEADER, 0, 0));
    if (headerWindow) GetWindowRect(headerWindow, &header);
    // The height of one row as the control lays it out, with or without rows.
    DWORD one = static_cast<DWORD>(SendMessageA(list, LVM_APPROXIMATEVIEWRECT, 1, MAKELPARAM(-1, -1)));
    int rowHeight = HIWORD(one);
    if (rowHeight <= 0) rowHeight = ScaleToDpi(17, ListDpi(list));
    int frame = (window.bottom - window.top) - client.bottom;
    if (GetWindowLongA(list, GWL_STYLE) & WS_HSCROLL) frame -= GetSystemMetrics(SM_CYHSCROLL);  // counted anyway below
    return frame + (header.bottom - header.top) + rows * rowHeight + GetSystemMetrics(SM_CYHSCROLL);
}

void ApplySavedColumnWidths(AppState& state) {
    struct Saved {
        const char* name;
        HWND list;
        int count;
    };
    const Saved lists[] = {{kTunesColumnsSubkey, TunesList(state), kTunesColumnCount},
                           {kGenresColumnsSubkey, GenresList(state), kIndexColumnCount},
                           {kArtistsColumnsSubkey, ArtistsList(state), kIndexColumnCount}};
    for (const Saved& saved : lists) {
        std::vector<int> widths(saved.count);
        if (!LoadColumnWidths(saved.name, saved.count, widths)) continue;
        // Pixels stored at another DPI, or by hand, may not fit: no column is
        // wider than the list, none narrower than nothing.
        RECT client{};
        GetClientRect(saved.list, &client);
        for (int i = 1; i < saved.count && i < static_cast<int>(widths.size()); ++i)
            SendMessageA(saved.list, LVM_SETCOLUMNWIDTH, i, std::clamp(widths[i], 0, std::max<int>(client.right, 0)));
    }
}

// Index 0 is the check box column, so the positions agree with the column numbers. A null list
// gives an empty vector.
std::vector<int> ColumnWidths(HWND list) {
    std::vector<int> widths(list ? ColumnCount(list) : 0);
    for (std::size_t i = 0; i < widths.size(); ++i)
        widths[i] = static_cast<int>(SendMessageA(list, LVM_GETCOLUMNWIDTH, i, 0));
    return widths;
}

bool HandleListNotify(AppState& state, NMHDR* header, LRESULT* result) {
    HWND list = header->hwndFrom;
    // By the sender's id: the control asks for every cell it paints.
    std::optional<ListKind> kind = header->idFrom == IDC_TUNES_LIST     ? std::optional(ListKind::Tunes)
                                   : header->idFrom == IDC_GENRES_LIST  ? std::optional(ListKind::Genres)
                                   : header->idFrom == IDC_ARTISTS_LIST ? std::optional(ListKind::Artists)
                                                                        : std::nullopt;
    if (!kind) return false;
    switch (header->code) {
        case LVN_GETDISPINFOA:
            OnGetDispInfo(state.rows, *kind, reinterpret_cast<NMLVDISPINFOA*>(header));
            *result = 0;
            return true;
        case LVN_GETDISPINFOW:
            OnGetDispInfo(state.rows, *kind, reinterpret_cast<NMLVDISPINFOW*>(header));
            *result = 0;
            return true;
        case LVN_ODFINDITEMA:
            *result = FindTypedRow(state.rows, *kind, *reinterpret_cast<NMLVFINDITEMA*>(header));
            return true;
        case LVN_ODFINDITEMW:
            *result = FindTypedRow(state.rows, *kind, *reinterpret_cast<NMLVFINDITEMW*>(header));
            return true;
        case NM_CUSTOMDRAW:
            *result = OnCustomDraw(list, reinterpret_cast<NMLVCUSTOMDRAW*>(header));
            return true;
        case LVN_COLUMNCLICK:
            SortByColumn(state, list, reinterpret_cast<NMLISTVIEW*>(header)->iSubItem);
            *result = 0;
            return true;
        case NM_KILLFOCUS:
            if (*kind == ListKind::Tunes) state.panel.propagatingCheck = 0;
            return false;
    }
    return false;
}
