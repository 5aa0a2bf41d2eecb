// The header that encoders write into the first frame of an MP3 (Xing, Info
// or VBRI) stating how many frames the stream holds: with current tag forms
// the play time comes from it, as players take it, and the frames
// themselves are not counted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "readers/mpeg_frames.h"

// How many bytes from the start of the audio the first frame and its header
// are looked for in.
inline constexpr std::size_t kVbrHeaderSearchBytes = 4096;

// The count that the first valid frame of `audio` (the bytes from the end of
// any ID3v2 tag on) states in a Xing, Info or VBRI header, with that frame's
// rate, layer and version. None when no valid header begins in `audio`, or
// the first one's frame carries no such header or a count of 0.
std::optional<MpegFrameCount> VbrHeaderFrameCount(std::span<const std::uint8_t> audio);
