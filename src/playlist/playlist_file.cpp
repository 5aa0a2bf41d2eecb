// Writing M3U playlist files (see playlist_file.h).
#include "playlist/playlist_file.h"

#include <utility>

#include "platform/code_page.h"

namespace {
constexpr std::size_t kFlushThreshold = 64 * 1024;
}

PlaylistFile::~PlaylistFile() {
    // Closing here writes nothing out: lines still gathered in pending_ reach the disk through
    // Flush or Close.
    if (handle_) platform::CloseFile(handle_);
}

// Exchanging the handle for null leaves the moved-from file with nothing to close, so one object
// at a time closes it.
PlaylistFile::PlaylistFile(PlaylistFile&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      pending_(std::move(other.pending_)),
      failed_(other.failed_),
      utf8_(other.utf8_) {}

PlaylistFile& PlaylistFile::operator=(PlaylistFile&& other) noexcept {
    if (this == &other) return *this;
    // A file still open here is closed without a flush, so lines gathered in it are dropped.
    if (handle_) platform::CloseFile(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    pending_ = std::move(other.pending_);
    failed_ = other.failed_;
    utf8_ = other.utf8_;
    return *this;
}

bool HoldsNonAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

bool PlaylistFile::Create(const std::string& path, bool utf8, bool mark) {
    handle_ = platform::CreateForWrite(path);
    utf8_ = utf8;
    if (utf8_ && mark) pending_ = kUtf8ByteOrderMark;
    return handle_ != nullptr;
}

bool PlaylistFile::WriteLine(const std::string& line) {
    pending_ += utf8_ ? platform::ConvertCodePage(line, platform::AnsiCodePage(), platform::kCodePageUtf8) : line;
    pending_ += "\r\n";
    // Below 64 KiB the line stays in memory, so true says nothing about the disk yet; a write
    // error may come out at a later line, at Flush or at Close.
    return pending_.size() < kFlushThreshold || Flush();
}

bool PlaylistFile::Flush() {
    // After one failure no further write is tried, so no later line can land behind a gap.
    if (failed_) return false;
    if (pending_.empty()) return true;
    if (!platform::WriteAll(handle_, pending_.data(), pending_.size())) {
        failed_ = true;
        return false;
    }
    pending_.clear();
    return true;
}

bool PlaylistFile::Close() {
    bool ok = Flush();
    // Closing must not overwrite the error code of a failed flush.
    std::uint32_t error = platform::LastError();
    platform::CloseFile(handle_);
    handle_ = nullptr;
    if (!ok) platform::SetLastError(error);
    return ok;
}
