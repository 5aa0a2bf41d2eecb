// Walks over MPEG audio frames in a byte span: the frame check that lets an
// untagged file count as MP3, the frame count behind the duration, and the
// search for the first header that the information report shows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "readers/byte_window.h"
#include "readers/mpeg_header.h"

// The frame check looks for frames from this many bytes at the start of the file.
inline constexpr std::size_t kFrameCheckBytes = 4096;
// The longest frame a valid header gives: MPEG 2.5 at 160 kbit/s and 8000 Hz,
// padded (144 x 160000 / 8000 + 1).
inline constexpr std::size_t kMpegMaxFrameLength = 2881;
// Enough bytes for five frames of any length that begin in the first kFrameCheckBytes.
inline constexpr std::size_t kFrameCheckReach = kFrameCheckBytes + 5 * kMpegMaxFrameLength;

// True when five frames are found in the first kFrameCheckBytes of `head`, or
// when five valid frames follow one another from a header that begins there,
// however far into `head` they reach (frames over about 819 bytes never fit
// five to 4096 bytes). False when `head` is shorter than kFrameCheckBytes.
// Frame lengths as `options` reckon them (mpeg_header.h).
bool PassesMpegFrameCheck(std::span<const std::uint8_t> head, const ReaderOptions& options = {});

struct MpegFrameCount {
    std::uint32_t frames = 0;
    // The rate, layer and version most of the counted frames carry (the
    // first to lead on a tie), so a stray sync pattern in the audio cannot
    // set them.
    std::uint32_t sampleRate = 0;
    std::uint8_t layer = 0;
    std::uint8_t version = 3;
};

// Counts the frames of `audio` (from the end of any ID3v2 tag to the end of
// the file), stepping one byte past anything that is not a valid header.
// Over a window on a file, a read that fails gives no frames (audio.Failed()).
MpegFrameCount CountMpegFrames(ByteWindow& audio, const ReaderOptions& options = {});
MpegFrameCount CountMpegFrames(std::span<const std::uint8_t> audio, const ReaderOptions& options = {});

// Whole seconds: frames x samples per frame / sample rate, truncated; 0 without frames.
std::uint32_t MpegDurationSeconds(const MpegFrameCount& count, const ReaderOptions& options = {});

// The first reportable header in `audio`, if any; none when a read failed.
std::optional<MpegHeader> FindFirstMpegHeader(ByteWindow& audio);
std::optional<MpegHeader> FindFirstMpegHeader(std::span<const std::uint8_t> audio);
