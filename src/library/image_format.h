// The byte layout of the library image file and of the older files it
// migrates from, read from and written to memory. The file handling around
// it is in image_file.cpp; the fuzzer and the tests use this layer directly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "base/user_prompts.h"
#include "library/library_model.h"
#include "platform/platform.h"

inline constexpr std::uint32_t kImageMagic1 = 0x128A0E9C;
inline constexpr std::uint32_t kImageMagic2 = 0x4B5DF361;
inline constexpr std::uint32_t kImageVersion1 = 1;
inline constexpr std::uint32_t kImageVersion2 = 2;
inline constexpr std::uint32_t kOlderMagic1 = 0x44332211;
inline constexpr std::uint32_t kOlderMagic2 = 0x88776655;
inline constexpr std::size_t kImageHeaderSize = 256;

struct ByteView {
    const std::uint8_t* data = nullptr;
    std::size_t size = 0;
};

enum class ImageReadResult {
    Complete,          // every record the header announces was read
    Short,             // the bytes ended early; the last error says why
    NotCurrentFormat,  // not this format: read it as the older one
};

// Appends the records of a current-format image to `image`. Records read
// before a failure stay; the failing record is discarded. (The stream
// reading below, over bytes in memory.)
ImageReadResult ReadCurrentImage(ByteView bytes, LibraryImage& image);

// Appends the tune records of an older image (with or without the older
// header) until the bytes are used up or a record does not fit. False when
// the bytes are no such image: none of them makes a record, or a record is
// all zeros.
bool ReadOlderImage(ByteView bytes, LibraryImage& image);

// Appends the index records of an older "Genre.dat" or "Artist.dat".
void ReadOlderIndexFile(ByteView bytes, IndexList& list);

// A whole file in memory.
struct WholeFileBytes {
    std::unique_ptr<std::uint8_t[]> data;
    std::size_t size = 0;
    ByteView View() const { return {data.get(), size}; }
};

// A file read from its start to its end, piece by piece.
class ByteStream {
public:
    virtual ~ByteStream() = default;
    // The most bytes the stream gives: the file's size when it was opened.
    // A file that shrinks meanwhile ends early.
    virtual std::uint64_t Size() const = 0;
    // Fills `data` with the next bytes, at most `size` and at least one
    // unless the file has ended; `got` says how many. False when reading
    // failed, with the last error set.
    virtual bool Read(std::uint8_t* data, std::size_t size, std::size_t* got) = 0;
};

// Bytes already in memory as a stream, handed out at most `piece` at a time
// (0: all at once), so that tests can cut the reading anywhere.
class MemoryStream : public ByteStream {
public:
    MemoryStream(ByteView bytes, std::size_t piece = 0) : bytes_(bytes), piece_(piece) {}
    std::uint64_t Size() const override { return bytes_.size; }
    bool Read(std::uint8_t* data, std::size_t size, std::size_t* got) override;

private:
    ByteView bytes_;
    std::size_t piece_;
    std::size_t offset_ = 0;
};

// Reads the rest of `stream` into `bytes`. False when a read or the
// allocation failed (last error set); a file that ended early gives what it had.
bool ReadWhole(ByteStream& stream, WholeFileBytes& bytes);

// The current-format reading from a stream, through a buffer of
// `bufferSize` bytes (at least the header's size): records are decoded as
// the bytes arrive, and a text longer than the buffer is read straight into
// its string. A failed read ends it as Short with the read's own error.
// For NotCurrentFormat, `older` receives the whole file.
inline constexpr std::size_t kImageReadBufferSize = 1 << 16;
ImageReadResult ReadCurrentImage(ByteStream& stream, LibraryImage& image, WholeFileBytes& older,
                                 std::size_t bufferSize = kImageReadBufferSize);

enum class FileFetch { Missing, Read, Failed };

// Opens the named file of the image folder ("\Corvinel.dat", ...) as a
// stream: Missing when it does not exist, Failed (last error set) when it
// exists but could not be opened.
using ImageFileSource = std::function<FileFetch(const char* fileName, std::unique_ptr<ByteStream>& stream)>;

// The load: the current-format file, else the older one and its companions.
// A "\Corvinel.dat" that cannot be read, is short, or is no image of either
// layout is reported to `user` as damaged, under the name `imagePath`, with
// the system's reason where there is one; the records read before the
// damage stay (none of a file that is no image). Returns false then, so that
// the file is not saved over unkept.
inline constexpr const char* kImageDamagedText =
    "The library image '%s' could not be read.\n\n%s\n\nIt will be kept as Corvinel.dat.bad when the library "
    "image is next saved, so that nothing in it is lost.";
inline constexpr const char* kImageDamagedReason = "It is damaged.";
bool ReadImageFiles(const ImageFileSource& source, LibraryImage& image, const UserPrompts& user,
                    const std::string& imagePath = "Corvinel.dat");

// Receives consecutive pieces of the encoded image; false stops the writing.
using ImageSink = std::function<bool(const std::uint8_t* data, std::size_t size)>;

// Encodes the image in the current format through one fixed buffer.
bool WriteImage(const LibraryImage& image, const ImageSink& sink);
