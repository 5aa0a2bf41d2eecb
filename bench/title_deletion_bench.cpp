// Deleting half of the listed titles from an image of N tunes (every other
// row selected), against a reference measured in the same run: one pass that
// drops the same tunes from the image's list through a hash set. The ratio
// shows what the removal of one tune at a time costs as the image grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "views/list_logic.h"
#include "views/title_deletion.h"

namespace {

void Fill(LibraryImage& image, int count) {
    const char* genres[] = {"Rock", "Jazz", "Classical", "Electronic", "Folk", "Hip-Hop", "Blues"};
    for (int i = 0; i < count; ++i) {
        TuneRecord tune;
        tune.path = "D:\\Music\\" + std::to_string(i) + ".mp3";
        tune.tags = {{kTagTitle, "Tune " + std::to_string(i)},
                     {kTagArtist, "Artist " + std::to_string(i % 997)},
                     {kTagGenre, genres[i % 7]}};
        image.tunes.push_back(std::move(tune));
    }
    for (const char* g : genres) image.genres.push_back({g, static_cast<std::uint32_t>(count / 7 + 1), 1});
    for (int a = 0; a < 997; ++a) image.artists.push_back({"Artist " + std::to_string(a), 0, 1});
    for (const TuneRecord& t : image.tunes) FindEntry(image.artists, *t.Artist())->count++;
}

std::vector<int> EveryOther(std::size_t rows) {
    std::vector<int> selected;
    for (std::size_t i = 0; i < rows; i += 2) selected.push_back(static_cast<int>(i));
    return selected;
}

void DeleteHalf(benchmark::State& state) {
    Settings settings;
    for (auto _ : state) {
        state.PauseTiming();
        LibraryImage image;
        Fill(image, static_cast<int>(state.range(0)));
        std::vector<TuneRow> rows = ListedTuneRows(image, settings);
        std::vector<int> selected = EveryOther(rows.size());
        state.ResumeTiming();
        DeleteSelectedTitles(rows, selected, image, "Aggregate");
        benchmark::DoNotOptimize(image.tunes.size());
    }
}

void ReferenceOnePass(benchmark::State& state) {
    Settings settings;
    for (auto _ : state) {
        state.PauseTiming();
        LibraryImage image;
        Fill(image, static_cast<int>(state.range(0)));
        std::vector<TuneRow> rows = ListedTuneRows(image, settings);
        std::vector<int> selected = EveryOther(rows.size());
        state.ResumeTiming();
        std::unordered_set<const TuneRecord*> doomed;
        for (int row : selected) doomed.insert(rows[static_cast<std::size_t>(row)].tune);
        std::erase_if(rows, [&](const TuneRow& r) { return doomed.count(r.tune) != 0; });
        image.tunes.remove_if([&](const TuneRecord& t) { return doomed.count(&t) != 0; });
        benchmark::DoNotOptimize(image.tunes.size());
    }
}

BENCHMARK(DeleteHalf)->Arg(2000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(ReferenceOnePass)->Arg(2000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond);

// Keeps each run's time by size so that the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            std::string name = run.benchmark_name();
            std::size_t slash = name.find('/');
            (name.rfind("Reference", 0) == 0 ? reference_ : measured_)[name.substr(slash + 1)] = run.GetAdjustedRealTime();
        }
    }
    void PrintRatios() const {
        for (const auto& [size, time] : measured_) {
            auto ref = reference_.find(size);
            if (ref != reference_.end() && ref->second > 0)
                std::printf("DeleteHalf/%s: %.1f times the one-pass reference\n", size.c_str(), time / ref->second);
        }
    }

private:
    std::map<std::string, double> measured_, reference_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    return 0;
}
