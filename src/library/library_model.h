// The library image: one TuneRecord per audio file, one IndexEntry per genre
// and artist, and the five lists that hold them, with the operations that
// several subsystems share.
#pragma once

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "base/node_pool.h"
#include "library/tag_map.h"

// Tag keys: the four ASCII characters of an ID3v2.3 frame name, lowest byte first.
constexpr std::uint32_t TagKey(const char (&name)[5]) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(name[0])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(name[3])) << 24;
}

inline constexpr std::uint32_t kTagTitle = TagKey("TIT2");
inline constexpr std::uint32_t kTagArtist = TagKey("TPE1");
inline constexpr std::uint32_t kTagAlbum = TagKey("TALB");
inline constexpr std::uint32_t kTagYear = TagKey("TYER");
inline constexpr std::uint32_t kTagComment = TagKey("TCOM");
inline constexpr std::uint32_t kTagTrack = TagKey("TRCK");
inline constexpr std::uint32_t kTagGenre = TagKey("TCON");

// TagMap (library/tag_map.h) is ordered by key compared unsigned; the image
// file stores tags in this order.

// Files `value` under `key` unless the key already has a value: the first
// value filed under a key wins. Returns whether it was inserted.
inline bool FileTag(TagMap& tags, std::uint32_t key, std::string_view value) {
    return tags.emplace(key, value).second;
}

// AudioType codes (signed 32-bit in the record).
using AudioType = std::int32_t;
enum : AudioType {
    kAudioUnknown = 0,
    kAudioMp3 = 1,
    kAudioWma = 2,
    kAudioFlac = 3,
    kAudioOgg = 4,
    kAudioMp4 = 5,
    kAudioM4a = 6,
};

// "MP3", "WMA", "FLAC", "OGG", "MP4", "M4A" for 1 to 6; empty otherwise.
const char* AudioTypeName(AudioType type);

struct TuneRecord {
    std::string path;
    std::uint32_t size = 0;
    std::uint32_t selected = 0;
    AudioType type = kAudioUnknown;
    std::uint32_t duration = 0;
    TagMap tags;

    std::optional<std::string> Title() const { return Tag(kTagTitle); }
    std::optional<std::string> Artist() const { return Tag(kTagArtist); }
    std::optional<std::string> Album() const { return Tag(kTagAlbum); }
    std::optional<std::string> Year() const { return Tag(kTagYear); }
    std::optional<std::string> Track() const { return Tag(kTagTrack); }
    std::optional<std::string> Genre() const { return Tag(kTagGenre); }
    const char* TypeName() const { return AudioTypeName(type); }

    std::optional<std::string> Tag(std::uint32_t key) const {
        auto it = tags.find(key);
        if (it == tags.end()) return std::nullopt;
        return std::string(it->second);
    }
};

struct IndexEntry {
    std::string name;
    std::uint32_t count = 0;
    std::int32_t ticked = 1;
};

// Doubly linked lists keep element addresses stable (manualSelections points
// into tunes) and give O(1) removal in the middle; size() is the element count.
// Their nodes come from pools (base/node_pool.h).
using TuneList = std::list<TuneRecord, NodeAllocator<TuneRecord>>;
using SelectionList = std::list<TuneRecord*, NodeAllocator<TuneRecord*>>;
using IndexList = std::list<IndexEntry, NodeAllocator<IndexEntry>>;

struct LibraryImage {
    TuneList tunes;
    SelectionList manualSelections;
    IndexList genres;
    IndexList aggregateMembers;
    IndexList artists;

    // Destroyed in this order at the end, as the lists were declared in reverse.
    ~LibraryImage() {
        artists.clear();
        aggregateMembers.clear();
        genres.clear();
        manualSelections.clear();
        tunes.clear();
    }
};

// The first entry whose name equals `name` byte for byte, or nullptr.
IndexEntry* FindEntry(IndexList& list, const std::string& name);
const IndexEntry* FindEntry(const IndexList& list, const std::string& name);

// Stable reordering by count, largest first; among equal counts the input order stays.
void SortByCount(IndexList& list);

// SortByCount of the genres (artists); their rows are the views' to make again.
void SortGenres(LibraryImage& image);
void SortArtists(LibraryImage& image);

// The selection invariant: a tune's `selected` is 1 exactly when the tune is
// in manualSelections. These operations keep it; nothing else changes either.
// A tune's own check box: ticking appends a reference to manualSelections,
// unticking removes every reference to the tune.
void SetTuneSelected(LibraryImage& image, TuneRecord& tune, bool ticked);
// Unticks the given tunes, in one pass however many there are.
void UnselectTunes(LibraryImage& image, const std::unordered_set<TuneRecord*>& tunes);
// Appends a tune with the `selected` it was stored with.
void AppendTune(LibraryImage& image, TuneRecord tune);
// manualSelections becomes the tunes whose `selected` is 1, in tune order.
void SelectFlaggedTunes(LibraryImage& image);

// Empties all five lists; the list views are the caller's to clear.
void ClearImage(LibraryImage& image);
