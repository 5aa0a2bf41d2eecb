// The library update over generated collections of 20,000 and 100,000 tiny
// files, natively through the POSIX seam: a first update (every file read by
// a stand-in reader) and a re-update of the unchanged collection (every tune
// reused). The time per file should stay flat as the collection grows. The
// reference, measured in the same run, is the bare walk: list every folder
// and open, size and close every file, which no update can beat. A second
// reference, the split walk, is the most that reading files ahead on helper
// threads could make of the first update on this machine's cores; the
// listings alone are the part of it that stays on one thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include "library/library_update.h"
#include "platform/platform.h"
#include "stand_in_reader.h"

namespace {

constexpr int kFilesPerFolder = 500;
constexpr int kGenres = 250;

std::string Root(int files) {
    return (std::filesystem::temp_directory_path() /
            ("corvinel-bench-" + std::to_string(::getpid()) + "-" + std::to_string(files)))
        .string();
}

// Folders of 500 files; artists grow with the collection (one per 8 tunes),
// so the genre and artist lookups are exercised at scale.
void Generate(const std::string& root, int files) {
    std::filesystem::create_directories(root);
    for (int i = 0; i < files; ++i) {
        std::string folder = root + "/album" + std::to_string(i / kFilesPerFolder);
        if (i % kFilesPerFolder == 0) std::filesystem::create_directories(folder);
        std::string bytes = "TUNE|1|Genre " + std::to_string(i % kGenres) + "|Artist " + std::to_string(i / 8);
        platform::FileHandle file = platform::CreateForWrite(folder + "/track" + std::to_string(i) + ".mp3");
        if (!file) {
            std::fprintf(stderr, "cannot write the collection under %s\n", root.c_str());
            std::exit(1);
        }
        platform::WriteAll(file, bytes.data(), bytes.size());
        platform::CloseFile(file);
    }
}

struct Collection {
    std::string root;
    std::string logs;
};

std::map<int, Collection>& Collections() {
    static std::map<int, Collection> collections;
    return collections;
}

const Collection& CollectionOf(int files) {
    auto& all = Collections();
    auto found = all.find(files);
    if (found != all.end()) return found->second;
    Collection c{Root(files), Root(files) + "-logs"};
    std::filesystem::remove_all(c.root);
    std::filesystem::create_directories(c.logs);
    Generate(c.root, files);
    return all.emplace(files, c).first->second;
}

UpdateOutcome RunUpdate(const Collection& c, LibraryImage& image) {
    static const std::atomic<std::uint8_t> cancel{0};
    Settings settings;
    settings.MusicDirectory = c.root;
    settings.LogLibrary = 1;
    settings.MaintainSelections = 1;
    settings.EnableAggregation = 1;
    settings.AggregateSize = 2;
    UpdateCallbacks callbacks;
    callbacks.recognise = [](platform::FileHandle file, TuneRecord& record, const UserPrompts&) {
        return RecogniseStandIn(file, record);
    };
    return UpdateLibraryImage(settings, image, cancel, callbacks, c.logs);
}

std::map<std::string, double> perFileMicroseconds;
double splitCoresBusy = 0;

void Record(benchmark::State& state, const std::string& name, int files, double seconds) {
    double perFile = seconds * 1e6 / (static_cast<double>(files) * static_cast<double>(state.iterations()));
    perFileMicroseconds[name + "/" + std::to_string(files)] = perFile;
    state.counters["us_per_file"] = perFile;
}

void BM_FirstUpdate(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const Collection& c = CollectionOf(files);
    double seconds = 0;
    for (auto _ : state) {
        LibraryImage image;
        auto start = std::chrono::steady_clock::now();
        RunUpdate(c, image);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (image.tunes.size() != static_cast<std::size_t>(files)) state.SkipWithError("tunes missing");
    }
    Record(state, "first", files, seconds);
}

void BM_ReUpdate(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const Collection& c = CollectionOf(files);
    LibraryImage image;
    RunUpdate(c, image);
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        RunUpdate(c, image);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    if (image.tunes.size() != static_cast<std::size_t>(files)) state.SkipWithError("tunes missing");
    Record(state, "again", files, seconds);
}

// The folder listings the update makes, in its order; the files found.
std::vector<std::string> ListCollection(const Collection& c) {
    std::vector<std::string> queue{c.root}, found;
    std::vector<platform::DirEntry> entries;
    for (std::size_t q = 0; q < queue.size(); ++q) {
        const std::string dir = queue[q] + "\\";
        platform::ListDirectory(dir + "*.*", &entries);
        for (const auto& e : entries) {
            if (e.name == "." || e.name == "..") continue;
            if (e.attributes & platform::kAttrDirectory) {
                queue.push_back(dir + e.name);
            } else {
                found.push_back(dir + e.name);
            }
        }
    }
    return found;
}

// Opens, sizes, reads as the stand-in reader does, and closes every
// `step`-th file from `first`.
void TouchFiles(const std::vector<std::string>& found, std::size_t first, std::size_t step, bool read) {
    char buffer[128];
    for (std::size_t i = first; i < found.size(); i += step) {
        platform::FileHandle file = platform::OpenForSharedRead(found[i]);
        std::uint64_t size = 0;
        platform::GetFileSize64(file, &size);
        benchmark::DoNotOptimize(size);
        std::uint32_t got = 0;
        if (read) platform::ReadAt(file, 0, buffer, sizeof buffer, &got);
        benchmark::DoNotOptimize(got);
        platform::CloseFile(file);
    }
}

// The floor: the same listings, opens and size queries, without the image.
void BM_BareWalk(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const Collection& c = CollectionOf(files);
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        TouchFiles(ListCollection(c), 0, 1, false);
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Record(state, "walk", files, seconds);
}

// The listings alone: the part of every update that stays in order on one thread.
void BM_ListOnly(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const Collection& c = CollectionOf(files);
    double seconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ListCollection(c).size());
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Record(state, "list", files, seconds);
}

// What reading ahead on every core could at best make of the first update:
// the listings on one thread, then every file opened, sized, read and closed
// with the files dealt out to one thread per core beforehand, so that the
// threads share nothing and never wait for each other. The update's own
// work on each tune (its record, counts and log line) is left out.
void BM_SplitWalk(benchmark::State& state) {
    const int files = static_cast<int>(state.range(0));
    const Collection& c = CollectionOf(files);
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    double seconds = 0, touchSeconds = 0, touchCpuSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        const std::vector<std::string> found = ListCollection(c);
        const auto touchStart = std::chrono::steady_clock::now();
        const std::clock_t cpuStart = std::clock();  // the whole process's processor time
        std::vector<std::thread> others;
        for (unsigned t = 1; t < cores; ++t) others.emplace_back(TouchFiles, std::cref(found), t, cores, true);
        TouchFiles(found, 0, cores, true);
        for (std::thread& other : others) other.join();
        const auto end = std::chrono::steady_clock::now();
        touchCpuSeconds += static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
        touchSeconds += std::chrono::duration<double>(end - touchStart).count();
        seconds += std::chrono::duration<double>(end - start).count();
    }
    Record(state, "split", files, seconds);
    // How many cores the opening and reading kept busy: near the count of
    // cores, no other work of the update could run beside it for free.
    state.counters["cores_busy"] = touchCpuSeconds / touchSeconds;
    splitCoresBusy = touchCpuSeconds / touchSeconds;
}

BENCHMARK(BM_BareWalk)->Arg(20000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ListOnly)->Arg(20000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SplitWalk)->Arg(20000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUpdate)->Arg(20000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReUpdate)->Arg(20000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto& t = perFileMicroseconds;
    auto show = [&](const char* what, const std::string& name) {
        auto small = t.find(name + "/20000"), large = t.find(name + "/100000");
        auto floorSmall = t.find("walk/20000"), floorLarge = t.find("walk/100000");
        if (small == t.end() || large == t.end()) return;
        std::printf("%-22s %7.2f us/file at 20,000  %7.2f us/file at 100,000  growth x%.2f", what, small->second,
                    large->second, large->second / small->second);
        if (floorSmall != t.end() && floorLarge != t.end())
            std::printf("  vs bare walk x%.2f / x%.2f", small->second / floorSmall->second,
                        large->second / floorLarge->second);
        std::printf("\n");
    };
    std::printf("\n");
    show("bare walk (reference)", "walk");
    show("first update", "first");
    show("re-update", "again");
    show("listings alone", "list");
    auto first = t.find("first/100000"), split = t.find("split/100000");
    if (first != t.end() && split != t.end())
        std::printf("first update / split walk on %u cores at 100,000: x%.2f (the most reading ahead could gain)\n",
                    std::max(1u, std::thread::hardware_concurrency()), first->second / split->second);
    if (split != t.end())
        std::printf("split walk: opening and reading kept %.2f cores busy\n", splitCoresBusy);

    for (auto& [files, c] : Collections()) {
        std::filesystem::remove_all(c.root);
        std::filesystem::remove_all(c.logs);
    }
    return 0;
}
