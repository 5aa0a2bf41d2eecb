// FLAC metadata blocks, the comment lookup with its ID3v1 fallback, and the
// reader entry point.
#include "readers/flac_reader.h"

#include <algorithm>
#include <cstring>

#include "base/ascii_case.h"
#include "base/byte_order.h"
#include "platform/code_page.h"
#include "readers/id3v2_tag.h"
#include "readers/vorbis_comment.h"

namespace flac {
namespace {

// Recognises a FLAC file and turns its metadata into tags, a duration and a type for a record.
// Everything rests on one walk over the block headers, which starts anew for each query; the bytes
// it revisits come from what the file object has kept, so repeating it costs no further reads.
// Opening parses the stream fields first, and the tag and duration code relies on them. Failed
// reads surface as exceptions from the parsers, and the opening and reading functions turn them
// into false.
constexpr std::size_t kFlacMarkerSize = 4;
constexpr std::size_t kStreamInfoMinLength = 34;
constexpr std::size_t kId3v1Size = 128;

bool HasFlacMarker(const FileBytes& file) {
    return file.size() >= kFlacMarkerSize && std::memcmp(file.At(0, kFlacMarkerSize).data(), "fLaC", kFlacMarkerSize) == 0;
}

// The fixed fields of an ID3v1 tail stand in for missing comments. Unlike the
// MP3 reader's use of the same tag, the fields are taken whole (the title is
// not cut at a leading NUL) and the genre stays a number; their one-byte
// text comes into the ANSI code page as the MP3 reader's does.
std::optional<std::string> Id3v1Fallback(const FileBytes& file, std::string_view name) {
    if (file.size() < kId3v1Size) return std::nullopt;
    const std::uint8_t* tag = file.At(file.size() - kId3v1Size, kId3v1Size).data();
    if (std::memcmp(tag, "TAG", 3) != 0) return std::nullopt;
    auto field = [tag](std::size_t offset, std::size_t size) {
        return platform::Latin1ToAnsi(std::string_view(reinterpret_cast<const char*>(tag + offset), size));
    };
    if (EqualIgnoringAsciiCase(name, kCommentTitle)) return field(3, 30);
    if (EqualIgnoringAsciiCase(name, kCommentArtist)) return field(33, 30);
    if (EqualIgnoringAsciiCase(name, kCommentAlbum)) return field(63, 30);
    if (EqualIgnoringAsciiCase(name, kCommentYear)) return field(93, 4);
    if (EqualIgnoringAsciiCase(name, kCommentTrack)) {
        if (tag[125] != 0) return std::nullopt;
        return std::to_string(tag[126]);
    }
    if (EqualIgnoringAsciiCase(name, kCommentGenre)) return std::to_string(tag[127]);
    return std::nullopt;
}

}  // namespace

std::optional<Bytes> FindBlock(const FileBytes& file, std::uint8_t type) {
    if (!HasFlacMarker(file)) return std::nullopt;
    std::size_t pos = kFlacMarkerSize;
    // Every block advances by at least its 4-byte header.
    while (file.size() - pos >= 4) {
        const std::uint8_t* header = file.At(pos, 4).data();
        bool last = (header[0] & 0x80) != 0;
        std::uint32_t length = LoadBE24(header + 1);
        // Keeps pos from ever passing the file size, so the subtractions here and in the loop
        // condition cannot wrap. With 100 bytes and pos 42, a length of 54 is the longest accepted
        // and moves pos to exactly 100.
        if (length > file.size() - pos - 4) break;
        // Only the block wanted is read; the walk reads nothing but headers.
        if ((header[0] & 0x7F) == type) return file.At(pos + 4, length);
        if (last) break;
        pos += 4 + static_cast<std::size_t>(length);
    }
    return std::nullopt;
}

bool ParseStreamInfo(const FileBytes& file, FlacStreamInfo& info) {
    auto block = FindBlock(file, kFlacStreamInfoBlock);
    if (!block || block->size() < kStreamInfoMinLength) return false;
    // Data offsets (the block header's 4 bytes are not in the span).
    const std::uint8_t* d = block->data();
    // The rate is 20 bits wide: bytes 0A C4 and a high nibble of 4 give 0xAC44, which is 44100.
    info.sampleRate = static_cast<std::uint32_t>(d[10]) << 12 | static_cast<std::uint32_t>(d[11]) << 4 | d[12] >> 4;
    // Five bits straddle two bytes: a low bit of 1 in d[12] and a high nibble of 7 in d[13] give
    // 23, meaning 24 bits per sample.
    info.bitsPerSampleMinus1 = static_cast<std::uint8_t>((d[12] & 0x01) << 4 | d[13] >> 4);
    info.totalSamples = LoadBE32(d + 14);
    return true;
}

std::optional<std::string> CommentValue(const FileBytes& file, std::string_view name, const ReaderOptions& options) {
    auto block = FindBlock(file, kFlacCommentBlock);
    if (!block) return std::nullopt;
    // Tests whether the comment is present, not whether it has text, so an empty comment still
    // keeps the ID3v1 field from being used.
    if (auto value = ReaderCommentValue(*block, name, options.modernTags)) return value;
    return Id3v1Fallback(file, name);
}

std::string VendorText(const FileBytes& file) {
    auto block = FindBlock(file, kFlacCommentBlock);
    return block ? VorbisVendorText(*block) : std::string();
}

std::uint32_t Duration(const FlacStreamInfo& info) {
    return info.sampleRate == 0 ? 0 : info.totalSamples / info.sampleRate;
}

void ReadTags(const FileBytes& file, const FlacStreamInfo& info, TuneRecord& record, const ReaderOptions& options) {
    // Spaces are trimmed before the emptiness test, so a title of nothing but spaces gives way to
    // the one made from the path.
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
    record.duration = Duration(info);
    record.type = kAudioFlac;
}

}  // namespace flac

bool OpenFlacFile(FlacFile& flac, platform::FileHandle file, const ReaderOptions& options) {
    CloseFlacFile(flac);
    std::uint64_t size = 0;
    if (!platform::GetFileSize64(file, &size)) return false;
    flac.bytes.Open(file, static_cast<std::uint32_t>(size));
    if (options.modernTags) {
        // The first chunk holds the tag's header; the stream behind it is
        // reached by one more read, without reading the tag.
        const std::uint64_t start = QueryOrFallback(std::uint64_t{0}, [&] {
            return flac.bytes.size() >= kId3v2HeaderSize ? Id3v2StreamStart(flac.bytes.At(0, kId3v2HeaderSize).data())
                                                         : 0;
        });
        if (start != 0 && start < flac.bytes.size())
            flac.bytes.Open(file, static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(start));
    }
    if (QueryOrFallback(false, [&] { return flac::ParseStreamInfo(flac.bytes, flac.streamInfo); })) return true;
    CloseFlacFile(flac);
    return false;
}

void CloseFlacFile(FlacFile& flac) {
    flac.bytes.Close();
}

std::string FlacVendorText(const FlacFile& flac) {
    return flac::VendorText(flac.bytes);
}
std::uint32_t FlacDuration(const FlacFile& flac) {
    return flac::Duration(flac.streamInfo);
}

bool ReadFlacFile(platform::FileHandle file, TuneRecord& record, const ReaderOptions& options) {
    FlacFile flac;
    if (!OpenFlacFile(flac, file, options)) return false;
    return QueryOrFallback(false, [&] {
        flac::ReadTags(flac.bytes, flac.streamInfo, record, options);
        return true;
    });
}
