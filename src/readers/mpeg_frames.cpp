// Frame check, frame count and header search over MPEG audio bytes.
#include "readers/mpeg_frames.h"

#include "base/byte_order.h"

bool PassesMpegFrameCheck(std::span<const std::uint8_t> head) {
    if (head.size() < kFrameCheckBytes) return false;
    const std::uint8_t* bytes = head.data();
    std::size_t position = 0;
    std::size_t left = kFrameCheckBytes;
    std::size_t scanned = 0;
    int frames = 0;
    // A header is read only while more than four bytes are left, so every
    // read stays inside the first kFrameCheckBytes.
    while (scanned < kFrameCheckBytes && frames != 5) {
        std::uint32_t raw = LoadBE32(bytes + position);
        if (HasMpegSync(raw)) {
            scanned += kMpegHeaderSize;
            MpegHeader header = DecodeMpegHeader(raw);
            if (!IsValidMpegHeader(header)) {
                frames = 0;
                ++position;
                --left;
            } else {
                std::uint32_t length = MpegFrameLength(header);
                if (length > left) break;
                ++frames;
                position += length;
                left -= length;
                scanned += length;
            }
        } else {
            ++position;
            ++scanned;
            --left;
        }
        if (left <= kMpegHeaderSize) break;
    }
    return frames == 5;
}

MpegFrameCount CountMpegFrames(std::span<const std::uint8_t> audio) {
    MpegFrameCount count;
    const std::uint8_t* bytes = audio.data();
    std::size_t size = audio.size();
    std::size_t position = 0;
    while (size - position > kMpegHeaderSize) {
        std::uint32_t raw = LoadBE32(bytes + position);
        if (!HasMpegSync(raw)) {
            ++position;
            continue;
        }
        MpegHeader header = DecodeMpegHeader(raw);
        if (!IsValidMpegHeader(header)) {
            ++position;
            continue;
        }
        // Valid headers always give a length of at least 24 bytes.
        std::uint32_t length = MpegFrameLength(header);
        count.sampleRate = MpegSampleRate(header);
        count.layer = header.layer;
        if (length > size - position) break;
        ++count.frames;
        position += length;
    }
    return count;
}

std::uint32_t MpegDurationSeconds(const MpegFrameCount& count) {
    if (count.frames == 0 || count.sampleRate == 0) return 0;
    double seconds = static_cast<double>(count.frames) * MpegSamplesPerFrame(count.layer) / count.sampleRate;
    return static_cast<std::uint32_t>(seconds);
}

std::optional<MpegHeader> FindFirstMpegHeader(std::span<const std::uint8_t> audio) {
    const std::uint8_t* bytes = audio.data();
    for (std::size_t position = 0; audio.size() - position > kMpegHeaderSize; ++position) {
        std::uint32_t raw = LoadBE32(bytes + position);
        if (!HasMpegSync(raw)) continue;
        MpegHeader header = DecodeMpegHeader(raw);
        if (IsReportableMpegHeader(header)) return header;
    }
    return std::nullopt;
}
