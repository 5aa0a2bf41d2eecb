// Extension dispatch over the five audio readers.
#include "readers/reader_dispatch.h"

#include <cctype>
#include <string>

#include "readers/flac_reader.h"
#include "readers/mp3_reader.h"
#include "readers/mp4_reader.h"
#include "readers/ogg_reader.h"
#include "readers/wma_reader.h"

namespace {

bool ContainsIgnoringCase(const std::string& text, const char* needle) {
    std::string lowered = text;
    for (char& c : lowered) {
        auto u = static_cast<unsigned char>(c);
        if (u < 0x80) c = static_cast<char>(std::tolower(u));
    }
    return lowered.find(needle) != std::string::npos;
}

}  // namespace

bool ReadAnyKind(platform::FileHandle file, TuneRecord& record, const UserPrompts& user) {
    return ReadMp3File(file, record, user) || ReadMp4File(file, record) || ReadWmaFile(file, record) ||
           ReadOggFile(file, record) || ReadFlacFile(file, record);
}

bool ReadByExtension(platform::FileHandle file, TuneRecord& record, const UserPrompts& user) {
    // The first dot of the whole path, which may lie in a directory name.
    std::size_t dot = record.path.find('.');
    if (dot != std::string::npos) {
        const std::string tail = record.path.substr(dot);
        if (ContainsIgnoringCase(tail, ".mp3") && ReadMp3File(file, record, user)) return true;
        if ((ContainsIgnoringCase(tail, ".mp4") || ContainsIgnoringCase(tail, ".m4a")) && ReadMp4File(file, record))
            return true;
        if (ContainsIgnoringCase(tail, ".wma") && ReadWmaFile(file, record)) return true;
        if (ContainsIgnoringCase(tail, ".ogg") && ReadOggFile(file, record)) return true;
        if (ContainsIgnoringCase(tail, ".flac") && ReadFlacFile(file, record)) return true;
    }
    return ReadAnyKind(file, record, user);
}
