// Fuzzes the loading of the library image: the current format, the older one
// and the companion files, from one input split into the three files.
//
// Input: a flag byte (bit 0, 1, 2: "\Corvinel.dat", "\Genre.dat",
// "\Artist.dat" present; bit 3: the image file fails to read; bits 4 to 7:
// the files come in pieces of that many bytes, 0 for whole), the lengths of
// the genre and artist files (16 bits each, little-endian), those two files,
// then the image file to the end.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "library/image_file.h"
#include "library/image_format.h"

namespace {

FileFetch Give(bool present, const std::uint8_t* data, std::size_t size, std::size_t piece,
               std::unique_ptr<ByteStream>& stream) {
    if (!present) return FileFetch::Missing;
    stream = std::make_unique<MemoryStream>(ByteView{data, size}, piece);
    return FileFetch::Read;
}

std::vector<std::uint8_t> Encode(const LibraryImage& image) {
    std::vector<std::uint8_t> out;
    WriteImage(image, [&out](const std::uint8_t* data, std::size_t size) {
        out.insert(out.end(), data, data + size);
        return true;
    });
    return out;
}

void Check(bool condition) {
    if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 5) return 0;
    std::uint8_t flags = data[0];
    const std::size_t piece = flags >> 4;
    std::size_t genreSize = data[1] | data[2] << 8;
    std::size_t artistSize = data[3] | data[4] << 8;
    data += 5;
    size -= 5;
    if (genreSize > size) genreSize = size;
    const std::uint8_t* genre = data;
    data += genreSize;
    size -= genreSize;
    if (artistSize > size) artistSize = size;
    const std::uint8_t* artist = data;
    data += artistSize;
    size -= artistSize;

    LibraryImage image;
    ReadImageFiles(
        [&](const char* name, std::unique_ptr<ByteStream>& stream) {
            if (std::strcmp(name, kImageFileName) == 0) {
                if (flags & 8) {
                    platform::SetLastError(platform::kErrorHandleEof);
                    return (flags & 1) ? FileFetch::Failed : FileFetch::Missing;
                }
                return Give(flags & 1, data, size, piece, stream);
            }
            if (std::strcmp(name, kOlderGenreFileName) == 0) return Give(flags & 2, genre, genreSize, piece, stream);
            return Give(flags & 4, artist, artistSize, piece, stream);
        },
        image, {});

    // manualSelections holds exactly the selected tunes, in tune order.
    auto selection = image.manualSelections.begin();
    for (TuneRecord& tune : image.tunes) {
        if (tune.selected != 1) continue;
        Check(selection != image.manualSelections.end() && *selection == &tune);
        ++selection;
    }
    Check(selection == image.manualSelections.end());

    // Decoding as the bytes arrive, in pieces through the smallest buffer,
    // gives what decoding them whole in memory gives.
    {
        LibraryImage whole, streamed;
        const ImageReadResult expected = ReadCurrentImage(ByteView{data, size}, whole);
        MemoryStream stream(ByteView{data, size}, piece);
        WholeFileBytes older;
        Check(ReadCurrentImage(stream, streamed, older, kImageHeaderSize) == expected);
        Check(Encode(streamed) == Encode(whole));
        if (expected == ImageReadResult::NotCurrentFormat)
            Check(older.size == size && (size == 0 || std::memcmp(older.data.get(), data, size) == 0));
    }

    // Whatever was loaded encodes and decodes to the same bytes.
    std::vector<std::uint8_t> encoded = Encode(image);
    LibraryImage again;
    Check(ReadCurrentImage({encoded.data(), encoded.size()}, again) == ImageReadResult::Complete);
    Check(Encode(again) == encoded);
    return 0;
}
