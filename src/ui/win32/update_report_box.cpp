// The box at the end of an update (see update_report_box.h).
#include "ui/win32/update_report_box.h"

#include "shell/win32/error_box.h"

void ShowUpdateReport(HWND mainWindow, const UpdateReport& report) {
    const std::string text = UpdateReportText(report);
    if (text.empty()) return;
    MessageBoxA(mainWindow, text.c_str(), kMessageCaption, MB_OK | MB_ICONWARNING);
}
