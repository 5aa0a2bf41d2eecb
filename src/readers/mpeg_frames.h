// Walks over MPEG audio frames in a byte span: the frame check that lets an
// untagged file count as MP3, the frame count behind the duration, and the
// search for the first header that the information report shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "readers/mpeg_header.h"

// The frame check looks at this many bytes from the start of the file.
inline constexpr std::size_t kFrameCheckBytes = 4096;

// True when five frames are found in the first kFrameCheckBytes of `head`;
// false for a shorter span.
bool PassesMpegFrameCheck(std::span<const std::uint8_t> head);

struct MpegFrameCount {
    std::uint32_t frames = 0;
    // Of the last valid header met (which may be one that did not fit).
    std::uint32_t sampleRate = 0;
    std::uint8_t layer = 0;
};

// Counts the frames of `audio` (from the end of any ID3v2 tag to the end of
// the file), stepping one byte past anything that is not a valid header.
MpegFrameCount CountMpegFrames(std::span<const std::uint8_t> audio);

// Whole seconds: frames x samples per frame / sample rate, truncated; 0 without frames.
std::uint32_t MpegDurationSeconds(const MpegFrameCount& count);

// The first reportable header in `audio`, if any.
std::optional<MpegHeader> FindFirstMpegHeader(std::span<const std::uint8_t> audio);
