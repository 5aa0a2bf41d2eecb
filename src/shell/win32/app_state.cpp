// The update's job as AppState records it, asked by the main window, the
// panel and the commands alike.
#include "shell/win32/app_state.h"

namespace {

// What Exit and the session's end wait for a cancelled version check, in ms.
constexpr DWORD kVersionCheckEndWait = 2000;

}  // namespace

bool UpdateRunning(const AppState& state) { return JobRunning(state.updateJob.get()) && !state.updateHandedOver; }

bool WaitForUpdate(AppState& state, DWORD timeout) { return WaitForJob(state.updateJob, timeout); }

void EndVersionCheck(AppState& state) {
    if (!JobRunning(state.versionCheckJob.get())) return;
    CancelJob(*state.versionCheckJob);
    QuietJob(*state.versionCheckJob);
    WaitForJob(state.versionCheckJob, kVersionCheckEndWait);
}

bool CopyRunning(const AppState& state) { return JobRunning(state.copyJob.get()); }

bool LongWorkRunning(const AppState& state) { return UpdateRunning(state) || CopyRunning(state); }
