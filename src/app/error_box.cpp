// The operating-system error box, shared by both builds: the text is built
// here and shown through the seam's message box.
#include "app/error_box.h"

#include <cstdio>

std::string SystemErrorText(std::uint32_t code) {
    // A text that does not fit 256 bytes counts as missing.
    std::string message;
    if (!platform::SystemErrorMessage(code, 256, &message)) {
        char fallback[64];
        std::snprintf(fallback, sizeof fallback, "0x%08X (message string not found)", code);
        message = fallback;
    }
    return "The operating system returned the following error: " + message;
}

std::uint32_t ShowSystemError(platform::WindowRef owner) {
    std::uint32_t code = platform::LastError();
    platform::ShowMessageBox(owner, SystemErrorText(code), kErrorCaption, platform::kMbOk | platform::kMbIconError);
    return code;
}
