// Fuzzes the MP3 reader: the bytes go through each span parser, then, as a
// file in a scratch folder, through the whole reader and the report's search,
// and through the walks over the file in small chunks.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>

#include "scratch_input.h"
#include "readers/byte_window.h"
#include "readers/id3v1_tag.h"
#include "readers/id3v2_tag.h"
#include "readers/mp3_reader.h"
#include "readers/mpeg_frames.h"
#include "readers/mpeg_vbr_header.h"

namespace {

void ThroughFile(const std::uint8_t* data, std::size_t size) {
    const std::string& path = ScratchInputPath("fuzz_mp3_reader", ".mp3");
    if (!WriteScratchInput(path, data, size)) return;
    platform::FileHandle file = platform::OpenForSharedRead(path);
    if (!file) return;
    // Both settings of the tag forms.
    for (bool modern : {false, true}) {
        TuneRecord tune;
        tune.path = "C:\\Fuzz\\input.mp3";
        tune.size = static_cast<std::uint32_t>(size);
        ReadMp3File(file, tune, {}, ReaderOptions{modern});
    }
    ReadFirstMpegHeader(file, static_cast<std::uint32_t>(size));

    // The walks over the file in small chunks must agree with them over the
    // bytes in memory, wherever the chunks end.
    const std::span<const std::uint8_t> bytes(data, size);
    const std::size_t capacity = 1 + (size > 0 ? data[0] : 0) % 61;
    for (bool modern : {false, true}) {
        const ReaderOptions options{modern};
        ByteWindow counted(file, 0, size, capacity);
        const MpegFrameCount chunked = CountMpegFrames(counted, options), whole = CountMpegFrames(bytes, options);
        if (chunked.frames != whole.frames || chunked.sampleRate != whole.sampleRate || chunked.layer != whole.layer ||
            chunked.version != whole.version)
            __builtin_trap();
    }
    ByteWindow searched(file, 0, size, capacity);
    const std::optional<MpegHeader> found = FindFirstMpegHeader(searched), first = FindFirstMpegHeader(bytes);
    if (found.has_value() != first.has_value() || (found && found->raw != first->raw)) __builtin_trap();
    platform::CloseFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);

    for (bool modern : {false, true}) {
        const ReaderOptions options{modern};
        TuneRecord tune;
        tune.path = "C:\\Fuzz\\input.mp3";
        ReadId3v2Tag(bytes, tune, options);
        if (size >= kId3v1Size) ReadId3v1Tag(bytes.last<kId3v1Size>(), tune);
        if (size > 0) {
            // The text decoder and genre rule directly, on the body a frame would give.
            for (std::uint8_t major : {3, 4}) {
                std::string text = DecodeId3v2Text(bytes.first(std::min<std::size_t>(size, 512)), options, major);
                ApplyId3v2GenreRule(text, options);
            }
            ApplyId3v2GenreRule(std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 512)),
                                options);
        }
    }
    for (bool modern : {false, true}) {
        const ReaderOptions options{modern};
        PassesMpegFrameCheck(bytes, options);
        MpegDurationSeconds(CountMpegFrames(bytes, options), options);
    }
    if (const std::optional<MpegFrameCount> stated = VbrHeaderFrameCount(bytes))
        MpegDurationSeconds(*stated, ReaderOptions{true});
    FindFirstMpegHeader(bytes);

    ThroughFile(data, size);
    return 0;
}
