// The bytes of an audio file as the header readers (FLAC, WMA, MP4) reach
// them: by positioned reads of only the places their walks visit, into
// buffers the file object owns. A read that comes up short (the file shrank
// after its size was taken, or the disk failed) throws UnreadableBytes, which
// the reader's entry point or query turns into a declined file or its
// fallback answer; the exception unwinds like any other, so no string a
// parser holds is left behind.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/platform.h"

struct UnreadableBytes {};

class FileBytes {
public:
    // What the first read takes from the start of the file: the FLAC
    // metadata blocks, an ASF header object and a file-type atom usually lie
    // inside it, and reading it costs hardly more than reading a few bytes.
    static constexpr std::size_t kFirstChunk = 4096;
    // The least any later read takes, so that the neighbouring headers of a
    // walk come in with the first of them.
    static constexpr std::size_t kChunk = 4096;

    FileBytes() = default;
    // Bytes already in memory (the parsers' tests and fuzzing): nothing is
    // ever read, and the views handed out point into them.
    FileBytes(std::span<const std::uint8_t> bytes) : size_(bytes.size()), first_(bytes) {}
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;

    // Takes `file` as `size` bytes long and reads its first chunk. A read
    // that fails or comes up short is not an error yet: only the bytes a
    // walk then asks for and cannot have are. With `start`, the bytes are
    // those of the file from `start` on (a stream behind a tag): offset 0 is
    // the file's byte `start`, and size() counts from there.
    void Open(platform::FileHandle file, std::uint32_t size, std::uint32_t start = 0);
    // Takes the file as ending at `size` when that is sooner.
    void Shorten(std::size_t size);
    // Forgets the file and everything read from it.
    void Close();

    std::size_t size() const { return size_; }

    // For a walk over many headers spread through the file, which goes
    // through a ByteWindow rather than keep a piece for each: the bytes when
    // they are all in memory, or else the file and where the bytes start in it.
    bool InMemory() const { return file_ == nullptr; }
    std::span<const std::uint8_t> Memory() const { return first_; }
    platform::FileHandle File() const { return file_; }
    std::uint32_t Start() const { return start_; }

    // The `count` bytes at `offset`, which must lie inside size(); read once
    // and kept, so a walk that comes back to them reads nothing. Throws
    // UnreadableBytes when they cannot all be had.
    std::span<const std::uint8_t> At(std::size_t offset, std::size_t count) const;

private:
    struct Piece {
        std::size_t offset = 0;
        std::vector<std::uint8_t> bytes;
    };

    platform::FileHandle file_ = nullptr;
    std::uint32_t start_ = 0;  // in the file
    std::size_t size_ = 0;
    std::span<const std::uint8_t> first_;  // the first chunk, or all the bytes given
    std::vector<std::uint8_t> firstStore_;
    mutable std::vector<Piece> pieces_;  // each piece's bytes stay where they are when this grows
};

// The answer of `query`, or `fallback` when it threw: a read that came up
// short, or an allocation or text conversion that failed.
template <typename T, typename Query>
T QueryOrFallback(T fallback, Query&& query) {
    try {
        return query();
    } catch (...) {
        return fallback;
    }
}
