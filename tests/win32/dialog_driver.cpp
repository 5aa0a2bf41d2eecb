/*
 * Runs a test's steps on a modal dialog from a timer that the dialog's own message loop
 * dispatches. Each 50 ms tick looks for a visible window with the caption and, if it finds one,
 * runs the next step; otherwise it tries again on the next tick.
 */
#include "dialog_driver.h"

namespace testing_support {
namespace {

// The timer callback gets no user data, so it finds its driver here. A thread can therefore have
// only one driver at a time.
thread_local DialogDriver* current = nullptr;

struct Search {
    const std::string* caption;
    HWND found;
};

BOOL CALLBACK FindCaption(HWND window, LPARAM lParam) {
    auto* search = reinterpret_cast<Search*>(lParam);
    char text[256] = {};
    GetWindowTextA(window, text, sizeof text);
    if (*search->caption == text && IsWindowVisible(window)) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

DialogDriver::DialogDriver(std::string caption, std::vector<Step> steps)
    : caption_(std::move(caption)), steps_(std::move(steps)) {
    current = this;
    timer_ = SetTimer(nullptr, 0, 50, OnTimer);
}

DialogDriver::~DialogDriver() {
    KillTimer(nullptr, timer_);
    current = nullptr;
}

void CALLBACK DialogDriver::OnTimer(HWND, UINT, UINT_PTR, DWORD) {
    DialogDriver* self = current;
    if (!self || self->Finished()) return;
    Search search{&self->caption_, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), FindCaption, reinterpret_cast<LPARAM>(&search));
    if (!search.found) return;
    // Advance first: a step may run a nested loop that lets the timer come due again.
    Step& step = self->steps_[self->next_++];
    step(search.found);
}

void ClickDialogButton(HWND dialog, int id) { SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0); }

}  // namespace testing_support
