// Windows Media audio: recognises an ASF file by its header object and reads
// the tags, the play duration and the codec names from the header's child
// objects. Only the child objects of the header object that a walk visits
// are read; every walk stays inside the header object.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/file_bytes.h"
#include "readers/reader_framework.h"

// An open ASF file: its bytes end where the header object ends, so the header
// object's size is the bound of every walk.
struct WmaFile {
    FileBytes bytes;
};

// Checks the start of the header object; false (nothing kept) for a file
// that is not ASF or whose header object reaches past its end.
bool OpenWmaFile(WmaFile& wma, platform::FileHandle file);
void CloseWmaFile(WmaFile& wma);

// Queries on an open file. They may read the file, so callers run them
// under QueryOrFallback.
bool WmaHasAudio(const WmaFile& wma);
std::uint32_t WmaDuration(const WmaFile& wma, const ReaderOptions& options = {});
std::string WmaCodecName(const WmaFile& wma);
std::string WmaCodecDescription(const WmaFile& wma);

// Fills the record from an ASF file: type 2, tags, duration. False declines.
bool ReadWmaFile(platform::FileHandle file, TuneRecord& record, const ReaderOptions& options = {});

// The parsers behind the file object: `header` is the ASF header object (its
// bytes from offset 0 up to its stated size; a span converts to FileBytes
// directly). They accept any bytes at all and never ask for bytes past its
// end; over a file they throw UnreadableBytes when a read comes up short.
namespace asf {

using Bytes = std::span<const std::uint8_t>;

// Bytes of the header object's fixed part that the open check reads.
inline constexpr std::size_t kHeaderStartSize = 30;

// The header object's size when the first 30 bytes of a file pass the open
// checks (GUID, size at least 30, at least 3 children, reserved 2 is 2);
// 0 when they do not or fewer than 30 bytes are given.
std::uint64_t HeaderObjectSize(Bytes start);

bool HasAudio(const FileBytes& header);
// The value of the extended content descriptor `name` if it is a string;
// empty when it is missing or of another type.
std::string ExtendedValue(const FileBytes& header, const char* name);
// The content description's title ("WM/Title") or author ("WM/Author").
std::string ContentValue(const FileBytes& header, const char* name);
// Play duration in whole seconds, 0 without file properties. Literally the
// preroll is included; with current tag forms it is taken off, as players
// take the play time.
std::uint32_t Duration(const FileBytes& header, const ReaderOptions& options = {});
std::string CodecName(const FileBytes& header);
std::string CodecDescription(const FileBytes& header);

// The tag reading of ReadWmaFile on a header object already checked.
bool ReadTags(const FileBytes& header, TuneRecord& record, const ReaderOptions& options = {});

}  // namespace asf
