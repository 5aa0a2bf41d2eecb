// Saving and loading a library image of 100,000 tunes with seven tags each,
// against one plain write and one plain read of the same number of bytes.
// Saving includes the flush to disk and the move over the previous file; the
// plain write is measured both without and with a flush.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>
#include <unistd.h>

#include "library/image_file.h"

namespace {

constexpr int kTunes = 100000;

std::string Folder() {
    static const std::string folder = [] {
        auto path = std::filesystem::temp_directory_path() / ("corvinel-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path.string();
    }();
    return folder;
}

const LibraryImage& Image() {
    static const LibraryImage image = [] {
        LibraryImage built;
        const char* genres[] = {"Rock", "Jazz", "Classical", "Electronic", "Folk", "Hip-Hop", "Blues"};
        for (int i = 0; i < kTunes; ++i) {
            std::string n = std::to_string(i);
            TuneRecord tune;
            tune.path = "D:\\Music\\Artist " + std::to_string(i % 997) + "\\Album " + std::to_string(i % 5003) +
                        "\\" + n + " - Some Tune Title.mp3";
            tune.size = 3000000u + static_cast<std::uint32_t>(i);
            tune.selected = i % 50 == 0;
            tune.type = 1 + i % 6;
            tune.duration = 180 + i % 300;
            tune.tags = {{kTagTitle, "Some Tune Title " + n},
                         {kTagArtist, "Artist " + std::to_string(i % 997)},
                         {kTagAlbum, "Album " + std::to_string(i % 5003)},
                         {kTagYear, std::to_string(1950 + i % 70)},
                         {kTagComment, "Composer " + std::to_string(i % 311)},
                         {kTagTrack, std::to_string(1 + i % 14) + "/14"},
                         {kTagGenre, genres[i % 7]}};
            built.tunes.push_back(std::move(tune));
            if (built.tunes.back().selected) built.manualSelections.push_back(&built.tunes.back());
        }
        for (const char* g : genres) built.genres.push_back({g, kTunes / 7, 1});
        for (int a = 0; a < 997; ++a) built.artists.push_back({"Artist " + std::to_string(a), 100, 1});
        return built;
    }();
    return image;
}

std::size_t ImageBytes() {
    static const std::size_t bytes = [] {
        SaveLibraryImage(Image(), Folder());
        return static_cast<std::size_t>(std::filesystem::file_size(Folder() + "/Corvinel.dat"));
    }();
    return bytes;
}

// Loading and copying both run on a heap that earlier iterations have
// already grown: first touches of fresh memory cost far more than the work
// itself on a virtual machine, and would only measure the kernel.
void Discard(benchmark::State& state, std::unique_ptr<LibraryImage>& image) {
    state.PauseTiming();
    image.reset();
    state.ResumeTiming();
}

void BM_SaveImage(benchmark::State& state) {
    const LibraryImage& image = Image();
    for (auto _ : state) benchmark::DoNotOptimize(SaveLibraryImage(image, Folder()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ImageBytes()));
}

void BM_LoadImage(benchmark::State& state) {
    ImageBytes();  // the file is in place
    for (auto _ : state) {
        auto image = std::make_unique<LibraryImage>();
        LoadLibraryImage(*image, {}, Folder());
        benchmark::DoNotOptimize(image->tunes.size());
        Discard(state, image);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ImageBytes()));
}

// Building the same lists in memory by copying them: what any loader must
// at least spend on allocating the records, their texts and their tag maps.
void BM_CopyImage(benchmark::State& state) {
    for (auto _ : state) {
        auto image = std::make_unique<LibraryImage>();
        image->tunes = Image().tunes;
        image->artists = Image().artists;
        image->genres = Image().genres;
        benchmark::DoNotOptimize(image->tunes.size());
        Discard(state, image);
    }
}

void PlainWrite(benchmark::State& state, bool flush) {
    std::string bytes(ImageBytes(), 'x');
    const std::string path = Folder() + "/plain.bin";
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        if (flush) {
            std::fflush(file);
            ::fsync(::fileno(file));
        }
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
void BM_PlainWrite(benchmark::State& state) { PlainWrite(state, false); }
void BM_PlainWriteFlushed(benchmark::State& state) { PlainWrite(state, true); }

void BM_PlainRead(benchmark::State& state) {
    const std::string path = Folder() + "/Corvinel.dat";
    std::string bytes(ImageBytes(), '\0');
    for (auto _ : state) {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        benchmark::DoNotOptimize(std::fread(bytes.data(), 1, bytes.size(), file));
        std::fclose(file);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

BENCHMARK(BM_SaveImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainWrite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainWriteFlushed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LoadImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_PlainRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CopyImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Collects the mean real time of each benchmark to print the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration) {
                times_[run.run_name.function_name] = run.GetAdjustedRealTime();
                cpuTimes_[run.run_name.function_name] = run.GetAdjustedCPUTime();
            }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ratio = [this](const char* a, const char* b) {
            if (times_.count(a) && times_.count(b) && times_[b] > 0 && cpuTimes_[b] > 0)
                std::printf("%-14s / %-22s = %6.2f real, %6.2f CPU\n", a, b, times_[a] / times_[b],
                            cpuTimes_[a] / cpuTimes_[b]);
        };
        std::printf("image: %d tunes, %zu bytes\n", kTunes, ImageBytes());
        ratio("BM_SaveImage", "BM_PlainWrite");
        ratio("BM_SaveImage", "BM_PlainWriteFlushed");
        ratio("BM_LoadImage", "BM_PlainRead");
        ratio("BM_LoadImage", "BM_CopyImage");
    }

private:
    std::map<std::string, double> times_;
    std::map<std::string, double> cpuTimes_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::filesystem::remove_all(Folder());
    return 0;
}
