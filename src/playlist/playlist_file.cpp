// Writing M3U playlist files (see playlist_file.h).
#include "playlist/playlist_file.h"

namespace {
// Gathers playlist lines in memory and passes them to the platform layer once 64 KB have built up,
// or earlier when Flush or Close asks for it.
constexpr std::size_t kFlushThreshold = 64 * 1024;
}

PlaylistFile::~PlaylistFile() {
    if (handle_) platform::CloseFile(handle_);
}

bool PlaylistFile::Create(const std::string& path) {
    handle_ = platform::CreateForWrite(path);
    return handle_ != nullptr;
}

bool PlaylistFile::WriteLine(const std::string& line) {
    pending_ += line;
    pending_ += "\r\n";
    return pending_.size() < kFlushThreshold || Flush();
}

bool PlaylistFile::Flush() {
    if (failed_) return false;
    if (pending_.empty()) return true;
    if (!platform::WriteAll(handle_, pending_.data(), pending_.size())) {
        // Some of the gathered bytes may already be in the file, so trying again could duplicate
        // lines; later flushes refuse at once.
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
