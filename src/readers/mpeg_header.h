// The MPEG audio frame header: its fields, the bitrate and sample-rate
// tables, the frame length and samples per frame as the duration count
// reckons them, and the texts the audio information report shows.
//
// By the literal rules the length and sample count use 144 and 1152 for
// every MPEG version: the durations kept in saved library images were
// counted this way. With current forms (ReaderOptions) MPEG 2 and 2.5 Layer
// III frames take their real figures, 72 and 576, as players count them.
#pragma once

#include <cstdint>

#include "readers/reader_options.h"

struct MpegHeader {
    std::uint32_t raw = 0;
    std::uint8_t version = 0;          // 0 MPEG 2.5, 1 reserved, 2 MPEG 2, 3 MPEG 1
    std::uint8_t layer = 0;            // 0 reserved, 1 Layer III, 2 Layer II, 3 Layer I
    std::uint8_t protection = 0;       // 0: a 16-bit CRC follows the header
    std::uint8_t bitrateIndex = 0;     // 0 free format, 15 invalid
    std::uint8_t sampleRateIndex = 0;  // 3 invalid
    std::uint8_t padding = 0;
    std::uint8_t privateBit = 0;
    std::uint8_t mode = 0;             // 0 stereo, 1 joint stereo, 2 dual channel, 3 single channel
    std::uint8_t modeExtension = 0;
    std::uint8_t copyright = 0;
    std::uint8_t original = 0;
    std::uint8_t emphasis = 0;
};

inline constexpr std::uint32_t kMpegHeaderSize = 4;

// The eleven sync bits are all ones.
inline bool HasMpegSync(std::uint32_t raw) { return (raw & 0xFFE00000u) == 0xFFE00000u; }

MpegHeader DecodeMpegHeader(std::uint32_t raw);

// Sync, and version, layer, bitrate index and sample-rate index all usable:
// the headers the frame check and the duration count accept.
bool IsValidMpegHeader(const MpegHeader& header);
// As valid, but a bitrate index of 0 (free format) is accepted too: the
// headers the information report may show.
bool IsReportableMpegHeader(const MpegHeader& header);

// Bitrate in kbit/s; 0 for index 0 and for indexes or fields the tables lack.
std::uint32_t MpegBitrateKbps(const MpegHeader& header);
// Sample rate in Hz; 0 for the reserved version or sample-rate index.
std::uint32_t MpegSampleRate(const MpegHeader& header);
// Frame length in bytes (literally with 144 for every version, with current
// forms 72 for MPEG 2 and 2.5 Layer III); 0 unless the header is valid.
std::uint32_t MpegFrameLength(const MpegHeader& header, const ReaderOptions& options = {});
// 384 for Layer I, else 1152 (literally for every version, with current
// forms 576 for MPEG 2 and 2.5 Layer III).
std::uint32_t MpegSamplesPerFrame(std::uint8_t layer);
std::uint32_t MpegSamplesPerFrame(std::uint8_t version, std::uint8_t layer, const ReaderOptions& options);

// The information report's texts for each field.
const char* MpegVersionText(const MpegHeader& header);
const char* MpegLayerText(const MpegHeader& header);
const char* MpegProtectionText(const MpegHeader& header);
const char* MpegPaddingText(const MpegHeader& header);
const char* MpegPrivateText(const MpegHeader& header);
const char* MpegModeText(const MpegHeader& header);
// Meaningful only for joint stereo (mode 1), the only mode the report shows it for.
const char* MpegModeExtensionText(const MpegHeader& header);
const char* MpegCopyrightText(const MpegHeader& header);
const char* MpegOriginalText(const MpegHeader& header);
const char* MpegEmphasisText(const MpegHeader& header);
