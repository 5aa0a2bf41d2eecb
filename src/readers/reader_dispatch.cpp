// Extension dispatch over the five audio readers.
#include "readers/reader_dispatch.h"

#include <string>

#include "base/ascii_case.h"
#include "readers/flac_reader.h"
#include "readers/mp3_reader.h"
#include "readers/mp4_reader.h"
#include "readers/ogg_reader.h"
#include "readers/wma_reader.h"

// Asks the readers one after another through short-circuiting ||, so the first to return true ends
// the search and later ones never touch the file. ReadByExtension puts a guess from the path in
// front of this chain and falls back on it. Both hand the same open file and the same record to
// each reader they try.
bool ReadAnyKind(platform::FileHandle file, TuneRecord& record, std::uint32_t* readError,
                 const ReaderOptions& options) {
    return ReadMp3File(file, record, readError, options) || ReadMp4File(file, record, options) ||
           ReadWmaFile(file, record, options) || ReadOggFile(file, record, options) ||
           ReadFlacFile(file, record, options);
}

bool ReadByExtension(platform::FileHandle file, TuneRecord& record, std::uint32_t* readError,
                     const ReaderOptions& options) {
    // The first dot of the whole path, which may lie in a directory name.
    std::size_t dot = record.path.find('.');
    if (dot != std::string::npos) {
        // The names are looked for anywhere in this tail, not just at its end: for
        // "my.mp3s/song.ogg" the tail is ".mp3s/song.ogg", so the MP3 reader is asked before the
        // Ogg one.
        const std::string tail = record.path.substr(dot);
        if (ContainsIgnoringAsciiCase(tail, ".mp3") && ReadMp3File(file, record, readError, options)) return true;
        if ((ContainsIgnoringAsciiCase(tail, ".mp4") || ContainsIgnoringAsciiCase(tail, ".m4a")) &&
            ReadMp4File(file, record, options))
            return true;
        if (ContainsIgnoringAsciiCase(tail, ".wma") && ReadWmaFile(file, record, options)) return true;
        if (ContainsIgnoringAsciiCase(tail, ".ogg") && ReadOggFile(file, record, options)) return true;
        if (ContainsIgnoringAsciiCase(tail, ".flac") && ReadFlacFile(file, record, options)) return true;
    }
    // Also reached when a suggested reader declined, which is then asked again in its usual place.
    return ReadAnyKind(file, record, readError, options);
}
