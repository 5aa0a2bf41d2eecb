// Fuzzes the reader dispatch: the bytes become a real file (in memory-backed
// /dev/shm where there is one) that goes through all five readers, name-blind
// and under a few names that put each reader first.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "scratch_input.h"
#include "readers/reader_dispatch.h"

namespace {

struct Named {
    const char* path;
    AudioType kind;  // the type the named reader gives, or unknown
};

// Names that put each reader first, one with the kind in a folder, one that
// names two kinds, and one that names none.
constexpr Named kNames[] = {
    {"C:\\Music\\a.mp3", kAudioMp3},  {"C:\\Music\\b.m4a", kAudioUnknown}, {"C:\\Music\\c.wma", kAudioWma},
    {"C:\\Music\\d.ogg", kAudioOgg},  {"C:\\Music\\e.flac", kAudioFlac},   {"C:\\My.flac\\f", kAudioFlac},
    {"C:\\Music\\g.ogg.mp3", kAudioUnknown}, {"C:\\Music\\h.txt", kAudioUnknown},
};

bool Filled(const TuneRecord& record) {
    return record.type >= kAudioMp3 && record.type <= kAudioM4a && record.Title() && record.Genre();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = ScratchInputPath("fuzz_reader_dispatch");
    if (!WriteScratchInput(path, data, size)) return 0;
    platform::FileHandle file = platform::OpenForSharedRead(path);
    if (!file) return 0;

    // Both settings of the tag forms. Besides values, the current forms
    // change whether a file is taken only through the MP3 frame check (real
    // frame lengths) and the MP4 brands, whose readers are tried first: a file
    // either setting takes as WMA, OGG or FLAC, the other takes as that too
    // unless its MP3 or MP4 reader took it.
    auto triedFirst = [](AudioType type) { return type == kAudioMp3 || type == kAudioMp4 || type == kAudioM4a; };
    AudioType anyType = kAudioUnknown;
    for (bool modern : {false, true}) {
        const ReaderOptions options{modern};
        TuneRecord any;
        any.path = "C:\\Music\\Fuzzed";
        any.size = static_cast<std::uint32_t>(size);
        const bool anyAccepted = ReadAnyKind(file, any, {}, options);
        if (anyAccepted && !Filled(any)) __builtin_trap();
        if (modern && any.type != anyType && !triedFirst(any.type) && !triedFirst(anyType)) __builtin_trap();
        anyType = any.type;

        for (const Named& named : kNames) {
            TuneRecord record;
            record.path = named.path;
            record.size = static_cast<std::uint32_t>(size);
            const bool accepted = ReadByExtension(file, record, {}, options);
            // The fallback tries all five, so the name never changes whether a
            // file is taken; it only changes which reader takes it first.
            if (accepted != anyAccepted) __builtin_trap();
            if (!accepted) continue;
            if (!Filled(record)) __builtin_trap();
            if (named.kind != kAudioUnknown && record.type != named.kind && record.type != any.type) __builtin_trap();
        }
    }
    platform::CloseFile(file);
    return 0;
}
