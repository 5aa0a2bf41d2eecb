// Fuzzes the MP3 reader: the bytes go through each span parser, then, as a
// file in a scratch folder, through the whole reader and the report's search.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string>
#include <unistd.h>

#include "readers/id3v1_tag.h"
#include "readers/id3v2_tag.h"
#include "readers/mp3_reader.h"
#include "readers/mpeg_frames.h"

namespace {

std::string ScratchFile() {
    const char* base = access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    static std::string path = std::string(base) + "/fuzz_mp3_reader." + std::to_string(getpid()) + ".mp3";
    std::atexit([] { std::remove(path.c_str()); });
    return path;
}

void ThroughFile(const std::uint8_t* data, std::size_t size) {
    static const std::string path = ScratchFile();
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return;
    std::fwrite(data, 1, size, out);
    std::fclose(out);
    platform::FileHandle file = platform::OpenForSharedRead(path);
    if (!file) return;
    TuneRecord tune;
    tune.path = "C:\\Fuzz\\input.mp3";
    tune.size = static_cast<std::uint32_t>(size);
    ReadMp3File(file, tune);
    ReadFirstMpegHeader(file, tune.size);
    platform::CloseFile(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);

    TuneRecord tune;
    tune.path = "C:\\Fuzz\\input.mp3";
    ReadId3v2Tag(bytes, tune);
    if (size >= kId3v1Size) ReadId3v1Tag(bytes.last<kId3v1Size>(), tune);
    if (size > 0) {
        // The text decoder and genre rule directly, on the body a frame would give.
        std::string text = DecodeId3v2Text(bytes.first(std::min<std::size_t>(size, 512)));
        ApplyId3v2GenreRule(text);
        ApplyId3v2GenreRule(std::string(reinterpret_cast<const char*>(data), std::min<std::size_t>(size, 512)));
    }
    PassesMpegFrameCheck(bytes);
    MpegDurationSeconds(CountMpegFrames(bytes));
    FindFirstMpegHeader(bytes);

    ThroughFile(data, size);
    return 0;
}
