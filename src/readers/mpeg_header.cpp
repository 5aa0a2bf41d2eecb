// MPEG audio frame header fields, tables and texts.
#include "readers/mpeg_header.h"

namespace {

// kbit/s by row and bitrate index; index 15 is never looked up.
constexpr std::uint16_t kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},  // MPEG 1 Layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},     // MPEG 1 Layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},      // MPEG 1 Layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},     // MPEG 2 and 2.5 Layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},          // MPEG 2 and 2.5 Layers II, III
};

// Rows follow the two version bits as they stand in the header, so MPEG 2.5 comes first and the
// reserved version yields zeros. There is no column for index 3, so it must be refused before a
// lookup.
constexpr std::uint32_t kSampleRates[4][3] = {
    {11025, 12000, 8000},   // MPEG 2.5
    {0, 0, 0},              // reserved
    {22050, 24000, 16000},  // MPEG 2
    {44100, 48000, 32000},  // MPEG 1
};

}  // namespace

// Expects the four header bytes loaded big-endian, the first in the top bits, and checks nothing.
// For example, 0xFFFB9064 gives version 3, layer 1, bitrate index 9 and sample-rate index 0: MPEG
// 1 Layer III at 128 kbit/s and 44100 Hz.
MpegHeader DecodeMpegHeader(std::uint32_t raw) {
    MpegHeader h;
    h.raw = raw;
    h.version = static_cast<std::uint8_t>(raw >> 19 & 3);
    h.layer = static_cast<std::uint8_t>(raw >> 17 & 3);
    h.protection = static_cast<std::uint8_t>(raw >> 16 & 1);
    h.bitrateIndex = static_cast<std::uint8_t>(raw >> 12 & 15);
    h.sampleRateIndex = static_cast<std::uint8_t>(raw >> 10 & 3);
    h.padding = static_cast<std::uint8_t>(raw >> 9 & 1);
    h.privateBit = static_cast<std::uint8_t>(raw >> 8 & 1);
    h.mode = static_cast<std::uint8_t>(raw >> 6 & 3);
    h.modeExtension = static_cast<std::uint8_t>(raw >> 4 & 3);
    h.copyright = static_cast<std::uint8_t>(raw >> 3 & 1);
    h.original = static_cast<std::uint8_t>(raw >> 2 & 1);
    h.emphasis = static_cast<std::uint8_t>(raw & 3);
    return h;
}

// The sync is tested on `raw`, so a header with only its fields filled in and `raw` left 0 is
// refused, and MpegFrameLength gives 0 for it.
bool IsReportableMpegHeader(const MpegHeader& h) {
    return HasMpegSync(h.raw) && h.version != 1 && h.layer != 0 && h.bitrateIndex != 15 && h.sampleRateIndex != 3;
}

// Free format states no bitrate, so no frame length could be worked out from it to step to the
// next frame.
bool IsValidMpegHeader(const MpegHeader& h) { return IsReportableMpegHeader(h) && h.bitrateIndex != 0; }

std::uint32_t MpegBitrateKbps(const MpegHeader& h) {
    // Without this test, layer 0 of MPEG 1 would pick row 3, a row of another version, and index
    // 15 would read past the row's end.
    if (h.version == 1 || h.layer == 0 || h.bitrateIndex == 15) return 0;
    int row = h.version == 3 ? 3 - h.layer : (h.layer == 3 ? 3 : 4);
    return kBitrates[row][h.bitrateIndex];
}

std::uint32_t MpegSampleRate(const MpegHeader& h) {
    return h.sampleRateIndex == 3 ? 0 : kSampleRates[h.version][h.sampleRateIndex];
}

namespace {

// MPEG 2 and 2.5 Layer III frames hold half the samples of MPEG 1's.
bool HalfLayer3(std::uint8_t version, std::uint8_t layer, const ReaderOptions& options) {
    return options.modernTags && layer == 1 && version != 3;
}

}  // namespace

std::uint32_t MpegFrameLength(const MpegHeader& h, const ReaderOptions& options) {
    // Also keeps the divisions below from a sample rate of 0.
    if (!IsValidMpegHeader(h)) return 0;
    std::uint32_t bitrate = MpegBitrateKbps(h) * 1000;
    std::uint32_t rate = MpegSampleRate(h);
    if (h.layer == 3) return (12 * bitrate / rate + h.padding) * 4;
    // Multiplies before dividing to lose only the final fraction: 128 kbit/s at 44100 Hz in MPEG 1
    // Layer III gives 417 bytes, or 418 when padded.
    return (HalfLayer3(h.version, h.layer, options) ? 72 : 144) * bitrate / rate + h.padding;
}

std::uint32_t MpegSamplesPerFrame(std::uint8_t layer) { return layer == 3 ? 384 : 1152; }

// Shares HalfLayer3 with MpegFrameLength, so length and sample count are halved for the same
// frames.
std::uint32_t MpegSamplesPerFrame(std::uint8_t version, std::uint8_t layer, const ReaderOptions& options) {
    return HalfLayer3(version, layer, options) ? 576 : MpegSamplesPerFrame(layer);
}

const char* MpegVersionText(const MpegHeader& h) {
    static const char* const kTexts[4] = {"MPEG Version 2.5", "reserved", "MPEG Version 2 (ISO/IEC 13818-3)",
                                          "MPEG Version 1 (ISO/IEC 11172-3)"};
    // The mask keeps the lookup inside the table whatever the field holds.
    return kTexts[h.version & 3];
}

const char* MpegLayerText(const MpegHeader& h) {
    static const char* const kTexts[4] = {"reserved", "Layer-3", "Layer-2", "Layer-1"};
    return kTexts[h.layer & 3];
}

const char* MpegProtectionText(const MpegHeader& h) {
    return h.protection == 0 ? "Protected by CRC (16bit crc follows header)" : "Not protected";
}

const char* MpegPaddingText(const MpegHeader& h) {
    return h.padding == 0 ? "Frame is not padded" : "Frame is padded with one extra slot";
}

const char* MpegPrivateText(const MpegHeader& h) {
    return h.privateBit == 0 ? "Private bit is not set" : "Private bit is set";
}

const char* MpegModeText(const MpegHeader& h) {
    static const char* const kTexts[4] = {"Stereo", "Joint stereo", "Dual channel", "Single channel"};
    return kTexts[h.mode & 3];
}

const char* MpegModeExtensionText(const MpegHeader& h) {
    static const char* const kLayer3[4] = {
        "Intensity stereo OFF - MS stereo OFF", "Intensity stereo ON - MS stereo OFF",
        "Intensity stereo OFF - MS stereo ON", "Intensity stereo ON - MS stereo ON"};
    static const char* const kBands[4] = {"Bands 4 to 31", "Bands 8 to 31", "Bands 12 to 31", "Bands 16 to 31"};
    // The same two bits are separate switches in Layer III, 1 for intensity and 2 for MS stereo,
    // but a starting band in the other layers.
    return h.layer == 1 ? kLayer3[h.modeExtension & 3] : kBands[h.modeExtension & 3];
}

const char* MpegCopyrightText(const MpegHeader& h) {
    return h.copyright == 0 ? "Audio is not copyrighted" : "Audio is copyrighted";
}

const char* MpegOriginalText(const MpegHeader& h) {
    return h.original == 0 ? "Copy of original media" : "Original media";
}

const char* MpegEmphasisText(const MpegHeader& h) {
    static const char* const kTexts[4] = {"No emphasis", "50/15 ms emphasis", "reserved", "CCIT J.17 emphasis"};
    return kTexts[h.emphasis & 3];
}
