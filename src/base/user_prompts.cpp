// Reaching the user through the record the shell or a test supplies.
#include "base/user_prompts.h"

#include "platform/platform.h"

std::uint32_t ReportLastError(const UserPrompts& user) {
    const std::uint32_t code = platform::LastError();
    if (user.showSystemError) user.showSystemError(user.context, code);
    // Showing a box may leave another code behind; callers go on with this one.
    platform::SetLastError(code);
    return code;
}

std::uint32_t ReportLastFileError(const UserPrompts& user, const std::string& path) {
    if (!user.showFileError) return ReportLastError(user);
    const std::uint32_t code = platform::LastError();
    user.showFileError(user.context, code, path);
    platform::SetLastError(code);
    return code;
}

bool AskYesNo(const UserPrompts& user, const std::string& question) {
    return user.askYesNo && user.askYesNo(user.context, question);
}

void Warn(const UserPrompts& user, const std::string& text) {
    if (user.warn) user.warn(user.context, text);
}
