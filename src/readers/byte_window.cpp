// Holding a window of a run of bytes, refilled from the file where there is one.
#include "readers/byte_window.h"

#include <algorithm>

ByteWindow::ByteWindow(std::span<const std::uint8_t> bytes)
    : data_(bytes.data()), held_(bytes.size()), size_(bytes.size()) {}

ByteWindow::ByteWindow(platform::FileHandle file, std::uint64_t offset, std::uint64_t size, std::size_t capacity)
    : size_(size), file_(file), fileOffset_(offset), capacity_(std::max<std::size_t>(capacity, 1)) {}

ByteWindow::~ByteWindow() = default;

bool ByteWindow::Refill(std::uint64_t offset, std::size_t count) {
    // A walk never asks for bytes outside the run; bytes in memory are all held.
    if (failed_ || !file_ || offset > size_ || count > size_ - offset) {
        failed_ = true;
        return false;
    }
    const std::uint64_t want = std::min<std::uint64_t>(std::max(capacity_, count), size_ - offset);
    // ReadAt takes 32-bit counts; the runs read here never reach 4 GB.
    if (want > 0xFFFFFFFFu) {
        failed_ = true;
        return false;
    }
    const auto length = static_cast<std::size_t>(want);
    if (bufferSize_ < length) {
        buffer_.reset();  // the old buffer goes before the new one is made
        bufferSize_ = 0;
        buffer_.reset(new std::uint8_t[length]);
        bufferSize_ = length;
    }
    std::uint32_t got = 0;
    if (!platform::ReadAt(file_, fileOffset_ + offset, buffer_.get(), static_cast<std::uint32_t>(length), &got) ||
        got != length) {
        failed_ = true;
        held_ = 0;
        return false;
    }
    data_ = buffer_.get();
    start_ = offset;
    held_ = length;
    return true;
}
