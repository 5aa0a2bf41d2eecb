// Text helpers, defaults and the start-of-file read shared by the audio readers.
#include "readers/reader_framework.h"

namespace {
bool IsBlank(std::uint8_t c) { return c == 0 || IsTagSpace(c); }
}  // namespace

std::string TrimField(const std::uint8_t* bytes, std::size_t count) {
    std::size_t first = 0;
    while (first < count && IsBlank(bytes[first])) ++first;
    // Empty and all-blank input both end here. The test must come before `count - 1`, which would
    // wrap around for a count of 0.
    if (first == count) return {};
    // `last` is inclusive and cannot pass `first`, which is known to hold a byte worth keeping.
    std::size_t last = count - 1;
    while (last > first && IsBlank(bytes[last])) --last;
    return std::string(reinterpret_cast<const char*>(bytes + first), last - first + 1);
}

std::string TrimSpaces(std::string value) {
    std::size_t first = 0;
    while (first < value.size() && IsTagSpace(static_cast<std::uint8_t>(value[first]))) ++first;
    // `end` is exclusive, so an empty or all-space value gives end == first and an empty result.
    std::size_t end = value.size();
    while (end > first && IsTagSpace(static_cast<std::uint8_t>(value[end - 1]))) --end;
    return value.substr(first, end - first);
}

void FileDefaultTitleAndGenre(TuneRecord& record) {
    FileTag(record.tags, kTagTitle, TitleFromPath(record.path));
    FileTag(record.tags, kTagGenre, kUnknownGenre);
}

bool ReadExactlyAt(platform::FileHandle file, std::uint64_t offset, std::uint8_t* bytes, std::uint32_t count) {
    std::uint32_t got = 0;
    // A read that succeeds but stops early, as at the end of the file, also counts as failure.
    return platform::ReadAt(file, offset, bytes, count, &got) && got == count;
}
