// Fuzzes the MP4 atom parsing: the brand check, then the tag reading and the
// report's queries on the whole input, whatever its brand.
#include <cstddef>
#include <cstdint>

#include "readers/mp4_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const mp4::Bytes file(data, size);
    const int brand = mp4::BrandCode(file);
    // Both settings of the tag forms.
    for (bool modern : {false, true}) {
        TuneRecord record;
        record.path = "C:\\Music\\fuzz.m4a";
        mp4::ReadTags(file, brand == kMp4BrandNone ? kMp4BrandM4a : brand, record, ReaderOptions{modern});
        if (!record.Title() || !record.Genre()) __builtin_trap();
    }
    // A sound-only file of another brand is read with current tag forms.
    const int current = mp4::CurrentBrandCode(file);
    if (brand != kMp4BrandNone && current != brand) __builtin_trap();
    mp4::ItemText(file, mp4::CopyrightType("too"));
    mp4::TimeScale(file);
    return 0;
}
