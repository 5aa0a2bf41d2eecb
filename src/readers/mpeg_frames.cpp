// Frame check, frame count and header search over MPEG audio bytes.
#include "readers/mpeg_frames.h"

#include "base/byte_order.h"

namespace {

// Five frames counted within the first kFrameCheckBytes, with gaps between
// them allowed; a synchronised but invalid header starts the count again.
bool FiveFramesInWindow(const std::uint8_t* bytes, const ReaderOptions& options) {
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
                std::uint32_t length = MpegFrameLength(header, options);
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

// Five valid frames, each beginning where the one before ends, the first at
// `position`; all five lie inside the `size` bytes.
bool FiveFramesInARow(const std::uint8_t* bytes, std::size_t size, std::size_t position,
                      const ReaderOptions& options) {
    for (int frame = 0; frame < 5; ++frame) {
        if (size - position < kMpegHeaderSize) return false;
        std::uint32_t raw = LoadBE32(bytes + position);
        if (!HasMpegSync(raw)) return false;
        MpegHeader header = DecodeMpegHeader(raw);
        if (!IsValidMpegHeader(header)) return false;
        std::uint32_t length = MpegFrameLength(header, options);
        if (length > size - position) return false;
        position += length;
    }
    return true;
}

// Counted frames per version, layer and sample-rate index.
struct FrameKindTally {
    static constexpr std::size_t kKinds = 4 * 4 * 4;
    std::uint32_t counts[kKinds] = {};
    std::size_t leader = kKinds;

    void Add(const MpegHeader& header) {
        std::size_t kind = (header.version * 4u + header.layer) * 4u + header.sampleRateIndex;
        ++counts[kind];
        if (leader == kKinds || counts[kind] > counts[leader]) leader = kind;
    }
    // The fields the leading kind stands for; call only after an Add.
    MpegHeader Leader() const {
        MpegHeader header;
        header.version = static_cast<std::uint8_t>(leader / 16);
        header.layer = static_cast<std::uint8_t>(leader / 4 % 4);
        header.sampleRateIndex = static_cast<std::uint8_t>(leader % 4);
        return header;
    }
};

}  // namespace

bool PassesMpegFrameCheck(std::span<const std::uint8_t> head, const ReaderOptions& options) {
    if (head.size() < kFrameCheckBytes) return false;
    if (FiveFramesInWindow(head.data(), options)) return true;
    for (std::size_t position = 0; position < kFrameCheckBytes; ++position)
        if (FiveFramesInARow(head.data(), head.size(), position, options)) return true;
    return false;
}

MpegFrameCount CountMpegFrames(ByteWindow& audio, const ReaderOptions& options) {
    MpegFrameCount count;
    FrameKindTally tally;
    const std::uint64_t size = audio.Size();
    std::uint64_t position = 0;
    while (size - position > kMpegHeaderSize) {
        if (!audio.Hold(position, kMpegHeaderSize)) return {};
        // The walk within the bytes held, counted from `position`: a header
        // is read where all its bytes are held and more than four bytes of
        // the audio are left; a frame may end past the bytes held.
        const std::uint8_t* bytes = audio.At(position);
        const std::uint64_t left = size - position;
        const std::uint64_t held = audio.HeldEnd() - position;
        const std::size_t stop = static_cast<std::size_t>(held < left ? held - kMpegHeaderSize + 1 : left - kMpegHeaderSize);
        std::size_t at = 0;
        bool ended = false;
        while (at < stop) {
            std::uint32_t raw = LoadBE32(bytes + at);
            if (!HasMpegSync(raw)) {
                ++at;
                continue;
            }
            MpegHeader header = DecodeMpegHeader(raw);
            if (!IsValidMpegHeader(header)) {
                ++at;
                continue;
            }
            // Valid headers always give a length of at least 24 bytes.
            std::uint32_t length = MpegFrameLength(header, options);
            if (length > left - at) {
                ended = true;
                break;
            }
            ++count.frames;
            tally.Add(header);
            at += length;
        }
        if (ended) break;
        position += at;
    }
    if (count.frames > 0) {
        MpegHeader leading = tally.Leader();
        count.sampleRate = MpegSampleRate(leading);
        count.layer = leading.layer;
        count.version = leading.version;
    }
    return count;
}

MpegFrameCount CountMpegFrames(std::span<const std::uint8_t> audio, const ReaderOptions& options) {
    ByteWindow bytes(audio);
    return CountMpegFrames(bytes, options);
}

std::uint32_t MpegDurationSeconds(const MpegFrameCount& count, const ReaderOptions& options) {
    if (count.frames == 0 || count.sampleRate == 0) return 0;
    double seconds = static_cast<double>(count.frames) * MpegSamplesPerFrame(count.version, count.layer, options) /
                     count.sampleRate;
    return static_cast<std::uint32_t>(seconds);
}

std::optional<MpegHeader> FindFirstMpegHeader(ByteWindow& audio) {
    const std::uint64_t size = audio.Size();
    std::uint64_t position = 0;
    while (size - position > kMpegHeaderSize) {
        if (!audio.Hold(position, kMpegHeaderSize)) return std::nullopt;
        // As in the count: only headers wholly held, with more than four bytes left.
        const std::uint8_t* bytes = audio.At(position);
        const std::uint64_t left = size - position;
        const std::uint64_t held = audio.HeldEnd() - position;
        const std::size_t stop = static_cast<std::size_t>(held < left ? held - kMpegHeaderSize + 1 : left - kMpegHeaderSize);
        for (std::size_t at = 0; at < stop; ++at) {
            std::uint32_t raw = LoadBE32(bytes + at);
            if (!HasMpegSync(raw)) continue;
            MpegHeader header = DecodeMpegHeader(raw);
            if (IsReportableMpegHeader(header)) return header;
        }
        position += stop;
    }
    return std::nullopt;
}

std::optional<MpegHeader> FindFirstMpegHeader(std::span<const std::uint8_t> audio) {
    ByteWindow bytes(audio);
    return FindFirstMpegHeader(bytes);
}
