// MP4 atom parsing and the MP4/M4A reader entry point.
#include "readers/mp4_reader.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>

#include "base/ansi_text.h"
#include "base/byte_order.h"
#include "readers/byte_window.h"
#include "readers/genre_table.h"

namespace mp4 {
namespace {

constexpr std::size_t kAtomHeaderSize = 8;
constexpr std::size_t kDataHeaderSize = 16;  // size, type, version, flags, locale

// The atom's contents from `offset` on; empty when the atom is shorter.
// Calls `visit(header, atom)` for each child atom in `region`, in order,
// until it returns true.
template <typename Visit>
void ForEachChild(const FileBytes& file, Region region, Visit visit) {
    std::size_t offset = 0;
    while (region.size - offset > kAtomHeaderSize) {
        const Bytes header = file.At(region.offset + offset, kAtomHeaderSize);
        const std::uint32_t size = LoadBE32(header.data());
        // Sizes 0 (to the end of the file) and 1 (64-bit size) end the walk like any size below 8.
        if (size < kAtomHeaderSize) return;
        // An atom that claims more than its parent holds (a file cut short)
        // keeps the bytes that are there, so what lies in them can still be read.
        const std::size_t length = std::min<std::size_t>(size, region.size - offset);
        if (visit(header, Region{region.offset + offset, length})) return;
        offset += length;
    }
}

Region Children(Region atom, std::size_t offset) {
    return atom.size > offset ? Region{atom.offset + offset, atom.size - offset} : Region{};
}

// The atom at the end of a path of nested atoms; empty when a step is missing.
Region FindPath(const FileBytes& file, std::initializer_list<AtomType> path) {
    Region region{0, file.size()};
    Region atom;
    for (const AtomType& type : path) {
        atom = FindChild(file, region, type);
        if (atom.size == 0) return {};
        // "meta" carries a version and flags field before its children.
        region = Children(atom, type == Type("meta") ? 12 : kAtomHeaderSize);
    }
    return atom;
}

// The major brand in upper case when the file starts with an "ftyp" atom of
// at least 12 bytes.
std::optional<AtomType> MajorBrand(const FileBytes& bytes) {
    if (bytes.size() < 12) return std::nullopt;
    const Bytes file = bytes.At(0, 12);
    if (std::memcmp(file.data() + 4, "ftyp", 4) != 0 || LoadBE32(file.data()) < 12) return std::nullopt;
    AtomType brand;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t c = file[8 + i];
        brand[i] = static_cast<std::uint8_t>(c >= 'a' && c <= 'z' ? c - 0x20 : c);
    }
    return brand;
}

}  // namespace

int BrandCode(const FileBytes& bytes) {
    const std::optional<AtomType> brand = MajorBrand(bytes);
    if (!brand) return kMp4BrandNone;
    if (*brand == Type("M4A ")) return kMp4BrandM4a;
    if (*brand == Type("MP41")) return kMp4BrandMp41;
    if (*brand == Type("MP42")) return kMp4BrandMp42;
    return kMp4BrandNone;
}

int CurrentBrandCode(const FileBytes& bytes) {
    if (const int literal = BrandCode(bytes); literal != kMp4BrandNone) return literal;
    const std::optional<AtomType> brand = MajorBrand(bytes);
    if (!brand) return kMp4BrandNone;
    const TrackKinds tracks = FindTrackKinds(bytes);
    if (!tracks.sound || tracks.video) return kMp4BrandNone;
    return *brand == Type("M4B ") || *brand == Type("M4P ") ? kMp4BrandM4a : kMp4BrandOther;
}

TrackKinds FindTrackKinds(const FileBytes& file) {
    TrackKinds kinds;
    const Region moov = FindChild(file, {0, file.size()}, Type("moov"));
    ForEachChild(file, Children(moov, kAtomHeaderSize), [&](const Bytes& header, Region atom) {
        if (!std::equal(header.begin() + 4, header.end(), Type("trak").begin())) return false;
        const Region mdia = FindChild(file, Children(atom, kAtomHeaderSize), Type("mdia"));
        const Region hdlr = FindChild(file, Children(mdia, kAtomHeaderSize), Type("hdlr"));
        // Size, type, version and flags, a predefined field, then the handler type.
        if (hdlr.size >= 20) {
            const Bytes handler = file.At(hdlr.offset + 16, 4);
            if (std::equal(handler.begin(), handler.end(), Type("soun").begin())) kinds.sound = true;
            if (std::equal(handler.begin(), handler.end(), Type("vide").begin())) kinds.video = true;
        }
        return false;
    });
    return kinds;
}

Region FindChild(const FileBytes& file, Region region, const AtomType& type) {
    Region found;
    ForEachChild(file, region, [&](const Bytes& header, Region atom) {
        if (!std::equal(type.begin(), type.end(), header.begin() + 4)) return false;
        found = atom;
        return true;
    });
    return found;
}

std::optional<Item> FindItem(const FileBytes& file, const AtomType& type) {
    const Region item = FindPath(file, {Type("moov"), Type("udta"), Type("meta"), Type("ilst"), type});
    if (item.size < kAtomHeaderSize + kDataHeaderSize) return std::nullopt;
    // The item's first child is its data atom; its type is not checked.
    const Region data = Children(item, kAtomHeaderSize);
    const Bytes header = file.At(data.offset, kDataHeaderSize);
    const std::uint32_t dataSize = LoadBE32(header.data());
    if (dataSize < kDataHeaderSize || dataSize > data.size) return std::nullopt;
    return Item{header[8], header[11], file.At(data.offset + kDataHeaderSize, dataSize - kDataHeaderSize)};
}

std::string ItemText(const FileBytes& file, const AtomType& type) {
    const std::optional<Item> item = FindItem(file, type);
    if (!item || item->version != 0 || item->kind != 1) return {};
    return std::string(item->payload.begin(), item->payload.end());
}

std::string TrackText(const FileBytes& file) {
    const std::optional<Item> item = FindItem(file, Type("trkn"));
    if (!item || item->version != 0 || item->kind != 0 || item->payload.size() < 4) return {};
    return std::to_string(static_cast<std::int32_t>(LoadBE32(item->payload.data())));
}

GenreItem Genre(const FileBytes& file) {
    GenreItem genre;
    const std::optional<Item> item = FindItem(file, Type("gnre"));
    if (!item || item->version != 0) return genre;
    if (item->kind == 1) {
        genre.text.assign(item->payload.begin(), item->payload.end());
    } else if (item->kind == 0 && item->payload.size() >= 2) {
        genre.number = static_cast<std::int16_t>(LoadBE16(item->payload.data())) - 1;
    }
    return genre;
}

std::optional<MediaHeader> FindMediaHeader(const FileBytes& file) {
    const Region atom = FindPath(file, {Type("moov"), Type("trak"), Type("mdia"), Type("mdhd")});
    if (atom.size < 9) return std::nullopt;
    // Both versions' fields lie in the first 40 bytes.
    const Bytes mdhd = file.At(atom.offset, std::min<std::size_t>(atom.size, 40));
    if (mdhd[8] == 1) {
        if (atom.size < 40) return std::nullopt;
        return MediaHeader{LoadBE32(mdhd.data() + 28), LoadBE64(mdhd.data() + 32)};
    }
    if (atom.size < 28) return std::nullopt;
    return MediaHeader{LoadBE32(mdhd.data() + 20), LoadBE32(mdhd.data() + 24)};
}

std::uint32_t TimeScale(const FileBytes& file) {
    const std::optional<MediaHeader> header = FindMediaHeader(file);
    return header ? header->timeScale : 0;
}

std::uint32_t Duration(const FileBytes& file) {
    const std::optional<MediaHeader> header = FindMediaHeader(file);
    if (!header || header->timeScale == 0) return 0;
    return static_cast<std::uint32_t>(header->duration / header->timeScale);
}

namespace {

// The 32-bit field at `offset` of an atom; none where the atom is shorter.
std::optional<std::uint32_t> Field32(const FileBytes& file, Region atom, std::size_t offset) {
    if (atom.size < offset + 4) return std::nullopt;
    return LoadBE32(file.At(atom.offset + offset, 4).data());
}

// Version 0: a 32-bit field at `offset`; version 1: the 64-bit field at `offset1`.
std::optional<std::uint64_t> VersionedField(const FileBytes& file, Region atom, std::size_t offset,
                                            std::size_t offset1) {
    if (atom.size < 9) return std::nullopt;
    if (file.At(atom.offset + 8, 1)[0] == 1) {
        if (atom.size < offset1 + 8) return std::nullopt;
        return LoadBE64(file.At(atom.offset + offset1, 8).data());
    }
    return Field32(file, atom, offset);
}

constexpr std::size_t kFragmentWindow = 8192;

// tfhd flags.
constexpr std::uint32_t kTfhdBaseDataOffset = 0x01, kTfhdSampleDescription = 0x02, kTfhdDefaultDuration = 0x08;
// trun flags.
constexpr std::uint32_t kTrunDataOffset = 0x01, kTrunFirstSampleFlags = 0x04, kTrunSampleDuration = 0x100,
                        kTrunSampleSize = 0x200, kTrunSampleFlags = 0x400, kTrunCompositionOffset = 0x800;

// The atoms from `start` to `end` of the window, in order: `visit(type,
// offset, header length, length)` for each. A 64-bit size is taken; a size
// of 0 runs to the end; an atom running past the end, or a size below its
// header, ends the walk, as does a failed read.
template <typename Visit>
void ForEachAtom(ByteWindow& w, std::uint64_t start, std::uint64_t end, Visit visit) {
    std::uint64_t pos = start;
    while (end - pos >= kAtomHeaderSize) {
        if (!w.Hold(pos, kAtomHeaderSize)) return;
        AtomType type;
        std::memcpy(type.data(), w.At(pos) + 4, 4);
        std::uint64_t length = LoadBE32(w.At(pos));
        std::uint64_t header = kAtomHeaderSize;
        if (length == 1) {
            header = 16;
            if (end - pos < header || !w.Hold(pos, header)) return;
            length = LoadBE64(w.At(pos) + 8);
        } else if (length == 0) {
            length = end - pos;
        }
        if (length < header || length > end - pos) return;
        visit(type, pos, header, length);
        pos += length;
    }
}

std::uint32_t WindowBE32(ByteWindow& w, std::uint64_t at) {
    return w.Hold(at, 4) ? LoadBE32(w.At(at)) : 0;
}

// The durations of the samples of `trackId` in one "traf".
std::uint64_t TrafDurations(ByteWindow& w, std::uint64_t start, std::uint64_t end, std::uint32_t trackId,
                            std::uint32_t trexDuration) {
    // The fragment header first, wherever it lies among the children.
    bool ours = false;
    std::uint32_t defaultDuration = trexDuration;
    ForEachAtom(w, start, end, [&](const AtomType& type, std::uint64_t at, std::uint64_t header, std::uint64_t length) {
        if (type != Type("tfhd") || length - header < 8 || ours) return;
        const std::uint64_t body = at + header;
        const std::uint32_t flags = WindowBE32(w, body) & 0xFFFFFF;
        if (WindowBE32(w, body + 4) != trackId) return;
        ours = true;
        const std::uint64_t field =
            body + 8 + (flags & kTfhdBaseDataOffset ? 8 : 0) + (flags & kTfhdSampleDescription ? 4 : 0);
        if ((flags & kTfhdDefaultDuration) && field + 4 <= at + length) defaultDuration = WindowBE32(w, field);
    });
    if (!ours) return 0;
    std::uint64_t total = 0;
    ForEachAtom(w, start, end, [&](const AtomType& type, std::uint64_t at, std::uint64_t header, std::uint64_t length) {
        if (type != Type("trun") || length - header < 8) return;
        const std::uint64_t body = at + header, atomEnd = at + length;
        const std::uint32_t flags = WindowBE32(w, body) & 0xFFFFFF;
        std::uint64_t count = WindowBE32(w, body + 4);
        if (!(flags & kTrunSampleDuration)) {
            total += count * defaultDuration;
            return;
        }
        const std::uint64_t entries =
            body + 8 + (flags & kTrunDataOffset ? 4 : 0) + (flags & kTrunFirstSampleFlags ? 4 : 0);
        std::uint64_t entrySize = 4;
        for (std::uint32_t field : {kTrunSampleSize, kTrunSampleFlags, kTrunCompositionOffset})
            if (flags & field) entrySize += 4;
        // Only the entries the atom holds, whatever the count says.
        if (entries > atomEnd) return;
        count = std::min(count, (atomEnd - entries) / entrySize);
        // The duration is each entry's first field.
        for (std::uint64_t i = 0; i < count && !w.Failed(); ++i) total += WindowBE32(w, entries + i * entrySize);
    });
    return total;
}

// The durations of the samples of `trackId` in every "moof" of the top level.
std::uint64_t FragmentDurations(ByteWindow& w, std::uint32_t trackId, std::uint32_t trexDuration) {
    std::uint64_t total = 0;
    auto traf = [&](const AtomType& type, std::uint64_t at, std::uint64_t header, std::uint64_t length) {
        if (type == Type("traf")) total += TrafDurations(w, at + header, at + length, trackId, trexDuration);
    };
    ForEachAtom(w, 0, w.Size(), [&](const AtomType& type, std::uint64_t at, std::uint64_t header, std::uint64_t length) {
        if (type == Type("moof")) ForEachAtom(w, at + header, at + length, traf);
    });
    if (w.Failed()) throw UnreadableBytes{};
    return total;
}

}  // namespace

std::optional<std::uint32_t> FragmentedDuration(const FileBytes& file) {
    const Region moov = FindChild(file, {0, file.size()}, Type("moov"));
    const Region mvex = FindChild(file, Children(moov, kAtomHeaderSize), Type("mvex"));
    if (mvex.size == 0) return std::nullopt;
    const Region mvhd = FindChild(file, Children(moov, kAtomHeaderSize), Type("mvhd"));
    const Region mehd = FindChild(file, Children(mvex, kAtomHeaderSize), Type("mehd"));
    const std::optional<std::uint64_t> movieScale = VersionedField(file, mvhd, 20, 28);
    const std::optional<std::uint64_t> fragmentDuration = VersionedField(file, mehd, 12, 12);
    if (movieScale && *movieScale != 0 && fragmentDuration && *fragmentDuration != 0)
        return static_cast<std::uint32_t>(*fragmentDuration / *movieScale);

    const std::optional<MediaHeader> media = FindMediaHeader(file);
    const Region trak = FindChild(file, Children(moov, kAtomHeaderSize), Type("trak"));
    const Region tkhd = FindChild(file, Children(trak, kAtomHeaderSize), Type("tkhd"));
    // The track ID follows the creation and modification times, 64-bit in version 1.
    const std::optional<std::uint32_t> trackId =
        tkhd.size < 9 ? std::nullopt : Field32(file, tkhd, file.At(tkhd.offset + 8, 1)[0] == 1 ? 28 : 20);
    if (!media || media->timeScale == 0 || !trackId) return std::nullopt;
    const std::uint32_t id = *trackId;

    std::uint32_t trexDuration = 0;
    ForEachChild(file, Children(mvex, kAtomHeaderSize), [&](const Bytes& header, Region atom) {
        if (!std::equal(header.begin() + 4, header.end(), Type("trex").begin())) return false;
        if (Field32(file, atom, 12) != id) return false;
        trexDuration = Field32(file, atom, 20).value_or(0);
        return true;
    });

    std::uint64_t fragments = 0;
    if (file.InMemory()) {
        ByteWindow w(file.Memory());
        fragments = FragmentDurations(w, id, trexDuration);
    } else {
        ByteWindow w(file.File(), file.Start(), file.size(), kFragmentWindow);
        fragments = FragmentDurations(w, id, trexDuration);
    }
    return static_cast<std::uint32_t>((media->duration + fragments) / media->timeScale);
}

bool ReadTags(const FileBytes& file, int brandCode, TuneRecord& record, const ReaderOptions& options) {
    auto text = [&](const AtomType& type) { return Utf8TagText(ItemText(file, type), options.modernTags); };
    const std::string title = TrimSpaces(text(CopyrightType("nam")));
    FileTag(record.tags, kTagTitle, title.empty() ? TitleFromPath(record.path) : TrimField(title));

    static const struct {
        AtomType type;
        std::uint32_t key;
    } kTextItems[] = {{CopyrightType("ART"), kTagArtist}, {CopyrightType("alb"), kTagAlbum}, {CopyrightType("day"), kTagYear}};
    for (const auto& item : kTextItems) {
        const std::string value = text(item.type);
        if (!value.empty()) FileTag(record.tags, item.key, TrimField(value));
    }

    const std::string track = TrackText(file);
    if (!track.empty()) FileTag(record.tags, kTagTrack, TrimField(track));

    GenreItem genreItem = Genre(file);
    genreItem.text = Utf8TagText(std::move(genreItem.text), options.modernTags);
    std::string genre = genreItem.text.empty() ? std::string(kUnknownGenre) : TrimField(genreItem.text);
    bool genreGiven = !genreItem.text.empty();
    if (genreItem.number) {
        // Compared unsigned, so a negative number names no genre; a stored 0
        // (number -1) leaves "Unknown", as a numeric item has no text.
        const char* name = Id3GenreName(static_cast<std::uint32_t>(*genreItem.number));
        genre = name ? name : kUnknownGenre;
        genreGiven = name != nullptr;
    }
    if (options.modernTags && !genreGiven) {
        // Today's taggers write a text genre into its own item.
        const std::string textGenre = text(CopyrightType("gen"));
        if (!textGenre.empty()) genre = TrimField(textGenre);
    }
    FileTag(record.tags, kTagGenre, genre);

    record.duration = Duration(file);
    if (options.modernTags) {
        // Files made for streaming keep their samples in fragments.
        if (const std::optional<std::uint32_t> fragmented = FragmentedDuration(file)) record.duration = *fragmented;
    }
    record.type = brandCode == kMp4BrandM4a ? kAudioM4a : kAudioMp4;
    return true;
}

}  // namespace mp4

bool OpenMp4File(Mp4File& mp4, platform::FileHandle file, const ReaderOptions& options) {
    CloseMp4File(mp4);
    std::uint64_t size = 0;
    if (!platform::GetFileSize64(file, &size)) return false;
    mp4.bytes.Open(file, static_cast<std::uint32_t>(size));
    const int brand = QueryOrFallback(int{kMp4BrandNone}, [&] {
        return options.modernTags ? mp4::CurrentBrandCode(mp4.bytes) : mp4::BrandCode(mp4.bytes);
    });
    if (brand == kMp4BrandNone) {
        CloseMp4File(mp4);
        return false;
    }
    mp4.brandCode = brand;
    return true;
}

void CloseMp4File(Mp4File& mp4) {
    mp4.bytes.Close();
    mp4.brandCode = kMp4BrandNone;
}

std::string Mp4EncoderText(const Mp4File& mp4) {
    return mp4::ItemText(mp4.bytes, mp4::CopyrightType("too"));
}
std::uint32_t Mp4TimeScale(const Mp4File& mp4) {
    return mp4::TimeScale(mp4.bytes);
}
std::uint32_t Mp4Duration(const Mp4File& mp4) {
    return mp4::Duration(mp4.bytes);
}

bool ReadMp4File(platform::FileHandle file, TuneRecord& record, const ReaderOptions& options) {
    Mp4File mp4;
    if (!OpenMp4File(mp4, file, options)) return false;
    return QueryOrFallback(false, [&] { return mp4::ReadTags(mp4.bytes, mp4.brandCode, record, options); });
}
