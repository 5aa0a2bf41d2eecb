// Positioned reads of the places a header walk visits.
#include "readers/file_bytes.h"

#include <algorithm>

// Serves spans of a file by offset from a starting position. Open reads the first chunk at once;
// At answers from that chunk, then from pieces read earlier, and otherwise reads a new piece and
// keeps it until Close. A start beyond the size is pulled back to it, leaving nothing to read, and
// a failed first read leaves the chunk empty, so At reads for itself.
void FileBytes::Open(platform::FileHandle file, std::uint32_t size, std::uint32_t start) {
    Close();
    file_ = file;
    start_ = std::min(start, size);
    size_ = size - start_;
    firstStore_.resize(std::min<std::size_t>(size_, kFirstChunk));
    std::uint32_t got = 0;
    if (!platform::ReadAt(file, start_, firstStore_.data(), static_cast<std::uint32_t>(firstStore_.size()), &got))
        got = 0;
    first_ = std::span<const std::uint8_t>(firstStore_).first(got);
}

void FileBytes::Shorten(std::size_t size) {
    if (size >= size_) return;
    size_ = size;
    if (first_.size() > size) first_ = first_.first(size);
}

void FileBytes::Close() {
    file_ = nullptr;
    start_ = 0;
    size_ = 0;
    first_ = {};
    pieces_.clear();
}

std::span<const std::uint8_t> FileBytes::At(std::size_t offset, std::size_t count) const {
    // Subtracting after the offset check keeps the sum from overflowing: with size 100, offset 90
    // and count 20, 20 exceeds the 10 left and it throws.
    if (offset > size_ || count > size_ - offset) throw UnreadableBytes{};
    if (count <= first_.size() && offset <= first_.size() - count) return first_.subspan(offset, count);
    for (const Piece& piece : pieces_) {
        if (offset >= piece.offset && count <= piece.bytes.size() && offset - piece.offset <= piece.bytes.size() - count)
            return std::span<const std::uint8_t>(piece.bytes).subspan(offset - piece.offset, count);
    }
    if (!file_) throw UnreadableBytes{};
    // Never more than what remains of the recorded size, which the caller
    // has bounded by the file's size: a damaged length cannot ask for more.
    const std::size_t want = std::min(std::max(count, kChunk), size_ - offset);
    Piece piece{offset, std::vector<std::uint8_t>(want)};
    std::uint32_t got = 0;
    const std::uint64_t at = std::uint64_t{start_} + offset;
    if (!platform::ReadAt(file_, at, piece.bytes.data(), static_cast<std::uint32_t>(want), &got) || got < count)
        throw UnreadableBytes{};
    // A read shorter than wanted is accepted if it covers the request; trimming keeps later
    // lookups off bytes never read.
    piece.bytes.resize(got);
    pieces_.push_back(std::move(piece));
    return std::span<const std::uint8_t>(pieces_.back().bytes).first(count);
}
