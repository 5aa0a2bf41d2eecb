// The benchmarks' stand-in for a reader: one small positioned read and a
// parse of the "TUNE|<n>|<genre>|<artist>" text the benchmarks' files hold,
// so that what is measured is the update around the readers.
#pragma once

#include <cstdint>
#include <string>

#include "library/library_model.h"
#include "platform/platform.h"

inline bool RecogniseStandIn(platform::FileHandle file, TuneRecord& record) {
    char buffer[128];
    std::uint32_t got = 0;
    if (!platform::ReadAt(file, 0, buffer, sizeof buffer, &got)) return false;
    std::string text(buffer, got);
    if (text.rfind("TUNE|", 0) != 0) return false;
    std::size_t genre = text.find('|', 5) + 1;
    std::size_t artist = text.find('|', genre);
    if (genre == 0 || artist == std::string::npos) return false;
    record.type = kAudioMp3;
    FileTag(record.tags, kTagGenre, text.substr(genre, artist - genre));
    FileTag(record.tags, kTagArtist, text.substr(artist + 1));
    FileTag(record.tags, kTagTitle, "Title");
    return true;
}
