// The diagnostic log: buffered text-mode writes through the platform seam.
#include "library/diagnostic_log.h"

namespace {

constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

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
    std::string text = FormatTextV(format, args);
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
