// The audio information dialog (IDD_AUDIO_INFO): the report of one tune in a list box.
// OK, Enter, Escape and the close box close it.
#include <windows.h>

#include <string>

#include "audio_info_resource.h"
#include "base/format_text.h"
#include "readers/audio_report.h"
#include "readers/settings_reader_options.h"
#include "ui/win32/commands.h"
#include "ui/win32/scoped_gdi.h"

namespace {

constexpr int kTabStop = 60;  // dialog units

// The longest line (the first of equal ones) measured with the list box's
// own device context as it comes, tabs as plain characters; wider than its
// item rectangle, it becomes the horizontal extent.
void SetHorizontalExtent(HWND list, const ReportLines& lines) {
    if (lines.empty()) return;
    std::size_t longest = 0;
    for (std::size_t i = 1; i < lines.size(); ++i)
        if (lines[i].size() > lines[longest].size()) longest = i;
    SIZE size{};
    {
        ScopedWindowDC window(list);
        if (!window.dc) return;
        GetTextExtentPoint32A(window.dc, lines[longest].data(), static_cast<int>(lines[longest].size()), &size);
    }
    RECT item{};
    if (SendMessageA(list, LB_GETITEMRECT, longest, reinterpret_cast<LPARAM>(&item)) == LB_ERR) return;
    if (size.cx > item.right) SendMessageA(list, LB_SETHORIZONTALEXTENT, size.cx, 0);
}

// What the dialog is created with: the tune, and the tag forms its texts are shown in.
struct AudioInfoRequest {
    const TuneRecord* tune;
    ReaderOptions options;
};

void OnInitDialog(HWND dialog, const AudioInfoRequest& request) {
    const TuneRecord& tune = *request.tune;
    std::optional<std::string> title = tune.Title();
    SetWindowTextA(dialog, FormatText("Audio Information - %s", title ? title->c_str() : "").c_str());
    HWND list = GetDlgItem(dialog, IDC_REPORT_LIST);
    int tab = kTabStop;
    SendMessageA(list, LB_SETTABSTOPS, 1, reinterpret_cast<LPARAM>(&tab));
    SendMessageA(list, WM_SETREDRAW, FALSE, 0);
    ReportLines lines = AudioReportLines(tune, request.options);
    for (const std::string& line : lines) SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    SetHorizontalExtent(list, lines);
    SendMessageA(list, WM_SETREDRAW, TRUE, 0);
    SetWindowLongPtrA(dialog, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&tune));
    SetFocus(GetDlgItem(dialog, IDOK));
}

INT_PTR CALLBACK AudioInfoProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(dialog, *reinterpret_cast<const AudioInfoRequest*>(lParam));
            return FALSE;  // the focus is set
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(dialog, 0);
            return TRUE;
    }
    return FALSE;
}

}  // namespace

void ShowAudioInfoDialog(AppState& state, HWND owner, const TuneRecord& tune) {
    AudioInfoRequest request{&tune, ReaderOptionsOf(state.settings)};
    DialogBoxParamA(state.instance, MAKEINTRESOURCEA(IDD_AUDIO_INFO), owner, AudioInfoProc,
                    reinterpret_cast<LPARAM>(&request));
}
