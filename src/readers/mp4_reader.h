// MP4 and M4A: recognises the file by its file-type atom and major brand,
// reads the tags from the metadata item list and the duration from the media
// header of the first track. Only the atom headers on the way and the atoms
// read are read from the file; every walk stays inside the file's size when
// it was opened.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "library/library_model.h"
#include "platform/platform.h"
#include "readers/file_bytes.h"
#include "readers/reader_framework.h"

// Brand codes of an accepted file. With current tag forms "M4B " and "M4P "
// take kMp4BrandM4a, and any other brand of a sound-only file kMp4BrandOther.
enum : int { kMp4BrandNone = 0, kMp4BrandM4a = 1, kMp4BrandMp41 = 2, kMp4BrandMp42 = 3, kMp4BrandOther = 4 };

// The bytes end at the file's size when it was opened (its low 32 bits).
struct Mp4File {
    FileBytes bytes;
    int brandCode = kMp4BrandNone;
};

// Checks the "ftyp" atom and its major brand (as CurrentBrandCode with
// current tag forms); false (nothing kept) for any other file.
bool OpenMp4File(Mp4File& mp4, platform::FileHandle file, const ReaderOptions& options = {});
void CloseMp4File(Mp4File& mp4);

// Queries on an open file for the audio information report. They may read
// the file, so callers run them under QueryOrFallback.
std::string Mp4EncoderText(const Mp4File& mp4);
std::uint32_t Mp4TimeScale(const Mp4File& mp4);
std::uint32_t Mp4Duration(const Mp4File& mp4);

// Fills the record from an MP4 or M4A file: type 5 or 6, tags, duration.
// False declines.
bool ReadMp4File(platform::FileHandle file, TuneRecord& record, const ReaderOptions& options = {});

// The parsers behind the file object, on the file's bytes (a span converts to
// FileBytes directly). They accept any bytes at all and never ask for bytes
// past the end; over a file they throw UnreadableBytes when a read comes up
// short.
namespace mp4 {

using Bytes = std::span<const std::uint8_t>;
using AtomType = std::array<std::uint8_t, 4>;

constexpr AtomType Type(const char (&name)[5]) {
    return {static_cast<std::uint8_t>(name[0]), static_cast<std::uint8_t>(name[1]),
            static_cast<std::uint8_t>(name[2]), static_cast<std::uint8_t>(name[3])};
}
// The item types whose first byte is 0xA9.
constexpr AtomType CopyrightType(const char (&name)[4]) {
    return {0xA9, static_cast<std::uint8_t>(name[0]), static_cast<std::uint8_t>(name[1]),
            static_cast<std::uint8_t>(name[2])};
}

// The brand code of a file that starts with an "ftyp" atom of at least 12
// bytes whose major brand is "M4A ", "MP41" or "MP42" in any case;
// kMp4BrandNone otherwise.
int BrandCode(const FileBytes& file);
// With current tag forms: BrandCode, or for any other major brand of a file
// with a sound track and no video track, kMp4BrandM4a for "M4B " and "M4P "
// (audiobooks, protected music) and kMp4BrandOther for the rest ("isom" of
// ffmpeg and phones, "3gp4", "dash").
int CurrentBrandCode(const FileBytes& file);

// A stretch of the file: an atom, or the atoms filling its contents.
struct Region {
    std::size_t offset = 0;
    std::size_t size = 0;
};

// The first atom of `type` among the atoms filling `region`; empty (size 0)
// when the walk ends first. The walk stops at a size below 8; an atom that
// reaches past the region is cut at its end. Reads only the atom headers.
Region FindChild(const FileBytes& file, Region region, const AtomType& type);

// The data atom of a metadata item: moov/udta/meta/ilst/<type>, first child.
struct Item {
    std::uint8_t version = 0;
    std::uint8_t kind = 0;  // 1 UTF-8 text, 0 numeric
    Bytes payload;
};
std::optional<Item> FindItem(const FileBytes& file, const AtomType& type);

// Version 0 text items: the payload byte for byte; empty when missing or of another kind.
std::string ItemText(const FileBytes& file, const AtomType& type);
// "trkn" as a decimal number; empty when missing or not numeric.
std::string TrackText(const FileBytes& file);
// "gnre": a text, or a genre number (the stored number less 1).
struct GenreItem {
    std::string text;
    std::optional<std::int32_t> number;
};
GenreItem Genre(const FileBytes& file);

// What the handlers of moov/trak/mdia/hdlr of every track say.
struct TrackKinds {
    bool sound = false;  // "soun"
    bool video = false;  // "vide"
};
TrackKinds FindTrackKinds(const FileBytes& file);

// moov/first trak/mdia/mdhd.
struct MediaHeader {
    std::uint32_t timeScale = 0;
    std::uint64_t duration = 0;
};
std::optional<MediaHeader> FindMediaHeader(const FileBytes& file);
std::uint32_t TimeScale(const FileBytes& file);
// Whole seconds, truncated; 0 without a media header or with time scale 0.
std::uint32_t Duration(const FileBytes& file);

// With current tag forms, the play time of a fragmented file (its "moov"
// holds "mvex"), in whole seconds: the fragment duration of moov/mvex/mehd
// in the movie's time scale (moov/mvhd) where it is given; otherwise the
// first track's own duration (its media header's) and the sample durations
// of its fragments, in the track's time scale. A fragment's durations are
// summed from the runs ("trun") of its track's fragments ("moof"/"traf" of
// the track ID of the first track's "tkhd"), each sample's own or the default
// of the fragment header ("tfhd") or of the track's "trex". Reads the top
// level's atom headers and the fragments' headers, never the media between
// them. None for a file that is not fragmented.
std::optional<std::uint32_t> FragmentedDuration(const FileBytes& file);

// The tag reading of ReadMp4File on a file whose brand is already checked.
// With current tag forms the text items' UTF-8 is turned into the ANSI code
// page, and a genre "gnre" does not give is taken from the 0xA9 "gen" item.
bool ReadTags(const FileBytes& file, int brandCode, TuneRecord& record, const ReaderOptions& options = {});

}  // namespace mp4
