// UM_CHECK_VERSION: the version check with the status bar and the settings
// of the running program. The update notice comes first, on the window's
// thread; the exchange with the server runs as a job, and its texts and
// boxes come when the job hands over, owned by the main window.
#include <windows.h>

#include "base/status_texts.h"
#include "settings/settings.h"
#include "shell/win32/app_state.h"
#include "shell/win32/error_box.h"
#include "shell/win32/job_runner.h"
#include "ui/win32/commands.h"
#include "update/update_texts.h"
#include "ui/win32/version_check.h"

namespace {

void ShowCheckStatus(void* context, const std::string& text) {
    SetStatusText(static_cast<AppState*>(context)->statusBar, 0, text.c_str());
}

// Either answer clears NotifyUpdate, while UpdatedVersion keeps the choice. Only the settings in
// memory change here.
void RecordNoticeAnswer(void* context, bool yes) {
    Settings& settings = static_cast<AppState*>(context)->settings;
    settings.NotifyUpdate = 0;
    settings.UpdatedVersion = yes ? 1 : 0;
}

void RecordVersionRead(void* context, std::uint64_t now) {
    auto* state = static_cast<AppState*>(context);
    // The running settings are updated as well as the stored value, so both hold the same time.
    state->settings.LastUpdatedVersion = now;
    WriteSettingTime("LastUpdatedVersion", now, WindowPrompts(state->panelWindow));
}

VersionCheckHooks ShellHooks(AppState& state) {
    VersionCheckHooks hooks;
    hooks.context = &state;
    hooks.setStatusText = ShowCheckStatus;
    hooks.noticeAnswered = RecordNoticeAnswer;
    hooks.versionRead = RecordVersionRead;
    return hooks;
}

// The check's end on the window's thread: nothing once it was cancelled
// (Exit, the session's end).
void TellCheck(AppState& state, const Job& job, bool manual, const UpdateServer& server,
               const VersionExchange& exchange) {
    if (JobCancelled(job) || exchange.cancelled) return;
    const VersionCheckHooks hooks = ShellHooks(state);
    // Owned by the main window, which takes no input while a box is open.
    TellVersionExchange(state.mainWindow, manual, hooks, server, exchange);
    // A failed start of Windows Sockets ends with its box.
    if (exchange.box != VersionExchange::Box::StartupError) ShowCheckStatus(&state, kDoneText);
}

}  // namespace

void RunVersionCheckCommand(AppState& state, WPARAM showNoticeFirst, LPARAM manual) {
    // One check at a time: the one that runs answers.
    if (JobRunning(state.versionCheckJob.get())) return;
    const VersionCheckHooks hooks = ShellHooks(state);
    if (showNoticeFirst != 0 && !AskUpdateNotice(state.mainWindow, hooks)) return;
    ShowCheckStatus(&state, kCheckingText);
    const UpdateServer server = state.updateServer;
    const bool isManual = manual != 0;
    AppState* s = &state;
    auto tell = [s, isManual, server](const Job& job, const VersionExchange& exchange) {
        TellCheck(*s, job, isManual, server, exchange);
    };
    state.versionCheckJob = StartJob(
        state.mainWindow,
        [server, tell](Job& job) {
            VersionExchange exchange = ExchangeWithServer(server, job.cancelEvent);
            HandOver(job, [&] { tell(job, exchange); });
            // The drain of what the server still sends waits for nobody.
            CloseExchange(exchange, server, job.cancelEvent);
        },
        {});
    if (!state.versionCheckJob) {
        // No thread: the exchange runs here, as it would on the job.
        VersionExchange exchange = ExchangeWithServer(server, nullptr);
        TellVersionExchange(state.mainWindow, isManual, hooks, server, exchange);
        CloseExchange(exchange, server, nullptr);
        if (exchange.box != VersionExchange::Box::StartupError) ShowCheckStatus(&state, kDoneText);
    }
}
