// Fuzzes the Ogg Vorbis reader's parsing (the page walk, the Vorbis headers
// and the comment list) on raw bytes standing for a whole file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "readers/ogg_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> file(data, size);
    VorbisIdentificationBytes identification{};
    if (ogg::ParseStart(file, identification)) {
        // Both settings of the tag forms.
        for (bool modern : {false, true}) {
            TuneRecord record;
            record.path = "C:\\Music\\Fuzzed Tune.ogg";
            ogg::ReadTags(file, identification, record, ReaderOptions{modern});
            // A read file always has a title and a genre.
            if (!record.Title() || !record.Genre() || record.type != kAudioOgg) __builtin_trap();
        }
        (void)DecodeVorbisIdentification(identification);
    }
    (void)ogg::VendorText(file);
    (void)ogg::LastGranule(file);
    return 0;
}
