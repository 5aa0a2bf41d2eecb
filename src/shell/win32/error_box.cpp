// The shell's boxes: the error box and the logic's prompts.
#include "shell/win32/error_box.h"

namespace {

HWND Owner(void* context) { return static_cast<HWND>(context); }

void ShowErrorBox(HWND owner, std::uint32_t code) {
    MessageBoxA(owner, SystemErrorText(code).c_str(), kErrorCaption, MB_OK | MB_ICONERROR);
}

void PromptSystemError(void* context, std::uint32_t code) { ShowErrorBox(Owner(context), code); }

bool PromptYesNo(void* context, const std::string& question) {
    return MessageBoxA(Owner(context), question.c_str(), kMessageCaption, MB_YESNO | MB_ICONQUESTION) == IDYES;
}

void PromptWarning(void* context, const std::string& text) {
    MessageBoxA(Owner(context), text.c_str(), kMessageCaption, MB_OK | MB_ICONWARNING);
}

}  // namespace

std::uint32_t ShowSystemError(HWND owner) {
    const std::uint32_t code = GetLastError();
    ShowErrorBox(owner, code);
    return code;
}

UserPrompts WindowPrompts(HWND owner) { return {owner, &PromptSystemError, &PromptYesNo, &PromptWarning}; }
