// Windows Media audio: recognises an ASF file by its header object and reads
// the tags, the play duration and the codec names from the header's child
// objects. Only the header object is ever mapped; every walk stays inside it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/reader_framework.h"

// An open ASF file: the mapping covers the header object and nothing more,
// so the header object's size is the bound of every walk.
struct WmaFile {
    MappedAudioFile mapped;

    // The header object's bytes.
    std::span<const std::uint8_t> Bytes() const { return mapped.Bytes(); }
};

// Checks the start of the header object and maps the whole header object;
// false (nothing mapped) for a file that is not ASF or whose header object
// reaches past its end.
bool OpenWmaFile(WmaFile& wma, platform::FileHandle file);
void CloseWmaFile(WmaFile& wma);

// Queries on an open file. They read the mapped view, so callers run them
// under GuardedQuery.
bool WmaHasAudio(const WmaFile& wma);
std::string WmaExtendedValue(const WmaFile& wma, const char* name);
std::string WmaContentValue(const WmaFile& wma, const char* name);
std::uint32_t WmaDuration(const WmaFile& wma);
std::string WmaCodecName(const WmaFile& wma);
std::string WmaCodecDescription(const WmaFile& wma);

// Fills the record from an ASF file: type 2, tags, duration. False declines.
bool ReadWmaFile(platform::FileHandle file, TuneRecord& record);

// The parsers behind the file object, on plain bytes: `header` is the ASF
// header object (its bytes from offset 0 up to its stated size). They accept
// any bytes at all and never read outside the span.
namespace asf {

using Bytes = std::span<const std::uint8_t>;

// Bytes of the header object's fixed part that the open check reads.
inline constexpr std::size_t kHeaderStartSize = 30;

// The header object's size when the first 30 bytes of a file pass the open
// checks (GUID, size at least 30, at least 3 children, reserved 2 is 2);
// 0 when they do not or fewer than 30 bytes are given.
std::uint64_t HeaderObjectSize(Bytes start);

bool HasAudio(Bytes header);
// The value of the extended content descriptor `name` if it is a string;
// empty when it is missing or of another type.
std::string ExtendedValue(Bytes header, const char* name);
// The content description's title ("WM/Title") or author ("WM/Author").
std::string ContentValue(Bytes header, const char* name);
// Play duration in whole seconds (the preroll included); 0 without file properties.
std::uint32_t Duration(Bytes header);
std::string CodecName(Bytes header);
std::string CodecDescription(Bytes header);

// The tag reading of ReadWmaFile on a header object already checked.
bool ReadTags(Bytes header, TuneRecord& record);

}  // namespace asf
