// The update notice, IDD_UPDATE_NOTICE: asks whether automatic version checks may
// connect to the maker's web site. Escape and the close box answer No.
#include <windows.h>

#include "shell/win32/dpi.h"
#include "ui/win32/dpi_pictures.h"
#include "ui/win32/version_check.h"
#include "update_resource.h"

namespace {

INT_PTR CALLBACK NoticeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG: {
            // The picture at the dialog's DPI: 64 pixels square at 96.
            const int side = ScaleToDpi(64, WindowDpi(dialog));
            ShowScaledBitmap(GetDlgItem(dialog, IDC_UPDATE_BITMAP), GetModuleHandleA(nullptr), IDB_UPDATE, side, side);
            return TRUE;
        }
        case WM_DESTROY:
            DeleteShownBitmap(GetDlgItem(dialog, IDC_UPDATE_BITMAP));
            return FALSE;
        case WM_COMMAND:
            // Escape and the close box arrive as IDCANCEL: the answer No.
            if (LOWORD(wParam) == IDYES || LOWORD(wParam) == IDNO) EndDialog(dialog, LOWORD(wParam));
            if (LOWORD(wParam) == IDCANCEL) EndDialog(dialog, IDNO);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

int ShowUpdateNotice(HWND owner) {
    INT_PTR answer = DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_UPDATE_NOTICE), owner,
                                     NoticeProc, 0);
    return answer == IDYES || answer == IDNO ? static_cast<int>(answer) : -1;
}
