// Fuzzes the ASF header parsing: the open check on the first 30 bytes, then
// the tag reading and the codec queries on the input taken as a header object.
#include <cstddef>
#include <cstdint>

#include "readers/wma_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const asf::Bytes input(data, size);
    const std::uint64_t headerSize = asf::HeaderObjectSize(input);
    // As the file reader sees it: only the header object, when it fits in the file.
    const asf::Bytes header = headerSize != 0 && headerSize <= size ? input.first(static_cast<std::size_t>(headerSize)) : input;
    for (bool modern : {false, true}) {
        TuneRecord record;
        record.path = "C:\\Music\\fuzz.wma";
        asf::ReadTags(header, record, ReaderOptions{modern});
    }
    asf::CodecName(header);
    asf::CodecDescription(header);
    asf::ContentValue(header, "WM/Author");
    return 0;
}
