// The update notice, IDD_UPDATE_NOTICE: asks whether automatic version checks may
// connect to the maker's web site. Only its Yes and No buttons close it.
#include <windows.h>

#include "update/win32/version_check.h"
#include "update_resource.h"

namespace {

INT_PTR CALLBACK NoticeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
    switch (message) {
        case WM_INITDIALOG:
            return TRUE;
        case WM_COMMAND:
            // Escape and WM_CLOSE arrive as IDCANCEL and are ignored.
            if (LOWORD(wParam) == IDYES || LOWORD(wParam) == IDNO) EndDialog(dialog, LOWORD(wParam));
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
