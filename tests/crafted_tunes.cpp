/*
 * Builds the text of a pretend tune and parses it back into a record, splitting what follows the
 * prefix at each bar.
 */
#include "crafted_tunes.h"

#include <vector>

namespace testing_support {

std::string CraftedTune(const std::string& genre, const std::string& artist, AudioType type) {
    return "TUNE|" + std::to_string(type) + "|" + genre + "|" + artist;
}

bool RecogniseCraftedTune(platform::FileHandle file, TuneRecord& record, std::atomic<int>* calls) {
    // Counted before the read, so declined files count too.
    if (calls) ++*calls;
    char buffer[256];
    std::uint32_t got = 0;
    if (!platform::ReadAt(file, 0, buffer, sizeof buffer, &got)) return false;
    std::string text(buffer, got);
    if (text.rfind("TUNE|", 0) != 0) return false;
    std::vector<std::string> fields;
    std::size_t start = 5;
    // Empty fields are kept: a rest of 2||A gives 2, an empty genre and A.
    for (;;) {
        std::size_t bar = text.find('|', start);
        fields.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
    // A bar inside the genre or artist makes a fourth field, so that file is declined.
    if (fields.size() != 3) return false;
    record.type = std::stoi(fields[0]);
    if (!fields[1].empty()) FileTag(record.tags, kTagGenre, fields[1]);
    if (!fields[2].empty()) FileTag(record.tags, kTagArtist, fields[2]);
    return true;
}

}  // namespace testing_support
