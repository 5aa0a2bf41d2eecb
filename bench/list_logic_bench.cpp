// The list rows' work for 100,000 tunes in 300 genres (one of 10,000): the
// rows of the genre rule, removing and adding the big genre's rows, and
// sorting by title. The reference sorts the same titles as plain strings
// with std::stable_sort, byte for byte.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "views/list_logic.h"

namespace {

// Times list operations over one synthetic library, built on first use and shared by the
// benchmarks in the process. Each benchmark fetches it and prepares its rows or strings before the
// timed loop, so neither setup is measured. Apart from the row listing, the loops keep working on
// the same vector, so each iteration starts from what the previous one left.
constexpr int kTunes = 100000;
constexpr int kGenres = 300;
constexpr int kBigGenre = 10000;

struct Library {
    LibraryImage image;
    Settings settings;
    Library() {
        std::uint32_t seed = 12345;
        // Unsigned arithmetic wraps at 32 bits, and the fixed seed gives the same tunes on every
        // run.
        auto next = [&] { return seed = seed * 1103515245u + 12345u; };
        for (int i = 0; i < kTunes; ++i) {
            TuneRecord t;
            t.path = "C:\\music\\" + std::to_string(i) + ".mp3";
            t.type = kAudioMp3;
            // The first 10,000 tunes take genre 0; the rest spread over 1 to 299, e.g. a draw of
            // 300 gives 1 + 300 % 299 = 2.
            int genre = i < kBigGenre ? 0 : 1 + static_cast<int>(next() % (kGenres - 1));
            FileTag(t.tags, kTagTitle, "Title " + std::to_string(next() % 1000000));
            FileTag(t.tags, kTagArtist, "Artist " + std::to_string(next() % 5000));
            FileTag(t.tags, kTagGenre, "Genre " + std::to_string(genre));
            image.tunes.push_back(std::move(t));
        }
        for (int g = 0; g < kGenres; ++g) image.genres.push_back({"Genre " + std::to_string(g), 1, 1});
    }
};

Library& Shared() {
    static Library library;
    return library;
}

void ListedRows(benchmark::State& state) {
    Library& lib = Shared();
    for (auto _ : state) benchmark::DoNotOptimize(ListedTuneRows(lib.image, lib.settings));
}
BENCHMARK(ListedRows)->Unit(benchmark::kMillisecond);

void UntickAndTickBigGenre(benchmark::State& state) {
    Library& lib = Shared();
    std::vector<TuneRow> rows = ListedTuneRows(lib.image, lib.settings);
    for (auto _ : state) {
        RemoveGenreRows(rows, lib.image, "Genre 0");
        // Puts back the rows just removed, so the next iteration has them to remove again.
        AddGenreRows(rows, lib.image, lib.settings, "Genre 0");
    }
}
BENCHMARK(UntickAndTickBigGenre)->Unit(benchmark::kMillisecond);

void SortByTitle(benchmark::State& state) {
    Library& lib = Shared();
    std::vector<TuneRow> rows = ListedTuneRows(lib.image, lib.settings);
    std::uint32_t mode = 1;
    for (auto _ : state) {
        SortTuneRows(rows, 1, mode, lib.image, lib.settings);
        // Alternates 1 and 2 (3 - 1 = 2, 3 - 2 = 1), so no pass repeats the mode that last ordered
        // the rows.
        mode = 3 - mode;
    }
}
BENCHMARK(SortByTitle)->Unit(benchmark::kMillisecond);

void ReferenceSortPlainStrings(benchmark::State& state) {
    Library& lib = Shared();
    std::vector<std::string> titles;
    for (const TuneRecord& t : lib.image.tunes) titles.push_back(*t.Title());
    bool up = true;
    for (auto _ : state) {
        // Swapping the operands keeps the comparison strict in both directions, so equal titles
        // stay in their current order.
        std::stable_sort(titles.begin(), titles.end(),
                         [&](const std::string& a, const std::string& b) { return up ? a < b : b < a; });
        up = !up;
    }
}
BENCHMARK(ReferenceSortPlainStrings)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
