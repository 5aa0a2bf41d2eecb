// Encoding and decoding of the library image file, current and older layouts.
// Every length is checked against the bytes that remain before anything is
// allocated for it, so a damaged file costs no more memory than its size.
#include "library/image_format.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>

#include "base/byte_order.h"
#include "base/format_text.h"
#include "base/system_error_text.h"
#include "library/image_file.h"

namespace {

// Reads numbers and texts from bytes in memory, or from a stream through a
// buffer that is refilled as the reading moves on.
struct ByteReader {
    const std::uint8_t* p;
    std::size_t left;  // bytes at p
    // Streamed only: where more bytes come from and how many it may still give.
    ByteStream* stream = nullptr;
    std::uint64_t rest = 0;
    std::uint8_t* buffer = nullptr;
    std::size_t capacity = 0;
    bool failed = false;  // a read failed; the last error says why

    // At least `n` bytes at p (n at most the buffer's capacity when streamed).
    // Short of them, p holds all that the stream had left.
    bool Need(std::size_t n) {
        if (left >= n) return true;
        if (!stream || failed) return false;
        if (left) std::memmove(buffer, p, left);
        p = buffer;
        while (left < n) {
            std::size_t got = 0;
            if (!Pull(buffer + left, capacity - left, &got)) return false;
            left += got;
        }
        return true;
    }
    // Up to `most` bytes at p, fewer only when the buffer or the bytes run
    // out (or a read failed); returns how many there are.
    std::size_t Ahead(std::size_t most) {
        if (stream && most > capacity) most = capacity;
        if (most > left + rest) most = static_cast<std::size_t>(left + rest);
        Need(most);
        return left;
    }
    // Up to `size` further bytes of the stream, at least one; false at its end or on failure.
    bool Pull(std::uint8_t* data, std::size_t size, std::size_t* got) {
        if (size > rest) size = static_cast<std::size_t>(rest);
        if (size == 0) return false;
        if (!stream->Read(data, size, got)) {
            failed = true;
            return false;
        }
        if (*got == 0) {
            rest = 0;  // the file shrank meanwhile: it ends here
            return false;
        }
        rest -= *got;
        return true;
    }

    bool U32(std::uint32_t& value) {
        if (!Need(4)) return false;
        value = LoadLE32(p);
        p += 4;
        left -= 4;
        return true;
    }
    bool I32(std::int32_t& value) {
        std::uint32_t bits;
        if (!U32(bits)) return false;
        value = static_cast<std::int32_t>(bits);
        return true;
    }
    bool Text(std::string& text) {
        std::uint32_t length;
        // Checked against what the file can still hold before anything is allocated.
        if (!U32(length) || length > left + rest) return false;
        if (!stream || length <= capacity) {
            if (!Need(length)) return false;
            text.assign(reinterpret_cast<const char*>(p), length);
            p += length;
            left -= length;
            return true;
        }
        // Longer than the buffer: what the buffer holds, then the rest straight from the stream.
        text.resize(length);
        std::memcpy(text.data(), p, left);
        std::size_t have = left;
        p += left;
        left = 0;
        while (have < length) {
            std::size_t got = 0;
            if (!Pull(reinterpret_cast<std::uint8_t*>(text.data()) + have, length - have, &got)) return false;
            have += got;
        }
        return true;
    }
};

// The tag records of a tune: when they lie whole in the next few KiB of the
// buffer and are as the writer leaves them (keys ascending, no repeats), the
// tag map takes them as they stand. Otherwise they are filed one by one in
// file order, a repeated key keeping its first value.
constexpr std::size_t kTagsAtOnce = 4096;

bool ReadTags(ByteReader& in, TagMap& tags, bool dropComment) {
    std::uint32_t count;
    if (!in.U32(count)) return false;
    if (!dropComment) {
        const std::size_t ahead = in.Ahead(kTagsAtOnce);  // may move the bytes to p
        const std::size_t span = tags.TakeEncoded(in.p, ahead, count);
        if (span != TagMap::kNotTaken) {
            in.p += span;
            in.left -= span;
            return true;
        }
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        std::uint32_t key;
        std::string value;
        if (!in.U32(key) || !in.Text(value)) return false;
        if (dropComment && key == kTagComment) continue;
        tags.emplace(key, value);
    }
    return true;
}

bool ReadIndexRecord(ByteReader& in, IndexEntry& entry) {
    return in.Text(entry.name) && in.U32(entry.count) && in.I32(entry.ticked);
}

bool ReadIndexRecords(ByteReader& in, std::uint32_t count, IndexList& list) {
    for (std::uint32_t i = 0; i < count; ++i) {
        IndexEntry entry;
        if (!ReadIndexRecord(in, entry)) return false;
        list.push_back(std::move(entry));
    }
    return true;
}

bool HasMagic(ByteView bytes, std::uint32_t first, std::uint32_t second) {
    return bytes.size >= 8 && LoadLE32(bytes.data) == first && LoadLE32(bytes.data + 4) == second;
}

// Past an older header when there is one (it is then 256 bytes long).
ByteReader SkipOlderHeader(ByteView bytes, bool* present) {
    *present = HasMagic(bytes, kOlderMagic1, kOlderMagic2);
    if (!*present) return {bytes.data, bytes.size};
    std::size_t skip = bytes.size < kImageHeaderSize ? bytes.size : kImageHeaderSize;
    return {bytes.data + skip, bytes.size - skip};
}

ImageReadResult Short(std::uint32_t error = platform::kErrorHandleEof) {
    platform::SetLastError(error);
    return ImageReadResult::Short;
}

// A failed read has set its own error; running out of bytes has not.
ImageReadResult Short(const ByteReader& in) {
    return in.failed ? ImageReadResult::Short : Short();
}

// A record of zero bytes only, pathless and empty: what a file overwritten
// with zeros holds, never what the writer leaves.
bool AllZeros(const TuneRecord& tune) {
    return tune.path.empty() && tune.size == 0 && tune.selected == 0 && tune.type == 0 && tune.duration == 0 &&
           tune.tags.empty();
}

// The records after the header, as many as its counts say.
ImageReadResult ReadCurrentRecords(const std::uint8_t* header, ByteReader& in, LibraryImage& image) {
    std::uint32_t tuneCount = LoadLE32(header + 16);
    std::uint32_t genreCount = LoadLE32(header + 20);
    std::uint32_t artistCount = LoadLE32(header + 24);
    std::uint32_t memberCount = LoadLE32(header + 28);
    try {
        for (std::uint32_t i = 0; i < tuneCount; ++i) {
            TuneRecord tune;
            if (!in.Text(tune.path) || !in.U32(tune.size) || !in.U32(tune.selected) || !in.I32(tune.type) ||
                !in.U32(tune.duration) || !ReadTags(in, tune.tags, false))
                return Short(in);
            if (AllZeros(tune)) return Short(platform::kErrorFileInvalid);
            AppendTune(image, std::move(tune));
        }
        if (!ReadIndexRecords(in, genreCount, image.genres) || !ReadIndexRecords(in, artistCount, image.artists) ||
            !ReadIndexRecords(in, memberCount, image.aggregateMembers))
            return Short(in);
    } catch (const std::bad_alloc&) {
        return Short(platform::kErrorNotEnoughMemory);
    }
    return ImageReadResult::Complete;
}

// What the buffer holds and the rest of the stream, into `bytes`.
bool TakeRest(ByteReader& in, WholeFileBytes& bytes) {
    try {
        const std::uint64_t size = in.left + in.rest;
        if (size > SIZE_MAX) throw std::bad_alloc();
        bytes.data.reset(new std::uint8_t[size ? static_cast<std::size_t>(size) : 1]);
    } catch (const std::bad_alloc&) {
        platform::SetLastError(platform::kErrorNotEnoughMemory);
        return false;
    }
    if (in.left) std::memcpy(bytes.data.get(), in.p, in.left);
    bytes.size = in.left;
    in.p += in.left;
    in.left = 0;
    std::size_t got = 0;
    while (in.Pull(bytes.data.get() + bytes.size, static_cast<std::size_t>(in.rest), &got)) bytes.size += got;
    return !in.failed;
}

}  // namespace

ImageReadResult ReadCurrentImage(ByteView bytes, LibraryImage& image) {
    MemoryStream stream(bytes);
    WholeFileBytes older;
    return ReadCurrentImage(stream, image, older);
}

ImageReadResult ReadCurrentImage(ByteStream& stream, LibraryImage& image, WholeFileBytes& older, std::size_t bufferSize) {
    if (bufferSize < kImageHeaderSize) bufferSize = kImageHeaderSize;
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[bufferSize]);
    if (!buffer) return Short(platform::kErrorNotEnoughMemory);
    ByteReader in{buffer.get(), 0, &stream, stream.Size(), buffer.get(), bufferSize};
    if (!in.Need(kImageHeaderSize) && in.failed) return ImageReadResult::Short;
    // The buffer holds the header, or else the whole file.
    const ByteView start{in.p, in.left};
    if (start.size < kImageHeaderSize) {
        // A file too short for the header that does not start like this
        // format may still be a small older image: migrate it rather than
        // leave it to be overwritten at exit.
        if (start.size >= 8 && !HasMagic(start, kImageMagic1, kImageMagic2))
            return TakeRest(in, older) ? ImageReadResult::NotCurrentFormat : ImageReadResult::Short;
        return Short();
    }
    if (!HasMagic(start, kImageMagic1, kImageMagic2))
        return TakeRest(in, older) ? ImageReadResult::NotCurrentFormat : ImageReadResult::Short;
    std::uint8_t header[kImageHeaderSize];
    std::memcpy(header, in.p, kImageHeaderSize);  // the buffer is refilled under it
    in.p += kImageHeaderSize;
    in.left -= kImageHeaderSize;
    return ReadCurrentRecords(header, in, image);
}

bool MemoryStream::Read(std::uint8_t* data, std::size_t size, std::size_t* got) {
    std::size_t left = bytes_.size - offset_;
    if (size > left) size = left;
    if (piece_ != 0 && size > piece_) size = piece_;
    if (size) std::memcpy(data, bytes_.data + offset_, size);
    offset_ += size;
    *got = size;
    return true;
}

bool ReadWhole(ByteStream& stream, WholeFileBytes& bytes) {
    ByteReader in{nullptr, 0, &stream, stream.Size()};
    return TakeRest(in, bytes);
}

bool ReadOlderImage(ByteView bytes, LibraryImage& image) {
    bool header = false;
    ByteReader in = SkipOlderHeader(bytes, &header);
    // Only a header can say which of the optional fields the records carry.
    bool hasSelected = header;
    bool hasType = header && bytes.size >= 16 && LoadLE32(bytes.data + 8) >= 1 && LoadLE32(bytes.data + 12) >= 1;
    // A cut last record ends the reading, as older versions left it; but
    // bytes of which not one record can be made, or a record of zeros, are
    // no image of that layout.
    std::size_t records = 0;
    try {
        while (in.left > 0) {
            TuneRecord tune;
            if (!in.Text(tune.path) || !in.U32(tune.size)) break;
            if (hasSelected && !in.U32(tune.selected)) break;
            if (hasType && !in.I32(tune.type)) break;
            if (!ReadTags(in, tune.tags, true)) break;
            if (AllZeros(tune)) return false;
            AppendTune(image, std::move(tune));
            ++records;
        }
    } catch (const std::bad_alloc&) {
        // What was read stays; the older files report nothing.
    }
    return records > 0 || in.left == 0;
}

void ReadOlderIndexFile(ByteView bytes, IndexList& list) {
    bool header = false;
    ByteReader in = SkipOlderHeader(bytes, &header);
    try {
        while (in.left > 0) {
            IndexEntry entry;
            if (!ReadIndexRecord(in, entry)) return;
            list.push_back(std::move(entry));
        }
    } catch (const std::bad_alloc&) {
    }
}

namespace {
void WarnDamaged(const UserPrompts& user, const std::string& imagePath, std::uint32_t error) {
    const bool known = error != 0 && error != platform::kErrorFileInvalid;
    const std::string reason = known ? SystemReasonText(error) : kImageDamagedReason;
    Warn(user, FormatText(kImageDamagedText, imagePath.c_str(), reason.c_str()));
}

// The genres and artists of the tunes a damaged image kept, counted as an
// update counts them, so that the lists show them before the next update.
// An entry read before the damage keeps its tick; the aggregate is folded
// again by whoever knows the settings.
void RebuildIndexLists(LibraryImage& image) {
    auto rebuild = [&image](IndexList& list, std::uint32_t key, const IndexList& alsoRead) {
        std::unordered_map<std::string, std::int32_t> ticks;
        for (const IndexList* read : std::initializer_list<const IndexList*>{&list, &alsoRead})
            for (const IndexEntry& entry : *read) ticks.try_emplace(entry.name, entry.ticked);
        IndexList fresh;
        std::unordered_map<std::string_view, IndexEntry*> byName;
        for (const TuneRecord& tune : image.tunes) {
            auto value = tune.tags.find(key);
            if (value == tune.tags.end()) continue;
            auto found = byName.find(value->second);
            if (found != byName.end()) {
                ++found->second->count;
                continue;
            }
            auto tick = ticks.find(std::string(value->second));
            fresh.push_back({std::string(value->second), 1, tick != ticks.end() ? tick->second : 1});
            byName.emplace(fresh.back().name, &fresh.back());
        }
        list.swap(fresh);
    };
    rebuild(image.genres, kTagGenre, image.aggregateMembers);
    rebuild(image.artists, kTagArtist, {});
    image.aggregateMembers.clear();
    SortGenres(image);
    SortArtists(image);
}
}  // namespace

bool ReadImageFiles(const ImageFileSource& source, LibraryImage& image, const UserPrompts& user,
                    const std::string& imagePath) {
    {
        std::unique_ptr<ByteStream> current;
        FileFetch fetched = source(kImageFileName, current);
        if (fetched == FileFetch::Failed) {
            WarnDamaged(user, imagePath, platform::LastError());
            return false;
        }
        if (fetched == FileFetch::Read) {
            WholeFileBytes older;
            switch (ReadCurrentImage(*current, image, older)) {
                case ImageReadResult::Complete:
                    return true;
                case ImageReadResult::Short: {
                    const std::uint32_t error = platform::LastError();
                    RebuildIndexLists(image);
                    WarnDamaged(user, imagePath, error);
                    return false;
                }
                case ImageReadResult::NotCurrentFormat:
                    if (!ReadOlderImage(older.View(), image)) {
                        ClearImage(image);
                        WarnDamaged(user, imagePath, 0);
                        return false;
                    }
                    break;
            }
        }
    }
    // The older index files are small: read whole, and skipped silently when they cannot be.
    auto readIndexFile = [&source](const char* fileName, IndexList& list) {
        std::unique_ptr<ByteStream> stream;
        WholeFileBytes bytes;
        if (source(fileName, stream) == FileFetch::Read && ReadWhole(*stream, bytes))
            ReadOlderIndexFile(bytes.View(), list);
    };
    readIndexFile(kOlderGenreFileName, image.genres);
    readIndexFile(kOlderArtistFileName, image.artists);
    return true;
}

namespace {

// Collects the encoded bytes in one fixed buffer and hands it on when full.
class BufferedWriter {
public:
    explicit BufferedWriter(const ImageSink& sink) : sink_(sink), buffer_(new std::uint8_t[kCapacity]) {}

    void Put(const void* data, std::size_t size) {
        if (kCapacity - used_ >= size) {
            std::memcpy(buffer_.get() + used_, data, size);
            used_ += size;
            return;
        }
        const auto* p = static_cast<const std::uint8_t*>(data);
        while (size > 0 && ok_) {
            if (used_ == kCapacity) Flush();
            std::size_t piece = kCapacity - used_ < size ? kCapacity - used_ : size;
            std::memcpy(buffer_.get() + used_, p, piece);
            used_ += piece;
            p += piece;
            size -= piece;
        }
    }
    void U32(std::uint32_t value) {
        std::uint8_t bytes[4] = {static_cast<std::uint8_t>(value), static_cast<std::uint8_t>(value >> 8),
                                 static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 24)};
        Put(bytes, 4);
    }
    void Text(const std::string& text) {
        U32(static_cast<std::uint32_t>(text.size()));
        Put(text.data(), text.size());
    }
    void Flush() {
        if (ok_ && used_ > 0) ok_ = sink_(buffer_.get(), used_);
        used_ = 0;
    }
    bool ok() const { return ok_; }

private:
    static constexpr std::size_t kCapacity = 1 << 16;
    const ImageSink& sink_;
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::size_t used_ = 0;
    bool ok_ = true;
};

void WriteIndexRecords(BufferedWriter& out, const IndexList& list) {
    for (const IndexEntry& entry : list) {
        out.Text(entry.name);
        out.U32(entry.count);
        out.U32(static_cast<std::uint32_t>(entry.ticked));
    }
}

}  // namespace

bool WriteImage(const LibraryImage& image, const ImageSink& sink) {
    BufferedWriter out(sink);
    std::uint8_t header[kImageHeaderSize] = {};
    const std::uint32_t words[8] = {kImageMagic1,
                                    kImageMagic2,
                                    kImageVersion1,
                                    kImageVersion2,
                                    static_cast<std::uint32_t>(image.tunes.size()),
                                    static_cast<std::uint32_t>(image.genres.size()),
                                    static_cast<std::uint32_t>(image.artists.size()),
                                    static_cast<std::uint32_t>(image.aggregateMembers.size())};
    for (int i = 0; i < 8; ++i)
        for (int b = 0; b < 4; ++b) header[i * 4 + b] = static_cast<std::uint8_t>(words[i] >> (8 * b));
    out.Put(header, sizeof header);
    for (const TuneRecord& tune : image.tunes) {
        if (!out.ok()) return false;
        out.Text(tune.path);
        out.U32(tune.size);
        out.U32(tune.selected);
        out.U32(static_cast<std::uint32_t>(tune.type));
        out.U32(tune.duration);
        out.U32(static_cast<std::uint32_t>(tune.tags.size()));
        const std::string_view tags = tune.tags.Encoded();
        out.Put(tags.data(), tags.size());
    }
    WriteIndexRecords(out, image.genres);
    WriteIndexRecords(out, image.artists);
    WriteIndexRecords(out, image.aggregateMembers);
    out.Flush();
    return out.ok();
}
