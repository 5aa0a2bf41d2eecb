// Walking a Vorbis comment list within the bytes really there.
#include "readers/vorbis_comment.h"

#include <cstring>

#include "base/ansi_text.h"
#include "base/ascii_case.h"
#include "base/byte_order.h"

namespace {

// Offset just past the vendor text, or none when it does not fit.
std::optional<std::size_t> VendorEnd(std::span<const std::uint8_t> list, std::uint32_t* vendorLength) {
    if (list.size() < 4) return std::nullopt;
    std::uint32_t length = LoadLE32(list.data());
    // Subtracting from the size, which is at least 4 here, avoids the wrap that adding 4 to a huge
    // length could cause with a 32-bit size_t.
    if (length > list.size() - 4) return std::nullopt;
    if (vendorLength) *vendorLength = length;
    // A vendor length of 5 gives 9, the offset of the comment count.
    return 4 + static_cast<std::size_t>(length);
}

}  // namespace

bool IsReaderCommentName(std::string_view name) {
    for (std::string_view known : {kCommentTitle, kCommentArtist, kCommentAlbum, kCommentYear, kCommentTrack,
                                   kCommentGenre, kCommentModernAlbum})
        if (EqualIgnoringAsciiCase(name, known)) return true;
    return false;
}

std::string VorbisVendorText(std::span<const std::uint8_t> list) {
    std::uint32_t length = 0;
    if (!VendorEnd(list, &length)) return {};
    return std::string(reinterpret_cast<const char*>(list.data() + 4), length);
}

std::optional<std::string> VorbisCommentValue(std::span<const std::uint8_t> list, std::string_view name) {
    std::optional<std::size_t> at = VendorEnd(list, nullptr);
    // VendorEnd never returns an offset past the end, so this subtraction cannot wrap.
    if (!at || list.size() - *at < 4) return std::nullopt;
    std::uint32_t count = LoadLE32(list.data() + *at);
    std::size_t pos = *at + 4;
    // Each comment takes at least its 4-byte length, so a forged count
    // cannot keep the walk going past the bytes there are.
    for (std::uint32_t i = 0; i < count; ++i) {
        if (list.size() - pos < 4) break;
        std::uint32_t length = LoadLE32(list.data() + pos);
        pos += 4;
        // With a length that does not fit, the start of the next comment is unknown, so the walk
        // ends. Both checks keep pos within the list.
        if (length > list.size() - pos) break;
        std::string_view text(reinterpret_cast<const char*>(list.data() + pos), length);
        pos += length;
        std::size_t equals = text.find('=');
        // pos is already past this comment, so one without "=" or with an empty name is skipped
        // yet still uses up one of the count.
        if (equals == std::string_view::npos || equals == 0) continue;
        // For "DATE=2001" equals is 4 and the value "2001". Further "=" signs stay in the value,
        // and nothing after the "=" gives an empty string, not none.
        if (EqualIgnoringAsciiCase(text.substr(0, equals), name)) return std::string(text.substr(equals + 1));
    }
    return std::nullopt;
}

std::optional<std::string> ReaderCommentValue(std::span<const std::uint8_t> list, std::string_view name,
                                              bool modernTags) {
    std::optional<std::string> value = VorbisCommentValue(list, name);
    // An empty "AlbumTitle=" counts as a value and keeps "Album" from being looked up.
    if (modernTags && !value && name == kCommentAlbum) value = VorbisCommentValue(list, kCommentModernAlbum);
    if (value) value = Utf8TagText(std::move(*value), modernTags);
    return value;
}
