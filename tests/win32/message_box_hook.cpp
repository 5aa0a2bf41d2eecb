/*
 * A CBT hook catches a message box as it is activated, stores what it shows, picks the next answer
 * and leaves a timer to post the button press. Neither callback is handed the object, so both find
 * their data in thread-local variables. That allows one live hook per thread, created and
 * destroyed on the thread that shows the boxes.
 */
#include "message_box_hook.h"

namespace testing_support {
namespace {
thread_local MessageBoxHook* current = nullptr;
thread_local int pendingAnswer = 0;
}  // namespace

MessageBoxHook::MessageBoxHook(int answer) : answer_(answer) {
    current = this;
    hook_ = SetWindowsHookExA(WH_CBT, OnCbt, nullptr, GetCurrentThreadId());
}

MessageBoxHook::~MessageBoxHook() {
    if (hook_) UnhookWindowsHookEx(hook_);
    current = nullptr;
}

LRESULT CALLBACK MessageBoxHook::OnCbt(int code, WPARAM wParam, LPARAM lParam) {
    MessageBoxHook* self = current;
    if (self && code == HCBT_ACTIVATE) {
        HWND window = reinterpret_cast<HWND>(wParam);
        char className[64] = {};
        GetClassNameA(window, className, sizeof className);
        // Class #32770 is shared by ordinary dialogs, so the message text's control id, 0xFFFF, is
        // needed to tell a box apart.
        if (std::string(className) == "#32770" && GetDlgItem(window, 0xFFFF)) {
            char caption[256] = {}, text[2048] = {};
            GetWindowTextA(window, caption, sizeof caption);
            GetDlgItemTextA(window, 0xFFFF, text, sizeof text);
            self->seen_.push_back({caption, text, GetWindow(window, GW_OWNER)});
            int answer = self->answer_;
            if (!self->queued_.empty()) {
                answer = self->queued_.front();
                self->queued_.erase(self->queued_.begin());
            }
            // Press the button once the box runs its own message loop.
            pendingAnswer = answer;
            SetTimer(window, 0x4242, 1, OnTimer);
        }
    }
    return CallNextHookEx(self ? self->hook_ : nullptr, code, wParam, lParam);
}

void CALLBACK MessageBoxHook::OnTimer(HWND window, UINT, UINT_PTR id, DWORD) {
    // A window timer repeats until it is killed, and one press is wanted.
    KillTimer(window, id);
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(pendingAnswer, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(window, pendingAnswer)));
}

}  // namespace testing_support
