// The MP3 reader: reads the tags through positioned reads and counts the
// frames over the whole file read in large chunks, or, with current tag
// forms, takes their count from the first frame when it states one.
#include "readers/mp3_reader.h"

#include <algorithm>
#include <array>
#include <new>
#include <span>
#include <vector>

#include "readers/byte_window.h"
#include "readers/id3v1_tag.h"
#include "readers/id3v2_tag.h"
#include "readers/mpeg_frames.h"
#include "readers/mpeg_vbr_header.h"
#include "readers/reader_framework.h"

namespace {

using Head = std::array<std::uint8_t, kId3v2HeaderSize>;

// The file's size, when the size query gave one.
struct FileSize {
    bool known = false;
    std::uint64_t bytes = 0;
};

FileSize SizeOf(platform::FileHandle file) {
    FileSize size;
    size.known = platform::GetFileSize64(file, &size.bytes);
    return size;
}

// Where the audio begins: after the ID3v2 tag if the file starts with one.
std::uint64_t AudioStart(const Head& head) {
    return HasId3v2Header(head) ? kId3v2HeaderSize + static_cast<std::uint64_t>(Id3v2TagSize(head.data())) : 0;
}

enum class TagRead { kFiled, kFailed, kOtherKind };

// Reads the whole ID3v2 tag and files it. A tag that cannot be read in full
// gives its system error; the tag size is checked against the file before
// any buffer is made for it. With current tag forms the same read takes in
// the bytes where a stream behind the tag starts: a FLAC or Ogg stream there
// makes the file another reader's (kOtherKind, nothing filed).
TagRead ReadId3v2FromFile(platform::FileHandle file, const FileSize& fileSize, const Head& head, TuneRecord& record,
                          std::uint32_t* readError, const ReaderOptions& options) {
    const std::uint64_t total = AudioStart(head);
    constexpr std::uint64_t kMarkerSize = 4;
    const std::uint64_t streamStart = Id3v2StreamStart(head.data());
    std::vector<std::uint8_t> tag;
    bool read = false;
    // A size query that failed left its error for the report.
    if (fileSize.known) {
        if (total > fileSize.bytes) {
            platform::SetLastError(platform::kErrorHandleEof);
        } else {
            const std::uint64_t wanted =
                options.modernTags ? std::min(streamStart + kMarkerSize, fileSize.bytes) : total;
            try {
                tag.resize(static_cast<std::size_t>(std::max(total, wanted)));
                std::uint32_t got = 0;
                read = platform::ReadAt(file, 0, tag.data(), static_cast<std::uint32_t>(tag.size()), &got);
                if (read && got != tag.size()) {
                    platform::SetLastError(platform::kErrorHandleEof);  // the file shrank since its size was taken
                    read = false;
                }
            } catch (const std::bad_alloc&) {
                platform::SetLastError(platform::kErrorNotEnoughMemory);
            }
        }
    }
    if (!read) {
        if (readError) *readError = platform::LastError();
        return TagRead::kFailed;
    }
    if (options.modernTags && tag.size() >= streamStart + kMarkerSize &&
        IsFlacOrOggStart(std::span(tag).subspan(static_cast<std::size_t>(streamStart))))
        return TagRead::kOtherKind;
    tag.resize(static_cast<std::size_t>(total));
    ReadId3v2Tag(tag, record, options);
    return TagRead::kFiled;
}

// Runs the frame check on the file's first kFrameCheckBytes and, only when
// they do not hold five frames, again with the bytes after them that five of
// the longest frames beginning there could need.
bool PassesFrameCheck(platform::FileHandle file, std::uint64_t fileSize, const ReaderOptions& options) {
    std::array<std::uint8_t, kFrameCheckReach> head;
    if (!ReadExactlyAt(file, 0, head.data(), kFrameCheckBytes)) return false;
    if (PassesMpegFrameCheck(std::span(head.data(), kFrameCheckBytes), options)) return true;
    const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(fileSize, kFrameCheckReach));
    return count > kFrameCheckBytes &&
           ReadExactlyAt(file, kFrameCheckBytes, head.data() + kFrameCheckBytes, count - kFrameCheckBytes) &&
           PassesMpegFrameCheck(std::span(head.data(), count), options);
}

// The audio from `start` up to the recorded size, or up to the end of the
// file if it is shorter; empty when the file's size cannot be taken.
std::uint64_t AudioLength(const FileSize& fileSize, std::uint32_t size, std::uint64_t start) {
    if (!fileSize.known) return 0;
    const std::uint64_t end = std::min<std::uint64_t>(size, fileSize.bytes);
    return start < end ? end - start : 0;
}

// The duration in seconds, 0 when the file cannot be read (the file is still
// taken). With current tag forms a frame count stated in the first frame
// gives it, and only that frame's bytes are read; without one the frames are
// counted.
std::uint32_t CountDuration(platform::FileHandle file, const FileSize& fileSize, std::uint32_t size,
                            const Head& head, const ReaderOptions& options) {
    const std::uint64_t start = AudioStart(head);
    const std::uint64_t length = AudioLength(fileSize, size, start);
    if (length == 0) return 0;
    try {
        if (options.modernTags) {
            std::array<std::uint8_t, kVbrHeaderSearchBytes> first;
            const auto count = static_cast<std::uint32_t>(std::min<std::uint64_t>(length, first.size()));
            if (!ReadExactlyAt(file, start, first.data(), count)) return 0;
            if (std::optional<MpegFrameCount> stated = VbrHeaderFrameCount(std::span(first.data(), count)))
                return MpegDurationSeconds(*stated, options);
        }
        ByteWindow audio(file, start, length);
        return MpegDurationSeconds(CountMpegFrames(audio, options), options);
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

bool ReadMp3(platform::FileHandle file, TuneRecord& record, std::uint32_t* readError, const ReaderOptions& options) {
    Head head;
    if (!ReadExactlyAt(file, 0, head.data(), kId3v2HeaderSize)) return false;
    // Asked once: the tag, the last 128 bytes and the audio all need it.
    const FileSize fileSize = SizeOf(file);

    bool tagFound = false;
    if (HasId3v2Header(head)) {
        if (ReadId3v2FromFile(file, fileSize, head, record, readError, options) != TagRead::kFiled) return false;
        tagFound = true;
    }

    // A file shorter than 128 bytes is never MP3.
    std::array<std::uint8_t, kId3v1Size> tail;
    if (!fileSize.known || fileSize.bytes < kId3v1Size ||
        !ReadExactlyAt(file, fileSize.bytes - kId3v1Size, tail.data(), kId3v1Size))
        return false;

    if (HasId3v1Tag(tail)) {
        ReadId3v1Tag(tail, record);
    } else if (tagFound) {
        FileTag(record.tags, kTagGenre, kUnknownGenre);
    } else {
        if (!PassesFrameCheck(file, fileSize.bytes, options)) return false;
        FileTag(record.tags, kTagTitle, TitleFromPath(record.path));
        record.type = kAudioMp3;
        FileTag(record.tags, kTagGenre, kUnknownGenre);
    }

    record.duration = CountDuration(file, fileSize, record.size, head, options);
    return true;
}

}  // namespace

bool ReadMp3File(platform::FileHandle file, TuneRecord& record, std::uint32_t* readError,
                 const ReaderOptions& options) {
    try {
        return ReadMp3(file, record, readError, options);
    } catch (...) {
        return false;
    }
}

std::optional<MpegHeader> ReadFirstMpegHeader(platform::FileHandle file, std::uint32_t size) {
    Head head{};
    std::uint32_t got = 0;
    if (!platform::ReadAt(file, 0, head.data(), kId3v2HeaderSize, &got)) return std::nullopt;
    const std::uint64_t start = got == kId3v2HeaderSize ? AudioStart(head) : 0;
    const std::uint64_t length = AudioLength(SizeOf(file), size, start);
    if (length == 0) return std::nullopt;
    try {
        ByteWindow audio(file, start, length);
        return FindFirstMpegHeader(audio);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}
