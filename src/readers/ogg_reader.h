// The Ogg Vorbis reader: recognises a file by a first Ogg page of sequence
// number 0 and a Vorbis identification header, takes the tags from the
// Vorbis comment header and the play time from the granule position of the
// last page. The parsing works on byte spans so it can be fuzzed directly;
// the file object operations run it over a mapped view inside
// RunReaderGuarded.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/reader_framework.h"

inline constexpr std::uint8_t kVorbisIdentificationPacket = 1;
inline constexpr std::uint8_t kVorbisCommentPacket = 3;
inline constexpr std::size_t kOggFirstPageCheckSize = 28;
inline constexpr std::size_t kVorbisIdentificationSize = 30;

// The first 30 bytes of the identification packet, zero where it is shorter.
using VorbisIdentificationBytes = std::array<std::uint8_t, kVorbisIdentificationSize>;

// The identification header's fields, as the audio information report shows them.
struct VorbisIdentification {
    std::uint32_t version = 0;
    std::uint8_t channels = 0;
    std::uint32_t sampleRate = 0;
    std::uint32_t maxBitRate = 0;
    std::uint32_t nominalBitRate = 0;
    std::uint32_t minBitRate = 0;
    std::uint32_t blockSize0 = 0;  // 2 to the power of the low 4 bits of byte 28
    std::uint32_t blockSize1 = 0;  // 2 to the power of the high 4 bits
    std::uint8_t framing = 0;
};
VorbisIdentification DecodeVorbisIdentification(const VorbisIdentificationBytes& bytes);

// A segment of an Ogg page: where it starts in the file and its length.
struct OggSegment {
    std::size_t offset = 0;
    std::size_t length = 0;
};

// ---- On bytes (the whole file); no mapping involved ----

// True when the bytes hold at least 28 bytes, begin with "OggS" and the
// page sequence number is 0.
bool IsOggFirstPage(std::span<const std::uint8_t> start);

// The first page segment whose first byte is `packetType` followed by
// "vorbis". Every segment start of every page is tested; bytes between pages
// are skipped one at a time; the walk stops at a page running past the end.
std::optional<OggSegment> FindVorbisPacket(std::span<const std::uint8_t> file, std::uint8_t packetType);

// Recognition: the first page and a non-empty identification packet, whose
// first 30 bytes are copied into `identification`.
bool ParseOggStart(std::span<const std::uint8_t> file, VorbisIdentificationBytes* identification);

// The value of comment `name` from the comment header; none without one.
std::optional<std::string> OggCommentValue(std::span<const std::uint8_t> file, std::string_view name);

// The comment header's vendor text; empty without one.
std::string OggVendorText(std::span<const std::uint8_t> file);

// The low 32 bits of the granule position of the last whole page.
std::uint32_t OggLastGranule(std::span<const std::uint8_t> file);

// Last granule / sample rate, truncated; 0 when the rate is 0.
std::uint32_t OggDuration(std::span<const std::uint8_t> file, const VorbisIdentificationBytes& identification);

// Files the tags, the duration and the type of a recognised file.
void ReadOggTags(std::span<const std::uint8_t> file, const VorbisIdentificationBytes& identification,
                 TuneRecord& record);

// ---- The file object ----

struct OggFile {
    MappedAudioFile mapped;
    std::uint32_t fileSize = 0;
    VorbisIdentificationBytes identification{};

    // The mapped view, never past the recorded file size.
    std::span<const std::uint8_t> Bytes() const;
};

// Checks the first page with a plain read, maps the whole file and copies the
// identification header; false (and nothing mapped) when the file is not
// Ogg Vorbis or cannot be read.
bool OpenOggFile(platform::FileHandle file, OggFile* ogg);
void CloseOggFile(OggFile* ogg);

// For the audio information report. Empty (0) if the view cannot be read.
std::string OggVendorText(const OggFile& ogg);
inline VorbisIdentification OggIdentification(const OggFile& ogg) {
    return DecodeVorbisIdentification(ogg.identification);
}
std::uint32_t OggDuration(const OggFile& ogg);

// The reader entry point: true when the file is Ogg Vorbis and `record` was filled.
bool ReadOggFile(platform::FileHandle file, TuneRecord& record);
