// The About dialog (IDD_ABOUT): white background, the running version from
// the version resource, and the picture and two labels that open the maker's
// pages. OK, Escape and the close box close it.
#include <windows.h>
#include <shellapi.h>
#include <windowsx.h>

#include <cstdio>

#include "resource.h"
#include "shell/win32/app_state.h"
#include "shell/win32/error_box.h"
#include "ui/win32/commands.h"
#include "ui/win32/dpi_pictures.h"
#include "ui/win32/version_check.h"

namespace {

// The dialog's parameter: the brush is made and deleted by the dialog.
struct AboutParameter {
    AppState* state = nullptr;
    HBRUSH brush = nullptr;
};

AboutParameter* ParameterOf(HWND dialog) {
    return reinterpret_cast<AboutParameter*>(GetWindowLongPtrA(dialog, GWLP_USERDATA));
}

// A control's rectangle in the dialog's client coordinates, edges included.
bool Within(HWND dialog, int id, POINT p) {
    RECT r{};
    HWND control = GetDlgItem(dialog, id);
    if (!control || !GetWindowRect(control, &r)) return false;
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
    return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

void OpenPage(const char* address) { ShellExecuteA(nullptr, "open", address, nullptr, nullptr, SW_SHOWNORMAL); }

void OnInitDialog(HWND dialog, AboutParameter& parameter) {
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&parameter));
    parameter.brush = CreateSolidBrush(RGB(255, 255, 255));
    if (!parameter.brush) ShowSystemError(dialog);
    VersionNumber version;
    if (GetRunningVersion(&version)) {
        char text[64];
        std::snprintf(text, sizeof text, "Version %d.%d.%d.%d", version.major, version.minor, version.build,
                      version.revision);
        SetDlgItemTextA(dialog, IDC_ABOUT_VERSION, text);
    }
    // The picture drawn for the size the dialog gives it at its DPI.
    HWND picture = GetDlgItem(dialog, IDC_ABOUT_PICTURE);
    RECT room{};
    GetClientRect(picture, &room);
    ShowScaledBitmap(picture, parameter.state->instance, IDB_ABOUT, room.right, room.bottom);
    SetDlgItemTextA(dialog, IDC_ABOUT_HOME, CORVINEL_HOME_PAGE);
    SetDlgItemTextA(dialog, IDC_ABOUT_MAIL, CORVINEL_SUPPORT_MAIL);
}

INT_PTR OnColour(AboutParameter& parameter, HDC dc) {
    if (!parameter.brush) return FALSE;
    SetBkColor(dc, RGB(255, 255, 255));
    SetTextColor(dc, RGB(0, 0, 0));  // the two links too
    return reinterpret_cast<INT_PTR>(parameter.brush);
}

void OnMouseMove(HWND dialog, POINT p) {
    bool overLink = Within(dialog, IDC_ABOUT_PICTURE, p) || Within(dialog, IDC_ABOUT_HOME, p) ||
                    Within(dialog, IDC_ABOUT_MAIL, p);
    SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(overLink ? 32649 : 32512)));  // the hand or the arrow
}

// Each rectangle is tested on its own: a press opens every page whose rectangle holds it.
void OnLeftButtonDown(HWND dialog, POINT p) {
    if (Within(dialog, IDC_ABOUT_HOME, p)) OpenPage(CORVINEL_HOME_PAGE);
    if (Within(dialog, IDC_ABOUT_MAIL, p)) OpenPage(CORVINEL_CONTACT_PAGE);
    if (Within(dialog, IDC_ABOUT_PICTURE, p)) OpenPage(CORVINEL_HOME_PAGE);
}

INT_PTR CALLBACK AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        OnInitDialog(dialog, *reinterpret_cast<AboutParameter*>(lParam));
        return TRUE;
    }
    AboutParameter* parameter = ParameterOf(dialog);
    if (!parameter) return FALSE;
    POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (message) {
        case WM_CTLCOLORDLG:
        case WM_CTLCOLORSTATIC: return OnColour(*parameter, reinterpret_cast<HDC>(wParam));
        case WM_DESTROY: DeleteShownBitmap(GetDlgItem(dialog, IDC_ABOUT_PICTURE)); return FALSE;
        case WM_MOUSEMOVE: OnMouseMove(dialog, p); return TRUE;
        case WM_LBUTTONDOWN: OnLeftButtonDown(dialog, p); return TRUE;
        case WM_COMMAND:
            // Escape and the close box arrive as IDCANCEL and close it as OK does.
            if ((LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) && HIWORD(wParam) == BN_CLICKED) {
                if (parameter->brush) DeleteObject(parameter->brush);
                parameter->brush = nullptr;
                EndDialog(dialog, IDOK);
            }
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void ShowAboutDialog(AppState& state) {
    AboutParameter parameter;
    parameter.state = &state;
    DialogBoxParamA(state.instance, MAKEINTRESOURCEA(IDD_ABOUT), state.mainWindow, AboutProc,
                    reinterpret_cast<LPARAM>(&parameter));
}
