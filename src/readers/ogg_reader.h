// The Ogg Vorbis reader: recognises a file by a first Ogg page of sequence
// number 0 and a Vorbis identification header, takes the tags from the
// Vorbis comment header and the play time from the granule position of the
// last page. The parsing works on a ByteWindow: over bytes in memory for the
// fuzzers and tests, over the file read in large chunks for the reader.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/byte_window.h"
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

// A segment of an Ogg page: where it starts in the file and its length,
// and the page it lies in with its place in the page's segment table.
struct OggSegment {
    std::size_t offset = 0;
    std::size_t length = 0;
    std::size_t page = 0;
    std::size_t index = 0;
};

// ---- The file object ----

// What the reader and the report keep of an open file. It does not own the
// handle; every query reads the file again.
struct OggFile {
    platform::FileHandle file = nullptr;
    std::uint32_t fileSize = 0;  // walks never go past it
    std::uint32_t start = 0;     // where the stream begins: after an ID3v2 tag in front of it
    VorbisIdentificationBytes identification{};
};

// Checks the first page with a plain read, then finds and copies the
// identification header; false when the file is not Ogg Vorbis or cannot be
// read. With current tag forms an ID3v2 tag in front of the first page is
// stepped over.
bool OpenOggFile(OggFile& ogg, platform::FileHandle file, const ReaderOptions& options = {});
void CloseOggFile(OggFile& ogg);

// Queries on an open file for the audio information report: empty text and
// 0 when the file cannot be read any more.
std::string OggVendorText(const OggFile& ogg);
inline VorbisIdentification OggIdentification(const OggFile& ogg) {
    return DecodeVorbisIdentification(ogg.identification);
}
std::uint32_t OggDuration(const OggFile& ogg);

// The reader entry point: true when the file is Ogg Vorbis and `record` was filled.
bool ReadOggFile(platform::FileHandle file, TuneRecord& record, const ReaderOptions& options = {});

// ---- The parsers, on the bytes of the whole file ----
// Each takes the bytes of a whole file either in memory (a span) or as a
// window on the file; over a window, a read that fails (file.Failed())
// leaves the answer standing for an unreadable file.
namespace ogg {

using Bytes = std::span<const std::uint8_t>;

// True when the bytes hold at least 28 bytes, begin with "OggS" and the
// page sequence number is 0.
bool IsFirstPage(Bytes start);

// The first page segment whose first byte is `packetType` followed by
// "vorbis". Every segment start of every page is tested; bytes between pages
// are skipped one at a time; the walk stops at a page running past the end.
std::optional<OggSegment> FindVorbisPacket(ByteWindow& file, std::uint8_t packetType);
std::optional<OggSegment> FindVorbisPacket(Bytes file, std::uint8_t packetType);

// Recognition: the first page and a non-empty identification packet, whose
// first 30 bytes are copied into `identification`.
bool ParseStart(ByteWindow& file, VorbisIdentificationBytes& identification);
bool ParseStart(Bytes file, VorbisIdentificationBytes& identification);

// The value of comment `name` from the comment header, as ReaderCommentValue
// takes it; none without a comment header.
std::optional<std::string> CommentValue(Bytes file, std::string_view name, const ReaderOptions& options = {});

// With current tag forms: the comment list of the comment header read as
// one packet, over every page it continues on (a large picture in a comment
// makes it span pages), holding only the comments the readers look up
// (IsReaderCommentName) under a vendor text left empty; others, pictures
// among them, are stepped over unread. The list ends where the packet or the
// stream's pages end. None without a comment header or when a read failed.
std::optional<std::vector<std::uint8_t>> JoinedCommentList(ByteWindow& file);
std::optional<std::vector<std::uint8_t>> JoinedCommentList(Bytes file);

// The comment header's vendor text; empty without one.
std::string VendorText(ByteWindow& file);
std::string VendorText(Bytes file);

// The low 32 bits of the granule position of the last whole page.
std::uint32_t LastGranule(ByteWindow& file);
std::uint32_t LastGranule(Bytes file);

// With current tag forms: the low 32 bits of the granule position of the
// last whole page found reading back from the end of the file (the last
// kOggShortTailBytes, then kOggTailBytes); where none is whole there, that of
// LastGranule.
inline constexpr std::size_t kOggTailBytes = 65536;  // more than the longest page, 65307 bytes
inline constexpr std::size_t kOggShortTailBytes = 8192;  // read first: it holds most last pages
// What the reader reads at a time with current tag forms, where it reads the
// first pages and the last one only: the headers of most files fit in it.
inline constexpr std::size_t kOggHeadBytes = 16384;
std::uint32_t LastGranuleFromEnd(ByteWindow& file);
std::uint32_t LastGranuleFromEnd(Bytes file);

// Last granule / sample rate, truncated; 0 when the rate is 0.
std::uint32_t Duration(Bytes file, const VorbisIdentificationBytes& identification);

// Files the tags, the duration and the type of a recognised file; false
// (with some tags perhaps filed) when a read of the window failed.
bool ReadTags(ByteWindow& file, const VorbisIdentificationBytes& identification, TuneRecord& record,
              const ReaderOptions& options = {});
void ReadTags(Bytes file, const VorbisIdentificationBytes& identification, TuneRecord& record,
              const ReaderOptions& options = {});

}  // namespace ogg
