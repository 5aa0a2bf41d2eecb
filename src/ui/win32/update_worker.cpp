// The library update as a job: frames it with the panel's controls and
// menus, the status bar, the elapsed-time timer and the settings store. The
// job never touches a window: it posts its status texts and progress, asks
// its boxes through the runner's ask-and-wait, reads the music directory
// into lists of its own and hands them to the window's thread at its end,
// where the image's lists are replaced and the rows of the lists made again.
#include <windows.h>

#include <functional>
#include <memory>
#include <utility>

#include "base/format_text.h"
#include "library/library_update.h"
#include "readers/settings_reader_options.h"
#include "resource.h"
#include "settings/settings.h"
#include "shell/win32/error_box.h"
#include "shell/win32/job_runner.h"
#include "ui/win32/commands.h"
#include "ui/win32/panel_messages.h"
#include "ui/win32/file_recogniser.h"
#include "ui/win32/list_views.h"
#include "ui/win32/main_panel.h"
#include "ui/win32/update_report_box.h"
#include "views/panel_logic.h"

namespace {

// The main menu's "File" and "Options", by position.
constexpr UINT kFileMenuPosition = 0;
constexpr UINT kOptionsMenuPosition = 1;

void Enable(HWND panel, int id, bool enabled) { EnableWindow(GetDlgItem(panel, id), enabled ? TRUE : FALSE); }

// The panel's controls that an update turns over while it runs: on while it
// runs (Cancel) or off (the others); afterwards the other way round, except
// that Generate follows the panel's rule.
struct UpdateControl {
    int id;
    bool onWhileRunning;
};
constexpr UpdateControl kUpdateControls[] = {
    {IDC_CANCEL_UPDATE, true},
    {IDC_BROWSE_MUSIC, false},
    {IDC_UPDATE_LIBRARY, false},
    {IDC_GENERATE, false},
};

void SetUpdateMenus(HWND mainWindow, UINT state) {
    HMENU menu = GetMenu(mainWindow);
    if (!menu) return;
    EnableMenuItem(menu, kFileMenuPosition, MF_BYPOSITION | state);
    EnableMenuItem(menu, kOptionsMenuPosition, MF_BYPOSITION | state);
    DrawMenuBar(mainWindow);
}

StatusLayout ShellLayout(UpdateLayout layout) {
    switch (layout) {
        case UpdateLayout::Scan: return StatusLayout::Scan;
        case UpdateLayout::Read: return StatusLayout::Read;
        case UpdateLayout::Settle: break;
    }
    return StatusLayout::Settle;
}

// What the walk and the reading report, on the job's thread: every status
// text and layout is posted to the window's thread in order, the progress
// bar's position coalesced; a box waits for the window's thread to answer.
// The elapsed-time timer was set when the job started, and the hand-over
// stops it.
UpdateCallbacks JobCallbacks(Job& job, const ReaderOptions& options) {
    Job* j = &job;
    UpdateCallbacks callbacks;
    callbacks.setStatusText = [j](int part, const std::string& text) { ReportStatusText(*j, part, text); };
    callbacks.setStatusParts = [j](UpdateLayout layout) { ReportStatusLayout(*j, ShellLayout(layout)); };
    callbacks.showProgressBar = [j](UpdateLayout layout, std::uint32_t range) {
        ReportStatusLayout(*j, ShellLayout(layout), range);
    };
    callbacks.setProgressPos = [j](std::uint32_t position) { ReportProgressPosition(*j, position); };
    callbacks.hideProgressBar = [j](UpdateLayout layout) { ReportStatusLayout(*j, ShellLayout(layout)); };
    callbacks.showSystemError = [j] {
        JobQuestion question;
        question.kind = JobQuestion::Kind::SystemError;
        question.code = GetLastError();
        AskAndWait(*j, question);
    };
    // A box for a file waits for the window's thread; the helpers reading
    // ahead give theirs to the worker, to show in its turn.
    callbacks.recognise = [options](platform::FileHandle file, TuneRecord& record, const UserPrompts& user) {
        return RecogniseFile(file, record, user, options);
    };
    callbacks.user = JobPrompts(job);
    return callbacks;
}

// The swap's own sink: it runs on the window's thread, after the worker has
// handed over, and reaches nothing of the worker's.
UpdateSwapSink ShellSwapSink(AppState& state) {
    AppState* s = &state;
    UpdateSwapSink sink;
    sink.setStatusText = [s](int part, const std::string& text) { SetStatusText(s->statusBar, part, text.c_str()); };
    sink.stopTimer = [s] { KillTimer(s->panelWindow, kElapsedTimer); };
    sink.writeSettingTime = [s](const std::string& name, std::uint64_t time) {
        s->settings.LastUpdated = time;
        WriteSettingTime(name, time, WindowPrompts(s->mainWindow));
    };
    sink.storeImageTagForms = [s](std::uint32_t readModernTags) { s->settings.ImageReadModernTags = readModernTags; };
    return sink;
}

}  // namespace

void SetLongWorkControls(AppState& state, bool running) {
    for (const UpdateControl& control : kUpdateControls) {
        bool on = control.onWhileRunning == running;
        // The thread still runs, so the panel's own rule would keep Generate off.
        if (!running && control.id == IDC_GENERATE) on = GenerateAllowed(state.rows, state.settings, false);
        Enable(state.panelWindow, control.id, on);
    }
    SetUpdateMenus(state.mainWindow, running ? MF_GRAYED : MF_ENABLED);
    if (!running) return;
    // The focused control may have gone off with the others, leaving the
    // keyboard nowhere: Cancel, the one control long work turns on, takes it.
    // Where the focus is now, the system put it, so the work's end may move it back.
    HWND focus = GetFocus();
    if (!focus || !IsWindowEnabled(focus)) SetFocus(GetDlgItem(state.panelWindow, IDC_CANCEL_UPDATE));
    state.panel.focusWhenWorkBegan = GetFocus();
}

namespace {

// Before the walk, on the window's thread: the update-bound controls and
// menus, and the elapsed-time timer from now.
void BeginUpdate(AppState& state) {
    SetLongWorkControls(state, true);
    state.updateStartTick = GetTickCount();
    SetTimer(state.panelWindow, kElapsedTimer, kElapsedPeriod, nullptr);
}

// After the update, on the window's thread: the timer stopped, the idle
// layout, the totals, the controls and menus back, and the focus with them.
void EndUpdate(AppState& state, HWND hadFocus) {
    KillTimer(state.panelWindow, kElapsedTimer);
    ApplyStatusLayout(state.statusBar, StatusLayout::Idle);
    SendMessageA(state.panelWindow, UM_SHOW_TOTALS, 0, 0);
    SetLongWorkControls(state, false);
    GiveFocusBack(state, hadFocus);
}

// Nothing was found: offer to browse for another directory, saying so when
// the image was kept.
void OfferAnotherDirectory(AppState& state, UpdateOutcome outcome, const std::string& musicDirectory) {
    const bool kept = outcome == UpdateOutcome::NothingFound;
    // A music directory gone meanwhile is told by the update's own box.
    if (outcome == UpdateOutcome::DirectoryGone) return;
    if ((!kept && !state.image.tunes.empty()) || state.endingSession) return;
    char text[1024] = {};
    LoadStringA(state.instance, IDS_NO_AUDIO_FILES, text, sizeof text);
    const std::string question = kept ? FormatText(kNothingFoundQuestion, musicDirectory.c_str()) : text;
    if (MessageBoxA(state.panelWindow, question.c_str(), kMessageCaption, MB_YESNO | MB_ICONQUESTION) == IDYES) {
        HWND browse = GetDlgItem(state.panelWindow, IDC_BROWSE_MUSIC);
        PostMessageA(state.panelWindow, WM_COMMAND, MAKEWPARAM(IDC_BROWSE_MUSIC, BN_CLICKED),
                     reinterpret_cast<LPARAM>(browse));
    }
}

// At the very end, a minimised window flashes until it comes to the foreground.
void FlashIfMinimised(AppState& state) {
    if (!state.mainWindow || !IsIconic(state.mainWindow)) return;
    FLASHWINFO flash{};
    flash.cbSize = sizeof flash;
    flash.hwnd = state.mainWindow;
    flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;
    flash.uCount = 0;
    flash.dwTimeout = 0;
    FlashWindowEx(&flash);
}

// The update's end on the window's thread, run by the job's hand-over
// while the job waits: the job's lists replace the image's unless a cancel
// came meanwhile, the rows are made again from the image, and the update
// ends; the focus goes back to `hadFocus`, the control that had it when the
// update started. The rows replaced go to `replacedRows`, and the tunes
// replaced stay with the handover: the job lets them go on its own thread.
void TakeOver(AppState& state, const Job& job, UpdateHandover& handover, const std::string& musicDirectory,
              LibraryRows& replacedRows, HWND hadFocus) {
    // The rows point into the image's lists: once the swap has begun they are
    // made again, however far it got. They are taken out of the lists first:
    // a box the swap shows runs the panel's messages, and a tick applied then
    // must not reach the entries the swap lets go.
    const bool hadResult = handover.result != nullptr;
    bool swapped = hadResult;
    if (swapped) std::swap(replacedRows, state.rows);
    UpdateOutcome outcome = UpdateOutcome::Finished;
    const UpdateSwapSink sink = ShellSwapSink(state);
    try {
        outcome = SwapInUpdate(handover, state.image, job.cancel, sink);
        if (outcome != UpdateOutcome::Finished) swapped = false;
    } catch (...) {
        sink.stopTimer();
    }
    // Each stage of a big collection's end takes a while: what other threads
    // send waits for one stage, not for all of them.
    AnswerSentMessages();
    if (swapped) {
        ShowFilledRows(state);
    } else if (hadResult) {
        // Nothing was replaced (a cancel came while the lists were on their
        // way): the rows taken out still describe the image.
        std::swap(replacedRows, state.rows);
    }
    AnswerSentMessages();
    state.updateHandedOver = true;
    EndUpdate(state, hadFocus);
    if (!state.endingSession) ShowUpdateReport(state.mainWindow, handover.report);
    OfferAnotherDirectory(state, outcome, musicDirectory);
    FlashIfMinimised(state);
}

// The job: the walk and the reading on copies of the settings and the
// image's tunes taken when it started, then the hand-over.
void RunUpdateJob(Job& job, const Settings& settings, TuneList& basis,
                  const std::function<void(const Job&, UpdateHandover&, LibraryRows&)>& takeOver) {
    const UpdateCallbacks callbacks = JobCallbacks(job, ReaderOptionsOf(settings));
    UpdateHandover handover;
    try {
        handover = ReadMusicDirectory(settings, basis, job.cancel, callbacks, platform::ExecutableDirectory());
    } catch (...) {
    }
    basis.clear();
    LibraryRows replacedRows;
    HandOver(job, [&] { takeOver(job, handover, replacedRows); });
    // What the image and the lists held before goes here, not on the window's thread.
}

}  // namespace

bool StartUpdateJob(AppState& state) {
    // The job reads its own copies: the panel may change the settings and
    // the ticks meanwhile.
    auto settings = std::make_shared<const Settings>(state.settings);
    auto basis = std::make_shared<TuneList>(state.image.tunes);
    AppState* s = &state;
    // The control that has the focus before the update-bound controls change.
    HWND hadFocus = GetFocus();
    auto takeOver = [s, directory = settings->MusicDirectory, hadFocus](const Job& job, UpdateHandover& handover,
                                                                          LibraryRows& replacedRows) {
        TakeOver(*s, job, handover, directory, replacedRows, hadFocus);
    };
    std::shared_ptr<Job> job = StartJob(
        state.mainWindow, [settings, basis, takeOver](Job& job) { RunUpdateJob(job, *settings, *basis, takeOver); },
        [s](const JobProgress& progress) { ShowProgressOnStatusBar(s->statusBar, progress); });
    if (!job) return false;
    state.updateHandedOver = false;
    state.updateJob = job;
    // An update that starts while the session ends is cancelled at once.
    if (state.endingSession) CancelJob(*job);
    BeginUpdate(state);
    return true;
}
