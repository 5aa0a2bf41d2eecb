// The two dialogs of the list menus: "Genre(s) in Aggregate" (IDD_AGGREGATE_GENRES),
// the genres folded into the aggregate, and "Manually Selected Songs"
// (IDD_MANUAL_SELECTIONS), whose Delete key unticks tunes. OK, Escape and the
// close box close them.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "resource.h"
#include "shell/win32/app_state.h"
#include "ui/win32/commands.h"
#include "ui/win32/list_views.h"
#include "views/list_logic.h"

namespace {

AppState* StateOf(HWND dialog) { return reinterpret_cast<AppState*>(GetWindowLongPtrA(dialog, GWLP_USERDATA)); }

// Escape and the close box arrive as IDCANCEL and close the dialog as OK does.
bool EndOnOk(HWND dialog, WPARAM wParam) {
    if ((LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) || HIWORD(wParam) != BN_CLICKED) return false;
    EndDialog(dialog, IDOK);
    return true;
}

void InitAggregateDialog(HWND dialog, AppState& state) {
    std::string caption = "Genres in '" + state.settings.DefaultAggregateName + "'";
    SetWindowTextA(dialog, caption.c_str());
    for (const IndexEntry& member : state.image.aggregateMembers)
        SendDlgItemMessageA(dialog, IDC_AGGREGATE_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(member.name.c_str()));
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
}

INT_PTR CALLBACK AggregateProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: InitAggregateDialog(dialog, *reinterpret_cast<AppState*>(lParam)); return TRUE;
        case WM_COMMAND: EndOnOk(dialog, wParam); return TRUE;
    }
    return FALSE;
}

void InitSelectionsDialog(HWND dialog, AppState& state) {
    HWND list = GetDlgItem(dialog, IDC_SELECTIONS_LIST);
    for (TuneRecord* tune : state.image.manualSelections) {
        std::string shown = tune->Title().value_or("");
        LRESULT line = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(shown.c_str()));
        if (line >= 0) SendMessageA(list, LB_SETITEMDATA, line, reinterpret_cast<LPARAM>(tune));
    }
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&state));
}

int FirstSelectedLine(HWND list) {
    if (SendMessageA(list, LB_GETSELCOUNT, 0, 0) <= 0) return -1;
    int line = -1;
    if (SendMessageA(list, LB_GETSELITEMS, 1, reinterpret_cast<LPARAM>(&line)) != 1) return -1;
    return line;
}

// Delete: every selected line's tune stops being a manual selection, its line
// goes and every tunes list row of the tune shows an unticked box. The rows
// highlighted in the tunes list are no part of it.
void DeleteSelectedLines(AppState& state, HWND list) {
    RowChanges changes;
    for (int line = FirstSelectedLine(list); line >= 0; line = FirstSelectedLine(list)) {
        auto* tune = reinterpret_cast<TuneRecord*>(SendMessageA(list, LB_GETITEMDATA, line, 0));
        const bool deleted = SendMessageA(list, LB_DELETESTRING, line, 0) != LB_ERR;
        if (tune && tune != reinterpret_cast<TuneRecord*>(LB_ERR))
            changes.Then(UntickTune(state.rows, state.image, *tune));
        if (!deleted) break;
    }
    ShowRowChanges(state, changes);
}

INT_PTR CALLBACK SelectionsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG: InitSelectionsDialog(dialog, *reinterpret_cast<AppState*>(lParam)); return TRUE;
        case WM_VKEYTOITEM: {
            AppState* state = StateOf(dialog);
            HWND list = reinterpret_cast<HWND>(lParam);
            if (!state || LOWORD(wParam) != VK_DELETE || GetDlgCtrlID(list) != IDC_SELECTIONS_LIST)
                return -1;  // the list box's own handling
            DeleteSelectedLines(*state, list);
            return -2;  // handled
        }
        case WM_COMMAND: EndOnOk(dialog, wParam); return TRUE;
    }
    return FALSE;
}

}  // namespace

void ShowAggregateDialog(AppState& state, HWND owner) {
    DialogBoxParamA(state.instance, MAKEINTRESOURCEA(IDD_AGGREGATE_GENRES), owner, AggregateProc,
                    reinterpret_cast<LPARAM>(&state));
}

void ShowManualSelectionsDialog(AppState& state, HWND owner) {
    DialogBoxParamA(state.instance, MAKEINTRESOURCEA(IDD_MANUAL_SELECTIONS), owner, SelectionsProc,
                    reinterpret_cast<LPARAM>(&state));
}
