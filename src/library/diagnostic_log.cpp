// The diagnostic log: buffered text-mode writes through the platform seam.
#include "library/diagnostic_log.h"

#include <cstdarg>
#include <cstdio>

namespace {

constexpr std::size_t kFlushSize = 64 * 1024;

}  // namespace

bool DiagnosticLog::Open(const std::string& path) {
    Close();
    failure_ = 0;
    file_ = platform::CreateForWrite(path);
    if (!file_) failure_ = platform::LastError() ? platform::LastError() : platform::kErrorGenFailure;
    return file_ != nullptr;
}

void DiagnosticLog::Fail() {
    const std::uint32_t error = platform::LastError();
    failure_ = error ? error : platform::kErrorGenFailure;
    platform::CloseFile(file_);
    file_ = nullptr;
    platform::SetLastError(error);
}

void DiagnosticLog::Write(std::string_view text) {
    if (!file_) return;
    // A run of text at a time: an update writes a line or two for every file.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            pending_.append(text.substr(start));
            break;
        }
        pending_.append(text.substr(start, end - start));
        pending_.append("\r\n");
        start = end + 1;
    }
    if (pending_.size() >= kFlushSize) Flush();
}

void DiagnosticLog::Printf(const char* format, ...) {
    if (!file_) return;
    char small[512];
    std::va_list args;
    va_start(args, format);
    std::va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(small, sizeof small, format, args);
    va_end(args);
    if (n >= 0 && static_cast<std::size_t>(n) < sizeof small)
        Write(std::string_view(small, static_cast<std::size_t>(n)));
    else if (n >= 0)
        Write(FormatTextV(format, again));
    va_end(again);
}

void DiagnosticLog::Flush() {
    // A log that cannot be written must not stop the update: the lines are
    // dropped, and the failure kept to be told at the update's end.
    if (!pending_.empty() && !platform::WriteAll(file_, pending_.data(), pending_.size())) Fail();
    pending_.clear();
}

void DiagnosticLog::Close() {
    if (!file_) return;
    Flush();
    platform::CloseFile(file_);
    file_ = nullptr;
}
