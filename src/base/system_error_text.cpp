// The error box's text, built from the seam's message table.
#include "base/system_error_text.h"

#include <cstdio>

#include "platform/platform.h"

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

std::string FileErrorText(std::uint32_t code, const std::string& path) {
    std::string text = SystemErrorText(code);
    // The system's text most often ends its line already.
    if (text.empty() || text.back() != '\n') text += "\r\n";
    return text + "File: " + path;
}

std::string SystemReasonText(std::uint32_t code) {
    std::string message;
    if (!platform::SystemErrorMessage(code, 1024, &message)) {
        char fallback[32];
        std::snprintf(fallback, sizeof fallback, "Error 0x%08X.", code);
        return fallback;
    }
    while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == ' '))
        message.pop_back();
    return message;
}
