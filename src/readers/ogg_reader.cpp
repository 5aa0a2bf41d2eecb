// Ogg page walking, the Vorbis headers found in it, and the reader entry point.
#include "readers/ogg_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#include "base/byte_order.h"
#include "readers/id3v2_tag.h"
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

namespace {

std::uint32_t DurationOf(std::uint32_t granule, const VorbisIdentificationBytes& identification) {
    std::uint32_t rate = DecodeVorbisIdentification(identification).sampleRate;
    return rate == 0 ? 0 : granule / rate;
}

}  // namespace

namespace ogg {
namespace {

constexpr std::size_t kPageHeaderSize = 27;  // up to and including the segment count
constexpr std::size_t kSignatureSize = 7;    // packet type and "vorbis"

struct OggPage {
    std::uint64_t offset = 0;
    std::size_t segmentCount = 0;
    std::uint64_t length = 0;  // header, segment table and segments
};

// Calls `visit(page)` for each whole page, in file order, until it returns
// true. Where no page starts, moves on one byte; stops at the end of the
// bytes, at a page running past them or at a failed read. Pages are at
// least 27 bytes long, so the walk always advances.
template <typename Visit>
void WalkOggPages(ByteWindow& file, Visit&& visit) {
    const std::uint64_t size = file.Size();
    std::uint64_t pos = 0;
    while (size - pos >= 4) {
        if (!file.Hold(pos, 4)) return;
        if (std::memcmp(file.At(pos), "OggS", 4) != 0) {
            ++pos;
            continue;
        }
        if (size - pos < kPageHeaderSize) return;
        if (!file.Hold(pos, kPageHeaderSize)) return;
        OggPage page{pos, file.At(pos)[26], 0};
        if (size - pos - kPageHeaderSize < page.segmentCount) return;
        if (!file.Hold(pos, kPageHeaderSize + page.segmentCount)) return;
        const std::uint8_t* table = file.At(pos) + kPageHeaderSize;
        std::uint64_t body = 0;
        for (std::size_t i = 0; i < page.segmentCount; ++i) body += table[i];
        page.length = kPageHeaderSize + page.segmentCount + body;
        if (page.length > size - pos) return;
        if (visit(page)) return;
        pos += page.length;
    }
}

// How many bytes of the comment list from `start` any lookup reads: up to
// the end of the last comment the list's lengths allow, or of the length
// that runs past the end of the file. Reading just these, a lookup makes the
// same choices as over the rest of the file, since every length it accepts
// ends inside them and every length it refuses still runs past them.
std::uint64_t CommentListExtent(ByteWindow& file, std::uint64_t start) {
    const std::uint64_t rest = file.Size() - start;
    std::uint32_t value = 0;
    auto load = [&](std::uint64_t at) {
        if (!file.Hold(start + at, 4)) return false;
        value = LoadLE32(file.At(start + at));
        return true;
    };
    if (rest < 4) return rest;
    if (!load(0)) return 0;
    if (value > rest - 4) return 4;
    std::uint64_t pos = 4 + static_cast<std::uint64_t>(value);
    if (rest - pos < 4) return pos;
    if (!load(pos)) return 0;
    const std::uint32_t count = value;
    pos += 4;
    for (std::uint32_t i = 0; i < count; ++i) {
        if (rest - pos < 4) break;
        if (!load(pos)) return 0;
        pos += 4;
        if (value > rest - pos) break;
        pos += value;
    }
    return pos;
}

// The comment list, from the byte after the comment header's signature, as
// far as any lookup reads it (held in the window until its next use); none
// without a comment header or when a read failed.
std::optional<Bytes> CommentList(ByteWindow& file) {
    auto packet = FindVorbisPacket(file, kVorbisCommentPacket);
    if (!packet || file.Failed()) return std::nullopt;
    const std::uint64_t start = packet->offset + kSignatureSize;
    const std::uint64_t extent = CommentListExtent(file, start);
    if (file.Failed()) return std::nullopt;
    if (extent == 0) return Bytes{};
    if (extent > SIZE_MAX || !file.Hold(start, static_cast<std::size_t>(extent))) return std::nullopt;
    return Bytes(file.At(start), static_cast<std::size_t>(extent));
}

// The bytes of one packet from its first segment on, over the pages of its
// stream that it continues on, read or stepped over a run at a time: a
// packet ends with its first segment shorter than 255 bytes. Pages of other
// streams between them are passed over; a page that does not continue the
// packet, or bytes that are no page, end it.
class PacketBytes {
public:
    PacketBytes(ByteWindow& file, const OggSegment& first) : file_(file) {
        if (!LoadPage(first.page) || first.index >= segments_) return;
        index_ = first.index;
        at_ = first.offset;
        left_ = table_[index_];
        last_ = left_ < 255;
        serial_ = pageSerial_;
        valid_ = true;
    }

    // False when the packet ends first or a read fails.
    bool Read(std::uint8_t* out, std::size_t count) {
        while (count > 0) {
            if (left_ == 0 && !NextSegment()) return false;
            const std::size_t take = std::min(left_, count);
            if (!file_.Hold(at_, take)) return false;
            std::memcpy(out, file_.At(at_), take);
            out += take, at_ += take, left_ -= take, count -= take;
        }
        return true;
    }
    bool ReadLE32(std::uint32_t& value) {
        std::uint8_t bytes[4];
        if (!Read(bytes, 4)) return false;
        value = LoadLE32(bytes);
        return true;
    }
    // Only the page headers on the way are read.
    bool Skip(std::uint64_t count) {
        while (count > 0) {
            if (left_ == 0 && !NextSegment()) return false;
            const std::size_t take = static_cast<std::size_t>(std::min<std::uint64_t>(left_, count));
            at_ += take, left_ -= take, count -= take;
        }
        return true;
    }

private:
    // Reads the header and segment table of the page at `pos`; false unless
    // a whole page is there.
    bool LoadPage(std::uint64_t pos) {
        const std::uint64_t size = file_.Size();
        if (pos > size || size - pos < kPageHeaderSize || !file_.Hold(pos, kPageHeaderSize)) return false;
        const std::uint8_t* header = file_.At(pos);
        if (std::memcmp(header, "OggS", 4) != 0) return false;
        const std::size_t segments = header[26];
        const bool continued = (header[5] & 0x01) != 0;
        const std::uint32_t serial = LoadLE32(header + 14);
        if (size - pos - kPageHeaderSize < segments || !file_.Hold(pos, kPageHeaderSize + segments)) return false;
        std::uint64_t length = kPageHeaderSize + segments;
        for (std::size_t i = 0; i < segments; ++i) length += table_[i] = file_.At(pos)[kPageHeaderSize + i];
        if (length > size - pos) return false;
        page_ = pos, pageLength_ = length, segments_ = segments;
        pageContinued_ = continued, pageSerial_ = serial;
        return true;
    }

    bool NextSegment() {
        if (!valid_ || last_) return false;
        while (++index_ >= segments_) {
            // The next page of the stream; each step moves on by a whole page.
            std::uint64_t pos = page_ + pageLength_;
            do {
                if (!LoadPage(pos)) return valid_ = false;
                pos = page_ + pageLength_;
            } while (pageSerial_ != serial_);
            if (!pageContinued_) return valid_ = false;
            index_ = static_cast<std::size_t>(-1);
            at_ = page_ + kPageHeaderSize + segments_;
        }
        left_ = table_[index_];
        last_ = left_ < 255;
        return true;
    }

    ByteWindow& file_;
    std::uint8_t table_[255] = {};
    std::uint64_t page_ = 0, pageLength_ = 0;
    std::size_t segments_ = 0;
    bool pageContinued_ = false;
    std::uint32_t pageSerial_ = 0, serial_ = 0;
    std::size_t index_ = 0;  // the segment being read
    std::uint64_t at_ = 0;   // the next byte in the file
    std::size_t left_ = 0;   // of the segment
    bool last_ = true;       // the segment ends the packet
    bool valid_ = false;
};

}  // namespace

bool IsFirstPage(Bytes start) {
    return start.size() >= kOggFirstPageCheckSize && std::memcmp(start.data(), "OggS", 4) == 0 &&
           LoadLE32(start.data() + 18) == 0;
}

std::optional<OggSegment> FindVorbisPacket(ByteWindow& file, std::uint8_t packetType) {
    const std::uint64_t size = file.Size();
    std::optional<OggSegment> found;
    WalkOggPages(file, [&](const OggPage& page) {
        // A short (even empty) segment is tested on the bytes that follow
        // it, as long as they are in the file: hold the page and as many
        // bytes after it as a test can reach.
        const std::uint64_t reach = std::min<std::uint64_t>(page.length + kSignatureSize, size - page.offset);
        if (!file.Hold(page.offset, static_cast<std::size_t>(reach))) return true;
        const std::uint8_t* bytes = file.At(page.offset);
        const std::uint8_t* table = bytes + kPageHeaderSize;
        std::uint64_t start = kPageHeaderSize + page.segmentCount;  // from the page's start
        for (std::size_t i = 0; i < page.segmentCount; ++i) {
            if (size - page.offset - start >= kSignatureSize && bytes[start] == packetType &&
                std::memcmp(bytes + start + 1, "vorbis", 6) == 0) {
                found = OggSegment{static_cast<std::size_t>(page.offset + start), table[i],
                                   static_cast<std::size_t>(page.offset), i};
                return true;
            }
            start += table[i];
        }
        return false;
    });
    return file.Failed() ? std::nullopt : found;
}

std::optional<OggSegment> FindVorbisPacket(Bytes file, std::uint8_t packetType) {
    ByteWindow bytes(file);
    return FindVorbisPacket(bytes, packetType);
}

bool ParseStart(ByteWindow& file, VorbisIdentificationBytes& identification) {
    if (file.Size() < kOggFirstPageCheckSize || !file.Hold(0, kOggFirstPageCheckSize) ||
        !IsFirstPage({file.At(0), kOggFirstPageCheckSize}))
        return false;
    auto packet = FindVorbisPacket(file, kVorbisIdentificationPacket);
    if (!packet || packet->length == 0) return false;
    std::size_t count = std::min(packet->length, identification.size());
    if (!file.Hold(packet->offset, count)) return false;
    identification.fill(0);
    std::memcpy(identification.data(), file.At(packet->offset), count);
    return true;
}

bool ParseStart(Bytes file, VorbisIdentificationBytes& identification) {
    ByteWindow bytes(file);
    return ParseStart(bytes, identification);
}

std::optional<std::string> CommentValue(Bytes file, std::string_view name, const ReaderOptions& options) {
    ByteWindow bytes(file);
    auto list = CommentList(bytes);
    return list ? ReaderCommentValue(*list, name, options.modernTags) : std::nullopt;
}

std::optional<std::vector<std::uint8_t>> JoinedCommentList(ByteWindow& file) {
    auto packet = FindVorbisPacket(file, kVorbisCommentPacket);
    if (!packet || file.Failed()) return std::nullopt;
    PacketBytes bytes(file, *packet);
    // The list grows only by bytes the packet really holds, whatever its lengths claim.
    std::vector<std::uint8_t> list(8, 0);  // an empty vendor text, then the count of comments kept
    std::uint32_t vendorLength = 0, count = 0, kept = 0;
    if (bytes.Skip(kSignatureSize) && bytes.ReadLE32(vendorLength) && bytes.Skip(vendorLength) &&
        bytes.ReadLE32(count)) {
        for (std::uint32_t i = 0; i < count; ++i) {
            std::uint32_t length = 0;
            if (!bytes.ReadLE32(length)) break;
            std::uint8_t prefix[kLongestReaderCommentPrefix];
            const std::size_t peek = std::min<std::size_t>(length, sizeof prefix);
            if (!bytes.Read(prefix, peek)) break;
            const std::string_view seen(reinterpret_cast<const char*>(prefix), peek);
            const std::size_t equals = seen.find('=');
            if (equals == std::string_view::npos || !IsReaderCommentName(seen.substr(0, equals))) {
                if (!bytes.Skip(length - peek)) break;
                continue;
            }
            const std::size_t at = list.size();
            list.resize(at + 4 + peek);
            StoreLE32(list.data() + at, length);
            std::memcpy(list.data() + at + 4, prefix, peek);
            // The rest in pieces, so that a length the packet does not hold
            // makes no buffer of that size.
            bool whole = true;
            for (std::uint32_t rest = length - static_cast<std::uint32_t>(peek); rest > 0 && whole;) {
                const std::size_t piece = std::min<std::uint32_t>(rest, 4096);
                const std::size_t end = list.size();
                list.resize(end + piece);
                whole = bytes.Read(list.data() + end, piece);
                rest -= static_cast<std::uint32_t>(piece);
            }
            if (!whole) {
                list.resize(at);
                break;
            }
            ++kept;
        }
    }
    if (file.Failed()) return std::nullopt;
    StoreLE32(list.data() + 4, kept);
    return list;
}

std::optional<std::vector<std::uint8_t>> JoinedCommentList(Bytes file) {
    ByteWindow bytes(file);
    return JoinedCommentList(bytes);
}

std::string VendorText(ByteWindow& file) {
    auto list = CommentList(file);
    return list ? VorbisVendorText(*list) : std::string();
}

std::string VendorText(Bytes file) {
    ByteWindow bytes(file);
    return VendorText(bytes);
}

std::uint32_t LastGranule(ByteWindow& file) {
    std::uint32_t granule = 0;
    WalkOggPages(file, [&](const OggPage& page) {
        granule = LoadLE32(file.At(page.offset) + 6);
        return false;
    });
    return file.Failed() ? 0 : granule;
}

std::uint32_t LastGranule(Bytes file) {
    ByteWindow bytes(file);
    return LastGranule(bytes);
}

namespace {

// The granule of the last page that starts in the last `tail` bytes of the
// file (stream structure version 0) and ends inside the file.
std::optional<std::uint32_t> LastWholePageIn(const std::uint8_t* bytes, std::size_t tail) {
    for (std::size_t at = tail >= kPageHeaderSize ? tail - kPageHeaderSize + 1 : 0; at-- > 0;) {
        if (std::memcmp(bytes + at, "OggS", 4) != 0 || bytes[at + 4] != 0) continue;
        const std::size_t segments = bytes[at + 26];
        if (tail - at - kPageHeaderSize < segments) continue;
        std::size_t length = kPageHeaderSize + segments;
        for (std::size_t i = 0; i < segments; ++i) length += bytes[at + kPageHeaderSize + i];
        if (length <= tail - at) return LoadLE32(bytes + at + 6);
    }
    return std::nullopt;
}

}  // namespace

std::uint32_t LastGranuleFromEnd(ByteWindow& file) {
    const std::uint64_t size = file.Size();
    // Last pages are mostly short: a small read first finds the same page a
    // longer one would, as the latest whole page is looked for either way.
    for (std::size_t want : {kOggShortTailBytes, kOggTailBytes}) {
        const auto tail = static_cast<std::size_t>(std::min<std::uint64_t>(size, want));
        if (!file.Hold(size - tail, tail)) return 0;
        if (std::optional<std::uint32_t> granule = LastWholePageIn(file.At(size - tail), tail)) return *granule;
        if (tail == size) break;
    }
    return LastGranule(file);
}

std::uint32_t LastGranuleFromEnd(Bytes file) {
    ByteWindow bytes(file);
    return LastGranuleFromEnd(bytes);
}

std::uint32_t Duration(Bytes file, const VorbisIdentificationBytes& identification) {
    return DurationOf(LastGranule(file), identification);
}

bool ReadTags(ByteWindow& file, const VorbisIdentificationBytes& identification, TuneRecord& record,
              const ReaderOptions& options) {
    // The comment header is found once: every lookup would find the same one.
    // With current tag forms it is read as the packet it is, over its pages.
    std::optional<std::vector<std::uint8_t>> joined;
    std::optional<Bytes> list;
    if (options.modernTags) {
        joined = JoinedCommentList(file);
        if (joined) list = Bytes(*joined);
    } else {
        list = CommentList(file);
    }
    if (file.Failed()) return false;
    auto value = [&](std::string_view name) {
        return list ? ReaderCommentValue(*list, name, options.modernTags).value_or("") : std::string();
    };
    std::string title = TrimSpaces(value(kCommentTitle));
    FileTag(record.tags, kTagTitle, title.empty() ? TitleFromPath(record.path) : TrimField(title));
    const std::pair<std::string_view, std::uint32_t> fields[] = {
        {kCommentArtist, kTagArtist}, {kCommentAlbum, kTagAlbum}, {kCommentYear, kTagYear}, {kCommentTrack, kTagTrack}};
    for (const auto& [name, key] : fields) {
        std::string text = value(name);
        if (!text.empty()) FileTag(record.tags, key, TrimField(text));
    }
    std::string genre = value(kCommentGenre);
    FileTag(record.tags, kTagGenre, genre.empty() ? std::string(kUnknownGenre) : TrimField(genre));
    // The list is not used past here: the walk reuses the window.
    const std::uint32_t granule = options.modernTags ? LastGranuleFromEnd(file) : LastGranule(file);
    if (file.Failed()) return false;
    record.duration = DurationOf(granule, identification);
    record.type = kAudioOgg;
    return true;
}

void ReadTags(Bytes file, const VorbisIdentificationBytes& identification, TuneRecord& record,
              const ReaderOptions& options) {
    ByteWindow bytes(file);
    ReadTags(bytes, identification, record, options);
}

}  // namespace ogg

namespace {

// Where an Ogg stream lies in a file.
struct OggStream {
    std::uint32_t start = 0;  // after an ID3v2 tag in front of it
    std::uint32_t size = 0;   // the file's
    std::uint32_t Length() const { return size - start; }
};

// The stream when the file's first 28 bytes (with current tag forms, the 28
// after an ID3v2 tag there) are the first page of an Ogg stream; none
// otherwise, so the many files of other kinds cost one small read.
std::optional<OggStream> FindOggStream(platform::FileHandle file, const ReaderOptions& options) {
    std::uint8_t start[kOggFirstPageCheckSize];
    if (!ReadFileStart(file, start, sizeof start)) return std::nullopt;
    OggStream stream;
    if (options.modernTags && HasId3v2Header(start)) {
        const std::uint64_t at = Id3v2StreamStart(start);
        if (at > 0xFFFFFFFFu || !ReadExactlyAt(file, at, start, sizeof start)) return std::nullopt;
        stream.start = static_cast<std::uint32_t>(at);
    }
    if (!ogg::IsFirstPage({start, sizeof start})) return std::nullopt;
    std::uint64_t size = 0;
    if (!platform::GetFileSize64(file, &size)) return std::nullopt;
    stream.size = static_cast<std::uint32_t>(size);
    if (stream.start > stream.size) return std::nullopt;
    return stream;
}

bool OpenOver(OggFile& ogg, platform::FileHandle file, const OggStream& stream, ByteWindow& bytes) {
    if (!ogg::ParseStart(bytes, ogg.identification) || bytes.Failed()) return false;
    ogg.file = file;
    ogg.fileSize = stream.size;
    ogg.start = stream.start;
    return true;
}

}  // namespace

bool OpenOggFile(OggFile& ogg, platform::FileHandle file, const ReaderOptions& options) {
    CloseOggFile(ogg);
    try {
        std::optional<OggStream> stream = FindOggStream(file, options);
        if (!stream) return false;
        ByteWindow bytes(file, stream->start, stream->Length());
        return OpenOver(ogg, file, *stream, bytes);
    } catch (...) {
        return false;
    }
}

void CloseOggFile(OggFile& ogg) {
    ogg = OggFile{};
}

std::string OggVendorText(const OggFile& ogg) {
    try {
        ByteWindow bytes(ogg.file, ogg.start, ogg.fileSize - ogg.start);
        return ogg::VendorText(bytes);
    } catch (...) {
        return {};
    }
}

std::uint32_t OggDuration(const OggFile& ogg) {
    try {
        ByteWindow bytes(ogg.file, ogg.start, ogg.fileSize - ogg.start);
        return DurationOf(ogg::LastGranule(bytes), ogg.identification);
    } catch (...) {
        return 0;
    }
}

bool ReadOggFile(platform::FileHandle file, TuneRecord& record, const ReaderOptions& options) {
    try {
        std::optional<OggStream> stream = FindOggStream(file, options);
        if (!stream) return false;
        // One window for recognition, tags and duration; with current forms
        // only the first pages and the last are read, so it reads less at a time.
        ByteWindow bytes(file, stream->start, stream->Length(),
                         options.modernTags ? ogg::kOggHeadBytes : kByteWindowSize);
        OggFile ogg;
        return OpenOver(ogg, file, *stream, bytes) && ogg::ReadTags(bytes, ogg.identification, record, options);
    } catch (...) {
        return false;
    }
}
