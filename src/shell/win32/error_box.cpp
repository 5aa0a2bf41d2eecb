// The shell's boxes: the error box and the logic's prompts.
#include "shell/win32/error_box.h"

#include "shell/win32/ui_thread.h"

namespace {

HWND Owner(void* context) { return static_cast<HWND>(context); }

void ShowErrorBox(HWND owner, std::uint32_t code) {
    MessageBoxA(owner, SystemErrorText(code).c_str(), kErrorCaption, MB_OK | MB_ICONERROR);
}

void PromptSystemError(void* context, std::uint32_t code) {
    // Capturing by reference holds because the caller waits until the box is closed; the locals
    // outlive the lambda's run.
    RunOnUiThread(Owner(context), [&] { ShowErrorBox(Owner(context), code); });
}

void PromptFileError(void* context, std::uint32_t code, const std::string& path) {
    RunOnUiThread(Owner(context), [&] {
        MessageBoxA(Owner(context), FileErrorText(code, path).c_str(), kErrorCaption, MB_OK | MB_ICONERROR);
    });
}

bool PromptYesNo(void* context, const std::string& question) {
    // Stays No if the box never gets shown; MessageBoxA returning 0 on failure counts as No too.
    int answer = IDNO;
    RunOnUiThread(Owner(context), [&] {
        answer = MessageBoxA(Owner(context), question.c_str(), kMessageCaption, MB_YESNO | MB_ICONQUESTION);
    });
    return answer == IDYES;
}

void PromptWarning(void* context, const std::string& text) {
    RunOnUiThread(Owner(context),
                  [&] { MessageBoxA(Owner(context), text.c_str(), kMessageCaption, MB_OK | MB_ICONWARNING); });
}

}  // namespace

std::uint32_t ShowSystemError(HWND owner) {
    // Read first, since building the text or showing the box may overwrite the thread's last
    // error.
    const std::uint32_t code = GetLastError();
    ShowErrorBox(owner, code);
    return code;
}

UserPrompts WindowPrompts(HWND owner) {
    // The context is the window handle itself, which Owner casts back, so the record owns nothing
    // and may be copied freely.
    return {owner, &PromptSystemError, &PromptFileError, &PromptYesNo, &PromptWarning};
}
