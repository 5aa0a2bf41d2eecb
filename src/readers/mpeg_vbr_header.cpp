// Xing, Info and VBRI headers in the first frame of an MP3.
#include "readers/mpeg_vbr_header.h"

#include <cstring>

#include "base/byte_order.h"

namespace {

// A Xing or Info header follows the Layer III side information, whose size
// depends on the version and on whether the frame is mono.
std::size_t XingOffset(const MpegHeader& header) {
    const bool mono = header.mode == 3;
    if (header.version == 3) return kMpegHeaderSize + (mono ? 17 : 32);
    return kMpegHeaderSize + (mono ? 9 : 17);
}

// A VBRI header sits 32 bytes after the frame header, whatever the frame.
constexpr std::size_t kVbriOffset = kMpegHeaderSize + 32;

bool TagAt(std::span<const std::uint8_t> frame, std::size_t offset, const char (&tag)[5]) {
    return frame.size() >= offset + 4 && std::memcmp(frame.data() + offset, tag, 4) == 0;
}

// The frame count of the header in `frame` (the frame's bytes onwards, as
// far as they are held); 0 when it has none.
std::uint32_t StatedFrames(std::span<const std::uint8_t> frame, const MpegHeader& header) {
    const std::size_t xing = XingOffset(header);
    if (TagAt(frame, xing, "Xing") || TagAt(frame, xing, "Info")) {
        // Flags, then the fields they announce; bit 0 is the frame count, which comes first.
        if (frame.size() < xing + 12) return 0;
        const std::uint32_t flags = LoadBE32(frame.data() + xing + 4);
        return flags & 1 ? LoadBE32(frame.data() + xing + 8) : 0;
    }
    // "VBRI", version, delay, quality, stream bytes, then the frame count.
    if (TagAt(frame, kVbriOffset, "VBRI") && frame.size() >= kVbriOffset + 18)
        return LoadBE32(frame.data() + kVbriOffset + 14);
    return 0;
}

}  // namespace

std::optional<MpegFrameCount> VbrHeaderFrameCount(std::span<const std::uint8_t> audio) {
    for (std::size_t at = 0; audio.size() - at > kMpegHeaderSize; ++at) {
        const std::uint32_t raw = LoadBE32(audio.data() + at);
        if (!HasMpegSync(raw)) continue;
        const MpegHeader header = DecodeMpegHeader(raw);
        if (!IsValidMpegHeader(header)) continue;
        // Only the first valid frame can carry the header; these headers are
        // written into Layer III frames.
        if (header.layer != 1) return std::nullopt;
        const std::uint32_t frames = StatedFrames(audio.subspan(at), header);
        if (frames == 0) return std::nullopt;
        MpegFrameCount count;
        count.frames = frames;
        count.sampleRate = MpegSampleRate(header);
        count.layer = header.layer;
        count.version = header.version;
        return count;
    }
    return std::nullopt;
}
