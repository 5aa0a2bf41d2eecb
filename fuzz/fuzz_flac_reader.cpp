// Fuzzes the FLAC reader's parsing (blocks, STREAMINFO, the comment block and
// its ID3v1 fallback) on raw bytes standing for a whole file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "readers/flac_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> file(data, size);
    FlacStreamInfo info;
    if (flac::ParseStreamInfo(file, info)) {
        // Both settings of the tag forms.
        for (bool modern : {false, true}) {
            TuneRecord record;
            record.path = "C:\\Music\\Fuzzed Tune.flac";
            flac::ReadTags(file, info, record, ReaderOptions{modern});
            // A read file always has a title and a genre.
            if (!record.Title() || !record.Genre() || record.type != kAudioFlac) __builtin_trap();
        }
    }
    (void)flac::VendorText(file);
    return 0;
}
