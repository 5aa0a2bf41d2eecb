// The diagnostic log: buffered text-mode writes through the platform seam.
#include "library/diagnostic_log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace {

std::string VFormat(const char* format, std::va_list args) {
    char small[256];
    std::va_list again;
    va_copy(again, args);
    int n = std::vsnprintf(small, sizeof small, format, args);
    if (n < 0) {
        va_end(again);
        return std::string();
    }
    if (static_cast<std::size_t>(n) < sizeof small) {
        va_end(again);
        return std::string(small, static_cast<std::size_t>(n));
    }
    std::vector<char> large(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(large.data(), large.size(), format, again);
    va_end(again);
    return std::string(large.data(), static_cast<std::size_t>(n));
}

constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

std::string FormatText(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::string text = VFormat(format, args);
    va_end(args);
    return text;
}

bool DiagnosticLog::Open(const std::string& path) {
    Close();
    file_ = platform::CreateForWrite(path);
    return file_ != nullptr;
}

void DiagnosticLog::Write(const std::string& text) {
    if (!file_) return;
    for (char c : text) {
        if (c == '\n') pending_.push_back('\r');
        pending_.push_back(c);
    }
    if (pending_.size() >= kFlushSize) Flush();
}

void DiagnosticLog::Printf(const char* format, ...) {
    if (!file_) return;
    std::va_list args;
    va_start(args, format);
    std::string text = VFormat(format, args);
    va_end(args);
    Write(text);
}

void DiagnosticLog::Flush() {
    // A log that cannot be written must not stop the update; the lines are dropped.
    if (!pending_.empty()) platform::WriteAll(file_, pending_.data(), pending_.size());
    pending_.clear();
}

void DiagnosticLog::Close() {
    if (!file_) return;
    Flush();
    platform::CloseFile(file_);
    file_ = nullptr;
}
