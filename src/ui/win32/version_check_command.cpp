// UM_CHECK_VERSION: runs the version check with the status bar and the
// settings of the running program.
#include <windows.h>

#include "settings/settings.h"
#include "shell/win32/app_state.h"
#include "shell/win32/error_box.h"
#include "ui/win32/commands.h"
#include "update/win32/version_check.h"

namespace {

void ShowCheckStatus(void* context, const std::string& text) {
    SetStatusText(static_cast<AppState*>(context)->statusBar, 0, text.c_str());
}

void RecordNoticeAnswer(void* context, bool yes) {
    Settings& settings = static_cast<AppState*>(context)->settings;
    settings.NotifyUpdate = 0;
    settings.UpdatedVersion = yes ? 1 : 0;
}

void RecordVersionRead(void* context, std::uint64_t now) {
    auto* state = static_cast<AppState*>(context);
    state->settings.LastUpdatedVersion = now;
    WriteSettingTime("LastUpdatedVersion", now, WindowPrompts(state->panelWindow));
}

}  // namespace

void RunVersionCheckCommand(AppState& state, WPARAM showNoticeFirst, LPARAM manual) {
    VersionCheckHooks hooks;
    hooks.context = &state;
    hooks.setStatusText = ShowCheckStatus;
    hooks.noticeAnswered = RecordNoticeAnswer;
    hooks.versionRead = RecordVersionRead;
    // Owned by the main window, which takes no input while a box is open.
    CheckForUpdatedVersion(state.mainWindow, showNoticeFirst != 0, manual != 0, hooks);
}
