// A run of bytes that the walks over whole files go through: either bytes
// already in memory, or a stretch of an open file of which one buffer's worth
// is held at a time, refilled by positioned reads. The MPEG frame count and
// the Ogg page walk read every byte of a file, and plain reads in large
// chunks reach them faster than a mapping, with no fault to guard against
// when the file shrinks: a read that comes up short simply fails.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/platform.h"

// The bytes one read brings in: large enough that the system calls cost
// little beside the walks, small enough for a 32-bit process to keep one per
// reading thread.
inline constexpr std::size_t kByteWindowSize = 256 * 1024;

class ByteWindow {
public:
    // Holds all of `bytes`.
    explicit ByteWindow(std::span<const std::uint8_t> bytes);
    // Stands for the `size` bytes of `file` from `offset` on, read `capacity`
    // bytes at a time. Nothing is read until a walk asks for bytes.
    ByteWindow(platform::FileHandle file, std::uint64_t offset, std::uint64_t size,
               std::size_t capacity = kByteWindowSize);
    ~ByteWindow();
    ByteWindow(const ByteWindow&) = delete;
    ByteWindow& operator=(const ByteWindow&) = delete;

    // The length of the run: walks end here.
    std::uint64_t Size() const { return size_; }

    // Makes the `count` bytes from `offset` (an offset in the run) readable
    // through At; false when they are not all in the run or a read failed or
    // came up short (the file shrank or its disk failed). A request larger
    // than the capacity is met by a larger buffer.
    bool Hold(std::uint64_t offset, std::size_t count) {
        if (offset >= start_ && count <= held_ && offset - start_ <= held_ - count) return true;
        return Refill(offset, count);
    }
    // The byte at `offset`, and those after it up to HeldEnd; valid after a
    // Hold that covered it, until the next Hold.
    const std::uint8_t* At(std::uint64_t offset) const { return data_ + (offset - start_); }
    // The end of the bytes held (an offset in the run).
    std::uint64_t HeldEnd() const { return start_ + held_; }
    // True once a read has failed; the walk's answer then stands for an unreadable file.
    bool Failed() const { return failed_; }

private:
    bool Refill(std::uint64_t offset, std::size_t count);

    const std::uint8_t* data_ = nullptr;
    std::uint64_t start_ = 0;
    std::size_t held_ = 0;
    std::uint64_t size_ = 0;
    platform::FileHandle file_ = nullptr;
    std::uint64_t fileOffset_ = 0;
    std::size_t capacity_ = 0;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t bufferSize_ = 0;
    bool failed_ = false;
};
