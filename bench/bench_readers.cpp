// Reading a collection of about 2,000 audio files of the five kinds with the
// extension dispatch, by the literal rules and with current tag forms (the
// setting ReadModernTags), against TagLib reading the same files for their
// tags and audio properties in the same run. Files are warm in the page cache, so
// this measures parsing and system calls, not the disk. Also times the MPEG
// frame count alone over MP3 files already in memory, and the reference the MP3
// and Ogg readers must keep up with: a plain read of each file in the
// readers' chunk size with the frame count or page walk over the chunks.
//   CORVINEL_READER_COLLECTION=<dir>  where the collection is (made if missing)
//   CORVINEL_READER_FILES=<n>         its size, default 2000
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "readers/mp3_reader.h"
#include "readers/byte_window.h"
#include "readers/mpeg_frames.h"
#include "readers/ogg_reader.h"
#include "readers/reader_dispatch.h"

#ifdef CORVINEL_WITH_TAGLIB
#include <fileref.h>
#include <tag.h>
#endif

namespace {

struct AudioFile {
    std::string path;
    std::uint64_t size = 0;
    AudioType kind = kAudioUnknown;  // by its folder; MP4 stands for MP4 and M4A
};

const char* const kKinds[] = {"mp3", "wma", "flac", "ogg", "mp4", "all"};

AudioType KindOfFolder(const std::string& folder) {
    if (folder == "mp3") return kAudioMp3;
    if (folder == "wma") return kAudioWma;
    if (folder == "flac") return kAudioFlac;
    if (folder == "ogg") return kAudioOgg;
    return kAudioMp4;
}

std::string EnvOr(const char* name, const std::string& fallback) {
    const char* value = std::getenv(name);
    return value && *value ? value : fallback;
}

// The files of each kind, and "all" of them in numbered order, kinds mixed.
const std::map<std::string, std::vector<AudioFile>>& Collection() {
    static const std::map<std::string, std::vector<AudioFile>> collection = [] {
        const std::string dir = EnvOr("CORVINEL_READER_COLLECTION", READER_COLLECTION_DIR);
        const std::string count = EnvOr("CORVINEL_READER_FILES", "2000");
        const std::string command = "'" + std::string(READER_COLLECTION_SCRIPT) + "' '" + dir + "' " + count;
        if (std::system(command.c_str()) != 0) {
            std::fprintf(stderr, "cannot make the collection: %s\n", command.c_str());
            std::exit(1);
        }
        std::map<std::string, std::vector<AudioFile>> files;
        for (const char* kind : kKinds) {
            if (std::string(kind) == "all") continue;
            for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(dir) / kind))
                files[kind].push_back({entry.path().string(), entry.file_size(), KindOfFolder(kind)});
            std::sort(files[kind].begin(), files[kind].end(),
                      [](const AudioFile& a, const AudioFile& b) { return a.path < b.path; });
        }
        for (std::size_t i = 0;; ++i) {
            bool any = false;
            for (const char* kind : kKinds) {
                auto found = files.find(kind);
                if (found != files.end() && std::string(kind) != "all" && i < found->second.size()) {
                    files["all"].push_back(found->second[i]);
                    any = true;
                }
            }
            if (!any) break;
        }
        return files;
    }();
    return collection;
}

std::uint64_t TotalBytes(const std::vector<AudioFile>& files) {
    std::uint64_t total = 0;
    for (const AudioFile& f : files) total += f.size;
    return total;
}

// Reads every byte once so the timed runs find the files in the page cache.
void Warm() {
    std::vector<char> buffer(1 << 20);
    for (const AudioFile& f : Collection().at("all")) {
        std::ifstream in(f.path, std::ios::binary);
        while (in.read(buffer.data(), static_cast<std::streamsize>(buffer.size())) || in.gcount() > 0) {
        }
    }
}

void CountProcessed(benchmark::State& state, const std::string& kind) {
    const std::vector<AudioFile>& files = Collection().at(kind);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * files.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * TotalBytes(files)));
}

// What the library update does for a file it does not know yet.
bool ReadWithCorvinel(const AudioFile& f, TuneRecord& record, const ReaderOptions& options) {
    platform::FileHandle file = platform::OpenForSharedRead(f.path);
    if (!file) return false;
    std::uint64_t size = 0;
    platform::GetFileSize64(file, &size);
    record.path = f.path;
    record.size = static_cast<std::uint32_t>(size);
    const bool accepted = ReadByExtension(file, record, {}, options);
    platform::CloseFile(file);
    return accepted;
}

bool SameKind(AudioType expected, AudioType got) {
    return got == expected || (expected == kAudioMp4 && got == kAudioM4a);
}

void BM_Corvinel(benchmark::State& state, const std::string& kind, bool currentForms) {
    const std::vector<AudioFile>& files = Collection().at(kind);
    std::size_t misread = 0;
    for (auto _ : state) {
        misread = 0;
        for (const AudioFile& f : files) {
            TuneRecord record;
            if (!ReadWithCorvinel(f, record, ReaderOptions{currentForms}) || !SameKind(f.kind, record.type)) ++misread;
            benchmark::DoNotOptimize(record.duration);
        }
    }
    if (misread) state.SkipWithError((std::to_string(misread) + " files not read as their kind").c_str());
    CountProcessed(state, kind);
}

#ifdef CORVINEL_WITH_TAGLIB
void BM_TagLib(benchmark::State& state, const std::string& kind) {
    const std::vector<AudioFile>& files = Collection().at(kind);
    std::size_t misread = 0;
    for (auto _ : state) {
        misread = 0;
        for (const AudioFile& f : files) {
            TagLib::FileRef ref(f.path.c_str(), true, TagLib::AudioProperties::Average);
            if (ref.isNull() || !ref.tag() || !ref.audioProperties()) {
                ++misread;
                continue;
            }
            const TagLib::Tag* tag = ref.tag();
            std::size_t text = tag->title().size() + tag->artist().size() + tag->album().size() + tag->genre().size() +
                               tag->comment().size() + tag->year() + tag->track();
            benchmark::DoNotOptimize(text);
            benchmark::DoNotOptimize(ref.audioProperties()->lengthInSeconds());
        }
    }
    if (misread) state.SkipWithError((std::to_string(misread) + " files not read by TagLib").c_str());
    CountProcessed(state, kind);
}
#endif

// The MP3 files read whole into memory once, for the walks below.
class LoadedMp3s {
public:
    LoadedMp3s() {
        for (const AudioFile& f : Collection().at("mp3")) {
            platform::FileHandle file = platform::OpenForSharedRead(f.path);
            if (!file) continue;
            std::vector<std::uint8_t> bytes(f.size);
            std::uint32_t got = 0;
            if (platform::ReadAt(file, 0, bytes.data(), static_cast<std::uint32_t>(f.size), &got)) {
                bytes.resize(got);
                files_.push_back(std::move(bytes));
            }
            platform::CloseFile(file);
        }
    }
    const std::vector<std::vector<std::uint8_t>>& Files() const { return files_; }

private:
    std::vector<std::vector<std::uint8_t>> files_;
};

// The frame count alone: the walk itself, without opening, reading or tags.
void BM_Mp3FrameWalk(benchmark::State& state) {
    LoadedMp3s loaded;
    std::uint64_t frames = 0;
    for (auto _ : state)
        for (const std::vector<std::uint8_t>& bytes : loaded.Files()) frames += CountMpegFrames(bytes).frames;
    benchmark::DoNotOptimize(frames);
    CountProcessed(state, "mp3");
}

// Reference for the walk: one load from every 64-byte line of the same
// bytes, independent of each other, as a plain sequential pass makes them.
// The walk touches fewer lines but each position depends on the header before.
void BM_Mp3LineTouch(benchmark::State& state) {
    LoadedMp3s loaded;
    std::uint64_t sum = 0;
    for (auto _ : state)
        for (const std::vector<std::uint8_t>& bytes : loaded.Files())
            for (std::size_t i = 0; i < bytes.size(); i += 64) sum += bytes[i];
    benchmark::DoNotOptimize(sum);
    CountProcessed(state, "mp3");
}

// The same count over each file read whole into one reused buffer, opening
// and reading included.
void BM_Mp3CopyWalk(benchmark::State& state) {
    const std::vector<AudioFile>& files = Collection().at("mp3");
    std::uint64_t largest = 0;
    for (const AudioFile& f : files) largest = std::max(largest, f.size);
    std::vector<std::uint8_t> buffer(largest);
    std::uint64_t frames = 0;
    for (auto _ : state) {
        for (const AudioFile& f : files) {
            platform::FileHandle file = platform::OpenForSharedRead(f.path);
            std::uint32_t got = 0;
            if (file && platform::ReadAt(file, 0, buffer.data(), static_cast<std::uint32_t>(f.size), &got))
                frames += CountMpegFrames({buffer.data(), got}).frames;
            platform::CloseFile(file);
        }
    }
    benchmark::DoNotOptimize(frames);
    CountProcessed(state, "mp3");
}

// Reference for the MP3 and Ogg readers: each file opened and read whole by
// positioned reads of kByteWindowSize bytes into one buffer, with the frame
// count (MP3) or the page walk for the last granule (Ogg) going over the
// chunks, and nothing else: no tags, no recognition, no other reads.
void BM_ChunkedWalk(benchmark::State& state, const std::string& kind) {
    const std::vector<AudioFile>& files = Collection().at(kind);
    std::uint64_t sum = 0;
    for (auto _ : state) {
        for (const AudioFile& f : files) {
            platform::FileHandle file = platform::OpenForSharedRead(f.path);
            if (!file) continue;
            std::uint64_t size = 0;
            platform::GetFileSize64(file, &size);
            ByteWindow bytes(file, 0, size);
            sum += kind == "mp3" ? CountMpegFrames(bytes).frames : ogg::LastGranule(bytes);
            platform::CloseFile(file);
        }
    }
    benchmark::DoNotOptimize(sum);
    CountProcessed(state, kind);
}

// Prints files/s and MB/s (10^6 bytes) per kind for both readers and their ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_None) {}  // plain text, for logs
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            auto items = run.counters.find("items_per_second");
            auto bytes = run.counters.find("bytes_per_second");
            if (items != run.counters.end() && bytes != run.counters.end())
                rates_[run.run_name.function_name] = {items->second.value, bytes->second.value,
                                                      run.cpu_accumulated_time / static_cast<double>(run.iterations)};
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const char* rules : {"Corvinel", "CorvinelCurrent"}) {
            std::printf("\n%s\n", std::string(rules) == "Corvinel" ? "Literal rules (ReadModernTags off):"
                                                                    : "Current tag forms (ReadModernTags on):");
            std::printf("%-5s %6s %8s | %12s %10s | %12s %10s | %s\n", "kind", "files", "MB", "Corvinel f/s", "MB/s",
                        "TagLib f/s", "MB/s", "Corvinel / TagLib");
            for (const char* kind : kKinds) {
                const std::vector<AudioFile>& files = Collection().at(kind);
                const Rate ours = Find(std::string(rules) + "/" + kind);
                const Rate theirs = Find("TagLib/" + std::string(kind));
                std::printf("%-5s %6zu %8.0f | %12.0f %10.0f | %12.0f %10.0f | ", kind, files.size(),
                            TotalBytes(files) / 1e6, ours.files, ours.bytes / 1e6, theirs.files, theirs.bytes / 1e6);
                if (ours.files > 0 && theirs.files > 0)
                    std::printf("%.2fx\n", ours.files / theirs.files);
                else
                    std::printf("-\n");
            }
        }
        std::printf("\n");
        const Rate walk = Find("Mp3FrameWalk"), touch = Find("Mp3LineTouch"), copy = Find("Mp3CopyWalk");
        std::printf("MP3 frame walk over files already in memory: %.0f MB/s (a load from every line of them: %.0f MB/s)\n",
                    walk.bytes / 1e6, touch.bytes / 1e6);
        std::printf("MP3 frame walk over files opened and read whole into one buffer: %.0f MB/s\n", copy.bytes / 1e6);
        for (const char* kind : {"mp3", "ogg"}) {
            const Rate reader = Find("Corvinel/" + std::string(kind)), plain = Find("ChunkedWalk/" + std::string(kind));
            std::printf("%s reader against a plain chunked read of the same files with the same walk: %.0f / %.0f "
                        "files/s, %.0f / %.0f MB/s: %.2fx (by CPU time per pass, which a busy machine disturbs "
                        "less: %.2fx)\n",
                        kind, reader.files, plain.files, reader.bytes / 1e6, plain.bytes / 1e6,
                        plain.files > 0 ? reader.files / plain.files : 0.0,
                        reader.cpu > 0 ? plain.cpu / reader.cpu : 0.0);
        }
    }

private:
    struct Rate {
        double files = 0, bytes = 0;
        double cpu = 0;  // seconds of CPU time per pass over the files
    };
    Rate Find(const std::string& name) const {
        auto found = rates_.find(name);
        return found == rates_.end() ? Rate{} : found->second;
    }
    std::map<std::string, Rate> rates_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    Warm();
    for (const char* kind : kKinds) {
        benchmark::RegisterBenchmark(("Corvinel/" + std::string(kind)).c_str(), BM_Corvinel, std::string(kind), false)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
        benchmark::RegisterBenchmark(("CorvinelCurrent/" + std::string(kind)).c_str(), BM_Corvinel, std::string(kind),
                                     true)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
#ifdef CORVINEL_WITH_TAGLIB
        benchmark::RegisterBenchmark(("TagLib/" + std::string(kind)).c_str(), BM_TagLib, std::string(kind))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
#endif
    }
    for (const char* kind : {"mp3", "ogg"})
        benchmark::RegisterBenchmark(("ChunkedWalk/" + std::string(kind)).c_str(), BM_ChunkedWalk, std::string(kind))
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->MinTime(2.0);
    benchmark::RegisterBenchmark("Mp3FrameWalk", BM_Mp3FrameWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
    benchmark::RegisterBenchmark("Mp3CopyWalk", BM_Mp3CopyWalk)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
    benchmark::RegisterBenchmark("Mp3LineTouch", BM_Mp3LineTouch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return 0;
}
