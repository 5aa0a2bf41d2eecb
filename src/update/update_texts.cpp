// Formatting of the version check's texts.
#include "update/update_texts.h"

#include <cstdarg>
#include <cstdio>

std::string FormatText(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (length < 0) return {};
    return std::string(buffer, static_cast<std::size_t>(length) < sizeof buffer ? length : sizeof buffer - 1);
}

std::string UpdateAvailableText(const VersionNumber& v) {
    return FormatText("An updated version (%d.%d.%d.%d) of \"Corvinel\" is now available.\n\nWould you like to download?",
                      v.major, v.minor, v.build, v.revision);
}

std::string UpToDateText(const VersionNumber& v) {
    return FormatText("You are using the lastest version (%d.%d.%d.%d) of the application.", v.major, v.minor,
                      v.build, v.revision);
}
