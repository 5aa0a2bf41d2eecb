// ID3v1 tag fields.
#include "readers/id3v1_tag.h"

#include <string>

#include "platform/code_page.h"
#include "readers/genre_table.h"
#include "readers/reader_framework.h"

namespace {
// Offsets and sizes of the fixed fields.
constexpr std::size_t kTitle = 3, kArtist = 33, kAlbum = 63, kYear = 93, kComment = 97;
constexpr std::size_t kTextSize = 30, kYearSize = 4, kShortCommentSize = 28;
constexpr std::size_t kTrackMarker = 125, kTrack = 126, kGenre = 127;

void FileField(TuneRecord& record, std::uint32_t key, const std::uint8_t* field, std::size_t size) {
    if (field[0] == 0) return;
    std::string value = platform::Latin1ToAnsi(TrimField(field, size));
    if (!value.empty()) FileTag(record.tags, key, std::move(value));
}
}  // namespace

bool HasId3v1Tag(std::span<const std::uint8_t> tail) {
    return tail.size() >= kId3v1Size && tail[0] == 'T' && tail[1] == 'A' && tail[2] == 'G';
}

void ReadId3v1Tag(std::span<const std::uint8_t, kId3v1Size> tail, TuneRecord& record) {
    const std::uint8_t* tag = tail.data();

    std::string title;
    if (tag[kTitle] != 0) title = platform::Latin1ToAnsi(TrimSpaces(TrimField(tag + kTitle, kTextSize)));
    bool hasTitle = !title.empty();
    FileTag(record.tags, kTagTitle, hasTitle ? std::move(title) : TitleFromPath(record.path));

    FileField(record, kTagArtist, tag + kArtist, kTextSize);
    FileField(record, kTagAlbum, tag + kAlbum, kTextSize);
    FileField(record, kTagYear, tag + kYear, kYearSize);

    // A zero at byte 125 shortens the comment to 28 bytes and makes byte 126 the track.
    if (tag[kTrackMarker] != 0) {
        std::string comment = platform::Latin1ToAnsi(TrimField(tag + kComment, kTextSize));
        if (!comment.empty()) FileTag(record.tags, kTagComment, std::move(comment));
    } else {
        FileField(record, kTagComment, tag + kComment, kShortCommentSize);
        if (tag[kTrack] != 0) FileTag(record.tags, kTagTrack, std::to_string(tag[kTrack]));
    }

    // Genre 0 ("Blues") is what an empty tag holds, so without a title it counts as none.
    std::uint8_t genre = tag[kGenre];
    const char* name = Id3GenreName(genre);
    if (!name || (genre == 0 && !hasTitle)) name = kUnknownGenre;
    FileTag(record.tags, kTagGenre, name);

    record.type = kAudioMp3;
}
