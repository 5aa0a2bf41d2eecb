// Fuzzes the audio information report: the bytes become a real file that is
// reported as each audio kind in turn, so every file object reads what it
// would never have recognised, with the record's size both right and wrong.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "scratch_input.h"
#include "readers/audio_report.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& path = ScratchInputPath("fuzz_audio_report");
    if (!WriteScratchInput(path, data, size)) return 0;

    const std::size_t recordLines = RecordReportLines(TuneRecord{}).size();
    for (AudioType type = kAudioUnknown; type <= kAudioM4a + 1; ++type) {
        // A stale record: the size the image holds may exceed the file now.
        for (std::uint32_t recorded : {static_cast<std::uint32_t>(size), static_cast<std::uint32_t>(size) + 4096u}) {
            TuneRecord tune;
            tune.path = path;
            tune.size = recorded;
            tune.type = type;
            // Both settings of the tag forms give the same lines but for the
            // texts, and but for the sections only the current forms read:
            // MP4 of another brand, FLAC and Ogg behind an ID3v2 tag.
            ReportLines lines = AudioReportLines(tune);
            const std::size_t current = AudioReportLines(tune, ReaderOptions{true}).size();
            const bool currentOnly = type == kAudioMp4 || type == kAudioM4a || type == kAudioFlac || type == kAudioOgg;
            if (current != lines.size() && !(currentOnly && lines.size() == recordLines)) __builtin_trap();
            if (lines.size() < recordLines) __builtin_trap();
            // A section is all or nothing: a heading, its rule and a blank line, then fields.
            if (lines.size() > recordLines && (lines.size() < recordLines + 5 || lines[recordLines + 1] != "----------"))
                __builtin_trap();
        }
    }
    return 0;
}
