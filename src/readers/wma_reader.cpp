// ASF header parsing and the WMA reader entry point.
#include "readers/wma_reader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>

#include "base/byte_order.h"

namespace asf {
namespace {

using Guid = std::array<std::uint8_t, 16>;

constexpr std::uint8_t HexValue(char c) {
    // Setting bit 0x20 folds upper case to lower: 'C' becomes 'c', and 'c' - 'a' + 10 is 12. The
    // character must be a hex digit, since nothing here checks it.
    return static_cast<std::uint8_t>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
}

// A GUID in its text form, laid out as stored: the first three groups little-endian.
constexpr Guid MakeGuid(const char (&text)[37]) {
    auto at = [&text](int pos) { return static_cast<std::uint8_t>(HexValue(text[pos]) << 4 | HexValue(text[pos + 1])); };
    Guid g{};
    // The text positions run backwards within each of these groups: "75B22630" is stored as 30 26
    // B2 75, and "11CF" as CF 11.
    g[0] = at(6), g[1] = at(4), g[2] = at(2), g[3] = at(0);
    g[4] = at(11), g[5] = at(9);
    g[6] = at(16), g[7] = at(14);
    // The last two groups keep their text order; position 23 is the dash between them.
    g[8] = at(19), g[9] = at(21);
    for (int i = 0; i < 6; ++i) g[10 + i] = at(24 + 2 * i);
    return g;
}

constexpr Guid kHeaderObject = MakeGuid("75B22630-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid kFileProperties = MakeGuid("8CABDCA1-A947-11CF-8EE4-00C00C205365");
constexpr Guid kStreamProperties = MakeGuid("B7DC0791-A9B7-11CF-8EE6-00C00C205365");
constexpr Guid kAudioMedia = MakeGuid("F8699E40-5B4D-11CF-A8FD-00805F5C442B");
constexpr Guid kContentDescription = MakeGuid("75B22633-668E-11CF-A6D9-00AA0062CE6C");
constexpr Guid kExtendedContentDescription = MakeGuid("D2D0A440-E307-11D2-97F0-00A0C95EA850");
constexpr Guid kCodecList = MakeGuid("86D15240-311D-11D0-A3A4-00A0C90348F6");

constexpr std::size_t kObjectHeaderSize = 24;  // GUID and 64-bit size

bool GuidAt(Bytes bytes, std::size_t offset, const Guid& guid) {
    // The size test comes first, so an empty or short span is a mismatch and is not read.
    return bytes.size() >= offset + guid.size() && std::equal(guid.begin(), guid.end(), bytes.begin() + offset);
}

// The `count` bytes at `offset`, when they all lie inside `bytes`.
bool Slice(Bytes bytes, std::size_t offset, std::size_t count, Bytes* out) {
    // Subtracting after the first test, instead of adding offset and count, keeps a huge count
    // from wrapping around and passing.
    if (offset > bytes.size() || count > bytes.size() - offset) return false;
    *out = bytes.subspan(offset, count);
    return true;
}

// The first child object with this GUID, whole; empty when the walk ends
// first. The walk stops at an object smaller than its own header or one
// that reaches past the header object, so every step advances. Only the
// object found is read, besides the headers on the way.
Bytes FindObject(const FileBytes& header, const Guid& guid) {
    if (header.size() < kHeaderStartSize) return {};
    const std::uint32_t count = LoadLE32(header.At(24, 4).data());
    std::size_t offset = kHeaderStartSize;
    // The stated count is only an upper limit; the size checks below end the walk earlier when the
    // objects run out.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (header.size() - offset < kObjectHeaderSize) break;
        const Bytes object = header.At(offset, kObjectHeaderSize);
        const std::uint64_t size = LoadLE64(object.data() + 16);
        // A size of 0 would leave the walk on the same object, hence the lower limit. The upper
        // limit is tested in 64 bits, before the casts below narrow the size, and keeps `offset`
        // within the header so that the subtraction above cannot wrap.
        if (size < kObjectHeaderSize || size > header.size() - offset) break;
        if (GuidAt(object, 0, guid)) return header.At(offset, static_cast<std::size_t>(size));
        offset += static_cast<std::size_t>(size);
    }
    return {};
}

// UTF-16LE text of a stated byte length, up to its first zero character, in
// the ANSI code page.
std::string Utf16Text(Bytes bytes) {
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // An odd last byte is left out: 5 bytes give 2 units.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t unit = LoadLE16(bytes.data() + i);
        if (unit == 0) break;
        units.push_back(unit);
    }
    return platform::WideToAnsi(units.data(), units.size());
}

// A descriptor name matches when it spells the whole wanted name, with or
// without its terminating zero; a shorter name is not a match even if it is
// a prefix.
bool NameMatches(Bytes name, const std::string& wanted) {
    // `wanted` must end in its two zero bytes. "WM/Year" is 14 bytes without them and 16 with
    // them, so names of 14 to 16 bytes are compared, over their own length and with case counting.
    const std::size_t withoutZero = wanted.size() - 2;
    return name.size() >= withoutZero && name.size() <= wanted.size() &&
           std::memcmp(name.data(), wanted.data(), name.size()) == 0;
}

// The first codec entry's name and description, each empty unless it lies
// wholly inside the codec list.
void FirstCodecTexts(const FileBytes& header, Bytes* name, Bytes* description) {
    *name = {};
    *description = {};
    const Bytes object = FindObject(header, kCodecList);
    // The entry count sits at offset 40, after the object header and a 16-byte GUID, and the first
    // entry starts at 44. An object that was not found is empty and fails the size test.
    if (object.size() < 44 || LoadLE32(object.data() + 40) == 0) return;
    std::size_t offset = 44;
    if (object.size() - offset < 4) return;
    // An entry starts with a 2-byte type, skipped here, and then the name length in characters,
    // not bytes: a length of 5 means 10 bytes.
    const std::size_t nameBytes = std::size_t{LoadLE16(object.data() + offset + 2)} * 2;
    offset += 4;
    // The description can only be located past the name, so a name that does not fit leaves both
    // texts empty.
    if (!Slice(object, offset, nameBytes, name)) return;
    offset += nameBytes;
    if (object.size() - offset < 2) return;
    const std::size_t descriptionBytes = std::size_t{LoadLE16(object.data() + offset)} * 2;
    // The result needs no check: a failed Slice leaves `description` empty, as set at the start.
    Slice(object, offset + 2, descriptionBytes, description);
}

}  // namespace

std::uint64_t HeaderObjectSize(Bytes start) {
    // The length test guards the fixed offsets read below. A return of 0 means the start was
    // refused.
    if (start.size() < kHeaderStartSize || !GuidAt(start, 0, kHeaderObject)) return 0;
    const std::uint64_t size = LoadLE64(start.data() + 16);
    const std::uint32_t children = LoadLE32(start.data() + 24);
    if (size < kHeaderStartSize || children < 3 || start[29] != 2) return 0;
    // The size is returned as stored; OpenWmaFile compares it with the file's real size.
    return size;
}

bool HasAudio(const FileBytes& header) {
    // Only the first stream properties object counts.
    const Bytes object = FindObject(header, kStreamProperties);
    // The stream type GUID directly follows the 24-byte object header. Without a stream properties
    // object the span is empty and the answer is false.
    return GuidAt(object, 24, kAudioMedia);
}

std::string ExtendedValue(const FileBytes& header, const char* name) {
    std::string wanted;  // the name in UTF-16LE with its terminating zero
    // Each character is followed by a zero byte, so "WM" becomes 57 00 4D 00. This is right for
    // ASCII names only.
    for (const char* c = name; *c; ++c) wanted += {*c, '\0'};
    wanted += {'\0', '\0'};

    const Bytes object = FindObject(header, kExtendedContentDescription);
    // The object header and the 2-byte descriptor count take 26 bytes.
    if (object.size() < 26) return {};
    const std::uint16_t count = LoadLE16(object.data() + 24);
    std::size_t offset = 26;
    for (std::uint16_t i = 0; i < count; ++i) {
        Bytes descriptorName, value;
        if (object.size() - offset < 2) break;
        const std::uint16_t nameLength = LoadLE16(object.data() + offset);
        // Lengths are in bytes here. With a name of 14 bytes, the first descriptor has its name at
        // 28, its type at 42, its value length at 44 and its value at 46. Each Slice succeeds
        // before `offset` moves on, so `object.size() - offset` cannot wrap.
        if (!Slice(object, offset + 2, nameLength, &descriptorName)) break;
        offset += 2 + nameLength;
        if (object.size() - offset < 4) break;
        const std::uint16_t valueType = LoadLE16(object.data() + offset);
        const std::uint16_t valueLength = LoadLE16(object.data() + offset + 2);
        if (!Slice(object, offset + 4, valueLength, &value)) break;
        offset += 4 + valueLength;
        // The first descriptor with the name decides, even if a later one has the same name. Type
        // 0 is text; another type gives an empty string, which callers treat like a missing value.
        if (NameMatches(descriptorName, wanted)) return valueType == 0 ? Utf16Text(value) : std::string();
    }
    return {};
}

std::string ContentValue(const FileBytes& header, const char* name) {
    const bool title = std::strcmp(name, "WM/Title") == 0;
    if (!title && std::strcmp(name, "WM/Author") != 0) return {};
    const Bytes object = FindObject(header, kContentDescription);
    // Five 16-bit lengths follow the object header, so the texts start at 34.
    if (object.size() < 34) return {};
    const std::size_t titleLength = LoadLE16(object.data() + 24);
    const std::size_t authorLength = LoadLE16(object.data() + 26);
    Bytes text;
    // The texts lie back to back, title first: with a title of 10 bytes, the author starts at 44.
    const bool inside = title ? Slice(object, 34, titleLength, &text)
                              : Slice(object, 34 + titleLength, authorLength, &text);
    return inside ? Utf16Text(text) : std::string();
}

std::uint32_t Duration(const FileBytes& header, const ReaderOptions& options) {
    const Bytes object = FindObject(header, kFileProperties);
    if (object.size() < 72) return 0;
    std::uint64_t duration = LoadLE64(object.data() + 64);  // 100-ns units
    if (options.modernTags && object.size() >= 88) {
        // The preroll, in milliseconds, is buffered before play starts and is no part of the play time.
        const std::uint64_t preroll = LoadLE64(object.data() + 80);
        duration = preroll < duration / 10'000u ? duration - preroll * 10'000u : 0;
    }
    return static_cast<std::uint32_t>(duration / 10'000'000u);
}

std::string CodecName(const FileBytes& header) {
    Bytes name, description;
    FirstCodecTexts(header, &name, &description);
    return Utf16Text(name);
}

std::string CodecDescription(const FileBytes& header) {
    Bytes name, description;
    FirstCodecTexts(header, &name, &description);
    return Utf16Text(description);
}

bool ReadTags(const FileBytes& header, TuneRecord& record, const ReaderOptions& options) {
    if (!HasAudio(header)) return false;

    std::string title = ExtendedValue(header, "WM/Title");
    if (title.empty()) title = ContentValue(header, "WM/Title");
    title = TrimSpaces(std::move(title));
    FileTag(record.tags, kTagTitle, title.empty() ? TitleFromPath(record.path) : TrimField(title));

    std::string artist = ExtendedValue(header, "WM/Author");
    if (artist.empty()) artist = ContentValue(header, "WM/Author");
    if (!artist.empty()) FileTag(record.tags, kTagArtist, TrimField(artist));

    // A value of only spaces is still filed (empty): only the title falls back.
    static const struct {
        const char* name;
        std::uint32_t key;
    } kPlainValues[] = {{"WM/AlbumTitle", kTagAlbum}, {"WM/Year", kTagYear}, {"WM/TrackNumber", kTagTrack}};
    for (const auto& item : kPlainValues) {
        const std::string value = ExtendedValue(header, item.name);
        if (!value.empty()) FileTag(record.tags, item.key, TrimField(value));
    }

    const std::string genre = ExtendedValue(header, "WM/Genre");
    FileTag(record.tags, kTagGenre, genre.empty() ? std::string(kUnknownGenre) : TrimField(genre));

    record.duration = Duration(header, options);
    record.type = kAudioWma;
    return true;
}

}  // namespace asf

bool OpenWmaFile(WmaFile& wma, platform::FileHandle file) {
    CloseWmaFile(wma);
    std::uint64_t fileSize = 0;
    if (!platform::GetFileSize64(file, &fileSize) || fileSize < asf::kHeaderStartSize) return false;
    // The window takes a 32-bit size, so larger files are capped. That does no harm, because only
    // the header object is read.
    wma.bytes.Open(file, static_cast<std::uint32_t>(std::min<std::uint64_t>(fileSize, std::numeric_limits<std::uint32_t>::max())));
    const std::uint64_t headerSize =
        QueryOrFallback(std::uint64_t{0}, [&] { return asf::HeaderObjectSize(wma.bytes.At(0, asf::kHeaderStartSize)); });
    // The comparison uses the uncapped file size, and the 32-bit limit is checked before the size
    // is narrowed for Shorten.
    if (headerSize == 0 || headerSize > fileSize || headerSize > std::numeric_limits<std::uint32_t>::max()) {
        CloseWmaFile(wma);
        return false;
    }
    // From here `wma.bytes.size()` is the end of the header object. FindObject relies on this
    // limit to keep its walk out of the data that follows.
    wma.bytes.Shorten(static_cast<std::size_t>(headerSize));
    return true;
}

void CloseWmaFile(WmaFile& wma) { wma.bytes.Close(); }

bool WmaHasAudio(const WmaFile& wma) {
    return asf::HasAudio(wma.bytes);
}
std::uint32_t WmaDuration(const WmaFile& wma, const ReaderOptions& options) {
    return asf::Duration(wma.bytes, options);
}
std::string WmaCodecName(const WmaFile& wma) {
    return asf::CodecName(wma.bytes);
}
std::string WmaCodecDescription(const WmaFile& wma) {
    return asf::CodecDescription(wma.bytes);
}

bool ReadWmaFile(platform::FileHandle file, TuneRecord& record, const ReaderOptions& options) {
    WmaFile wma;
    if (!OpenWmaFile(wma, file)) return false;
    return QueryOrFallback(false, [&] { return asf::ReadTags(wma.bytes, record, options); });
}
