// The update's job as AppState records it, asked by the main window, the
// panel and the commands alike.
#include "shell/win32/app_state.h"

bool UpdateRunning(const AppState& state) { return JobRunning(state.updateJob.get()) && !state.updateHandedOver; }

bool WaitForUpdate(AppState& state, DWORD timeout) { return WaitForJob(state.updateJob, timeout); }
