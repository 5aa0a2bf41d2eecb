// ID3v2 header, frame walk, text decoding and the genre rule.
#include "readers/id3v2_tag.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "platform/code_page.h"
#include "platform/platform.h"
#include "base/ansi_text.h"
#include "base/byte_order.h"
#include "readers/genre_table.h"
#include "readers/reader_framework.h"

namespace {

struct FrameKey {
    const char* id;
    std::uint32_t key;
};

// Version 2 reads "COM" (the comment frame), not "TCM", into the TCOM key.
constexpr FrameKey kFramesV2[] = {
    {"TT2", kTagTitle}, {"TP1", kTagArtist}, {"TAL", kTagAlbum}, {"TYE", kTagYear},
    {"COM", kTagComment}, {"TRK", kTagTrack}, {"TCO", kTagGenre},
};
constexpr FrameKey kFramesV3[] = {
    {"TIT2", kTagTitle}, {"TPE1", kTagArtist}, {"TALB", kTagAlbum}, {"TYER", kTagYear},
    {"TCOM", kTagComment}, {"TRCK", kTagTrack}, {"TCON", kTagGenre},
};

template <std::size_t N>
const FrameKey* FindFrame(const FrameKey (&table)[N], const std::uint8_t* id, std::size_t idSize) {
    for (const FrameKey& frame : table)
        if (std::memcmp(frame.id, id, idSize) == 0) return &frame;
    return nullptr;
}

std::uint32_t SyncSafe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0] & 0x7F) << 21 | static_cast<std::uint32_t>(p[1] & 0x7F) << 14 |
           static_cast<std::uint32_t>(p[2] & 0x7F) << 7 | static_cast<std::uint32_t>(p[3] & 0x7F);
}

// Units 1 to 0xFF give their low byte as single-byte text and 0 gives
// nothing; runs of higher units go through the ANSI code page, '?' for what
// it cannot show (`strict`: without the system's look-alikes). An odd last
// byte is not a unit and is dropped.
std::string NarrowUtf16(const std::uint8_t* text, std::size_t size, bool bigEndian, bool strict = false) {
    std::string out;
    std::string bytes;  // units up to 0xFF
    std::u16string wide;
    auto flushBytes = [&] {
        if (bytes.empty()) return;
        out += platform::Latin1ToAnsi(bytes);
        bytes.clear();
    };
    auto flushWide = [&] {
        if (wide.empty()) return;
        out += strict ? platform::WideToAnsiStrict(wide.data(), wide.size())
                      : platform::WideToAnsi(wide.data(), wide.size());
        wide.clear();
    };
    for (std::size_t i = 0; i + 1 < size; i += 2) {
        char16_t unit = bigEndian ? static_cast<char16_t>(text[i] << 8 | text[i + 1])
                                  : static_cast<char16_t>(text[i] | text[i + 1] << 8);
        if (unit > 0xFF) {
            flushBytes();
            wide.push_back(unit);
            continue;
        }
        flushWide();
        if (unit != 0) bytes.push_back(static_cast<char>(unit));
    }
    flushBytes();
    flushWide();
    return out;
}

// Where the first of NUL-separated values ends: at the first zero byte, or,
// for UTF-16, at the first zero unit.
std::size_t FirstByteValue(const std::uint8_t* text, std::size_t size) {
    return static_cast<std::size_t>(std::find(text, text + size, 0) - text);
}
std::size_t FirstUnitValue(const std::uint8_t* text, std::size_t size) {
    for (std::size_t i = 0; i + 1 < size; i += 2)
        if (text[i] == 0 && text[i + 1] == 0) return i;
    return size;
}

bool IsAsciiLetter(std::uint8_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The decimal number right after '(', read as strtol reads it: leading white
// space, an optional sign, digits. None when there are no digits; any value
// outside 0 to 125 comes back as kId3GenreCount.
std::optional<std::uint32_t> ReadGenreNumber(const std::string& value, std::size_t from) {
    std::size_t i = from;
    while (i < value.size() && IsTagSpace(static_cast<std::uint8_t>(value[i]))) ++i;
    bool negative = false;
    if (i < value.size() && (value[i] == '+' || value[i] == '-')) negative = value[i++] == '-';
    if (i >= value.size() || value[i] < '0' || value[i] > '9') return std::nullopt;
    std::uint32_t number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        number = number * 10 + static_cast<std::uint32_t>(value[i] - '0');
        if (number >= kId3GenreCount) number = kId3GenreCount;  // saturate: no overflow on long digit runs
    }
    return negative && number != 0 ? kId3GenreCount : number;
}

using Bytes = std::span<const std::uint8_t>;

constexpr std::uint8_t kUnsynchronisedTag = 0x80;
// Version 4 frame format flags (the frame header's last byte).
constexpr std::uint8_t kUnsynchronisedFrame = 0x02;
constexpr std::uint8_t kDataLengthIndicator = 0x01;

// Undoes unsynchronisation: every FF 00 becomes FF.
std::vector<std::uint8_t> Resynchronise(Bytes bytes) {
    std::vector<std::uint8_t> out;
    out.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out.push_back(bytes[i]);
        if (bytes[i] == 0xFF && i + 1 < bytes.size() && bytes[i + 1] == 0) ++i;
    }
    return out;
}

// The whole extended header, as its own size says: version 4 counts its
// size field in a syncsafe size, version 3 does not.
std::size_t ExtendedHeaderSize(Bytes body, std::uint8_t major) {
    if (body.size() < 4) return body.size();
    if (major == 4) return std::max<std::size_t>(SyncSafe32(body.data()), 4);
    return 4 + static_cast<std::size_t>(LoadBE32(body.data()));
}

bool IsFrameIdByte(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// The frames of a tag: its bytes after the header (resynchronised when the
// whole tag was), the version, and where the first frame starts.
struct FrameWalk {
    Bytes body;
    std::uint8_t major;
    std::size_t start;

    std::size_t HeaderSize() const { return major == 2 ? 6 : 10; }
    std::size_t IdSize() const { return major == 2 ? 3 : 4; }
    // A frame id of capitals and digits begins at `at`.
    bool IdAt(std::size_t at) const {
        return at <= body.size() && body.size() - at >= IdSize() &&
               std::all_of(body.begin() + at, body.begin() + at + IdSize(), IsFrameIdByte);
    }
    // A frame ending at `at` is followed by another frame, by padding or by the end of the tag.
    bool LandsWell(std::size_t at) const {
        return at == body.size() || (at < body.size() && (body[at] == 0 || IdAt(at)));
    }
};

// Files the walk's frames. With current tag forms (`options`) a frame of
// size 0 followed by another frame is stepped over, version 4 sizes written
// as plain 32-bit numbers are recognised, and unsynchronised version 4
// frames (`allUnsynchronised`, or the frame's own flag) are resynchronised.
void ReadFrames(const FrameWalk& walk, TuneRecord& record, const ReaderOptions& options, bool allUnsynchronised) {
    const bool modern = options.modernTags;
    const std::uint8_t major = walk.major;
    const std::size_t headerSize = walk.HeaderSize();
    const std::size_t idSize = walk.IdSize();
    const bool v4Layout = major != 2 && major != 3;
    bool plainSizes = false;  // version 4 sizes that are not syncsafe
    std::size_t position = walk.start;
    std::size_t remaining = walk.body.size() - position;
    std::string recordingTime;  // the first "TDRC", for a tag without "TYER"
    while (remaining > headerSize) {
        const std::uint8_t* frame = walk.body.data() + position;
        std::uint32_t bodySize = major == 2 ? LoadBE24(frame + 3)
                                 : major == 3 || plainSizes ? LoadBE32(frame + 4)
                                                            : SyncSafe32(frame + 4);
        if (modern && v4Layout && !plainSizes) {
            // As common tag libraries do: a syncsafe size that lands nowhere
            // while the plain reading lands on a frame makes the tag's sizes plain.
            const std::uint32_t plain = LoadBE32(frame + 4);
            const std::size_t next = position + headerSize;
            if (plain != bodySize && !walk.LandsWell(next + bodySize) && plain <= remaining - headerSize &&
                walk.LandsWell(next + plain)) {
                plainSizes = true;
                bodySize = plain;
            }
        }
        const bool padding = std::all_of(frame, frame + idSize, [](std::uint8_t b) { return b == 0; });
        if (bodySize == 0 && modern && !padding && walk.IdAt(position + headerSize)) {
            position += headerSize;
            remaining -= headerSize;
            continue;
        }
        if (bodySize == 0 || bodySize > remaining - headerSize) break;
        const FrameKey* known = major == 2 ? FindFrame(kFramesV2, frame, idSize) : FindFrame(kFramesV3, frame, idSize);
        const bool tdrc = modern && major != 2 && recordingTime.empty() && std::memcmp(frame, "TDRC", 4) == 0;
        if (known || tdrc) {
            Bytes content(frame + headerSize, bodySize);
            std::vector<std::uint8_t> resynchronised;
            if (modern && v4Layout) {
                const std::uint8_t format = frame[9];
                if ((format & kDataLengthIndicator) && content.size() >= 4) content = content.subspan(4);
                if (allUnsynchronised || (format & kUnsynchronisedFrame)) {
                    resynchronised = Resynchronise(content);
                    content = resynchronised;
                }
            }
            std::string value = DecodeId3v2Text(content, options, major);
            if (!known) {
                recordingTime = std::move(value);
            } else {
                if (known->key == kTagGenre && !value.empty()) value = ApplyId3v2GenreRule(std::move(value), options);
                if (!value.empty()) FileTag(record.tags, known->key, std::move(value));
            }
        } else if (padding) {
            break;
        }
        position += headerSize + bodySize;
        remaining -= headerSize + bodySize;
    }
    // Filed after the walk, so that a "TYER" anywhere in the tag wins.
    if (!recordingTime.empty()) FileTag(record.tags, kTagYear, recordingTime.substr(0, 4));
}

}  // namespace

bool HasId3v2Header(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3';
}

std::uint32_t Id3v2TagSize(const std::uint8_t* header) { return SyncSafe32(header + 6); }

std::uint64_t Id3v2StreamStart(const std::uint8_t* header) {
    if (!HasId3v2Header({header, kId3v2HeaderSize})) return 0;
    constexpr std::uint8_t kFooterPresent = 0x10;
    const bool footer = header[3] == 4 && (header[5] & kFooterPresent) != 0;
    return kId3v2HeaderSize + static_cast<std::uint64_t>(Id3v2TagSize(header)) + (footer ? kId3v2HeaderSize : 0);
}

bool IsFlacOrOggStart(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 &&
           (std::memcmp(bytes.data(), "fLaC", 4) == 0 || std::memcmp(bytes.data(), "OggS", 4) == 0);
}

std::string DecodeId3v2Text(std::span<const std::uint8_t> body, const ReaderOptions& options, std::uint8_t major) {
    if (body.empty()) return {};
    const std::uint8_t* text = body.data() + 1;
    std::size_t size = body.size() - 1;
    const bool modern = options.modernTags;
    const bool firstValue = modern && major == 4;
    switch (body[0]) {
        case 0:
            if (firstValue) size = FirstByteValue(text, size);
            return platform::Latin1ToAnsi(TrimSpaces(TrimField(text, size)));
        case 1: {
            if (size <= 2) return {};
            bool bigEndian;
            if (text[0] == 0xFF && text[1] == 0xFE) {
                bigEndian = false;
            } else if (text[0] == 0xFE && text[1] == 0xFF) {
                bigEndian = true;
            } else {
                return {};
            }
            size -= 2;
            if (firstValue) size = FirstUnitValue(text + 2, size);
            return TrimSpaces(NarrowUtf16(text + 2, size, bigEndian));
        }
        case 2:
            if (!modern) return {};
            // A mark is not expected here; one written all the same is no character.
            if (size >= 2 && text[0] == 0xFE && text[1] == 0xFF) text += 2, size -= 2;
            if (firstValue) size = FirstUnitValue(text, size);
            return TrimSpaces(NarrowUtf16(text, size, true, true));
        case 3: {
            if (!modern) return {};
            if (firstValue) size = FirstByteValue(text, size);
            std::string trimmed = TrimField(text, size);
            return TrimSpaces(Utf8ToAnsi(trimmed));
        }
        default:
            return {};
    }
}

std::string ApplyId3v2GenreRule(std::string value, const ReaderOptions& options) {
    // Current taggers write a genre number bare: "17" stands for "(17)".
    if (options.modernTags && !value.empty() &&
        std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        if (const char* name = Id3GenreName(*ReadGenreNumber(value, 0))) return name;
    }
    std::size_t open = value.find('(');
    if (open != std::string::npos) {
        if (std::optional<std::uint32_t> number = ReadGenreNumber(value, open + 1)) {
            if (const char* name = Id3GenreName(*number)) return name;
            return value;
        }
    }
    bool capitalise = true;
    for (char& c : value) {
        auto byte = static_cast<std::uint8_t>(c);
        if (IsTagSpace(byte)) {
            capitalise = true;
        } else if (capitalise && IsAsciiLetter(byte)) {
            if (byte >= 'a') c = static_cast<char>(byte - 'a' + 'A');
            capitalise = false;
        }
    }
    return value;
}

void ReadId3v2Tag(std::span<const std::uint8_t> tag, TuneRecord& record, const ReaderOptions& options) {
    if (tag.size() >= kId3v2HeaderSize) {
        const bool modern = options.modernTags;
        const std::uint8_t major = tag[3];
        const std::uint8_t flags = tag[5];
        // The tag after its header, never past the bytes really held.
        Bytes body = tag.subspan(kId3v2HeaderSize);
        body = body.first(std::min<std::size_t>(Id3v2TagSize(tag.data()), body.size()));
        std::vector<std::uint8_t> resynchronised;
        if (modern && (major == 2 || major == 3) && (flags & kUnsynchronisedTag)) {
            // Before version 4 the whole tag, sizes included, was unsynchronised.
            resynchronised = Resynchronise(body);
            body = resynchronised;
        }
        std::size_t position = 0;
        if ((major == 3 || major == 4) && (flags & 0x40)) {
            // Literally the extended header is taken as 10 bytes, whatever it says.
            const std::size_t skip = modern ? ExtendedHeaderSize(body, major) : 10;
            position = std::min(skip, body.size());
        }
        const FrameWalk walk{body, major, position};
        ReadFrames(walk, record, options, modern && major != 2 && major != 3 && (flags & kUnsynchronisedTag));
    }
    FileTag(record.tags, kTagTitle, TitleFromPath(record.path));
    record.type = kAudioMp3;
}
