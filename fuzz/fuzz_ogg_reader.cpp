// Fuzzes the Ogg Vorbis reader's parsing (the page walk, the Vorbis headers
// and the comment list) on raw bytes standing for a whole file, then as a
// file read in small chunks, which must give the same answers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "scratch_input.h"

#include "readers/ogg_reader.h"

namespace {

// Everything the parsers make of the bytes, as one text.
template <typename Source>
std::string Parsed(Source& source) {
    VorbisIdentificationBytes identification{};
    const bool start = ogg::ParseStart(source, identification);
    std::string out = start ? std::string(identification.begin(), identification.end()) : "-";
    out += "|" + ogg::VendorText(source) + "|" + std::to_string(ogg::LastGranule(source)) + "|" +
           std::to_string(ogg::LastGranuleFromEnd(source));
    if (start) {
        TuneRecord record;
        record.path = "C:\\Music\\Fuzzed Tune.ogg";
        ogg::ReadTags(source, identification, record, ReaderOptions{true});
        out += "|" + std::to_string(record.duration);
        for (const auto& [key, value] : record.tags) out += "|" + std::to_string(key) + "=" + std::string(value);
    }
    return out;
}

void ThroughFile(const std::uint8_t* data, std::size_t size) {
    const std::string& path = ScratchInputPath("fuzz_ogg_reader", ".ogg");
    if (!WriteScratchInput(path, data, size)) return;
    platform::FileHandle file = platform::OpenForSharedRead(path);
    if (!file) return;
    std::span<const std::uint8_t> bytes(data, size);
    ByteWindow window(file, 0, size, 1 + (size > 0 ? data[size - 1] : 0) % 97);
    if (Parsed(window) != Parsed(bytes)) __builtin_trap();
    TuneRecord record;
    record.path = "C:\\Music\\Fuzzed Tune.ogg";
    ReadOggFile(file, record);
    TuneRecord current;
    current.path = record.path;
    ReadOggFile(file, current, ReaderOptions{true});
    // The report's queries, on a stream behind an ID3v2 tag too.
    for (bool modern : {false, true}) {
        OggFile ogg;
        if (OpenOggFile(ogg, file, ReaderOptions{modern})) {
            (void)OggVendorText(ogg);
            (void)OggDuration(ogg);
        }
    }
    platform::CloseFile(file);
}

}  // namespace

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
    (void)ogg::LastGranuleFromEnd(file);
    ThroughFile(data, size);
    return 0;
}
