// The one box at the end of an update: what it could not read, a diagnostic
// log it could not write whole, or a music directory that went away. Shown
// by whatever ends an update on the window's thread, once an update.
#pragma once

#include <windows.h>

#include "library/update_report.h"

// Shows the report's text (UpdateReportText) in a warning box owned by the
// main window, and nothing when there is nothing to tell.
void ShowUpdateReport(HWND mainWindow, const UpdateReport& report);
