// Ogg page walking, the Vorbis headers found in it, and the reader entry point.
#include "readers/ogg_reader.h"

#include <algorithm>
#include <cstring>

#include "base/byte_order.h"
#include "readers/vorbis_comment.h"

VorbisIdentification DecodeVorbisIdentification(const VorbisIdentificationBytes& b) {
    VorbisIdentification id;
    id.version = LoadLE32(&b[7]);
    id.channels = b[11];
    id.sampleRate = LoadLE32(&b[12]);
    id.maxBitRate = LoadLE32(&b[16]);
    id.nominalBitRate = LoadLE32(&b[20]);
    id.minBitRate = LoadLE32(&b[24]);
    id.blockSize0 = 1u << (b[28] & 0x0F);
    id.blockSize1 = 1u << (b[28] >> 4);
    id.framing = b[29];
    return id;
}

namespace ogg {
namespace {

constexpr std::size_t kPageHeaderSize = 27;  // up to and including the segment count
constexpr std::size_t kSignatureSize = 7;    // packet type and "vorbis"

struct OggPage {
    std::size_t offset = 0;
    std::size_t segmentCount = 0;
    std::size_t length = 0;  // header, segment table and segments
};

// Calls `visit(file, page)` for each whole page, in file order, until it
// returns true. Where no page starts, moves on one byte; stops at the end of
// the bytes or at a page running past them. Pages are at least 27 bytes
// long, so the walk always advances.
template <typename Visit>
void WalkOggPages(Bytes file, Visit&& visit) {
    std::size_t pos = 0;
    while (file.size() - pos >= 4) {
        const std::uint8_t* p = file.data() + pos;
        if (std::memcmp(p, "OggS", 4) != 0) {
            ++pos;
            continue;
        }
        if (file.size() - pos < kPageHeaderSize) return;
        OggPage page{pos, p[26], 0};
        if (file.size() - pos - kPageHeaderSize < page.segmentCount) return;
        std::size_t body = 0;
        for (std::size_t i = 0; i < page.segmentCount; ++i) body += p[kPageHeaderSize + i];
        page.length = kPageHeaderSize + page.segmentCount + body;
        if (page.length > file.size() - pos) return;
        if (visit(page)) return;
        pos += page.length;
    }
}

std::optional<Bytes> CommentList(Bytes file) {
    auto packet = FindVorbisPacket(file, kVorbisCommentPacket);
    if (!packet) return std::nullopt;
    // The list is read on through the rest of the file, not just the segment.
    return file.subspan(packet->offset + kSignatureSize);
}

}  // namespace

bool IsFirstPage(Bytes start) {
    return start.size() >= kOggFirstPageCheckSize && std::memcmp(start.data(), "OggS", 4) == 0 &&
           LoadLE32(start.data() + 18) == 0;
}

std::optional<OggSegment> FindVorbisPacket(Bytes file, std::uint8_t packetType) {
    std::optional<OggSegment> found;
    WalkOggPages(file, [&](const OggPage& page) {
        const std::uint8_t* table = file.data() + page.offset + kPageHeaderSize;
        std::size_t start = page.offset + kPageHeaderSize + page.segmentCount;
        for (std::size_t i = 0; i < page.segmentCount; ++i) {
            // A short (even empty) segment is tested on the bytes that follow
            // it, as long as they are in the file.
            if (file.size() - start >= kSignatureSize && file[start] == packetType &&
                std::memcmp(file.data() + start + 1, "vorbis", 6) == 0) {
                found = OggSegment{start, table[i]};
                return true;
            }
            start += table[i];
        }
        return false;
    });
    return found;
}

bool ParseStart(Bytes file, VorbisIdentificationBytes& identification) {
    if (!IsFirstPage(file)) return false;
    auto packet = FindVorbisPacket(file, kVorbisIdentificationPacket);
    if (!packet || packet->length == 0) return false;
    identification.fill(0);
    std::size_t count = std::min(packet->length, identification.size());
    std::memcpy(identification.data(), file.data() + packet->offset, count);
    return true;
}

std::optional<std::string> CommentValue(Bytes file, std::string_view name, const ReaderOptions& options) {
    auto list = CommentList(file);
    return list ? ReaderCommentValue(*list, name, options.modernTags) : std::nullopt;
}

std::string VendorText(Bytes file) {
    auto list = CommentList(file);
    return list ? VorbisVendorText(*list) : std::string();
}

std::uint32_t LastGranule(Bytes file) {
    std::uint32_t granule = 0;
    WalkOggPages(file, [&](const OggPage& page) {
        granule = LoadLE32(file.data() + page.offset + 6);
        return false;
    });
    return granule;
}

std::uint32_t Duration(Bytes file, const VorbisIdentificationBytes& identification) {
    std::uint32_t rate = DecodeVorbisIdentification(identification).sampleRate;
    return rate == 0 ? 0 : LastGranule(file) / rate;
}

void ReadTags(Bytes file, const VorbisIdentificationBytes& identification, TuneRecord& record,
              const ReaderOptions& options) {
    std::string title = TrimSpaces(CommentValue(file, kCommentTitle, options).value_or(""));
    FileTag(record.tags, kTagTitle, title.empty() ? TitleFromPath(record.path) : TrimField(title));
    const std::pair<std::string_view, std::uint32_t> fields[] = {
        {kCommentArtist, kTagArtist}, {kCommentAlbum, kTagAlbum}, {kCommentYear, kTagYear}, {kCommentTrack, kTagTrack}};
    for (const auto& [name, key] : fields) {
        std::string value = CommentValue(file, name, options).value_or("");
        if (!value.empty()) FileTag(record.tags, key, TrimField(value));
    }
    std::string genre = CommentValue(file, kCommentGenre, options).value_or("");
    FileTag(record.tags, kTagGenre, genre.empty() ? std::string(kUnknownGenre) : TrimField(genre));
    record.duration = Duration(file, identification);
    record.type = kAudioOgg;
}

}  // namespace ogg

bool OpenOggFile(OggFile& ogg, platform::FileHandle file) {
    CloseOggFile(ogg);
    std::uint8_t start[kOggFirstPageCheckSize];
    if (!ReadFileStart(file, start, sizeof start) || !ogg::IsFirstPage({start, sizeof start})) return false;
    std::uint64_t size = 0;
    if (!platform::GetFileSize64(file, &size)) return false;
    ogg.fileSize = static_cast<std::uint32_t>(size);
    return MapAndCheck(ogg.mapped, file, 0, [&] { return ogg::ParseStart(ogg.Bytes(), ogg.identification); });
}

void CloseOggFile(OggFile& ogg) {
    ogg.mapped.Close();
}

std::string OggVendorText(const OggFile& ogg) {
    return ogg::VendorText(ogg.Bytes());
}
std::uint32_t OggDuration(const OggFile& ogg) {
    return ogg::Duration(ogg.Bytes(), ogg.identification);
}

bool ReadOggFile(platform::FileHandle file, TuneRecord& record, const ReaderOptions& options) {
    OggFile ogg;  // the mapping lives here, outside the guarded body
    if (!OpenOggFile(ogg, file)) return false;
    return GuardedQuery(false, [&] {
        ogg::ReadTags(ogg.Bytes(), ogg.identification, record, options);
        return true;
    });
}
