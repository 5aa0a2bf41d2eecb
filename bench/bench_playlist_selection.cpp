// Random picks from a large pool: the rank tree against the plain erase that
// moves the rest of the pool down, which is quadratic. Prints the ratio of
// the two on 100,000 candidates, measured in the same run. The ratio uses CPU
// time, which other work on a shared machine disturbs less than wall time.
// Then about 1,000 entries chosen and ordered from 100,000 rows with every
// playlist option on (a kept duration limit, artists spread and capped, the
// last five playlists avoided) beside the same choice with the options off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "playlist/playlist_selection.h"
#include "shift_down_selection.h"

namespace {

struct Candidates {
    std::vector<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;
    Candidates() : tunes(1000000) {
        for (std::size_t i = 0; i < tunes.size(); ++i) {
            tunes[i].size = static_cast<std::uint32_t>(2000000 + (i * 7919) % 8000000);
            tunes[i].duration = static_cast<std::uint32_t>(60 + (i * 104729) % 400);
            rows.push_back(&tunes[i]);
        }
    }
};

const Candidates& AllCandidates() {
    static const Candidates candidates;
    return candidates;
}

// `plain`: the shift-down reference instead of SelectTunes.
void Select(benchmark::State& state, bool plain) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    std::vector<const TuneRecord*> rows(AllCandidates().rows.begin(), AllCandidates().rows.begin() + n);
    Settings settings;
    settings.PlaylistMode = kPlaylistModeSongs;
    settings.MaxTunes = static_cast<std::uint32_t>(n / 2);
    std::uint32_t seed = 1;
    for (auto _ : state) {
        std::size_t count = 0;
        if (plain) {
            testing_support::ShiftDownResult result = testing_support::ShiftDownPlaylist(rows, {}, settings, seed++);
            count = result.chosen.size();
            benchmark::DoNotOptimize(result.chosen.data());
        } else {
            Selection selection = SelectTunes({}, rows, {}, settings, seed++);
            count = selection.count;
            benchmark::DoNotOptimize(selection.totalSize);
        }
        if (count != settings.MaxTunes) state.SkipWithError("short playlist");
    }
}

void BM_SelectRankTree(benchmark::State& state) {
    Select(state, false);
}
void BM_SelectShiftDown(benchmark::State& state) {
    Select(state, true);
}

// 100,000 rows by 2,000 artists, and five playlists of 1,000 of them heard lately.
struct OptionRows {
    std::vector<TuneRecord> tunes;
    std::vector<const TuneRecord*> rows;
    RecentPlaylists recent;
    OptionRows() : tunes(100000) {
        for (std::size_t i = 0; i < tunes.size(); ++i) {
            tunes[i].path = "D:\\Music\\Artist " + std::to_string(i % 2000) + "\\Tune " + std::to_string(i) + ".mp3";
            tunes[i].size = static_cast<std::uint32_t>(1048576 + (i * 7919) % 8388608);
            tunes[i].duration = static_cast<std::uint32_t>(120 + (i * 104729) % 301);
            tunes[i].tags = {{kTagArtist, "Artist " + std::to_string(i % 2000)}};
            rows.push_back(&tunes[i]);
        }
        for (std::size_t p = 0; p < 5; ++p) {
            std::vector<std::string>& paths = recent.playlists.emplace_back();
            for (std::size_t i = 0; i < 1000; ++i) paths.push_back(tunes[(p * 1000 + i) * 17 % tunes.size()].path);
        }
    }
};

const OptionRows& TheOptionRows() {
    static const OptionRows rows;
    return rows;
}

// The 1,000 tunes' worth of seconds: 1,000 of the average 270 seconds.
constexpr std::uint64_t kThousandTunes = 270000;

void SelectWithOptions(benchmark::State& state, bool on) {
    const OptionRows& data = TheOptionRows();
    Settings settings;
    settings.PlaylistMode = kPlaylistModeDuration;
    settings.MaxDuration = kThousandTunes;
    settings.RandomizeManualSelections = 1;
    if (on) {
        settings.FitLimit = 1;
        settings.SpreadArtists = 1;
        settings.MaxPerArtist = 2;
        settings.AvoidRecent = 5;
    }
    std::uint32_t seed = 1;
    std::uint64_t worst = kThousandTunes;
    for (auto _ : state) {
        Selection selection = SelectTunes({}, data.rows, {}, settings, seed++, on ? &data.recent : nullptr);
        OutputOrder order = StartOutputOrder(selection, settings);
        std::size_t written = 0;
        while (NextOutputEntry(order, selection)) ++written;
        if (written < 900 || written > 1100) state.SkipWithError("not about 1,000 entries");
        if (on && selection.totalDuration > kThousandTunes) state.SkipWithError("over the limit");
        worst = std::min(worst, selection.totalDuration);
    }
    if (on) state.counters["fill_percent"] = 100.0 * static_cast<double>(worst) / static_cast<double>(kThousandTunes);
}

void BM_ThousandOptionsOn(benchmark::State& state) { SelectWithOptions(state, true); }
void BM_ThousandOptionsOff(benchmark::State& state) { SelectWithOptions(state, false); }

BENCHMARK(BM_ThousandOptionsOn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThousandOptionsOff)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_SelectRankTree)->Arg(1000000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectShiftDown)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(2);

// Keeps each benchmark's time per iteration for the ratio printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> times;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    AllCandidates();  // built once, outside the timings
    TheOptionRows();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    auto fast = reporter.times.find("BM_SelectRankTree/100000");
    auto plain = reporter.times.find("BM_SelectShiftDown/100000/iterations:2");
    if (fast != reporter.times.end() && plain != reporter.times.end() && fast->second > 0)
        std::printf("100,000 candidates, 50,000 picks: shift-down erase / rank tree = %.1f\n",
                    plain->second / fast->second);
    auto large = reporter.times.find("BM_SelectRankTree/1000000");
    if (large != reporter.times.end())
        std::printf("1,000,000 candidates, 500,000 picks with the rank tree: %.1f ms CPU\n", large->second);
    auto on = reporter.times.find("BM_ThousandOptionsOn");
    auto off = reporter.times.find("BM_ThousandOptionsOff");
    if (on != reporter.times.end() && off != reporter.times.end() && off->second > 0)
        std::printf("1,000 entries from 100,000 rows: every option on %.2f ms CPU (goal 50 ms), options off %.2f ms, "
                    "on / off = %.1f\n",
                    on->second, off->second, on->second / off->second);
    std::fflush(stdout);
    benchmark::Shutdown();
    return 0;
}
